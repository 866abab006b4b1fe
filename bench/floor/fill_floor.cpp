// The fill floor: what the cheapest possible frame of this game costs on the rasteriser at hand. One
// full-screen opaque quad and one full-screen blended quad, nearest filtering, into a target the
// window's size, in a bare GLES2 program with nothing of the engine in between. A scene's busy frame
// divided by this number says how much of its cost is its own drawing rather than the machine's.
//
//   snug_bench_fill_floor [--size WxH] [--frames N]
//
// Prints one tab-separated row: "floor", the size, the median milliseconds of a frame (drained by
// reading one pixel back) and the rasteriser threads (LP_NUM_THREADS, as llvmpipe reads it).

#include "engine/backends/egl/headless_egl_context.hpp"

#include <GLES2/gl2.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
varying vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = vec4(a_position, 0.0, 1.0);
})";

constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv);
})";

struct Options {
    int width = 1024;
    int height = 768;
    int frames = 240;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
                options.height <= 0 || options.width > 8192 || options.height > 8192) {
                return false;
            }
        } else if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::clamp(std::atoi(argv[++i]), 1, 100000);
        } else {
            return false;
        }
    }
    return true;
}

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

// A picture with something in every texel, so no rasteriser can skip it: a gradient, opaque or at
// half alpha.
GLuint makeTexture(int width, int height, std::uint8_t alpha) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
            p[3] = alpha;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return texture;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: snug_bench_fill_floor [--size WxH] [--frames N]\n");
        return 2;
    }
    snug::HeadlessEglContext egl;
    if (!egl.ok()) {
        std::fprintf(stderr, "fill floor: no GL context: %s\n", egl.error().c_str());
        return 1;
    }

    // The window stands in as a framebuffer object, as the game's headless window does.
    GLuint target = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, options.width, options.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "fill floor: the target framebuffer is incomplete\n");
        return 1;
    }
    glViewport(0, 0, options.width, options.height);

    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) {
        std::fprintf(stderr, "fill floor: a shader does not compile\n");
        return 1;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_uv");
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

    // Two triangles covering the target: x, y, u, v.
    const float quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));

    const GLuint opaque = makeTexture(options.width, options.height, 255);
    const GLuint blended = makeTexture(options.width, options.height, 128);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    std::uint8_t pixel[4];
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(options.frames));
    // The first frames pay for uploads and shader variants: warm up before measuring.
    for (int frame = -10; frame < options.frames; ++frame) {
        const Clock::time_point start = Clock::now();
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, opaque);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glEnable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, blended);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        egl.endFrame();
        if (frame >= 0) {
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    if (glGetError() != GL_NO_ERROR) {
        std::fprintf(stderr, "fill floor: GL reported an error\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("floor\t%dx%d\t%.3f ms\tLP_NUM_THREADS=%s\n", options.width, options.height,
                times[times.size() / 2], threads ? threads : "default");
    return 0;
}
