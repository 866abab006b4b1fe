/*
 * Compiles and links the one shader program that draws quads, multiplying each texture sample by
 * the interpolated vertex colour. build must succeed before setTransform has any effect; destroy
 * deletes the program in a live context, while forget just drops the names when the context is
 * gone.
 */
#include "engine/backends/gles2/quad_program.hpp"

#include "engine/log.hpp"

#include <GLES2/gl2.h>
#include <string>

namespace snug {
namespace {

// One vec4 holds both scale (xy) and offset (zw). With scale 0.01 and offset -1, a position of 150
// lands at 0.5.
constexpr const char* kVertexSource = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_transform;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    v_texCoord = a_texCoord;
    v_color = a_color;
    gl_Position = vec4(a_position * u_transform.xy + u_transform.zw, 0.0, 1.0);
}
)";

// The precision line is GLES-only; a desktop context offering the GLES2 subset rejects it.
constexpr const char* kFragmentSource = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte is reserved, so an empty log still gives a valid empty string; returning
    // through c_str() cuts the text at its terminator.
    std::string text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.c_str();
}

// Returns 0 on failure, after logging the reason and deleting the shader.
GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        logError("gles2: %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                 infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

bool QuadProgram::build() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentSource);
    if (!vertex || !fragment) {
        // One of the two may have compiled; glDeleteShader ignores the 0 of the other.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute slots take effect at link time, so these calls must precede glLinkProgram.
    glBindAttribLocation(program, kPositionSlot, "a_position");
    glBindAttribLocation(program, kTexCoordSlot, "a_texCoord");
    glBindAttribLocation(program, kColorSlot, "a_color");
    glLinkProgram(program);
    // Flagged for deletion now, they go away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        logError("gles2: quad program does not link: %s", infoLog(program, true).c_str());
        glDeleteProgram(program);
        return false;
    }
    m_program = program;
    m_transformLocation = glGetUniformLocation(program, "u_transform");
    // Setting the sampler needs the program in use; the previous one is put back so that build
    // leaves the current program unchanged.
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    glUseProgram(static_cast<GLuint>(previous));
    return true;
}

void QuadProgram::destroy() {
    if (m_program) {
        glDeleteProgram(m_program);
    }
    forget();
}

// A program of 0 makes a later destroy skip the delete, and GL ignores uniform writes to location
// -1.
void QuadProgram::forget() {
    m_program = 0;
    m_transformLocation = -1;
}

// Writes to whichever program is current, so the caller must have this one in use.
void QuadProgram::setTransform(float scaleX, float scaleY, float offsetX, float offsetY) const {
    glUniform4f(m_transformLocation, scaleX, scaleY, offsetX, offsetY);
}

} // namespace snug
