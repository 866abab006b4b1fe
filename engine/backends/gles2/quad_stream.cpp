/*
 * Quads reach the GPU through a vertex buffer refilled on each draw and an index buffer filled
 * once. build() makes both and writes the index pattern for kMaxQuads quads, bind() makes them
 * current and describes a vertex to the attribute slots, and draw() then works on whatever is
 * bound. Another user of those bindings between bind() and draw() would redirect the upload, so
 * bind() has to be repeated after one.
 */
#include "engine/backends/gles2/quad_stream.hpp"

#include "engine/backends/gles2/quad_program.hpp"

#include <GLES2/gl2.h>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace snug {
namespace {

// The vertex layout is uploaded without conversion, so it must be exactly what the attribute pointers say.
static_assert(sizeof(Vertex) == 20);
static_assert(offsetof(Vertex, x) == 0);
static_assert(offsetof(Vertex, u) == 8);
static_assert(offsetof(Vertex, color) == 16);
static_assert(sizeof(Quad) == 4 * sizeof(Vertex));

const void* byteOffset(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

} // namespace

bool QuadStream::build() {
    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    if (!buffers[0] || !buffers[1]) {
        // glDeleteBuffers skips zero names, so this frees the one buffer that was created, if
        // there is one.
        glDeleteBuffers(2, buffers);
        return false;
    }
    m_vertexBuffer = buffers[0];
    m_indexBuffer = buffers[1];

    // Corners arrive as a strip (bottom left, bottom right, top left, top right); two triangles each.
    std::vector<GLushort> indices(kMaxQuads * 6);
    for (std::size_t quad = 0; quad < kMaxQuads; ++quad) {
        // The last quad starts at 16383 * 4 = 65532 and its fourth corner is 65535, the largest
        // GLushort, so none of these casts wraps. Quad 1 gets 4, 5, 6 and 6, 5, 7; both triangles
        // wind the same way.
        const auto first = static_cast<GLushort>(quad * 4);
        GLushort* out = &indices[quad * 6];
        out[0] = first;
        out[1] = static_cast<GLushort>(first + 1);
        out[2] = static_cast<GLushort>(first + 2);
        out[3] = static_cast<GLushort>(first + 2);
        out[4] = static_cast<GLushort>(first + 1);
        out[5] = static_cast<GLushort>(first + 3);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    return glGetError() == GL_NO_ERROR;
}

void QuadStream::destroy() {
    const GLuint buffers[2] = {m_vertexBuffer, m_indexBuffer};
    glDeleteBuffers(2, buffers);
    forget();
}

void QuadStream::forget() {
    m_vertexBuffer = 0;
    m_indexBuffer = 0;
}

void QuadStream::bind() const {
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(QuadProgram::kPositionSlot);
    glEnableVertexAttribArray(QuadProgram::kTexCoordSlot);
    glEnableVertexAttribArray(QuadProgram::kColorSlot);
    // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so the bind
    // above has to come first.
    glVertexAttribPointer(QuadProgram::kPositionSlot, 2, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(offsetof(Vertex, x)));
    glVertexAttribPointer(QuadProgram::kTexCoordSlot, 2, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(offsetof(Vertex, u)));
    // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(QuadProgram::kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          byteOffset(offsetof(Vertex, color)));
}

void QuadStream::draw(std::span<const Quad> quads) const {
    // A fresh store per upload (orphaning) never waits for the draws still reading the previous one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size_bytes()), quads.data(), GL_STREAM_DRAW);
    // With an index buffer bound, the null pointer means offset 0 into it.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.size() * 6), GL_UNSIGNED_SHORT, nullptr);
}

} // namespace snug
