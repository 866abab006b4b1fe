#pragma once

#include "engine/services/picture_decoder.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace snug {

// A picture decoder whose pictures arrive later, from the host's own event loop: the browser decodes a
// picture on its threads and hands the pixels back between two frames. The texture cache sends it the
// files it accepts, draws each of those pictures as nothing until its pixels are in, and collects what
// arrived once a frame (takeArrived). Everything is called on the game's thread.
class AsyncPictureDecoder {
public:
    // Zero is no decode.
    using Ticket = std::uint64_t;
    struct Arrival {
        Ticket ticket = 0;
        // No image when the file did not decode.
        DecodeResult result;
    };

    virtual ~AsyncPictureDecoder() = default;

    // Whether the file is one this decoder takes (by its first bytes); the others go to the ordinary
    // picture decoder.
    [[nodiscard]] virtual bool accepts(std::span<const std::uint8_t> bytes) const = 0;
    // Starts decoding a whole file; the decoder keeps what it needs of `bytes`. Returns the decode's
    // ticket, or 0 when it cannot start one (the picture then counts as one that did not decode). The
    // result never comes inside this call.
    [[nodiscard]] virtual Ticket start(std::span<const std::uint8_t> bytes) = 0;
    // Forgets a decode; its result, should it still come, is dropped. Unknown tickets are ignored.
    virtual void cancel(Ticket ticket) = 0;
    // The decodes finished since the last call, each once, in the order they finished.
    [[nodiscard]] virtual std::vector<Arrival> takeArrived() = 0;
    // Decodes started and neither arrived nor cancelled.
    [[nodiscard]] virtual std::size_t outstanding() const = 0;
};

} // namespace snug
