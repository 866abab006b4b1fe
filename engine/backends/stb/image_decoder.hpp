#pragma once

#include "engine/services/picture_decoder.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace snug {

// PNG through stb_image, with guards on its chunks and a decode budget. Stateless: callable from any
// thread.
class StbPngDecoder final : public PictureFormatDecoder {
public:
    explicit StbPngDecoder(DecodeBudget budget = {}) : m_budget(budget) {}

    [[nodiscard]] bool recognises(std::span<const std::uint8_t> bytes) const override;
    [[nodiscard]] DecodeResult decode(std::span<const std::uint8_t> bytes) const override;
    [[nodiscard]] std::optional<ImageSize> probe(std::span<const std::uint8_t> bytes) const override;

private:
    DecodeBudget m_budget;
};

// A PNG file or buffer decoded with the default budget, for tools and tests that read pictures the game
// wrote (shots, photos). Nothing for a missing, unreadable, corrupt or over-budget one.
[[nodiscard]] std::optional<DecodedImage> decodeImageFile(const std::string& path);
[[nodiscard]] std::optional<DecodedImage> decodeImageMemory(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::optional<ImageSize> probeImageFile(const std::string& path);

} // namespace snug
