#include "engine/backends/sdl2/audio/music_stream.hpp"

#include "engine/log.hpp"
#include "engine/outside_text.hpp"

#include <algorithm>
#include <chrono>

namespace snug {
namespace {

// Decoded per step of the worker; small enough that a step never holds up a refill for long.
constexpr std::size_t kStepFrames = 4096;
// How long the worker rests while the ring is full.
constexpr std::chrono::milliseconds kRest{5};

} // namespace

std::shared_ptr<MusicStream> MusicStream::open(SoundDecoder& decoder, const std::string& name,
                                               PcmFormat format, bool loop) {
    auto stream = decoder.openStream(name, format);
    if (!stream) {
        return nullptr; // the decoder said why
    }
    std::shared_ptr<MusicStream> music(new MusicStream(name, format, loop, std::move(stream)));
    // One step here, so that a file without audio is refused at once and the music starts with sound;
    // the rest, and every later pass of a loop, is the worker's.
    music->m_passFrames = music->m_stream->read(music->m_decoded, kStepFrames);
    if (music->m_passFrames == 0 && music->m_stream->ended()) {
        logWarning("audio: cannot decode %s: %s", outsideText(name).c_str(),
                   music->m_stream->problem().empty() ? "no audio in the file"
                                                      : music->m_stream->problem().c_str());
        return nullptr; // the worker never started
    }
    music->moveDecoded();
    music->m_worker = std::thread([raw = music.get()] { raw->run(); });
    return music;
}

MusicStream::MusicStream(std::string name, PcmFormat format, bool loop, std::unique_ptr<SoundStream> stream)
    : m_name(std::move(name)), m_format(format), m_loop(loop),
      m_channels(static_cast<std::size_t>(format.channels)), m_stream(std::move(stream)),
      m_ring(kAheadFrames * m_channels) {}

MusicStream::~MusicStream() {
    {
        // Set under the mutex so that the worker cannot miss it between testing the flag and going
        // to sleep.
        std::lock_guard lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopWake.notify_one();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

// For the worker's side: it alone advances m_written, so a relaxed load will do, while the acquire
// on m_read makes sure pull() has finished with a slot before it is overwritten.
std::size_t MusicStream::ringRoom() const {
    return kAheadFrames - static_cast<std::size_t>(m_written.load(std::memory_order_relaxed) -
                                                   m_read.load(std::memory_order_acquire));
}

void MusicStream::copyRing(float* other, std::size_t slot, std::size_t frames, bool intoRing) noexcept {
    // At most two runs: up to the ring's end, then from its start.
    const std::size_t first = std::min(frames, kAheadFrames - slot);
    // From slot 30000, 5000 frames split into 2768 up to the ring's end and 2232 from frame 0;
    // without a wrap the second run is empty.
    const std::size_t runs[2][3] = {{slot, 0, first}, {0, first, frames - first}};
    for (const auto& [ringFrame, otherFrame, count] : runs) {
        float* ring = m_ring.data() + ringFrame * m_channels;
        float* outside = other + otherFrame * m_channels;
        if (intoRing) {
            std::copy_n(outside, count * m_channels, ring);
        } else {
            std::copy_n(ring, count * m_channels, outside);
        }
    }
}

std::size_t MusicStream::moveDecoded() {
    const std::size_t pending = m_decoded.size() / m_channels;
    const std::size_t room = ringRoom();
    const std::size_t moved = std::min(pending, room);
    const std::uint64_t written = m_written.load(std::memory_order_relaxed);
    copyRing(m_decoded.data(), static_cast<std::size_t>(written % kAheadFrames), moved, true);
    // Frames that did not fit stay at the front: with 4096 pending and room for 1000, 3096 wait
    // and 0 is returned.
    m_decoded.erase(m_decoded.begin(), m_decoded.begin() + static_cast<std::ptrdiff_t>(moved * m_channels));
    // Published after the copy, so pull() never sees a count whose samples are not there yet.
    m_written.store(written + moved, std::memory_order_release);
    return room - moved;
}

bool MusicStream::decodeStep() {
    if (m_stream->ended()) {
        if (!m_problemLogged && !m_stream->problem().empty()) {
            m_problemLogged = true;
            logWarning("audio: %s is damaged (%s); playing what decodes", outsideText(m_name).c_str(),
                       m_stream->problem().c_str());
        }
        // A pass that gave nothing would loop forever without a sound.
        if (!m_loop || m_passFrames == 0) {
            m_decodedAll.store(true, std::memory_order_release);
            return false;
        }
        // The file was opened and probed once; a loop only seeks back to its start.
        m_passFrames = 0;
        if (!m_stream->rewind()) {
            m_decodedAll.store(true, std::memory_order_release);
            return false;
        }
    }
    m_passFrames += m_stream->read(m_decoded, kStepFrames);
    return true;
}

bool MusicStream::fill() {
    while (true) {
        // Whatever is decoded goes into the ring first, as far as it has room.
        const std::size_t room = moveDecoded();
        if (!m_decoded.empty() || room < kStepFrames) {
            return true; // full for now
        }
        if (!decodeStep()) {
            return false;
        }
    }
}

void MusicStream::run() {
    std::unique_lock lock(m_stopMutex);
    while (!m_stopping) {
        // Unlocked while decoding, so the destructor can set the flag at once; its join still
        // waits for this fill to end.
        lock.unlock();
        const bool more = fill();
        lock.lock();
        if (!more) {
            return;
        }
        m_stopWake.wait_for(lock, kRest, [this] { return m_stopping; });
    }
}

// Returns how many frames it had and leaves the rest of `out` untouched. With 40000 written, 39000
// read and 1024 wanted, it copies 1000 frames from slot 6232.
std::size_t MusicStream::pull(float* out, std::size_t frames) noexcept {
    const std::uint64_t written = m_written.load(std::memory_order_acquire);
    const std::uint64_t read = m_read.load(std::memory_order_relaxed);
    const std::size_t count = std::min(frames, static_cast<std::size_t>(written - read));
    copyRing(out, static_cast<std::size_t>(read % kAheadFrames), count, false);
    m_read.store(read + count, std::memory_order_release);
    return count;
}

// The flag is read first: once it is set m_written stays put, so equal counts mean the end and not
// a ring that has briefly run dry.
bool MusicStream::finished() const noexcept {
    return m_decodedAll.load(std::memory_order_acquire) &&
           m_read.load(std::memory_order_acquire) == m_written.load(std::memory_order_acquire);
}

} // namespace snug
