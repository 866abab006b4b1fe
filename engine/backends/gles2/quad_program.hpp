#pragma once

namespace snug {

// The one shader every quad is drawn with: a texel times the straight-alpha vertex colour, positions
// mapped to clip space by a scale and an offset. Owns its GL program while the context lives.
class QuadProgram {
public:
    // Fixed attribute slots, bound before linking so the vertex stream can point at them blindly.
    static constexpr unsigned kPositionSlot = 0;
    static constexpr unsigned kTexCoordSlot = 1;
    static constexpr unsigned kColorSlot = 2;

    // Compiles and links into the current context; logs and returns false on a driver refusal.
    bool build();
    // Deletes the program from the current context.
    void destroy();
    // The context died with the program in it: drop the name without calling GL.
    void forget();

    [[nodiscard]] unsigned id() const { return m_program; }
    // Sets x' = x * scaleX + offsetX (and the same for y) in clip space. The program must be in use.
    void setTransform(float scaleX, float scaleY, float offsetX, float offsetY) const;

private:
    unsigned m_program = 0;
    int m_transformLocation = -1;
};

} // namespace snug
