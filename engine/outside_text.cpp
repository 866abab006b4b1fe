/*
 * Turns arbitrary bytes into one bounded line of printable ASCII.
 */
#include "engine/outside_text.hpp"

namespace snug {

std::string outsideText(std::string_view text, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::size_t shown = text.size() < maxBytes ? text.size() : maxBytes;
    std::string out;
    out.reserve(shown + 32);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A newline becomes \x0a, while those four characters typed literally become \x5cx0a, so
        // the two stay distinct.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    // With a limit of 256, a 300-byte text ends in "... (300 bytes)".
    if (shown < text.size()) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

} // namespace snug
