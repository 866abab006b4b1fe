#pragma once

#include "engine/pcm_sound.hpp"
#include "engine/services/sound_decoder.hpp"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace snug {

// What all decoded sounds held by one cache may take together: the game's effects need a few MB.
inline constexpr std::size_t kSoundCacheBudgetBytes = 32 * 1024 * 1024;

// Decoded sounds by asset name, each decoded through the sound decoder at the cache's format on first
// use. Together they stay within a byte budget: when a new sound would pass it, the sounds used least
// recently are let go (a voice still playing one keeps it until it ends) and decoded again if asked
// for. A name that failed to decode is remembered, so a missing file logs once and is not retried.
//
// Preloads are decoded on a worker thread of the cache's own, one at a time, so a scene that asks for
// several sounds as it opens never waits for them; get() of a sound still being preloaded waits for
// that one decode. Call it from one thread (the game thread); the buffers it hands out may be shared
// with the audio thread.
class SoundCache {
public:
    // `decoder` must outlive the cache.
    SoundCache(SoundDecoder& decoder, PcmFormat format, std::size_t budgetBytes = kSoundCacheBudgetBytes)
        : m_decoder(decoder), m_format(format), m_budget(budgetBytes) {}
    // Waits for the decode under way, if any; queued preloads are dropped.
    ~SoundCache();
    SoundCache(const SoundCache&) = delete;
    SoundCache& operator=(const SoundCache&) = delete;

    // The sound named `name`, decoding it here if it is neither held nor being preloaded; nullptr if
    // it cannot be decoded.
    [[nodiscard]] std::shared_ptr<const PcmSound> get(const std::string& name);
    // Queues `name` for decoding on the worker, unless it is held or queued already. Never blocks on a
    // decode.
    void preload(const std::string& name);
    // Whether `name` is held, decoded or as a failure.
    [[nodiscard]] bool contains(const std::string& name) const;
    [[nodiscard]] const PcmFormat& format() const { return m_format; }
    // The bytes of the decoded samples held now; never above the budget.
    [[nodiscard]] std::size_t heldBytes() const;
    [[nodiscard]] std::size_t budgetBytes() const { return m_budget; }

private:
    struct Entry {
        std::shared_ptr<const PcmSound> sound; // null for a name that failed
        std::uint64_t lastUse = 0;
    };

    // Keeps `sound` under `name` within the budget and returns it. Needs the lock.
    std::shared_ptr<const PcmSound> keep(const std::string& name, std::shared_ptr<const PcmSound> sound);
    void makeRoom(std::size_t bytes);
    void run();

    SoundDecoder& m_decoder;
    const PcmFormat m_format;
    const std::size_t m_budget;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed; // a preload finished, one was queued, or the cache is closing
    std::size_t m_held = 0;
    std::uint64_t m_clock = 0;
    std::unordered_map<std::string, Entry> m_sounds;
    std::deque<std::string> m_queue; // preloads not started
    std::string m_decoding;          // the preload under way, empty when none
    bool m_closing = false;
    std::thread m_worker; // started by the first preload
};

// The bytes a decoded sound takes.
[[nodiscard]] std::size_t soundBytes(const PcmSound& sound);

} // namespace snug
