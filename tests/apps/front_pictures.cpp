#include "tests/apps/front_pictures.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace snug::testing {

FrontPictureFolder::FrontPictureFolder() {
    // A picture added to the header reaches the folder only when it is listed here too.
    for (const FrontPicture& picture :
         {kSplashBackground, kPlay, kHomeBackground1, kHomeBackground2, kCat1, kCat2, kDog1, kDog2, kMore,
          kSound, kSoundOff, kStart, kLevelBackground, kHome}) {
        m_folder.solid(picture.name, picture.width, picture.height, picture.color);
    }
}

std::optional<Screenshot> Screenshot::load(const std::filesystem::path& path) {
    std::optional<DecodedImage> image = decodeImageFile(path.string());
    if (!image) {
        return std::nullopt;
    }
    Screenshot shot;
    shot.m_image = std::move(*image);
    return shot;
}

Color4B Screenshot::atDesign(float x, float y) const {
    const int px =
        std::clamp(static_cast<int>(x * static_cast<float>(m_image.width) / 1024.0f), 0, m_image.width - 1);
    // Rows count from the top, hence 768 - y: at height 600, y = 714 gives 54 * 600 / 768 = row
    // 42. The clamp catches y = 0, which would give row 600, one past the last.
    const int row = std::clamp(static_cast<int>((768.0f - y) * static_cast<float>(m_image.height) / 768.0f),
                               0, m_image.height - 1);
    const std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(m_image.width) +
                            static_cast<std::size_t>(px)) *
                           4;
    return {m_image.rgba[at], m_image.rgba[at + 1], m_image.rgba[at + 2], m_image.rgba[at + 3]};
}

} // namespace snug::testing
