#pragma once

#include "engine/geometry.hpp"
#include "engine/picture_coverage.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace snug {

// A texture or render target as the renderer knows it. 0 is "no texture". A handle stays valid across a
// loss of the graphics context: the renderer rebuilds what stands behind it.
using TextureHandle = std::uint32_t;

struct TextureInfo {
    TextureHandle handle = 0;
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

// Everything that must be equal for two quads to share one draw call.
struct DrawState {
    TextureHandle texture = 0;
    BlendFunc blend;
    ColorMask mask;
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

    // Decodes the picture asset `name`, read through the process's asset source, and uploads it; a
    // missing or undecodable picture yields {0, 0, 0}.
    virtual TextureInfo loadTexture(const std::string& name) = 0;
    // Frees the texture or render target; handle 0 is ignored.
    virtual void releaseTexture(TextureHandle handle) = 0;
    // A hint that the picture behind `handle` is about to be drawn: a renderer that decodes or uploads
    // late may get it ready ahead, without delaying the frames on screen. Nothing drawn changes.
    virtual void prepare(TextureHandle handle) { (void)handle; }
    // Whether prepare() uses the time it is given; callers need not load anything early otherwise.
    [[nodiscard]] virtual bool loadsAhead() const { return false; }
    // An offscreen RGBA8 target of width x height pixels that can also be drawn as a texture.
    virtual TextureInfo createRenderTarget(int width, int height) = 0;

    // Starts drawing into `target` (0 is the window), mapping width x height units onto it with the
    // origin at the bottom left.
    virtual void bindTarget(TextureHandle target, float width, float height) = 0;
    virtual void clear(Color4F color) = 0;
    virtual void drawQuads(const DrawState& state, std::span<const Quad> quads) = 0;

    // Starts and ends a window frame; endFrame presents it where the backend has a window.
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;

    // RGBA8 rows, bottom row first, of a rectangle in the pixels of `target` (0 is the window).
    virtual std::vector<std::uint8_t> readPixels(TextureHandle target, int x, int y, int width,
                                                 int height) = 0;

    // The context is gone: forget every graphics object without touching the dead context.
    virtual void contextLost() = 0;
    // A new context exists: rebuild every texture from its asset and every render target empty.
    virtual void contextRestored() = 0;

    // What the loaded picture behind `handle` covers, where the renderer looked at its texels.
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
