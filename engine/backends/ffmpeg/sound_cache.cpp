#include "engine/backends/ffmpeg/sound_cache.hpp"

#include "engine/backends/ffmpeg/audio_decoder.hpp"

namespace snug {

std::shared_ptr<const PcmBuffer> SoundCache::get(const std::string& name) {
    if (auto found = m_sounds.find(name); found != m_sounds.end()) {
        return found->second;
    }
    auto sound = decodeAudioAsset(name, m_format);
    m_sounds.emplace(name, sound);
    return sound;
}

} // namespace snug
