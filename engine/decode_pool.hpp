#pragma once

#include "engine/decoded_image.hpp"
#include "engine/picture_assets.hpp"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace snug {

// Decodes picture assets on worker threads, so that a scene that names fifty pictures waits for the
// slowest of them rather than for their sum.
//
// request() returns at once with a ticket; take() hands the decoded picture over, waiting for it if
// needed (a picture no worker has started yet is decoded on the caller's thread instead). Each ticket
// is taken or cancelled once. request, take and cancel are meant for one owner thread; the workers
// only decode and touch nothing but the pool's own queue and results.
class DecodePool {
public:
    using Ticket = std::uint64_t;

    // Decoded pictures waiting to be taken may hold this many bytes before the workers pause, so the
    // pool never holds a whole scene in memory twice (decoded here and uploaded).
    static constexpr std::size_t kDefaultHeldBytes = 24u << 20;

    // Pictures through `pictures`, which outlives the pool, on `workers` threads; 0 decodes every picture
    // on the caller's thread, inside take().
    DecodePool(const PictureDecoder& pictures, unsigned workers, std::size_t heldBytes = kDefaultHeldBytes);
    ~DecodePool();
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    [[nodiscard]] Ticket request(const std::string& name);
    // The picture of `ticket` (no image when it did not decode, or for an unknown ticket).
    [[nodiscard]] DecodeResult take(Ticket ticket);
    // Forgets the ticket; a decode in progress finishes and is dropped.
    void cancel(Ticket ticket);
    // Whether take(ticket) would return at once with a decoded picture: a worker has finished it.
    [[nodiscard]] bool isDecoded(Ticket ticket) const;
    // Waits until `ticket` or one of `others` is decoded, so the owner can use what is done while it
    // waits for the rest. False at once (nothing waited for) when no worker has started `ticket`: take()
    // decodes it on the caller's thread then.
    bool waitForAny(Ticket ticket, std::span<const Ticket> others);
    // Whether pictures decode on worker threads (otherwise on the owner's, inside take()).
    [[nodiscard]] bool hasWorkers() const { return !m_threads.empty(); }
    // Tickets requested and not yet taken or cancelled.
    [[nodiscard]] std::size_t pending() const;
    // Bytes of decoded pictures waiting to be taken.
    [[nodiscard]] std::size_t heldBytes() const;

    // A worker count for this machine: the cores left after the game and the rasteriser, at most four;
    // the environment's SNUG_DECODE_WORKERS, when set, instead.
    [[nodiscard]] static unsigned defaultWorkers();

private:
    struct Job {
        Ticket ticket;
        std::string name;
    };
    struct Slot {
        bool started = false;
        bool finished = false;
        bool cancelled = false;
        DecodeResult result;
    };

    void work();

    const PictureDecoder& m_pictures;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<Job> m_queue;
    std::unordered_map<Ticket, Slot> m_slots;
    Ticket m_next = 1;
    std::size_t m_held = 0;
    std::size_t m_heldLimit;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace snug
