#pragma once

#include "engine/geometry.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace snug::testing {

// A folder of small pictures made for one test, removed with the fixture.
class PictureFolder {
public:
    PictureFolder();
    ~PictureFolder();
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    // Writes a width x height png of one colour and returns its file name (relative to the folder).
    std::string solid(const std::string& name, int width, int height, Color4B color);
    // Writes bytes as they are, for corrupt-file tests.
    std::string raw(const std::string& name, const std::string& bytes);
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace snug::testing
