#pragma once

#include "engine/services/picture_decoder.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace snug {

// The sizes of the pictures the page ships for the browser to decode: JPEG and WebP (lossless, lossy
// or extended), read from their headers. The texture cache sizes a picture when it loads it, long before
// the browser's pixels come (browser_picture_decoder.hpp); decode() itself refuses, since only the
// browser decodes these files.
class BrowserPictureHeaders final : public PictureFormatDecoder {
public:
    explicit BrowserPictureHeaders(DecodeBudget budget = {}) : m_budget(budget) {}

    [[nodiscard]] bool recognises(std::span<const std::uint8_t> bytes) const override;
    [[nodiscard]] DecodeResult decode(std::span<const std::uint8_t> bytes) const override;
    [[nodiscard]] std::optional<ImageSize> probe(std::span<const std::uint8_t> bytes) const override;

private:
    DecodeBudget m_budget;
};

// Whether the bytes start as a JPEG, a WebP or a PNG file: the formats the browser decodes for the page.
[[nodiscard]] bool isBrowserPicture(std::span<const std::uint8_t> bytes);

} // namespace snug
