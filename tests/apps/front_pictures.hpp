#pragma once

#include "engine/backends/stb/image_decoder.hpp"
#include "engine/geometry.hpp"
#include "tests/support/color_match.hpp"
#include "tests/support/png_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace snug::testing {

// Stand-ins for the front screens' pictures: one solid colour each, so a sprite's centre in a
// screenshot shows exactly its picture's colour, whatever the real art looks like. Sizes keep every
// probe point below inside its own sprite only.
struct FrontPicture {
    const char* name;
    int width, height;
    Color4B color;
};

inline constexpr FrontPicture kSplashBackground{
    "splash_tolvane_landscape.png", 1024, 768, {20, 40, 160, 255}};
inline constexpr FrontPicture kPlay{"play_portrait.png", 240, 120, {230, 50, 40, 255}};
inline constexpr FrontPicture kHomeBackground1{"mainbg1_ipad.png", 1024, 768, {30, 150, 60, 255}};
inline constexpr FrontPicture kHomeBackground2{"mainbg2_ipad.png", 1024, 768, {150, 140, 30, 255}};
inline constexpr FrontPicture kCat1{"cat1_ipad.png", 240, 240, {200, 100, 220, 255}};
inline constexpr FrontPicture kCat2{"cat2_ipad.png", 240, 240, {90, 200, 210, 255}};
inline constexpr FrontPicture kDog1{"dog1_ipad.png", 240, 240, {240, 160, 60, 255}};
inline constexpr FrontPicture kDog2{"dog2_ipad.png", 240, 240, {120, 80, 40, 255}};
inline constexpr FrontPicture kMore{"more_ipad.png", 120, 120, {250, 250, 250, 255}};
inline constexpr FrontPicture kSound{"sound_ipad.png", 120, 120, {10, 200, 120, 255}};
inline constexpr FrontPicture kSoundOff{"soundoff_ipad.png", 120, 120, {100, 100, 100, 255}};
inline constexpr FrontPicture kStart{"start_ipad.png", 240, 120, {250, 220, 0, 255}};
inline constexpr FrontPicture kLevelBackground{"bg_ipad.png", 1024, 768, {60, 20, 90, 255}};
inline constexpr FrontPicture kHome{"home_ipad.png", 120, 120, {0, 120, 255, 255}};

// What the window shows where no sprite is: the director's clear colour.
inline constexpr Color4B kCleared{0, 0, 0, 255};

// A folder holding every front picture, removed with the object.
class FrontPictureFolder {
public:
    FrontPictureFolder();
    [[nodiscard]] const std::filesystem::path& path() const { return m_folder.path(); }

private:
    PictureFolder m_folder;
};

// A PNG screenshot, probed in design units (1024 x 768, origin bottom left) whatever its pixel size.
class Screenshot {
public:
    // Nothing when the file is missing or not a picture.
    static std::optional<Screenshot> load(const std::filesystem::path& path);

    [[nodiscard]] int width() const { return m_image.width; }
    [[nodiscard]] int height() const { return m_image.height; }
    // The pixel under a design point, stretched by exact fit.
    [[nodiscard]] Color4B atDesign(float x, float y) const;

private:
    DecodedImage m_image;
};

inline ::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance = 3) {
    return colorWithin(actual, expected, tolerance);
}

} // namespace snug::testing
