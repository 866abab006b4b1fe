/*
 * Gives each test its own context, renderer, asset folder and texture cache, and the helpers that
 * write pictures and read pixels back. The cache works on the renderer and the renderer on the
 * context, so they are built in that order and taken down in reverse. Loss and restore are told to
 * the renderer before the cache.
 */
#include "gles2_fixture.hpp"

#include "engine/asset_path.hpp"
#include "tests/support/fake_services.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace snug::test {

// The last argument of setenv is 0, so a value already in the environment wins. A skip or a failed
// assertion ends SetUp early, and TearDown still runs, with some members null.
void Gles2Test::SetUp() {
    // Real GPUs round blends their own way; the pixel expectations are checked on Mesa's llvmpipe.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    m_egl = std::make_unique<HeadlessEglContext>();
    if (!m_egl->ok()) {
        GTEST_SKIP() << "no headless EGL context on this machine: " << m_egl->error();
    }
    m_renderer = std::make_unique<Gles2Renderer>();
    ASSERT_TRUE(m_renderer->ok());
    m_renderer->useOffscreenWindow(kWindow, kWindow);
    m_renderer->bindTarget(snug::kWindowTarget, kWindow, kWindow);

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = std::filesystem::path(::testing::TempDir()) /
            (std::string("gles2_") + info->test_suite_name() + "_" + info->name());
    // Clears what an interrupted earlier run of the same test may have left.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    setAssetRoot(m_dir.string());
    useCache(0);
}

// Held textures go before their cache, and the old cache before the new one, so two never share
// the renderer.
void Gles2Test::useCache(unsigned workers) {
    m_held.clear();
    m_textures.reset();
    m_textures = std::make_unique<TextureCache>(*m_renderer, snug::testing::pictureDecoder(), workers);
}

// The cache looks names up under the asset root, which is m_dir, so only the file name is passed
// on: "<m_dir>/p0.png" is asked for as "p0.png". Holding the texture keeps its handle in use until
// TearDown or useCache().
TextureInfo Gles2Test::load(const std::string& path) {
    std::shared_ptr<Texture> texture = m_textures->addImage(std::filesystem::path(path).filename().string());
    texture->ready();
    m_held.push_back(texture);
    return {texture->handle(), texture->width(), texture->height()};
}

void Gles2Test::TearDown() {
    m_held.clear();
    m_textures.reset();
    setAssetRoot("");
    m_renderer.reset();
    m_egl.reset();
    // m_dir is still empty if SetUp stopped before choosing a folder.
    if (!m_dir.empty()) {
        std::filesystem::remove_all(m_dir);
    }
}

std::string Gles2Test::writePng(const std::string& name, int width, int height,
                                const std::vector<Color4B>& pixels) {
    const std::string path = (m_dir / name).string();
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(width * height));
    EXPECT_NE(stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4), 0) << path;
    return path;
}

std::string Gles2Test::writeSolidPng(const std::string& name, int width, int height, Color4B color) {
    return writePng(name, width, height,
                    std::vector<Color4B>(static_cast<std::size_t>(width * height), color));
}

std::string Gles2Test::writeBytes(const std::string& name, const std::string& bytes) {
    const std::string path = (m_dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

Color4B Gles2Test::pixel(TextureHandle target, int x, int y) {
    const auto bytes = m_renderer->readPixels(target, x, y, 1, 1);
    // A refused read is reported as a failure, and the zero colour returned lets the test run on.
    if (bytes.size() != 4) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") of target " << handleValue(target)
                      << " cannot be read";
        return {0, 0, 0, 0};
    }
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

void Gles2Test::loseAndRestoreContext() {
    m_egl->destroyContext();
    contextLost();
    ASSERT_TRUE(m_egl->createContext()) << m_egl->error();
    contextRestored();
    ASSERT_TRUE(m_renderer->ok());
}

void Gles2Test::contextLost() {
    m_renderer->contextLost();
    m_textures->contextLost();
}

void Gles2Test::contextRestored() {
    m_renderer->contextRestored();
    m_textures->contextRestored();
    // Tests hand handles straight to the renderer, so the pixels are brought up here and not left
    // to a texture's first draw.
    for (const auto& texture : m_held) {
        texture->ready();
    }
}

Quad makeQuad(const Rect& rect, Color4B color) {
    Quad quad;
    // For the rect {32, 0, 32, 64}, corner 0 is (32, 0) with texture coordinates (0, 0) and corner
    // 3 is (64, 64) with (1, 1).
    quad.corner[0] = {rect.minX(), rect.minY(), 0, 0, color};
    quad.corner[1] = {rect.maxX(), rect.minY(), 1, 0, color};
    quad.corner[2] = {rect.minX(), rect.maxY(), 0, 1, color};
    quad.corner[3] = {rect.maxX(), rect.maxY(), 1, 1, color};
    return quad;
}

Color4F toColor4F(Color4B color) {
    return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
}

std::string numberedName(const char* stem, int n) {
    std::string name = stem;
    name += std::to_string(n);
    name += ".png";
    return name;
}

} // namespace snug::test
