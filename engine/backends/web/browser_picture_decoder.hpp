#pragma once

#include "engine/services/async_picture_decoder.hpp"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace snug {

// The page's pictures decoded by the browser (browser_pictures.js): createImageBitmap on the browser's
// own threads, the pixels read back unpremultiplied through a small WebGL context of its own, and handed
// to the game between frames. The game's pictures are straight alpha, as stb gives them natively: the
// bitmap is asked for unpremultiplied pixels and uploaded without premultiplying, so every channel comes
// back exact, the colour under fully transparent pixels too (a 2D canvas would round it away). One per
// page: the browser's answers find it through a process-wide pointer.
class BrowserPictureDecoder final : public AsyncPictureDecoder {
public:
    explicit BrowserPictureDecoder(DecodeBudget budget = {});
    ~BrowserPictureDecoder() override;
    BrowserPictureDecoder(const BrowserPictureDecoder&) = delete;
    BrowserPictureDecoder& operator=(const BrowserPictureDecoder&) = delete;

    [[nodiscard]] bool accepts(std::span<const std::uint8_t> bytes) const override;
    [[nodiscard]] Ticket start(std::span<const std::uint8_t> bytes) override;
    void cancel(Ticket ticket) override;
    [[nodiscard]] std::vector<Arrival> takeArrived() override;
    [[nodiscard]] std::size_t outstanding() const override { return m_out.size(); }

    // --- the browser's answers (browser_pictures.js, through the exported functions) ----------------
    // Room for the pixels of a decode that gave a `width` x `height` bitmap; null when the ticket is no
    // longer wanted or the size is past the budget (the decode then counts as failed).
    std::uint8_t* pixelsFor(Ticket ticket, int width, int height);
    // The decode of `ticket` is over; `ok` when its pixels were written.
    void done(Ticket ticket, bool ok);

private:
    DecodeBudget m_budget;
    Ticket m_next = 1;
    // Decodes out, with their pixels once the browser has a bitmap.
    std::unordered_map<Ticket, DecodedImage> m_out;
    std::vector<Arrival> m_arrived;
};

} // namespace snug
