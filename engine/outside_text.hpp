#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace snug {

// How much of one piece of outside text a log line shows.
inline constexpr std::size_t kOutsideTextMaxBytes = 256;

// Text that came from outside the game (a reply body, an HTTP error, a file name, a string from the
// host), made safe to put into a log line: at most `maxBytes` bytes of it, every byte outside printable
// ASCII and the backslash written as \xNN, and a note of the full length when it was cut. A terminal
// that shows the line can then neither be steered by escapes nor shown a forged line.
[[nodiscard]] std::string outsideText(std::string_view text, std::size_t maxBytes = kOutsideTextMaxBytes);

} // namespace snug
