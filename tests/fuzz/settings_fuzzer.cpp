// The settings file on arbitrary bytes, twice. The parser either refuses the text or returns only valid
// keys, and what it returns survives a write and a second parse unchanged. The store, given the bytes
// as its file, loads just what the parser accepts (or nothing), saves it, and loads the same again.
#include "engine/backends/file_store/file_store.hpp"
#include "engine/log.hpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The store's cap on a settings file: a larger one loads as empty.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

// A corrupt file is every other input: its log line would only slow the run.
class Quiet final : public snug::LogSink {
public:
    void write(std::string_view) override {}
};

// A folder of this process's own for one input, in memory where there is one (every input is saved with
// fsyncs). Made for each input and removed after it, since libFuzzer ends a run without exit handlers.
fs::path folder() {
    static const fs::path path = [] {
        static Quiet quiet;
        snug::setLogSink(&quiet);
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("snug-settings-fuzz-" + std::to_string(::getpid()));
    }();
    fs::create_directories(path);
    return path;
}

std::string readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void expectHolds(const snug::FileStore& store, const std::map<std::string, bool>& values) {
    for (const auto& [key, value] : values) {
        if (store.getBool(key, !value) != value) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int badLine = 0;
    const auto values = snug::FileStore::parse(text, &badLine);
    if (!values && badLine < 1) {
        std::abort();
    }
    if (values) {
        std::string written;
        for (const auto& [key, value] : *values) {
            if (!snug::FileStore::isValidKey(key)) {
                std::abort();
            }
            written += key + (value ? "=true\n" : "=false\n");
        }
        const auto again = snug::FileStore::parse(written);
        if (!again || *again != *values) {
            std::abort();
        }
    }

    const fs::path path = folder() / "settings.txt";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(size));
    const std::map<std::string, bool> loaded =
        values && size <= kMaxFileBytes ? *values : std::map<std::string, bool>{};
    snug::FileStore store(path);
    expectHolds(store, loaded);
    if (!store.flush()) {
        std::abort();
    }
    const snug::FileStore reloaded(path);
    expectHolds(reloaded, loaded);
    const auto saved = snug::FileStore::parse(readAll(path));
    if (!saved || *saved != loaded) {
        std::abort();
    }
    fs::remove_all(path.parent_path());
    return 0;
}
