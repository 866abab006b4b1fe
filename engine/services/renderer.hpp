#pragma once

#include "engine/decoded_image.hpp"
#include "engine/geometry.hpp"
#include "engine/picture_coverage.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace snug {

// A texture or render target as the renderer knows it; the zero value TextureHandle{} is "no texture".
// A type of its own, so that it never mixes with an effect or request id. A handle stays valid across a
// loss of the graphics context: the renderer keeps what stands behind it, and the texture cache gives
// the pictures their pixels again.
enum class TextureHandle : std::uint32_t {};

// The number behind a handle, for logs and tests.
[[nodiscard]] constexpr std::uint32_t handleValue(TextureHandle handle) {
    return static_cast<std::uint32_t>(handle);
}

// The zero handle as a target: the window.
inline constexpr TextureHandle kWindowTarget{};

struct TextureInfo {
    TextureHandle handle{};
    int width = 0;
    int height = 0;
};

enum class BlendFactor : std::uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    DstColor,
    OneMinusDstColor,
};

// How a draw combines with its target: colour = src * source + dst * destination, and the alpha
// channel the same with its own two factors.
//
// Pictures hold straight (not premultiplied) alpha, so the default is source alpha over one minus
// source alpha for colour. Its alpha adds coverage (one, one minus source alpha): a picture drawn
// over an opaque pixel of a render target leaves it opaque. Two factors alone mean the same for
// colour and alpha, as glBlendFunc has it.
struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    BlendFactor srcAlpha = BlendFactor::One;
    BlendFactor dstAlpha = BlendFactor::OneMinusSrcAlpha;

    constexpr BlendFunc() = default;
    constexpr BlendFunc(BlendFactor source, BlendFactor destination)
        : src(source), dst(destination), srcAlpha(source), dstAlpha(destination) {}
    constexpr BlendFunc(BlendFactor source, BlendFactor destination, BlendFactor sourceAlpha,
                        BlendFactor destinationAlpha)
        : src(source), dst(destination), srcAlpha(sourceAlpha), dstAlpha(destinationAlpha) {}
    constexpr bool operator==(const BlendFunc&) const = default;
};

struct ColorMask {
    bool r = true, g = true, b = true, a = true;
    constexpr bool operator==(const ColorMask&) const = default;
};

// A rectangle of the bound target's pixels, origin bottom left. An empty box stands for no limit.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const PixelBox&) const = default;
};

// Everything that must be equal for two quads to share one draw call.
struct DrawState {
    TextureHandle texture{};
    BlendFunc blend;
    ColorMask mask;
    // Only the target's pixels inside it are drawn (none set: the whole target), so a part of a kept
    // picture can be drawn again where it changed, rotated quads and all.
    PixelBox scissor{};
    constexpr bool operator==(const DrawState&) const = default;
};

// Position in the bound target's units, texture coordinates (v = 0 is the first row of the picture
// file, or the bottom row of a render target), and a straight-alpha colour multiplied into the texel.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color4B color;
};

// Corners in the order bottom left, bottom right, top left, top right (a two-triangle strip).
struct Quad {
    Vertex corner[4];
};

// The graphics backend. The engine batches sprites into runs of equal DrawState and hands each run to
// drawQuads, which must issue it as one draw call.
class Renderer {
public:
    virtual ~Renderer() = default;

    // A picture of `size` pixels, known to logs and tests as `name`, whose pixels arrive through
    // updateTexture; until then it draws nothing. A size the renderer cannot hold yields {}. The renderer
    // reads and decodes nothing: the texture cache does, and hands it the pixels.
    virtual TextureInfo createTexture(const std::string& name, ImageSize size) = 0;
    // Uploads the pixels of a picture made by createTexture; they must have its size. False when the
    // handle is no such picture, the size differs or the driver refuses; while the context is lost the
    // pixels are dropped (the cache gives them again after contextRestored).
    virtual bool updateTexture(TextureHandle handle, const DecodedImage& image) = 0;
    // Uploads rows [firstRow, firstRow + rows) of `image`, the whole picture's pixels (rows top first),
    // into a picture made by createTexture, so that a large picture goes up in strips over several
    // frames. The first strip a picture gets holds its storage; its coverage is known once a strip that
    // ends at its last row is up, measured over the strips since one that began at row 0. False as for
    // updateTexture, for a range outside the picture, or where the renderer uploads whole pictures only:
    // the caller then gives it the whole picture.
    virtual bool updateTextureRows(TextureHandle handle, const DecodedImage& image, int firstRow, int rows) {
        (void)handle, (void)image, (void)firstRow, (void)rows;
        return false;
    }
    // createTexture and updateTexture in one, for pixels already at hand.
    TextureInfo createTextureFrom(const std::string& name, const DecodedImage& image) {
        TextureInfo info = createTexture(name, ImageSize{image.width, image.height});
        if (info.handle != TextureHandle{} && !updateTexture(info.handle, image)) {
            releaseTexture(info.handle);
            return {};
        }
        return info;
    }
    // Frees the texture or render target; the zero handle is ignored.
    virtual void releaseTexture(TextureHandle handle) = 0;
    // Whether the renderer draws pixels at all: one that does not (the null renderer) is given sizes
    // only, and nothing is decoded for it.
    [[nodiscard]] virtual bool takesPixels() const { return true; }
    // Whether pictures got ready before their first draw pay off here; the texture cache loads a coming
    // scene's pictures early only then.
    [[nodiscard]] virtual bool loadsAhead() const { return false; }
    // An offscreen RGBA8 target of width x height pixels that can also be drawn as a texture.
    virtual TextureInfo createRenderTarget(int width, int height) = 0;

    // Starts drawing into `target` (the zero handle is the window), mapping width x height units onto it with
    // the origin at the bottom left.
    virtual void bindTarget(TextureHandle target, float width, float height) = 0;
    virtual void clear(Color4F color) = 0;
    virtual void drawQuads(const DrawState& state, std::span<const Quad> quads) = 0;

    // Starts and ends a window frame; endFrame presents it where the backend has a window.
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;

    // RGBA8 rows, bottom row first, of a rectangle in the pixels of `target` (the zero handle is the
    // window).
    virtual std::vector<std::uint8_t> readPixels(TextureHandle target, int x, int y, int width,
                                                 int height) = 0;

    // The context is gone: forget every graphics object without touching the dead context.
    virtual void contextLost() = 0;
    // A new context exists: rebuild every render target empty; pictures keep their handles and sizes and
    // draw nothing until updateTexture gives them their pixels again.
    virtual void contextRestored() = 0;

    // What the picture behind `handle` covers, where the renderer looked at its texels (at upload).
    [[nodiscard]] virtual std::optional<PictureCoverage> coverage(TextureHandle handle) const {
        (void)handle;
        return std::nullopt;
    }

    // Overwrites a rectangle of a render target with RGBA8 rows, bottom row first (as readPixels gives
    // them). False where the backend cannot, or the rectangle leaves the target.
    virtual bool writePixels(TextureHandle target, int x, int y, int width, int height,
                             std::span<const std::uint8_t> rgba) {
        (void)target, (void)x, (void)y, (void)width, (void)height, (void)rgba;
        return false;
    }
    [[nodiscard]] virtual bool canWritePixels() const { return false; }

    // Draw calls issued since the last beginFrame or the renderer's creation, for tests and benchmarks.
    [[nodiscard]] virtual std::uint64_t drawCalls() const = 0;
};

} // namespace snug
