#pragma once

#include <cstdint>

namespace snug {

// A texture and, for a render target, the framebuffer that draws into it. Names are 0 while the
// context that would hold them does not exist.
struct GlTextureObjects {
    unsigned texture = 0;
    unsigned framebuffer = 0;
};

// Uploads width x height RGBA8 texels, rows in GL order (row 0 is t = 0). `pixels` may be null for
// an uninitialised texture. Linear filtering and clamped edges, the only sampling GLES2 allows for
// every picture size. Returns 0 if the driver refuses.
unsigned createGlTexture(int width, int height, const std::uint8_t* pixels);

// An RGBA8 texture with a framebuffer around it, cleared to transparent black. Leaves the framebuffer
// bound; returns zeros (and deletes what it made) if the framebuffer is incomplete.
GlTextureObjects createGlRenderTarget(int width, int height);

// Deletes whatever of `objects` exists in the current context.
void destroyGlObjects(const GlTextureObjects& objects);

} // namespace snug
