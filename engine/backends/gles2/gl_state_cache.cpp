/*
 * Each setter compares the wanted state with what it last sent, and calls GL and records the value
 * only when they differ. Unknown state is a sentinel value or a cleared flag, so the first call
 * after forget() reaches GL.
 */
#include "engine/backends/gles2/gl_state_cache.hpp"

#include <GLES2/gl2.h>
#include <type_traits>

namespace snug {
namespace {

static_assert(std::is_same_v<GLuint, unsigned>);

GLenum toGl(BlendFactor factor) {
    switch (factor) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DstColor:
        return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    }
    // With no default above, a compiler can warn about a factor missing from the switch; such a
    // value would blend as GL_ONE.
    return GL_ONE;
}

} // namespace

void GlStateCache::forget() {
    *this = GlStateCache{};
}

void GlStateCache::forgetTexture(unsigned texture) {
    // If bound texture 7 is deleted and its name reused, a remembered 7 would make bindTexture(7)
    // skip the bind while GL has 0 bound.
    if (m_texture == texture) {
        m_texture = kUnknown;
    }
}

void GlStateCache::forgetFramebuffer(unsigned framebuffer) {
    if (m_framebuffer == framebuffer) {
        m_framebuffer = kUnknown;
    }
}

void GlStateCache::useProgram(unsigned program) {
    if (m_program != program) {
        glUseProgram(program);
        m_program = program;
    }
}

void GlStateCache::bindTexture(unsigned texture) {
    if (m_texture != texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        m_texture = texture;
    }
}

void GlStateCache::bindFramebuffer(unsigned framebuffer) {
    if (m_framebuffer != framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        m_framebuffer = framebuffer;
    }
}

void GlStateCache::viewport(int width, int height) {
    if (m_viewportWidth != width || m_viewportHeight != height) {
        glViewport(0, 0, width, height);
        m_viewportWidth = width;
        m_viewportHeight = height;
    }
}

void GlStateCache::blending(bool on) {
    // The unknown value, -1, equals neither 0 nor 1, so the first call goes through.
    if (m_blending != static_cast<int>(on)) {
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        m_blending = static_cast<int>(on);
    }
}

void GlStateCache::blendFunc(BlendFunc blend) {
    // No BlendFunc value is set aside for unknown, hence the separate flag.
    if (!m_blendKnown || m_blend != blend) {
        glBlendFuncSeparate(toGl(blend.src), toGl(blend.dst), toGl(blend.srcAlpha), toGl(blend.dstAlpha));
        m_blend = blend;
        m_blendKnown = true;
    }
}

void GlStateCache::colorMask(ColorMask mask) {
    if (!m_maskKnown || m_mask != mask) {
        glColorMask(mask.r, mask.g, mask.b, mask.a);
        m_mask = mask;
        m_maskKnown = true;
    }
}

void GlStateCache::scissor(PixelBox box) {
    // Empty boxes can differ in position; reducing them to one value lets the comparison below
    // treat them as equal.
    if (box.empty()) {
        box = {};
    }
    if (m_scissorKnown && m_scissor == box) {
        return;
    }
    // Unknown counts as off, so the test is enabled again even if GL already has it on. Going from
    // one non-empty box to another sends only glScissor.
    const bool wasOn = m_scissorKnown && !m_scissor.empty();
    if (box.empty()) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        if (!wasOn) {
            glEnable(GL_SCISSOR_TEST);
        }
        glScissor(box.x, box.y, box.width, box.height);
    }
    m_scissor = box;
    m_scissorKnown = true;
}

} // namespace snug
