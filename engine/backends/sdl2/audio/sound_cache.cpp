/*
 * Decodes sounds by name, on the calling thread for get() and on one worker thread for preload().
 * One mutex guards the map, the queue, the byte count and the name being decoded, and both paths
 * release it while the decoder runs. Both then hand the result to keep(), which files it and makes
 * room within the budget. The one condition variable wakes the worker when a name is queued and
 * wakes a get() that waits for the worker's decode.
 */
#include "engine/backends/sdl2/audio/sound_cache.hpp"

#include "engine/log.hpp"
#include "engine/outside_text.hpp"

#include <algorithm>

namespace snug {

std::size_t soundBytes(const PcmSound& sound) {
    return sound.samples.size() * sizeof(float);
}

// The worker uses the other members, so it is joined before they go. It finishes its present
// decode, then sees m_closing before it looks at the queue again.
SoundCache::~SoundCache() {
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        m_queue.clear();
    }
    m_changed.notify_all();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

std::shared_ptr<const PcmSound> SoundCache::get(const std::string& name) {
    std::unique_lock lock(m_mutex);
    // A sound the worker has taken on is waited for: decoding it twice would only take longer.
    m_changed.wait(lock, [&] { return m_decoding != name; });
    if (auto found = m_sounds.find(name); found != m_sounds.end()) {
        // m_clock counts uses, not time: the entry with the lowest number was used longest ago.
        found->second.lastUse = ++m_clock;
        return found->second.sound;
    }
    std::erase(m_queue, name); // wanted now: decoded here rather than waited for
    lock.unlock();
    auto sound = m_decoder.decode(name, m_format);
    lock.lock();
    return keep(name, std::move(sound));
}

void SoundCache::preload(const std::string& name) {
    {
        std::lock_guard lock(m_mutex);
        // m_decoding is checked as well because run() has already taken that name off the queue.
        if (m_closing || m_sounds.count(name) != 0 || m_decoding == name ||
            std::find(m_queue.begin(), m_queue.end(), name) != m_queue.end()) {
            return;
        }
        m_queue.push_back(name);
        if (!m_worker.joinable()) {
            m_worker = std::thread([this] { run(); });
        }
    }
    m_changed.notify_all();
}

void SoundCache::run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_closing || !m_queue.empty(); });
        if (m_closing) {
            return;
        }
        m_decoding = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        // Only this thread writes m_decoding, so it may read the name here without the lock.
        auto sound = m_decoder.decode(m_decoding, m_format);
        lock.lock();
        keep(m_decoding, std::move(sound));
        // Cleared under the lock that keep() ran under, so a waiting get() looks in the map only
        // once the result is filed. A sound over the budget is not there, and get() then decodes
        // it itself.
        m_decoding.clear();
        m_changed.notify_all();
    }
}

std::shared_ptr<const PcmSound> SoundCache::keep(const std::string& name,
                                                 std::shared_ptr<const PcmSound> sound) {
    if (auto found = m_sounds.find(name); found != m_sounds.end()) {
        return found->second.sound; // decoded meanwhile: the one held stays
    }
    if (sound && soundBytes(*sound) > m_budget) {
        // Played once, never held: holding it would push out every other sound.
        logWarning("audio: %s takes %zu bytes decoded, over the sound budget of %zu; not kept",
                   outsideText(name).c_str(), soundBytes(*sound), m_budget);
        return sound;
    }
    if (sound) {
        makeRoom(soundBytes(*sound));
        m_held += soundBytes(*sound);
    }
    // A null sound is stored too but adds nothing to m_held, so makeRoom() passes over such
    // entries.
    m_sounds.insert_or_assign(name, Entry{sound, ++m_clock});
    return sound;
}

bool SoundCache::contains(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    return m_sounds.count(name) != 0;
}

std::size_t SoundCache::heldBytes() const {
    std::lock_guard lock(m_mutex);
    return m_held;
}

void SoundCache::makeRoom(std::size_t bytes) {
    // With a budget of 100, 90 held and 20 to come, letting go of an oldest sound of 30 leaves 60,
    // and 60 + 20 fits.
    while (m_held + bytes > m_budget) {
        auto oldest = m_sounds.end();
        for (auto it = m_sounds.begin(); it != m_sounds.end(); ++it) {
            if (it->second.sound &&
                (oldest == m_sounds.end() || it->second.lastUse < oldest->second.lastUse)) {
                oldest = it;
            }
        }
        if (oldest == m_sounds.end()) {
            return;
        }
        m_held -= soundBytes(*oldest->second.sound);
        m_sounds.erase(oldest);
    }
}

} // namespace snug
