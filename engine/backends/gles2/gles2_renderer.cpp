#include "engine/backends/gles2/gles2_renderer.hpp"

#include "engine/draw_context.hpp"
#include "engine/log.hpp"
#include "engine/picture_coverage.hpp"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>
#include <utility>

namespace snug {
namespace {

// Factors that, with a source alpha of 1, give the source and nothing of the target.
bool replacesTarget(BlendFunc blend) {
    // At alpha 1, SrcAlpha equals One and OneMinusSrcAlpha equals Zero, so ordinary alpha blending
    // passes too. The caller must establish that alpha separately, from both the texture and the
    // vertices.
    const bool srcIsOne = blend.src == BlendFactor::One || blend.src == BlendFactor::SrcAlpha;
    const bool dstIsZero = blend.dst == BlendFactor::Zero || blend.dst == BlendFactor::OneMinusSrcAlpha;
    return srcIsOne && dstIsZero;
}

// Testing the corners is enough: a colour interpolated between alphas of 255 keeps 255 across the
// whole quad.
bool allOpaque(std::span<const Quad> quads) {
    return std::all_of(quads.begin(), quads.end(), [](const Quad& quad) {
        return std::all_of(std::begin(quad.corner), std::end(quad.corner),
                           [](const Vertex& v) { return v.color.a == 255; });
    });
}

// Every quad lies texel for texel on whole pixels, unrotated: each pixel centre falls on a texel centre,
// where linear filtering gives that texel alone and the nearest texel is the same picture for less.
bool texelForPixel(std::span<const Quad> quads, float texW, float texH, float sx, float sy) {
    // Tolerance in pixels or texels for float rounding after scaling; an edge at 10.00005 still
    // counts as whole, one at 10.01 does not.
    constexpr float kSlack = 1e-4f;
    const auto whole = [](float v) { return std::abs(v - std::round(v)) <= kSlack; };
    for (const Quad& q : quads) {
        const Vertex& bl = q.corner[0];
        const Vertex& br = q.corner[1];
        const Vertex& tl = q.corner[2];
        const Vertex& tr = q.corner[3];
        // Exact comparison is deliberate here: the corners come as bottom left, bottom right, top
        // left, top right, and a rotated or sheared quad fails at least one of these equalities.
        if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x || bl.u != tl.u || br.u != tr.u ||
            bl.v != br.v || tl.v != tr.v) {
            return false;
        }
        const float x0 = bl.x * sx, x1 = br.x * sx, y0 = bl.y * sy, y1 = tl.y * sy;
        const float du = (br.u - bl.u) * texW, dv = (tl.v - bl.v) * texH;
        // The far texture edges need no check of their own: a whole start plus a span equal to a
        // whole pixel size is whole. The absolute values admit mirrored quads, so u running from
        // texel 64 down to 0 over 64 pixels passes, while 64 texels over 128 pixels fail.
        if (!whole(x0) || !whole(x1) || !whole(y0) || !whole(y1) || !whole(bl.u * texW) ||
            !whole(bl.v * texH) || std::abs(std::abs(du) - std::abs(x1 - x0)) > kSlack ||
            std::abs(std::abs(dv) - std::abs(y1 - y0)) > kSlack) {
            return false;
        }
    }
    return true;
}

} // namespace

Gles2Renderer::Gles2Renderer() {
    // Until the host says otherwise, the window is whatever the context's first surface was.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    m_windowWidth = viewport[2];
    m_windowHeight = viewport[3];
    buildContextObjects();
    resolveTarget();
}

Gles2Renderer::~Gles2Renderer() {
    if (!m_live) {
        return;
    }
    for (const auto& [handle, record] : m_records) {
        destroyGlObjects(record.gl);
    }
    destroyGlObjects(m_windowObjects);
    destroyGlObjects({m_white, 0});
    m_stream.destroy();
    m_program.destroy();
}

// --- context objects ------------------------------------------------------------------------------

void Gles2Renderer::buildContextObjects() {
    // The stream is built only if the program was; m_ready needs both, and ok() gates drawing on
    // it.
    m_ready = m_program.build() && m_stream.build();
    if (!m_ready) {
        logError("gles2: the context refused the quad program or its buffers; nothing will be drawn");
    }
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // Untextured quads sample this single white texel, so the shader's product of texture and
    // vertex colour is the vertex colour itself and one program serves both cases.
    m_white = createGlTexture(1, 1, white);
    m_cache.forget();
    applyFixedState();
}

