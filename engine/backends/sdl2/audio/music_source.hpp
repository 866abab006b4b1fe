#pragma once

#include "engine/pcm_sound.hpp"

#include <cstddef>
#include <memory>

namespace snug {

// Music as the mixer pulls it on the audio thread, a block at a time: streamed from its file
// (MusicStream) or played from a decoded buffer (BufferMusic).
class MusicSource {
public:
    virtual ~MusicSource() = default;

    // Writes up to `frames` interleaved frames of format() into `out` and returns how many; fewer when
    // the source has fallen behind (the rest stays silent) or has ended. Audio thread: never blocks,
    // never allocates.
    virtual std::size_t pull(float* out, std::size_t frames) noexcept = 0;
    // No frame will come again. Callable from any thread.
    [[nodiscard]] virtual bool finished() const noexcept = 0;
    [[nodiscard]] virtual PcmFormat format() const noexcept = 0;
};

// A decoded sound played as music, once or looping.
class BufferMusic final : public MusicSource {
public:
    BufferMusic(std::shared_ptr<const PcmSound> sound, bool loop) : m_sound(std::move(sound)), m_loop(loop) {}

    std::size_t pull(float* out, std::size_t frames) noexcept override;
    [[nodiscard]] bool finished() const noexcept override;
    [[nodiscard]] PcmFormat format() const noexcept override { return m_sound->format; }

private:
    std::shared_ptr<const PcmSound> m_sound;
    bool m_loop;
    std::size_t m_position = 0; // audio thread only, once playing
};

} // namespace snug
