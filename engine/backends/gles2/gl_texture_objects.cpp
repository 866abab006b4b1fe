/*
 * Creates and deletes the GL textures and framebuffers behind pictures and render targets. These
 * functions call GL directly and leave bindings, colour mask and clear colour changed, so a
 * GlStateCache on the same context must forget its state afterwards.
 */
#include "engine/backends/gles2/gl_texture_objects.hpp"

#include "engine/log.hpp"

#include <GLES2/gl2.h>

namespace snug {

unsigned createGlTexture(int width, int height, const std::uint8_t* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (!texture) {
        return 0;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps; none are uploaded, so without this the texture
    // would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // RGBA8 rows are always a multiple of 4 bytes (3 texels take 12), so this alignment never
    // implies padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // glTexImage2D returns nothing; a refused size or lack of memory shows only here.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        logWarning("gles2: a %d x %d texture is refused (GL error 0x%04x)", width, height, error);
        glDeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

GlTextureObjects createGlRenderTarget(int width, int height) {
    GlTextureObjects objects;
    objects.texture = createGlTexture(width, height, nullptr);
    if (!objects.texture) {
        return {};
    }
    glGenFramebuffers(1, &objects.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, objects.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, objects.texture, 0);
    if (const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE) {
        logWarning("gles2: a %d x %d render target is incomplete (status 0x%04x)", width, height, status);
        destroyGlObjects(objects);
        return {};
    }
    // A new texture's content is undefined in GLES2; an empty target must really be empty.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear writes only the channels the colour mask lets through, which is why the mask is
    // opened first.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    return objects;
}

// Zero names are skipped, so a half-built target can be passed. The caller's copy keeps its old
// names and must not be used again.
void destroyGlObjects(const GlTextureObjects& objects) {
    if (objects.framebuffer) {
        glDeleteFramebuffers(1, &objects.framebuffer);
    }
    if (objects.texture) {
        glDeleteTextures(1, &objects.texture);
    }
}

} // namespace snug
