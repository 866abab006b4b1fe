/*
 * Checks that outsideText turns arbitrary bytes into bounded, printable ASCII. Bytes outside the
 * printable range, and the backslash itself, become \x and two hex digits, while text over the
 * limit is cut and followed by its full length.
 */
#include "engine/outside_text.hpp"

#include <gtest/gtest.h>
#include <string>

namespace snug {
namespace {

struct OutsideCase {
    std::string text;
    std::size_t maxBytes;
    std::string shown;
};

class OutsideText : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(OutsideText, IsEscapedAndBounded) {
    EXPECT_EQ(outsideText(GetParam().text, GetParam().maxBytes), GetParam().shown);
}

// Escaping the backslash keeps input that already looks like an escape distinct from a real one.
// Text of exactly the limit stays whole; six bytes at a limit of 4 show four and the total.
INSTANTIATE_TEST_SUITE_P(
    Texts, OutsideText,
    ::testing::Values(OutsideCase{"plain text, 100% ok ~", 64, "plain text, 100% ok ~"},
                      OutsideCase{"", 64, ""},
                      OutsideCase{"\x1b]0;pwned\x07\x1b[2J", 64, "\\x1b]0;pwned\\x07\\x1b[2J"},
                      OutsideCase{"one\nforged line\r", 64, "one\\x0aforged line\\x0d"},
                      OutsideCase{std::string("a\0b", 3), 64, "a\\x00b"},
                      OutsideCase{"back\\x41slash", 64, "back\\x5cx41slash"},
                      OutsideCase{"\x7f\x80\xc2\x9b\xff", 64, "\\x7f\\x80\\xc2\\x9b\\xff"},
                      OutsideCase{"abcdef", 4, "abcd... (6 bytes)"}, OutsideCase{"abcd", 4, "abcd"},
                      OutsideCase{std::string(1 << 20, 'x'), 256,
                                  std::string(256, 'x') + "... (1048576 bytes)"}));

TEST(OutsideText, ShowsOnlyPrintableAsciiWhateverTheBytes) {
    std::string every;
    for (int byte = 0; byte < 256; ++byte) {
        every += static_cast<char>(byte);
    }
    // The limit counts input bytes, so this one rules out a cut even though the result is longer.
    const std::string shown = outsideText(every, every.size());
    for (const char c : shown) {
        EXPECT_TRUE(c >= 0x20 && c < 0x7f) << static_cast<int>(static_cast<unsigned char>(c));
    }
    // Of 95 printable characters the backslash is escaped, leaving 94 single ones; the other 162
    // bytes take four characters each, 742 in all.
    EXPECT_EQ(shown.size(), 95u - 1u + (256u - 95u + 1u) * 4u);
}

} // namespace
} // namespace snug
