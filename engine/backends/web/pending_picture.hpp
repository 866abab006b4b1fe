#pragma once

#include "engine/services/picture_decoder.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace snug {

// The stand-in the page's asset source gives for a picture whose bundle is still on its way
// (page_assets.js): "SNUGWAIT", then the picture's width and height and the number of its bundle as
// 32-bit little-endian numbers.
// It decodes to a transparent picture of that size, so a scene built before its pictures have come
// lays out as it will be; a decode (the page decodes these at their first draw) shows the page's
// waiting sign, and the page has each such picture decoded again from its file once it is in.
class PendingPictureDecoder final : public PictureFormatDecoder {
public:
    explicit PendingPictureDecoder(DecodeBudget budget = {}) : m_budget(budget) {}

    [[nodiscard]] bool recognises(std::span<const std::uint8_t> bytes) const override;
    [[nodiscard]] DecodeResult decode(std::span<const std::uint8_t> bytes) const override;
    [[nodiscard]] std::optional<ImageSize> probe(std::span<const std::uint8_t> bytes) const override;

private:
    DecodeBudget m_budget;
};

} // namespace snug
