/*
 * Looks a sound up by name and decodes it on a miss, evicting older sounds until the new one fits
 * the byte budget. Each hit or insert stamps its entry from one counter, which gives makeRoom()
 * its eviction order.
 */
#include "engine/backends/ffmpeg/sound_cache.hpp"

#include "engine/backends/ffmpeg/audio_decoder.hpp"
#include "engine/log.hpp"
#include "engine/outside_text.hpp"

#include <algorithm>

namespace snug {

// Counts sample data only: one second of 44100 Hz stereo is 44100 * 2 * 4 = 352800 bytes.
std::size_t soundBytes(const PcmBuffer& sound) {
    return sound.samples.size() * sizeof(float);
}

std::shared_ptr<const PcmBuffer> SoundCache::get(const std::string& name) {
    if (auto found = m_sounds.find(name); found != m_sounds.end()) {
        found->second.lastUse = ++m_clock;
        return found->second.sound;
    }
    auto sound = decodeAudioAsset(name, m_format);
    if (sound && soundBytes(*sound) > m_budget) {
        // Played once, never held: holding it would push out every other sound.
        logWarning("audio: %s takes %zu bytes decoded, over the sound budget of %zu; not kept",
                   outsideText(name).c_str(), soundBytes(*sound), m_budget);
        return sound;
    }
    if (sound) {
        // Room is made before the new bytes are counted and the entry inserted, so the new sound
        // cannot evict itself.
        makeRoom(soundBytes(*sound));
        m_held += soundBytes(*sound);
    }
    m_sounds.emplace(name, Entry{sound, ++m_clock});
    return sound;
}

void SoundCache::makeRoom(std::size_t bytes) {
    while (m_held + bytes > m_budget) {
        auto oldest = m_sounds.end();
        for (auto it = m_sounds.begin(); it != m_sounds.end(); ++it) {
            if (it->second.sound &&
                (oldest == m_sounds.end() || it->second.lastUse < oldest->second.lastUse)) {
                oldest = it;
            }
        }
        // Only failed names are left; they hold no bytes, so dropping them would gain nothing.
        if (oldest == m_sounds.end()) {
            return;
        }
        m_held -= soundBytes(*oldest->second.sound);
        m_sounds.erase(oldest);
    }
}

} // namespace snug
