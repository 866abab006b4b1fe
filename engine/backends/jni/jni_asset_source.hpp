#pragma once

#include "engine/services/asset_source.hpp"

namespace snug {

class JniHostBridge;
class JniHostClass;

// The assets inside the host's package, read through the host's static `byte[] read(String name, int
// maxBytes)`: null for a missing asset and for one larger than maxBytes (the host checks the size before
// it copies, so an oversized asset never lands in the Java heap). A host that throws, returns null or
// returns more than the cap anyway gives nothing, and the caller's own missing-asset path follows (a
// 0 x 0 picture, a silent sound).
// Any thread: the bridge attaches threads the VM has not seen.
class JniAssetSource final : public AssetSource {
public:
    // Both must outlive the source.
    JniAssetSource(const JniHostBridge& bridge, const JniHostClass& assets)
        : m_bridge(bridge), m_assets(assets) {}

    [[nodiscard]] std::optional<std::vector<std::uint8_t>> read(const std::string& name,
                                                                std::size_t maxBytes) const override;

private:
    const JniHostBridge& m_bridge;
    const JniHostClass& m_assets;
};

} // namespace snug
