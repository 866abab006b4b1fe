// The settings file parser on arbitrary bytes: it either refuses the text or returns only valid keys,
// and what it returns survives a write and a second parse unchanged.
#include "engine/backends/file_store/file_store.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int badLine = 0;
    const auto values = snug::FileStore::parse(text, &badLine);
    if (!values) {
        if (badLine < 1) {
            std::abort();
        }
        return 0;
    }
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
    return 0;
}
