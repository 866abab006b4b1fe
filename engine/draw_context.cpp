#include "engine/draw_context.hpp"

#include "engine/texture.hpp"

namespace snug {

void DrawContext::submit(const std::shared_ptr<Texture>& texture, BlendFunc blend, const Quad& quad) {
    const DrawState state{texture ? texture->handle() : 0, blend, m_mask};
    if (!m_quads.empty() && !(state == m_state)) {
        flush();
    }
    if (m_quads.empty()) {
        m_state = state;
        m_texture = texture;
    }
    m_quads.push_back(quad);
}

void DrawContext::flush() {
    if (m_quads.empty()) {
        return;
    }
    if (m_recorder) {
        m_recorder(m_texture, m_state, m_quads);
    }
    m_renderer.drawQuads(m_state, m_quads);
    m_quads.clear();
    m_texture.reset();
}

} // namespace snug
