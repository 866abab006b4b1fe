/*
 * Checks the headless EGL context by itself, calling GL directly with no renderer involved. A new
 * context must be current and report OpenGL ES, and destroying it must take its objects along,
 * while repeated destroy and create calls do no harm.
 */
#include "engine/backends/egl/headless_egl_context.hpp"

#include <GLES2/gl2.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace snug {
namespace {

class HeadlessEgl : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        m_egl = std::make_unique<HeadlessEglContext>();
        if (!m_egl->ok()) {
            GTEST_SKIP() << "no headless EGL context on this machine: " << m_egl->error();
        }
    }
    std::unique_ptr<HeadlessEglContext> m_egl;
};

TEST_F(HeadlessEgl, MakesAnOpenGlEs2ContextCurrent) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(std::string(version).rfind("OpenGL ES ", 0), 0u) << version;
    EXPECT_TRUE(m_egl->error().empty());
}

TEST_F(HeadlessEgl, DestroyingTheContextTakesItsObjectsWithIt) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // A generated name counts as a texture only once it has been bound.
    glBindTexture(GL_TEXTURE_2D, texture);
    ASSERT_TRUE(glIsTexture(texture));

    m_egl->destroyContext();
    EXPECT_FALSE(m_egl->ok());
    m_egl->destroyContext();
    ASSERT_TRUE(m_egl->createContext()) << m_egl->error();
    EXPECT_TRUE(m_egl->ok());
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_TRUE(m_egl->createContext()) << "a second create keeps the live context";
}

} // namespace
} // namespace snug
