/*
 * Plays a decoded buffer as music by copying runs of frames and wrapping at the end when looping.
 */
#include "engine/backends/sdl2/audio/music_source.hpp"

#include <algorithm>

namespace snug {

std::size_t BufferMusic::pull(float* out, std::size_t frames) noexcept {
    const std::size_t channels = static_cast<std::size_t>(m_sound->format.channels);
    const std::size_t length = m_sound->frames();
    std::size_t done = 0;
    // The length test keeps an empty looping sound from spinning here forever.
    while (done < frames && length > 0) {
        if (m_position >= length) {
            if (!m_loop) {
                break;
            }
            m_position = 0;
        }
        // Looping 100 frames from position 90, a pull of 30 copies 10, wraps, then copies 20.
        const std::size_t run = std::min(frames - done, length - m_position);
        std::copy_n(m_sound->samples.data() + m_position * channels, run * channels, out + done * channels);
        done += run;
        m_position += run;
    }
    return done;
}

bool BufferMusic::finished() const noexcept {
    return !m_loop && m_position >= m_sound->frames();
}

} // namespace snug
