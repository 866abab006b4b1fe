#pragma once

#include "engine/services/renderer.hpp"

#include <cstddef>
#include <span>

namespace snug {

// The vertex and index buffers quads travel through. Quads are uploaded as they are (the engine's
// Vertex layout is the GPU layout) and drawn with one glDrawElements over a shared index buffer.
class QuadStream {
public:
    // 16-bit indices reach 65536 vertices: this many quads fit in one draw call.
    static constexpr std::size_t kMaxQuads = 65536 / 4;

    // Creates both buffers in the current context; false if the driver refuses.
    bool build();
    // Deletes both buffers from the current context.
    void destroy();
    // The context died with the buffers in it: drop the names without calling GL.
    void forget();

    // Binds both buffers and points the program's attribute slots at the vertex layout.
    void bind() const;
    // Uploads up to kMaxQuads quads and draws them as one call. bind() must have come first.
    void draw(std::span<const Quad> quads) const;

private:
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
};

} // namespace snug
