#pragma once

#include "apps/host_common/host_settings.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace snug {

// How the desktop window was left: its size when not fullscreen, and whether it was fullscreen. It
// lives in its own small file beside the game's settings ("window.txt"), so the game's own keys
// stay as they are:
//
//     width=1024
//     height=768
//     fullscreen=false
struct WindowState {
    PixelSize size{1024, 768};
    bool fullscreen = false;

    bool operator==(const WindowState& other) const {
        return size.width == other.size.width && size.height == other.size.height &&
               fullscreen == other.fullscreen;
    }
};

inline constexpr const char* kWindowStateFileName = "window.txt";

// The state in a file's text; nothing when any line is bad, a key is missing or a side is outside
// kMinWindowSide..kMaxWindowSide (a damaged file must not open a window nobody can see).
[[nodiscard]] std::optional<WindowState> parseWindowState(std::string_view text);
[[nodiscard]] std::string windowStateText(const WindowState& state);

// Reads the file (at most a few hundred bytes of it); nothing when it is missing or bad.
[[nodiscard]] std::optional<WindowState> loadWindowState(const std::filesystem::path& path);
// Writes the file through a temporary one and a rename, so a crash leaves the old or the new one.
// False (with a log line) when it cannot.
bool saveWindowState(const std::filesystem::path& path, const WindowState& state);

// A name in `folder` for a new screenshot that no file has yet ("snugtail-20270102-154500.png", then
// "...-2.png"), created empty so no other writer can take it; empty when the folder cannot be made
// or written.
[[nodiscard]] std::filesystem::path reserveScreenshotPath(const std::filesystem::path& folder,
                                                          const std::string& stem);

} // namespace snug
