#include "engine/folder_asset_source.hpp"

#include "engine/asset_path.hpp"

#include <atomic>
#include <filesystem>
#include <fstream>

namespace snug {
namespace {

const FolderAssetSource g_folder;
std::atomic<const AssetSource*> g_source{nullptr};

} // namespace

std::optional<std::vector<std::uint8_t>> FolderAssetSource::read(const std::string& name,
                                                                 std::size_t maxBytes) const {
    const std::string path = assetPath(name);
    std::error_code error;
    // Checked before opening: opening a FIFO blocks until a writer comes, and a device never ends.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > maxBytes) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!file || !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return std::nullopt;
    }
    // A file that grew since its size was read is cut at that size; one that shrank fails above.
    return bytes;
}

void setAssetSource(const AssetSource* source) {
    g_source.store(source);
}

const AssetSource& assetSource() {
    const AssetSource* source = g_source.load();
    return source ? *source : g_folder;
}

} // namespace snug
