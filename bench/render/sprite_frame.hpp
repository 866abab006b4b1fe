#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace snug::bench {

// One sprite of the frame, in window pixels from the bottom left; `picture` indexes the pictures.
struct FrameSprite {
    int picture = 0;
    float x = 0, y = 0, width = 0, height = 0;
};

// A salon frame: 95 hair strands around a pet's head in five dyed bands, then 40 distinct UI
// pictures in a panel. Owns the pictures it writes into a temporary folder for both renderers to load.
class SpriteFrame {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr int kStrands = 95;
    static constexpr int kUiSprites = 40;

    SpriteFrame();
    ~SpriteFrame();
    SpriteFrame(const SpriteFrame&) = delete;
    SpriteFrame& operator=(const SpriteFrame&) = delete;

    [[nodiscard]] const std::vector<std::string>& pictures() const { return m_pictures; }
    // In drawing order: strands first, then the panel on top.
    [[nodiscard]] const std::vector<FrameSprite>& sprites() const { return m_sprites; }

private:
    std::filesystem::path m_dir;
    std::vector<std::string> m_pictures;
    std::vector<FrameSprite> m_sprites;
};

} // namespace snug::bench
