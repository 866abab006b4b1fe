#include "engine/decode_pool.hpp"

#include <algorithm>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace snug {

DecodePool::DecodePool(const PictureDecoder& pictures, unsigned workers, std::size_t heldBytes)
    : m_pictures(pictures), m_heldLimit(heldBytes) {
#if defined(__GLIBC__)
    // A picture decoded on a worker is freed on the game thread, into the worker's malloc arena, which
    // keeps it: a tour of the scenes grew by a hundred megabytes that way. Pictures are megabytes each,
    // so a fixed mmap threshold makes every one of them its own mapping, given back when freed.
    constexpr int kOwnMappingFrom = 1 << 20;
    if (workers > 0) {
        mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    }
#endif
    m_threads.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) {
        m_threads.emplace_back([this] { work(); });
    }
}

DecodePool::~DecodePool() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) {
        t.join();
    }
}

unsigned DecodePool::defaultWorkers() {
#if defined(__EMSCRIPTEN__)
    // The page is built without threads: every picture decodes on the game thread at its first draw.
    return 0;
#endif
    // SNUG_DECODE_WORKERS overrides, for measuring (0 decodes every picture at its first draw).
    if (const char* forced = std::getenv("SNUG_DECODE_WORKERS")) {
        return static_cast<unsigned>(std::clamp(std::atoi(forced), 0, 16));
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 3 ? cores - 3 : 1u, 1u, 4u);
}

DecodePool::Ticket DecodePool::request(const std::string& name) {
    Ticket ticket = 0;
    {
        const std::lock_guard lock(m_mutex);
        ticket = m_next++;
        m_slots.emplace(ticket, Slot{});
        m_queue.push_back({ticket, name});
    }
    m_wake.notify_one();
    return ticket;
}

DecodeResult DecodePool::take(Ticket ticket) {
    std::unique_lock lock(m_mutex);
    const auto it = m_slots.find(ticket);
    if (it == m_slots.end() || it->second.cancelled) {
        return {};
    }
    if (!it->second.started) {
        // Nobody has begun it: decoding it here is sooner than waiting behind the queue.
        const auto job =
            std::find_if(m_queue.begin(), m_queue.end(), [&](const Job& j) { return j.ticket == ticket; });
        const std::string name = job->name;
        m_queue.erase(job);
        m_slots.erase(it);
        lock.unlock();
        return decodePictureAsset(name, m_pictures);
    }
    m_finished.wait(lock, [&] { return it->second.finished; });
    DecodeResult result = std::move(it->second.result);
    m_held -= result.image ? result.image->rgba.size() : 0;
    m_slots.erase(it);
    lock.unlock();
    m_wake.notify_all(); // room for a worker that waited for it
    return result;
}

void DecodePool::cancel(Ticket ticket) {
    const std::lock_guard lock(m_mutex);
    const auto it = m_slots.find(ticket);
    if (it == m_slots.end()) {
        return;
    }
    if (it->second.started && !it->second.finished) {
        it->second.cancelled = true; // the worker drops it when done
        return;
    }
    std::erase_if(m_queue, [&](const Job& j) { return j.ticket == ticket; });
    if (it->second.result.image) {
        m_held -= it->second.result.image->rgba.size();
        m_wake.notify_all();
    }
    m_slots.erase(it);
}

std::size_t DecodePool::heldBytes() const {
    const std::lock_guard lock(m_mutex);
    return m_held;
}

bool DecodePool::isDecoded(Ticket ticket) const {
    const std::lock_guard lock(m_mutex);
    const auto it = m_slots.find(ticket);
    return it != m_slots.end() && !it->second.cancelled && it->second.finished;
}

bool DecodePool::waitForAny(Ticket ticket, std::span<const Ticket> others) {
    std::unique_lock lock(m_mutex);
    const auto it = m_slots.find(ticket);
    if (it == m_slots.end() || it->second.cancelled || !it->second.started) {
        return false;
    }
    const auto done = [&](Ticket t) {
        const auto slot = m_slots.find(t);
        return slot != m_slots.end() && !slot->second.cancelled && slot->second.finished;
    };
    m_finished.wait(lock,
                    [&] { return it->second.finished || std::any_of(others.begin(), others.end(), done); });
    return true;
}

std::size_t DecodePool::pending() const {
    const std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const auto& s) { return !s.second.cancelled; }));
}

void DecodePool::work() {
    std::unique_lock lock(m_mutex);
    while (true) {
        // A picture may always start while nothing is held, so one larger than the limit still decodes.
        m_wake.wait(
            lock, [&] { return m_stopping || (!m_queue.empty() && (m_held == 0 || m_held < m_heldLimit)); });
        if (m_stopping) {
            return;
        }
        const Job job = std::move(m_queue.front());
        m_queue.pop_front();
        m_slots[job.ticket].started = true;
        lock.unlock();
        DecodeResult result = decodePictureAsset(job.name, m_pictures);
        lock.lock();
        const auto it = m_slots.find(job.ticket);
        if (it->second.cancelled) {
            m_slots.erase(it);
            continue;
        }
        m_held += result.image ? result.image->rgba.size() : 0;
        it->second.result = std::move(result);
        it->second.finished = true;
        m_finished.notify_all();
    }
}

} // namespace snug
