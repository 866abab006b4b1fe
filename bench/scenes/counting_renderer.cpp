#include "bench/scenes/counting_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace snug::bench {
namespace {

struct Point {
    double x, y;
};

// One Sutherland-Hodgman step: keeps the part of the polygon where inside(p) holds.
template <class Inside, class Cross>
std::vector<Point> clipEdge(const std::vector<Point>& polygon, Inside inside, Cross cross) {
    std::vector<Point> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) {
            out.push_back(a);
        }
        if (inside(a) != inside(b)) {
            out.push_back(cross(a, b));
        }
    }
    return out;
}

std::vector<Point> clipAxis(const std::vector<Point>& polygon, bool xAxis, double limit, bool keepBelow) {
    const auto value = [xAxis](Point p) { return xAxis ? p.x : p.y; };
    return clipEdge(
        polygon, [&](Point p) { return keepBelow ? value(p) <= limit : value(p) >= limit; },
        [&](Point a, Point b) {
            const double t = (limit - value(a)) / (value(b) - value(a));
            return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        });
}

} // namespace

double clippedArea(const Quad& quad, float x0, float y0, float x1, float y1) {
    // Corners come as a strip (bottom left, bottom right, top left, top right): walk them round.
    std::vector<Point> polygon{{quad.corner[0].x, quad.corner[0].y},
                               {quad.corner[1].x, quad.corner[1].y},
                               {quad.corner[3].x, quad.corner[3].y},
                               {quad.corner[2].x, quad.corner[2].y}};
    polygon = clipAxis(polygon, true, x0, false);
    polygon = clipAxis(polygon, true, x1, true);
    polygon = clipAxis(polygon, false, y0, false);
    polygon = clipAxis(polygon, false, y1, true);
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

void CountingRenderer::track(const TextureInfo& info) {
    if (info.handle == TextureHandle{}) {
        return;
    }
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.height) * 4;
    m_bytes[info.handle] = bytes;
    m_liveBytes += bytes;
}

#if SNUG_BENCH_RENDERER_LOADS
TextureInfo CountingRenderer::loadTexture(const std::string& name) {
    const TextureInfo info = m_inner.loadTexture(name);
#else
TextureInfo CountingRenderer::createTexture(const std::string& name, ImageSize size) {
    const TextureInfo info = m_inner.createTexture(name, size);
#endif
    track(info);
    m_names[info.handle] = name;
    return info;
}

TextureInfo CountingRenderer::createRenderTarget(int width, int height) {
    const TextureInfo info = m_inner.createRenderTarget(width, height);
    track(info);
    m_targetPixels[info.handle] = {width, height};
    return info;
}

void CountingRenderer::releaseTexture(TextureHandle handle) {
    if (const auto it = m_bytes.find(handle); it != m_bytes.end()) {
        m_liveBytes -= it->second;
        m_bytes.erase(it);
    }
    m_targetPixels.erase(handle);
    m_inner.releaseTexture(handle);
}

void CountingRenderer::bindTarget(TextureHandle target, float width, float height) {
    m_unitsWidth = width > 0 ? width : 1;
    m_unitsHeight = height > 0 ? height : 1;
    const auto pixels = m_targetPixels.find(target);
    m_pixelsToUnits = {1, 1};
    if (pixels != m_targetPixels.end() && pixels->second.first > 0 && pixels->second.second > 0) {
        m_pixelsToUnits = {m_unitsWidth / static_cast<float>(pixels->second.first),
                           m_unitsHeight / static_cast<float>(pixels->second.second)};
    }
    m_inner.bindTarget(target, width, height);
}

void CountingRenderer::drawQuads(const DrawState& state, std::span<const Quad> quads) {
    if (quads.empty()) {
        return;
    }
    const std::uint64_t before = m_inner.drawCalls();
    m_inner.drawQuads(state, quads);
    m_frame.draws += m_inner.drawCalls() - before;
    m_frame.quads += quads.size();
    const double screen = static_cast<double>(m_unitsWidth) * m_unitsHeight;
    double screens = 0;
    // Only what lies inside the target, and inside the scissor where the draw has one.
    float x0 = 0, y0 = 0, x1 = m_unitsWidth, y1 = m_unitsHeight;
    if (!state.scissor.empty()) {
        x0 = static_cast<float>(state.scissor.x) * m_pixelsToUnits.first;
        y0 = static_cast<float>(state.scissor.y) * m_pixelsToUnits.second;
        x1 = std::min(x1, static_cast<float>(state.scissor.x + state.scissor.width) * m_pixelsToUnits.first);
        y1 =
            std::min(y1, static_cast<float>(state.scissor.y + state.scissor.height) * m_pixelsToUnits.second);
    }
    for (const Quad& quad : quads) {
        screens += clippedArea(quad, x0, y0, x1, y1) / screen;
    }
    m_frame.screens += screens;
    if (m_trace) {
        const auto name = m_names.find(state.texture);
        std::printf("  draw %-40s %5zu quads %.3f screens\n",
                    name != m_names.end() ? name->second.c_str() : "(target)", quads.size(), screens);
    }
}

} // namespace snug::bench
