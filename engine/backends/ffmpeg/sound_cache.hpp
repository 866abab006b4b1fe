#pragma once

#include "engine/backends/ffmpeg/pcm_buffer.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace snug {

// What all decoded sounds held by one cache may take together: the game's effects need a few MB.
inline constexpr std::size_t kSoundCacheBudgetBytes = 32 * 1024 * 1024;

// Decoded sounds by asset name, each decoded at the cache's format on first use. Together they stay
// within a byte budget: when a new sound would pass it, the sounds used least recently are let go
// (a voice still playing one keeps it until it ends) and decoded again if asked for. A name that failed
// to decode is remembered, so a missing file logs once and is not retried. Game thread only; the
// buffers it hands out may be shared with the audio thread.
class SoundCache {
public:
    explicit SoundCache(PcmFormat format, std::size_t budgetBytes = kSoundCacheBudgetBytes)
        : m_format(format), m_budget(budgetBytes) {}

    // The sound named `name` (read through the asset source), decoding it if it is not held; nullptr
    // if it cannot be decoded.
    [[nodiscard]] std::shared_ptr<const PcmBuffer> get(const std::string& name);
    // Whether `name` is held, decoded or as a failure.
    [[nodiscard]] bool contains(const std::string& name) const { return m_sounds.count(name) != 0; }
    [[nodiscard]] const PcmFormat& format() const { return m_format; }
    // The bytes of the decoded samples held now; never above the budget.
    [[nodiscard]] std::size_t heldBytes() const { return m_held; }
    [[nodiscard]] std::size_t budgetBytes() const { return m_budget; }

private:
    struct Entry {
        std::shared_ptr<const PcmBuffer> sound; // null for a name that failed
        std::uint64_t lastUse = 0;
    };

    void makeRoom(std::size_t bytes);

    PcmFormat m_format;
    std::size_t m_budget;
    std::size_t m_held = 0;
    std::uint64_t m_clock = 0;
    std::unordered_map<std::string, Entry> m_sounds;
};

// The bytes a decoded sound takes.
[[nodiscard]] std::size_t soundBytes(const PcmBuffer& sound);

} // namespace snug
