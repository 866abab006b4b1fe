/*
 * Notes each forwarded call, then passes it to the inner renderer, whose result goes back
 * unchanged. Binding selects the target that later clears and draws are booked to; until the first
 * bind that is the empty handle, which stands for the window. Textures enter the picture and size
 * maps when they are created, and the lookups read those maps without asking the inner renderer.
 * Draws stay out of the text log and are kept as runs instead.
 */
#include "engine/backends/fake/recording_renderer.hpp"

namespace snug {

TextureInfo RecordingRenderer::remember(const TextureInfo& info, const std::string& picture) {
    // An empty handle is not filed: it also stands for the window, which would otherwise gain a
    // picture and a size.
    if (info.handle != TextureHandle{}) {
        m_pictures[info.handle] = picture;
        m_sizes[info.handle] = {static_cast<float>(info.width), static_cast<float>(info.height)};
    }
    return info;
}

TextureInfo RecordingRenderer::createTexture(const std::string& name, ImageSize size) {
    m_calls.push_back("load " + name);
    // The inner renderer has to run first, because the handle to file the picture under comes from
    // it.
    return remember(m_inner.createTexture(name, size), name);
}

bool RecordingRenderer::updateTexture(TextureHandle handle, const DecodedImage& image) {
    m_calls.push_back("upload " + pictureName(handle));
    return m_inner.updateTexture(handle, image);
}

bool RecordingRenderer::updateTextureRows(TextureHandle handle, const DecodedImage& image, int firstRow,
                                          int rows) {
    // Eight rows from row 16 of a picture named hero are logged as "upload hero rows 16+8".
    m_calls.push_back("upload " + pictureName(handle) + " rows " + std::to_string(firstRow) + "+" +
                      std::to_string(rows));
    return m_inner.updateTextureRows(handle, image, firstRow, rows);
}

void RecordingRenderer::releaseTexture(TextureHandle handle) {
    m_calls.push_back("release " + std::to_string(handleValue(handle)));
    // The picture, size and run records are kept, so a test can still ask about a handle after its
    // release.
    m_inner.releaseTexture(handle);
}

TextureInfo RecordingRenderer::createRenderTarget(int width, int height) {
    m_calls.emplace_back("create target");
    return remember(m_inner.createRenderTarget(width, height), {});
}

void RecordingRenderer::bindTarget(TextureHandle target, float width, float height) {
    m_calls.push_back(target == TextureHandle{} ? "bind window"
                                                : "bind " + std::to_string(handleValue(target)));
    // Stays in force across frames: neither beginFrame nor endFrame resets it.
    m_bound = target;
    m_inner.bindTarget(target, width, height);
}

void RecordingRenderer::clear(Color4F color) {
    m_calls.emplace_back("clear");
    // Indexing creates the record on first use. A clear drops the runs but not drawCalls: three
    // draws, a clear and one more draw leave one run and a drawCalls of 4.
    Target& target = m_targets[m_bound];
    target.runs.clear();
    ++target.clears;
    m_inner.clear(color);
}

void RecordingRenderer::drawQuads(const DrawState& state, std::span<const Quad> quads) {
    Target& target = m_targets[m_bound];
    // The quads are copied, since a span only borrows the caller's memory.
    target.runs.push_back({state, {quads.begin(), quads.end()}});
    ++target.drawCalls;
    m_inner.drawQuads(state, quads);
}

void RecordingRenderer::beginFrame() {
    m_calls.emplace_back("begin frame");
    m_inner.beginFrame();
}

void RecordingRenderer::endFrame() {
    m_calls.emplace_back("end frame");
    m_inner.endFrame();
}

std::vector<std::uint8_t> RecordingRenderer::readPixels(TextureHandle target, int x, int y, int width,
                                                        int height) {
    m_calls.push_back("read " + std::to_string(handleValue(target)));
    return m_inner.readPixels(target, x, y, width, height);
}

bool RecordingRenderer::writePixels(TextureHandle target, int x, int y, int width, int height,
                                    std::span<const std::uint8_t> rgba) {
    m_calls.push_back("write " + std::to_string(handleValue(target)));
    return m_inner.writePixels(target, x, y, width, height, rgba);
}

void RecordingRenderer::contextLost() {
    m_calls.emplace_back("context lost");
    m_inner.contextLost();
}

void RecordingRenderer::contextRestored() {
    m_calls.emplace_back("context restored");
    m_inner.contextRestored();
}

std::string RecordingRenderer::pictureName(TextureHandle texture) const {
    const auto it = m_pictures.find(texture);
    return it == m_pictures.end() ? std::string{} : it->second;
}

Size RecordingRenderer::textureSize(TextureHandle texture) const {
    const auto it = m_sizes.find(texture);
    return it == m_sizes.end() ? Size{} : it->second;
}

const std::vector<RecordingRenderer::Run>& RecordingRenderer::runs(TextureHandle target) const {
    // A target never cleared or drawn into has no vector to refer to, so a shared empty one that
    // outlives the call is returned.
    static const std::vector<Run> none;
    const auto it = m_targets.find(target);
    return it == m_targets.end() ? none : it->second.runs;
}

int RecordingRenderer::clears(TextureHandle target) const {
    const auto it = m_targets.find(target);
    return it == m_targets.end() ? 0 : it->second.clears;
}

std::uint64_t RecordingRenderer::drawCallsInto(TextureHandle target) const {
    const auto it = m_targets.find(target);
    return it == m_targets.end() ? 0 : it->second.drawCalls;
}

} // namespace snug