void Gles2Renderer::applyFixedState() {
    if (!m_ready) {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    m_cache.blending(true);
    // The program's sampler is set to unit 0 when it is built, so texture binds must land on that
    // unit.
    glActiveTexture(GL_TEXTURE0);
    m_cache.useProgram(m_program.id());
    m_stream.bind();
    // Makes the next applyTarget send the transform again, whatever the program held before.
    m_transformDirty = true;
}

void Gles2Renderer::rebuildOffscreenWindow() {
    if (!m_live) {
        return;
    }
    destroyGlObjects(m_windowObjects);
    m_windowObjects = {};
    if (m_windowWidth > 0 && m_windowHeight > 0) {
        m_cache.scissor({}); // cleared whole when made
        m_windowObjects = createGlRenderTarget(m_windowWidth, m_windowHeight);
    }
    m_cache.forget();
    applyFixedState();
}

// --- window ---------------------------------------------------------------------------------------

void Gles2Renderer::setWindowPixelSize(int width, int height) {
    // Leaving offscreen mode deletes the framebuffer that stood in for the window. With no live
    // context, dropping the names below is all that is needed.
    if (m_offscreenWindow && m_live) {
        destroyGlObjects(m_windowObjects);
        m_cache.forget();
        applyFixedState();
    }
    m_windowObjects = {};
    m_offscreenWindow = false;
    // A negative size becomes 0, which clear and drawQuads take as a reason to skip their work.
    m_windowWidth = std::max(width, 0);
    m_windowHeight = std::max(height, 0);
    resolveTarget();
}

void Gles2Renderer::useOffscreenWindow(int width, int height) {
    m_offscreenWindow = true;
    m_windowWidth = std::max(width, 0);
    m_windowHeight = std::max(height, 0);
    rebuildOffscreenWindow();
    // Has to follow the rebuild, since the framebuffer name it copies has just changed.
    resolveTarget();
}

// --- textures and targets -------------------------------------------------------------------------

TextureInfo Gles2Renderer::createTexture(const std::string& name, ImageSize size) {
    if (size.width <= 0 || size.height <= 0) {
        return {};
    }
    const TextureHandle handle{m_nextHandle++};
    m_records.emplace(handle, Record{name, size.width, size.height, false, {}, std::nullopt, false, {}});
    return {handle, size.width, size.height};
}

bool Gles2Renderer::updateTexture(TextureHandle handle, const DecodedImage& image) {
    const auto it = m_records.find(handle);
    if (it == m_records.end() || it->second.isTarget() || image.width != it->second.width ||
        image.height != it->second.height ||
        image.rgba.size() <
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return false;
    }
    Record& record = it->second;
    record.coverage = measureCoverage(image.rgba, image.width, image.height);
    if (!m_live) {
        return true; // the texture cache gives the pixels again once the context is back
    }
    if (record.gl.texture) {
        m_cache.bindTexture(record.gl.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.rgba.data());
        return true;
    }
    record.gl.texture = createGlTexture(image.width, image.height, image.rgba.data());
    record.nearest = false;
    m_cache.forget();
    applyFixedState();
    return record.gl.texture != 0;
}

bool Gles2Renderer::updateTextureRows(TextureHandle handle, const DecodedImage& image, int firstRow,
                                      int rows) {
    const auto it = m_records.find(handle);
    if (it == m_records.end() || it->second.isTarget() || image.width != it->second.width ||
        image.height != it->second.height || firstRow < 0 || rows <= 0 || rows > image.height - firstRow ||
        image.rgba.size() <
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return false;
    }
    Record& record = it->second;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    const std::uint8_t* first = image.rgba.data() + static_cast<std::size_t>(firstRow) * rowBytes;
    // Measured strip by strip, so no frame pays for a pass over the whole picture.
    const PictureCoverage strip =
        measureCoverage({first, static_cast<std::size_t>(rows) * rowBytes}, image.width, rows);
    record.strips = firstRow == 0 ? PictureCoverage{true, {}} : record.strips;
    record.strips.opaque = record.strips.opaque && strip.opaque;
    if (strip.content.size.width > 0) {
        const Rect& so = record.strips.content;
        const Rect in(strip.content.minX(), strip.content.minY() + static_cast<float>(firstRow),
                      strip.content.size.width, strip.content.size.height);
        record.strips.content = so.size.width > 0
                                    ? Rect(std::min(so.minX(), in.minX()), std::min(so.minY(), in.minY()),
                                           std::max(so.maxX(), in.maxX()) - std::min(so.minX(), in.minX()),
                                           std::max(so.maxY(), in.maxY()) - std::min(so.minY(), in.minY()))
                                    : in;
    }
    if (firstRow + rows == image.height) {
        record.coverage = record.strips;
    }
    if (!m_live) {
        return true; // the texture cache gives the pixels again once the context is back
    }
    if (!record.gl.texture) {
        // Storage once, at the picture's first strip; the strips fill it.
        record.gl.texture = createGlTexture(image.width, image.height, nullptr);
        record.nearest = false;
        m_cache.forget();
        applyFixedState();
        if (!record.gl.texture) {
            return false;
        }
    }
    m_cache.bindTexture(record.gl.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, image.width, rows, GL_RGBA, GL_UNSIGNED_BYTE, first);
    return true;
}

std::uint64_t Gles2Renderer::textureBytes() const {
    std::uint64_t bytes = 0;
    for (const auto& [handle, record] : m_records) {
        if (record.gl.texture) {
            bytes += static_cast<std::uint64_t>(record.width) * static_cast<std::uint64_t>(record.height) * 4;
        }
    }
    return bytes;
}

TextureInfo Gles2Renderer::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    Record record{{}, width, height, true, {}, std::nullopt, false, {}};
    if (m_live) {
        m_cache.scissor({}); // the new target is cleared whole, whatever box the last draw kept to
        record.gl = createGlRenderTarget(width, height);
        m_cache.forget();
        applyFixedState();
        if (!record.gl.framebuffer) {
            return {};
        }
    }
    const TextureHandle handle{m_nextHandle++};
    m_records.emplace(handle, std::move(record));
    return {handle, width, height};
}

