#pragma once

#include "engine/decoded_image.hpp"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace snug {

// How much work one picture may cost its decoder. A picture's file can be small and still ask for a
// lot: a progressive JPEG repeats its pixels once per scan, an interlaced PNG once per pass. Pictures
// over it are refused before their body is decoded.
struct DecodeBudget {
    // Either side; no asset of ours comes near it, and a forged header must not make us allocate
    // gigabytes.
    int maxSide = 4096;
    // Pixels times the passes over them (scans of a progressive JPEG, interlace passes of a PNG, twice
    // for 16 bits a channel): a 4096 x 4096 progressive JPEG of the usual ten scans fits, one of
    // hundreds does not.
    std::uint64_t maxPixelPasses = std::uint64_t{4096} * 4096 * 12;
    // Scans of a JPEG whatever its size: the decoder's own cost per scan adds up on small pictures too.
    int maxScans = 100;
};

// What a decode gives: the picture, or nothing, and then whether its header asked for more work than
// the budget allows (the file may well be sound).
struct DecodeResult {
    std::optional<DecodedImage> image;
    bool overBudget = false;
};

// Turns the bytes of a picture file into pixels. The texture cache takes pictures through this, so that
// the engine knows no file format and no decoding library.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;

    // The whole picture, or nothing for a corrupt, unknown or over-budget one. Arbitrary bytes are safe.
    // Callable from any thread.
    [[nodiscard]] virtual DecodeResult decode(std::span<const std::uint8_t> bytes) const = 0;
    // Only the size, from the header: cheap enough for a renderer that never draws.
    [[nodiscard]] virtual std::optional<ImageSize> probe(std::span<const std::uint8_t> bytes) const = 0;
};

// The decoder of one file format, which knows its files by their first bytes.
class PictureFormatDecoder : public PictureDecoder {
public:
    // Whether the bytes start like a file of this format (decode may still refuse them).
    [[nodiscard]] virtual bool recognises(std::span<const std::uint8_t> bytes) const = 0;
};

// The picture decoder a host composes from the formats it has: each file goes to the first format that
// recognises it; a file none recognises is no picture. The formats are borrowed and outlive it.
class CompositePictureDecoder final : public PictureDecoder {
public:
    CompositePictureDecoder() = default;
    CompositePictureDecoder(std::initializer_list<const PictureFormatDecoder*> formats)
        : m_formats(formats) {}

    [[nodiscard]] DecodeResult decode(std::span<const std::uint8_t> bytes) const override;
    [[nodiscard]] std::optional<ImageSize> probe(std::span<const std::uint8_t> bytes) const override;

private:
    [[nodiscard]] const PictureFormatDecoder* formatOf(std::span<const std::uint8_t> bytes) const;

    std::vector<const PictureFormatDecoder*> m_formats;
};

} // namespace snug
