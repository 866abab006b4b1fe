#include "engine/folder_asset_source.hpp"

#include "engine/asset_path.hpp"
#include "engine/director.hpp"
#include "engine/regular_file.hpp"

#include <atomic>
#include <utility>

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
    // Links are followed: an asset folder may be put together from links. What the name finally opens is
    // checked on the opened descriptor, so a FIFO or a device swapped in at any moment is refused.
    FileRead file = readRegularFile(assetPath(name), maxBytes);
    if (file.status != FileReadStatus::ok) {
        return std::nullopt;
    }
    return std::move(file.bytes);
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