void Gles2Renderer::releaseTexture(TextureHandle handle) {
    const auto it = m_records.find(handle);
    if (it == m_records.end()) {
        return;
    }
    Record& record = it->second;
    if (m_live) {
        destroyGlObjects(record.gl);
        m_cache.forgetTexture(record.gl.texture);
        m_cache.forgetFramebuffer(record.gl.framebuffer);
    }
    m_records.erase(it);
    if (m_target == handle) {
        resolveTarget();
    }
}

// An empty result has several meanings: an unknown handle, a render target, or a picture not
// decoded yet. A picture that failed to decode gives a default coverage instead.
std::optional<PictureCoverage> Gles2Renderer::coverage(TextureHandle handle) const {
    const auto it = m_records.find(handle);
    if (it == m_records.end() || it->second.isTarget()) {
        return std::nullopt;
    }
    return it->second.coverage;
}

// --- drawing --------------------------------------------------------------------------------------

void Gles2Renderer::bindTarget(TextureHandle target, float width, float height) {
    m_target = target;
    // applyTarget divides by these, so a size of zero or less is replaced by 1.
    m_unitsWidth = width > 0 ? width : 1;
    m_unitsHeight = height > 0 ? height : 1;
    m_transformDirty = true;
    resolveTarget();
}

void Gles2Renderer::resolveTarget() {
    m_targetFramebuffer = 0;
    m_targetPixelWidth = 0;
    m_targetPixelHeight = 0;
    if (m_target == TextureHandle{}) {
        m_targetFramebuffer = m_offscreenWindow ? m_windowObjects.framebuffer : 0;
        m_targetPixelWidth = m_windowWidth;
        m_targetPixelHeight = m_windowHeight;
        return;
    }
    const auto it = m_records.find(m_target);
    if (it == m_records.end() || !it->second.isTarget()) {
        // Draws meant for a target that is gone must not land on the window: they are dropped.
        if (m_reportedHandles.insert(m_target).second) {
            logWarning("gles2: %u is not a render target; drawing into it is skipped", handleValue(m_target));
        }
        return;
    }
    m_targetFramebuffer = it->second.gl.framebuffer;
    m_targetPixelWidth = it->second.width;
    m_targetPixelHeight = it->second.height;
}

void Gles2Renderer::applyTarget() {
    m_cache.bindFramebuffer(m_targetFramebuffer);
    m_cache.viewport(m_targetPixelWidth, m_targetPixelHeight);
    if (m_transformDirty) {
        // A uniform is written to the program in use, so ours must be current first.
        m_cache.useProgram(m_program.id());
        // Maps target units to clip space, from -1 to 1, with the origin at the bottom left. At
        // 800 units wide the scale is 0.0025: x = 0 gives -1, 400 gives 0 and 800 gives 1.
        m_program.setTransform(2.0f / m_unitsWidth, 2.0f / m_unitsHeight, -1.0f, -1.0f);
        m_transformDirty = false;
    }
}

