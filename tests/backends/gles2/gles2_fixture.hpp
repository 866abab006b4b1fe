#pragma once

#include "engine/backends/egl/headless_egl_context.hpp"
#include "engine/backends/gles2/gles2_renderer.hpp"
#include "engine/texture.hpp"
#include "engine/texture_cache.hpp"
#include "tests/support/color_match.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace snug {

namespace test {

// A headless GLES2 context and a renderer whose window is an offscreen framebuffer of kWindow x
// kWindow pixels, with units equal to pixels. Pictures are written into a folder of the test's own, the
// asset folder of a texture cache over the renderer (decoding on the test's thread unless a test makes
// its own with workers), which gives the renderer their pixels as a director would.
class Gles2Test : public ::testing::Test {
protected:
    static constexpr int kWindow = 64;

    void SetUp() override;
    void TearDown() override;

    // Writes a png of `width` x `height` pixels, rows top first as a file stores them.
    std::string writePng(const std::string& name, int width, int height, const std::vector<Color4B>& pixels);
    std::string writeSolidPng(const std::string& name, int width, int height, Color4B color);
    std::string writeBytes(const std::string& name, const std::string& bytes);

    // The picture written at `path`, through the cache, held by the test, and with its pixels uploaded
    // (as its first draw would).
    TextureInfo load(const std::string& path);
    // A cache of `workers` decode threads in place of the test's own.
    void useCache(unsigned workers);

    // One pixel of the window (target 0) or a render target; x, y from the bottom left.
    Color4B pixel(TextureHandle target, int x, int y);
    // Destroys the GL context as a device would, then builds a new one and lets the renderer recover,
    // and the cache give back the pixels of what the test holds.
    void loseAndRestoreContext();
    // The two halves, told to the renderer and the cache as the director tells them.
    void contextLost();
    void contextRestored();

    std::filesystem::path m_dir;
    std::unique_ptr<HeadlessEglContext> m_egl;
    std::unique_ptr<Gles2Renderer> m_renderer;
    std::unique_ptr<TextureCache> m_textures;
    std::vector<std::shared_ptr<Texture>> m_held;
};

// A quad over `rect` in target units, every corner in `color`, texture coordinates (0,0)-(1,1) from
// the bottom left corner to the top right.
Quad makeQuad(const Rect& rect, Color4B color = {});
inline ::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance = 2) {
    return snug::testing::colorWithin(actual, expected, tolerance);
}
Color4F toColor4F(Color4B color);
// "stem<n>.png", for the pictures of a table of cases.
std::string numberedName(const char* stem, int n);

} // namespace test
} // namespace snug
