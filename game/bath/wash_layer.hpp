#pragma once

// The wash layer: a snapshot of the pet area that the brush erases where the finger rubs, so that the
// cream picture beneath shows through.

#include "engine/geometry.hpp"

#include <optional>

namespace snug {
class RenderTexture;
class Sprite;
} // namespace snug

struct BathContext;

class WashLayer {
public:
    // The context outlives the layer; buildLayer() comes after the pet's sprites are in the context.
    explicit WashLayer(BathContext& bath) : m_bath(bath) {}

    // The brush, then the layer itself, as children of the scene layer.
    void buildBrush();
    void buildLayer();

    // Retakes the snapshot, which closes every hole.
    void clearTexture();
    // One brush stamp at the brush's present position, layered for painting first: one draw call.
    void drawTexture();
    // A finger came down at `at`: the brush goes there and the next stroke starts from it.
    void beginStroke(snug::Vec2 at);
    // The finger is now at `at`; where a stroke paints it steps towards it.
    void follow(snug::Vec2 at) { strokeTo = at; }
    // The stroke stepping of a move event: stamps 1 unit apart from strokeFrom towards strokeTo, all in
    // one batched draw, layered for painting once per stroke.
    void strokeBrush();
    // The layering of the resting phase was put back: the next stamp layers for painting again.
    void forgetLayering() { m_strokeLayered = false; }

    [[nodiscard]] snug::RenderTexture* texture() const { return m_texture; }
    // The box (layer units) of every brush stamp since the snapshot was taken: outside it the layer is
    // the opaque snapshot itself, so nothing drawn before it can show there. None: no hole yet.
    [[nodiscard]] const std::optional<snug::Rect>& rubbedBox() const { return m_rubbed; }
    // True once a snapshot stands (the layer's picture is opaque but for the rubbed box).
    [[nodiscard]] bool holdsSnapshot() const { return m_snapshot; }
    [[nodiscard]] snug::Sprite* brush() const { return m_brush; }

    snug::Vec2 strokeFrom;
    snug::Vec2 strokeTo;

private:
    void layerForPainting();
    void markCreamApplied();
    void noteStamp();

    BathContext& m_bath;
    snug::RenderTexture* m_texture = nullptr;
    snug::Sprite* m_brush = nullptr;
    // The painting layering stands since the first stamp of this stroke; a touch began or any other
    // re-layering (Menu_Position) takes it away.
    bool m_strokeLayered = false;
    std::optional<snug::Rect> m_rubbed;
    bool m_snapshot = false;
};
