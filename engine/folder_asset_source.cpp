#include "engine/folder_asset_source.hpp"

#include "engine/asset_path.hpp"
#include "engine/director.hpp"

#include <atomic>
#include <filesystem>
#include <fstream>

namespace snug {
namespace {

const FolderAssetSource g_folder; // follows setAssetRoot
std::atomic<const AssetSource*> g_source{nullptr};

} // namespace

FolderAssetSource::FolderAssetSource(std::string root) : m_root(std::move(root)) {}

FolderAssetSource::FolderAssetSource() : m_followsFallback(true) {}

const std::string& FolderAssetSource::root() const {
    return m_followsFallback ? assetRoot() : m_root;
}

std::string FolderAssetSource::assetPath(const std::string& name) const {
    const std::string& folder = root();
    if (name.empty() || name.front() == '/') {
        return name;
    }
    return folder.empty() ? name : folder + "/" + name;
}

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
    if (const Director* director = Director::current(); director && director->ownAssets()) {
        return *director->ownAssets();
    }
    const AssetSource* source = g_source.load();
    return source ? *source : g_folder;
}

} // namespace snug
