#pragma once

#include "engine/services/renderer.hpp"

namespace snug {

// The GL state the renderer changes between draws, remembered so that a run of drawQuads calls with
// equal state issues no redundant GL calls. Only valid while nobody else touches the context: forget()
// after a context change or when a host may have called GL itself.
class GlStateCache {
public:
    // Makes every next setter reach GL again.
    void forget();
    // GL rebinds 0 when a bound object is deleted, and may hand its name out again.
    void forgetTexture(unsigned texture);
    void forgetFramebuffer(unsigned framebuffer);

    void useProgram(unsigned program);
    void bindTexture(unsigned texture);
    void bindFramebuffer(unsigned framebuffer);
    void viewport(int width, int height);
    void blending(bool on);
    void blendFunc(BlendFunc blend);
    void colorMask(ColorMask mask);
    // An empty box turns the scissor test off.
    void scissor(PixelBox box);

private:
    static constexpr unsigned kUnknown = ~0u;

    unsigned m_program = kUnknown;
    unsigned m_texture = kUnknown;
    unsigned m_framebuffer = kUnknown;
    int m_viewportWidth = -1;
    int m_viewportHeight = -1;
    int m_blending = -1; // unknown
    bool m_blendKnown = false;
    BlendFunc m_blend;
    bool m_maskKnown = false;
    ColorMask m_mask;
    bool m_scissorKnown = false;
    PixelBox m_scissor;
};

} // namespace snug