void Gles2Renderer::clear(Color4F color) {
    if (!ok() || m_targetPixelWidth <= 0 || m_targetPixelHeight <= 0) {
        return;
    }
    if (m_target == kWindowTarget) {
        // Most frames begin with a picture over the whole window: clearing under it fills a screen for
        // nothing.
        m_windowClear = color;
        if (!DrawContext::shortcuts()) {
            flushWindowClear();
        }
        return;
    }
    applyTarget();
    // glClear obeys the colour mask; a clear must reach every channel whatever the last draw masked.
    m_cache.colorMask({});
    // And the whole target: glClear obeys the scissor too.
    m_cache.scissor({});
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Gles2Renderer::flushWindowClear() {
    if (!m_windowClear) {
        return;
    }
    const Color4F color = *std::exchange(m_windowClear, std::nullopt);
    if (!ok() || m_windowWidth <= 0 || m_windowHeight <= 0) {
        return;
    }
    // The draw that follows rebinds its own target through the cache.
    m_cache.bindFramebuffer(m_offscreenWindow ? m_windowObjects.framebuffer : 0);
    // glClear obeys the colour mask; a clear must reach every channel whatever the last draw masked.
    m_cache.colorMask({});
    // And the whole window: glClear obeys the scissor a kept picture's redraw may have left on.
    m_cache.scissor({});
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    ++m_windowClears;
}

// Every pixel centre of the window lies inside `quad`, and each gets an opaque colour that owes nothing
// to what was there: the clear below would never show.
bool Gles2Renderer::coversWindow(const DrawState& state, bool opaqueTexture, const Quad& quad) const {
    const BlendFunc& b = state.blend;
    const bool replaces = replacesTarget(b) &&
                          (b.srcAlpha == BlendFactor::One || b.srcAlpha == BlendFactor::SrcAlpha) &&
                          (b.dstAlpha == BlendFactor::Zero || b.dstAlpha == BlendFactor::OneMinusSrcAlpha);
    if (!opaqueTexture || !replaces || !state.scissor.empty() || !(state.mask == ColorMask{}) ||
        !allOpaque({&quad, 1})) {
        return false;
    }
    const Vertex& bl = quad.corner[0];
    const Vertex& br = quad.corner[1];
    const Vertex& tl = quad.corner[2];
    const Vertex& tr = quad.corner[3];
    if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x) {
        return false; // turned: its box is not what it covers
    }
    return std::min(bl.x, br.x) <= 0 && std::max(bl.x, br.x) >= m_unitsWidth && std::min(bl.y, tl.y) <= 0 &&
           std::max(bl.y, tl.y) >= m_unitsHeight;
}

void Gles2Renderer::drawQuads(const DrawState& state, std::span<const Quad> quads) {
    if (quads.empty() || !ok() || m_targetPixelWidth <= 0 || m_targetPixelHeight <= 0) {
        return;
    }
    unsigned texture = m_white;
    Record* picture = nullptr;
    bool opaqueTexture = state.texture == TextureHandle{};
    bool drawable = true;
    if (state.texture != TextureHandle{}) {
        const auto it = m_records.find(state.texture);
        if (it == m_records.end()) {
            if (m_reportedHandles.insert(state.texture).second) {
                logWarning("gles2: texture %u is unknown or released; its quads are skipped",
                           handleValue(state.texture));
            }
            drawable = false;
        } else if (!it->second.gl.texture) {
            drawable = false; // a picture whose pixels have not arrived (or a target lost with its context)
        } else {
            texture = it->second.gl.texture;
            picture = &it->second;
            opaqueTexture = !it->second.isTarget() && it->second.coverage && it->second.coverage->opaque;
        }
    }
    if (m_windowClear && m_target == kWindowTarget) {
        if (drawable && coversWindow(state, opaqueTexture, quads.front())) {
            m_windowClear.reset();
        } else {
            flushWindowClear();
        }
    }
    if (!drawable) {
        return;
    }
    applyTarget();
    m_cache.useProgram(m_program.id());
    m_cache.bindTexture(texture);
    if (picture) {
        const bool nearest =
            DrawContext::shortcuts() &&
            texelForPixel(quads, static_cast<float>(picture->width), static_cast<float>(picture->height),
                          static_cast<float>(m_targetPixelWidth) / m_unitsWidth,
                          static_cast<float>(m_targetPixelHeight) / m_unitsHeight);
        if (picture->nearest != nearest) {
            const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            picture->nearest = nearest;
        }
    }
    // An opaque picture at full opacity replaces what lies below under these factors: blending would
    // read the target for nothing.
    // So does a plain copy (one, zero for colour and alpha), whatever the picture holds.
    const bool copies = state.blend == BlendFunc{BlendFactor::One, BlendFactor::Zero};
    m_cache.blending(!(DrawContext::shortcuts() &&
                       (copies || (opaqueTexture && replacesTarget(state.blend) && allOpaque(quads)))));
    m_cache.blendFunc(state.blend);
    m_cache.colorMask(state.mask);
    m_cache.scissor(state.scissor);
    for (std::size_t first = 0; first < quads.size(); first += QuadStream::kMaxQuads) {
        m_stream.draw(quads.subspan(first, std::min(QuadStream::kMaxQuads, quads.size() - first)));
        ++m_drawCalls;
    }
}

