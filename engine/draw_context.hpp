#pragma once

#include "engine/services/renderer.hpp"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace snug {

class Texture;

// Collects quads for one render target and hands each run of equal draw state to the renderer as one
// draw call. Nodes submit quads in drawing order; the context flushes on a change of state and at the end.
class DrawContext {
public:
    // Sees every run before it is drawn; a render texture uses it to keep a record for replay.
    using Recorder =
        std::function<void(const std::shared_ptr<Texture>&, const DrawState&, std::span<const Quad>)>;

    explicit DrawContext(Renderer& renderer) : m_renderer(renderer) {}
    ~DrawContext() { flush(); }
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    void submit(const std::shared_ptr<Texture>& texture, BlendFunc blend, const Quad& quad);
    void flush();
    // Channels written by later submissions; the bath's eraser writes alpha only.
    void setColorMask(ColorMask mask) { m_mask = mask; }
    [[nodiscard]] ColorMask colorMask() const { return m_mask; }
    void setRecorder(Recorder recorder) { m_recorder = std::move(recorder); }

private:
    Renderer& m_renderer;
    std::shared_ptr<Texture> m_texture;
    DrawState m_state;
    ColorMask m_mask;
    std::vector<Quad> m_quads;
    Recorder m_recorder;
};

} // namespace snug
