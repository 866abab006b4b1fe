#pragma once

#include "engine/backends/sdl2/audio/music_source.hpp"
#include "engine/services/sound_decoder.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace snug {

// Music streamed from its file instead of decoded whole: only the file's bytes and about
// kAheadFrames of decoded sound are held, however long the music plays. A thread of its own decodes
// ahead into a ring that the audio thread pulls from without locking. Create and destroy it on the
// game thread.
class MusicStream final : public MusicSource {
public:
    // Decoded frames kept ahead of the audio thread: about 0.7 s at 44.1 kHz.
    static constexpr std::size_t kAheadFrames = 32768;

    // Opens the sound asset `name` through `decoder` (which must outlive the stream), probing it once, and
    // decodes its first few thousand frames before it returns, so the music starts at once; the worker does
    // the rest and seeks back for each pass of a loop. Logs one line and returns nullptr when it cannot play.
    [[nodiscard]] static std::shared_ptr<MusicStream> open(SoundDecoder& decoder, const std::string& name,
                                                           PcmFormat format, bool loop);
    ~MusicStream() override;
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    std::size_t pull(float* out, std::size_t frames) noexcept override;
    [[nodiscard]] bool finished() const noexcept override;
    [[nodiscard]] PcmFormat format() const noexcept override { return m_format; }

private:
    MusicStream(std::string name, PcmFormat format, bool loop, std::unique_ptr<SoundStream> stream);
    // Decodes into the ring while it has room; false once no more frames will come.
    bool fill();
    // Moves decoded frames into the ring as far as it has room; returns the room left.
    std::size_t moveDecoded();
    // Decodes one step, going back to the file's start for a loop; false once no more frames will come.
    bool decodeStep();
    void run();
    [[nodiscard]] std::size_t ringRoom() const;
    // Copies `frames` frames between the ring, from frame `slot` on (wrapping), and `other`.
    void copyRing(float* other, std::size_t slot, std::size_t frames, bool intoRing) noexcept;

    const std::string m_name;
    const PcmFormat m_format;
    const bool m_loop;
    const std::size_t m_channels;

    // Decoder side (the constructor, then the worker only).
    std::unique_ptr<SoundStream> m_stream; // opened once, for every pass
    std::vector<float> m_decoded;          // decoded, not yet in the ring
    std::size_t m_passFrames = 0;          // decoded since the file was last started
    bool m_problemLogged = false;

    // The ring: the worker writes, the audio thread reads; each side only advances its own count.
    std::vector<float> m_ring;
    std::atomic<std::uint64_t> m_written{0};
    std::atomic<std::uint64_t> m_read{0};
    std::atomic<bool> m_decodedAll{false};

    std::mutex m_stopMutex;
    std::condition_variable m_stopWake;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace snug
