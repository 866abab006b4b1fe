/*
 * Paints small pictures in memory, saves them as PNGs in a temporary folder and lays out sprites
 * that refer to them. The constructor does all of it, and the destructor deletes the folder. A
 * sprite names its picture by position in the path list, so the order of writing and the index
 * arithmetic must change together. Positions come from fixed formulas, so two runs lay out the
 * same frame.
 */
#include "sprite_frame.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace snug::bench {
namespace {

constexpr int kStrandBands = 5;
constexpr int kStrandWidth = 24;
constexpr int kStrandHeight = 96;
constexpr int kUiSide = 64;

// A tapered strand of one colour, or a rounded UI tile: shapes with soft alpha edges, as the art has.
std::vector<std::uint8_t> paint(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                bool strand) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = (x + 0.5f) / width * 2 - 1;
            const float v = (y + 0.5f) / height * 2 - 1;
            // Negative inside the shape, positive outside. A strand's half-width shrinks from 1 at
            // the first row to 0.2 at the last.
            const float edge =
                strand ? std::abs(u) - (1 - (v + 1) * 0.4f) : std::max(std::abs(u), std::abs(v)) - 0.9f;
            // The factor 8 makes a soft rim: opaque from edge -0.0625 inwards, half alpha at 0,
            // clear from 0.0625 outwards.
            const float alpha = std::clamp(0.5f - edge * 8, 0.0f, 1.0f);
            std::uint8_t* p = &rgba[static_cast<std::size_t>(y * width + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = static_cast<std::uint8_t>(b ^ (strand ? 0 : (x * 4)));
            p[3] = static_cast<std::uint8_t>(alpha * 255);
        }
    }
    return rgba;
}

} // namespace

SpriteFrame::SpriteFrame() {
    // The process id keeps runs going on at the same time out of each other's folder.
    m_dir = std::filesystem::temp_directory_path() / ("snug_sprite_frame_" + std::to_string(getpid()));
    std::filesystem::create_directories(m_dir);
    auto write = [&](const char* stem, int n, int width, int height, const std::vector<std::uint8_t>& rgba) {
        const std::string path = (m_dir / stem).string().append(std::to_string(n)).append(".png");
        stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
        m_pictures.push_back(path);
    };
    for (int band = 0; band < kStrandBands; ++band) {
        const auto shade = static_cast<std::uint8_t>(60 + band * 40);
        write("strand", band, kStrandWidth, kStrandHeight,
              paint(kStrandWidth, kStrandHeight, shade, static_cast<std::uint8_t>(shade / 2), 40, true));
    }
    // These land at indices 5 to 44, after the five strand pictures. The shade peaks at 39 * 6 =
    // 234, so it still fits a byte.
    for (int item = 0; item < kUiSprites; ++item) {
        const auto shade = static_cast<std::uint8_t>(item * 6);
        write("ui", item, kUiSide, kUiSide, paint(kUiSide, kUiSide, 200, shade, 90, false));
    }

    // Strands fan out around the head at (512, 420), a band of one dye after another.
    for (int i = 0; i < kStrands; ++i) {
        const float angle = static_cast<float>(i) / kStrands * 6.2832f;
        const float radius = 150 + 30 * std::sin(i * 1.7f);
        // Multiplying before the integer division gives 19 strands per band: i = 18 yields 90 / 95
        // = 0, i = 19 yields 1. Half the size is subtracted because x and y are the sprite's
        // corner.
        m_sprites.push_back(
            {i * kStrandBands / kStrands, 512 + std::cos(angle) * radius - kStrandWidth / 2.0f,
             420 + std::sin(angle) * radius - kStrandHeight / 2.0f, kStrandWidth, kStrandHeight});
    }
    // The panel: two rows of twenty along the bottom edge.
    for (int item = 0; item < kUiSprites; ++item) {
        // A step of 50 under a width of 64 makes neighbours overlap by 14 pixels, so drawing order
        // shows. Item 19 ends at 958 + 64 = 1022, just inside the window.
        m_sprites.push_back(
            {kStrandBands + item, 8.0f + (item % 20) * 50.0f, 8.0f + (item / 20) * 70.0f, kUiSide, kUiSide});
    }
}

SpriteFrame::~SpriteFrame() {
    std::filesystem::remove_all(m_dir);
}

} // namespace snug::bench
