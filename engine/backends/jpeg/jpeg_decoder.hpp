#pragma once

#include "engine/services/picture_decoder.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace snug {

// JPEG through libjpeg-turbo, the hardened decoder most of the world uses (stb_image's, as Debian ships
// it, reads and writes out of bounds on corrupt files). A warning counts as corrupt. The decode budget
// is checked against the scans the file holds before any of them is decoded: a progressive JPEG of a
// thousand legal scans costs a thousand passes over its pixels. Stateless: callable from any thread.
class TurboJpegDecoder final : public PictureFormatDecoder {
public:
    explicit TurboJpegDecoder(DecodeBudget budget = {}) : m_budget(budget) {}

    [[nodiscard]] bool recognises(std::span<const std::uint8_t> bytes) const override;
    [[nodiscard]] DecodeResult decode(std::span<const std::uint8_t> bytes) const override;
    [[nodiscard]] std::optional<ImageSize> probe(std::span<const std::uint8_t> bytes) const override;

private:
    DecodeBudget m_budget;
};

// The scans (start-of-scan segments) before the end of the picture, walking the segments and skipping
// the entropy-coded data between them; none for a file that is no JPEG.
[[nodiscard]] std::optional<int> jpegScanCount(std::span<const std::uint8_t> bytes);

} // namespace snug