void Gles2Renderer::beginFrame() {
    m_drawCalls = 0;
    if (!ok()) {
        return;
    }
    // A host (or a library it uses) may have called GL since the last frame.
    m_cache.forget();
    applyFixedState();
}

void Gles2Renderer::endFrame() {
    flushWindowClear(); // a frame that drew nothing on the window shows the clear
    if (m_live && m_present) {
        m_present();
    }
}

std::vector<std::uint8_t> Gles2Renderer::readPixels(TextureHandle target, int x, int y, int width,
                                                    int height) {
    if (!ok() || x < 0 || y < 0 || width <= 0 || height <= 0) {
        return {};
    }
    if (target == kWindowTarget) {
        flushWindowClear();
    }
    unsigned framebuffer = 0;
    int targetWidth = 0;
    int targetHeight = 0;
    if (target == TextureHandle{}) {
        framebuffer = m_offscreenWindow ? m_windowObjects.framebuffer : 0;
        targetWidth = m_windowWidth;
        targetHeight = m_windowHeight;
    } else {
        const auto it = m_records.find(target);
        if (it == m_records.end() || !it->second.isTarget()) {
            return {};
        }
        framebuffer = it->second.gl.framebuffer;
        targetWidth = it->second.width;
        targetHeight = it->second.height;
    }
    if (x + width > targetWidth || y + height > targetHeight) {
        return {};
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // The next draw rebinds its own target through the cache.
    m_cache.bindFramebuffer(framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool Gles2Renderer::writePixels(TextureHandle target, int x, int y, int width, int height,
                                std::span<const std::uint8_t> rgba) {
    const auto it = m_records.find(target);
    // The handle is checked before the record is read, so the order of these tests matters. A span
    // longer than the rectangle needs is accepted, and the rest is ignored.
    if (!ok() || it == m_records.end() || !it->second.isTarget() || x < 0 || y < 0 || width <= 0 ||
        height <= 0 || x + width > it->second.width || y + height > it->second.height ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return false;
    }
    // A target's texture holds its bottom row first, as readPixels gives it.
    m_cache.bindTexture(it->second.gl.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

// --- context loss ---------------------------------------------------------------------------------

void Gles2Renderer::contextLost() {
    m_live = false;
    m_windowClear.reset(); // the window goes with the context
    m_ready = false;
    for (auto& [handle, record] : m_records) {
        record.gl = {};
    }
    m_windowObjects = {};
    m_white = 0;
    m_program.forget();
    m_stream.forget();
    m_cache.forget();
    m_targetFramebuffer = 0;
}

void Gles2Renderer::contextRestored() {
    // Without a loss first, the old names belong to a context that is gone or about to go: drop them.
    if (m_live) {
        contextLost();
    }
    m_live = true;
    m_windowClear.reset();
    buildContextObjects();
    for (auto& [handle, record] : m_records) {
        record.nearest = false;
        if (record.isTarget()) {
            record.gl = createGlRenderTarget(record.width, record.height);
        }
    }
    if (m_offscreenWindow) {
        rebuildOffscreenWindow();
    }
    m_cache.forget();
    applyFixedState();
    resolveTarget();
}

} // namespace snug
