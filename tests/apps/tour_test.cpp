/*
 * Pins down the tour language: parseTour turns text into numbered steps plus a list of errors, and
 * describeTourStep writes a step back as text that parses to the same step. Small builders make
 * the expected steps for a table of good lines, while a second table pairs bad lines with part of
 * their message. Rules that span lines, such as press and release pairing and the caps on game
 * time and work, go through expectVerdict, which accepts either a clean parse or exactly one
 * error. A bad line does not stop the parser, so the remaining lines still yield steps.
 */
#include "apps/headless/tour.hpp"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace snug {
namespace {

using Kind = TourStep::Kind;

TourStep step(Kind kind) {
    TourStep s;
    s.kind = kind;
    // The good lines are parsed as one-line texts, and line numbers start at 1.
    s.line = 1;
    return s;
}
TourStep at(Kind kind, float x, float y) {
    TourStep s = step(kind);
    s.x = x;
    s.y = y;
    return s;
}
// The number of drag steps shares the `count` field with the length of a frames step.
TourStep drag(float x, float y, float x2, float y2, int steps) {
    TourStep s = at(Kind::Drag, x, y);
    s.x2 = x2;
    s.y2 = y2;
    s.count = steps;
    return s;
}
TourStep wait(double seconds) {
    TourStep s = step(Kind::Wait);
    s.seconds = seconds;
    return s;
}
TourStep frames(int count) {
    TourStep s = step(Kind::Frames);
    s.count = count;
    return s;
}
// Squeeze steps use this too: their percent is kept as the text written, so 99999999999 survives
// without being converted to a number.
TourStep named(Kind kind, const char* text) {
    TourStep s = step(kind);
    s.text = text;
    return s;
}

struct GoodLine {
    const char* text;
    TourStep expected;
};

// A single line that parses alone: a press must be followed by its release, so those two are
// covered by the sequence tests below.
const GoodLine kGoodLines[] = {
    {"tap 538 203", at(Kind::Tap, 538, 203)},
    {"  tap\t538.5   -2 ", at(Kind::Tap, 538.5f, -2)},
    {"tap +1e2 0.25", at(Kind::Tap, 100, 0.25f)},
    {"tap 538.123456789 0.1", at(Kind::Tap, 538.123456789f, 0.1f)},
    {"tap 100000 -100000", at(Kind::Tap, 100000, -100000)},
    {"drag 10 20 30 40", drag(10, 20, 30, 40, kTourDefaultDragSteps)},
    {"drag 10 20 30 40 1", drag(10, 20, 30, 40, 1)},
    {"drag 0 0 1024 768 1000", drag(0, 0, 1024, 768, 1000)},
    {"back", step(Kind::Back)},
    {"wait 0", wait(0)},
    {"wait 2.5", wait(2.5)},
    {"wait 0.1234567890123", wait(0.1234567890123)},
    {"wait 3600", wait(3600)},
    {"frames 0", frames(0)},
    {"frames 216000", frames(216000)},
    {"shot splash", named(Kind::Shot, "splash")},
    {"shot pet-choice_2.after", named(Kind::Shot, "pet-choice_2.after")},
    {"squeeze 90", named(Kind::Squeeze, "90")},
    {"squeeze -80", named(Kind::Squeeze, "-80")},
    {"squeeze 85.5", named(Kind::Squeeze, "85.5")},
    {"squeeze 99999999999", named(Kind::Squeeze, "99999999999")},
    {"background", step(Kind::Background)},
    {"foreground", step(Kind::Foreground)},
    {"contextloss", step(Kind::ContextLoss)},
    {"back # leave the scene", step(Kind::Back)},
    {"shot home#no space before the comment", named(Kind::Shot, "home")},
    {"frames 3\r", frames(3)},
};

void PrintTo(const GoodLine& line, std::ostream* os) {
    *os << '"' << line.text << '"';
}

class TourGoodLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(TourGoodLine, ParsesToItsStep) {
    const TourParse parse = parseTour(GetParam().text);
    // The streamed message is evaluated just when the check fails, so front() is not called on an
    // empty error list.
    ASSERT_TRUE(parse.ok()) << parse.errors.front().message;
    ASSERT_EQ(parse.steps.size(), 1u);
    EXPECT_EQ(parse.steps.front(), GetParam().expected);
}

// The description must carry enough digits to restore the exact value, as for the float
// 538.123456789 or the double 0.1234567890123. A drag written without its step count must come
// back with the default count.
TEST_P(TourGoodLine, DescriptionParsesBackToTheSameStep) {
    // at() throws if nothing was parsed, which GoogleTest reports as a failure, where front()
    // would be undefined behaviour.
    const TourStep original = parseTour(GetParam().text).steps.at(0);
    const TourParse again = parseTour(describeTourStep(original));
    ASSERT_TRUE(again.ok()) << describeTourStep(original);
    ASSERT_EQ(again.steps.size(), 1u);
    EXPECT_EQ(again.steps.front(), original) << describeTourStep(original);
}

INSTANTIATE_TEST_SUITE_P(Lines, TourGoodLine, ::testing::ValuesIn(kGoodLines));

struct BadLine {
    const char* text;
    // Matched as a substring, so a case can pin just the part of the message it is about.
    const char* messagePart;
};

// Coordinates take one sign and an exponent but no hex, nan, inf or overflow, and stop at 100000.
// Squeeze is stricter: 9e1 is refused there, though tap accepts +1e2. Columns count from 1, so in
// the last case the control byte after "tap 1" is at column 6.
const BadLine kBadLines[] = {
    {"tapp 1 2", "unknown step 'tapp'"},
    {"TAP 1 2", "unknown step 'TAP'"},
    {"tap 1", "too few words: expected 'tap X Y'"},
    {"tap 1 2 3", "too many words: expected 'tap X Y'"},
    {"tap one 2", "'one' is not a number"},
    {"tap 1 2x", "'2x' is not a number"},
    {"tap nan 2", "'nan' is not a number"},
    {"tap inf 2", "'inf' is not a number"},
    {"tap 1e400 2", "'1e400' is not a number"},
    {"tap 0x10 2", "'0x10' is not a number"},
    {"tap ++1 2", "'++1' is not a number"},
    {"tap +-1 2", "'+-1' is not a number"},
    {"tap 100001 0", "beyond the largest coordinate"},
    {"drag 1 2 3", "too few words: expected 'drag X1 Y1 X2 Y2 [STEPS]'"},
    {"drag 1 2 3 4 0", "'0' is not a whole number from 1 to 1000"},
    {"drag 1 2 3 4 1001", "from 1 to 1000"},
    {"drag 1 2 3 4 2.5", "'2.5' is not a whole number"},
    {"drag 1 2 3 4 99999999999999999999", "is not a whole number"},
    {"back now", "too many words: expected 'back'"},
    {"wait", "too few words: expected 'wait SECONDS'"},
    {"wait -1", "'-1' is not a number of seconds from 0 to 3600"},
    {"wait 3600.5", "from 0 to 3600"},
    {"frames -1", "'-1' is not a whole number from 0 to 216000"},
    {"frames 216001", "from 0 to 216000"},
    {"shot", "too few words: expected 'shot NAME'"},
    {"shot ../escape", "shot name '../escape' must be"},
    {"shot .hidden", "not starting with '.'"},
    {"shot a/b", "shot name 'a/b'"},
    {"shot aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "1 to 64"},
    {"squeeze ninety", "squeeze percent 'ninety' is not a number"},
    {"squeeze 9e1", "'9e1' is not a number"},
    {"squeeze .5", "'.5' is not a number"},
    {"squeeze 12345678901234567", "squeeze percent"},
    {"release", "release without a press before it"},
    {"move 1 2", "move without a press before it"},
    {"tap 1\x01 2", "control character 0x01 at column 6"},
};

void PrintTo(const BadLine& line, std::ostream* os) {
    *os << '"' << line.text << '"';
}

class TourBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(TourBadLine, IsRefusedWithItsLineAndReason) {
    const TourParse parse = parseTour(std::string("# header\n") + GetParam().text);
    EXPECT_TRUE(parse.steps.empty());
    ASSERT_EQ(parse.errors.size(), 1u);
    EXPECT_EQ(parse.errors[0].line, 2);
    EXPECT_NE(parse.errors[0].message.find(GetParam().messagePart), std::string::npos)
        << parse.errors[0].message;
}

INSTANTIATE_TEST_SUITE_P(Lines, TourBadLine, ::testing::ValuesIn(kBadLines));

TEST(TourParse, ControlBytesAnywhereAreRefused) {
    // The length is given because the text holds a NUL, where a plain C string would end: 7
    // characters, the NUL, a newline, then "back" and its newline make 14.
    const TourParse parse = parseTour(std::string("tap 1 2\0\nback\n", 14));
    ASSERT_EQ(parse.errors.size(), 1u);
    EXPECT_EQ(parse.errors[0].line, 1);
    EXPECT_NE(parse.errors[0].message.find("control character 0x00"), std::string::npos);
    ASSERT_EQ(parse.steps.size(), 1u);
    EXPECT_EQ(parse.steps[0].kind, Kind::Back);
}

TEST(TourParse, StepsKeepTheirLineNumbersAcrossBlankLinesCommentsAndCrlf) {
    const TourParse parse =
        parseTour("# front\r\n\r\nframes 2\r\n   \n\tshot splash\npress 1 2\nmove 3 4\nrelease");
    ASSERT_TRUE(parse.ok());
    ASSERT_EQ(parse.steps.size(), 5u);
    const int lines[] = {3, 5, 6, 7, 8};
    const Kind kinds[] = {Kind::Frames, Kind::Shot, Kind::Press, Kind::Move, Kind::Release};
    for (std::size_t i = 0; i < parse.steps.size(); ++i) {
        EXPECT_EQ(parse.steps[i].line, lines[i]) << i;
        EXPECT_EQ(parse.steps[i].kind, kinds[i]) << i;
    }
}

TEST(TourParse, ReportsEveryBadLineInOrderAndKeepsTheGoodOnes) {
    const TourParse parse = parseTour("frames 1\nfly\nback\nwait x\nshot ok\n");
    // Compares the complete list, so order, line numbers and full wording are all fixed here.
    EXPECT_EQ(parse.errors, (std::vector<TourError>{{2, "unknown step 'fly'"},
                                                    {4, "'x' is not a number of seconds from 0 to 3600"}}));
    ASSERT_EQ(parse.steps.size(), 3u);
    EXPECT_EQ(parse.steps[2].text, "ok");
}

struct FingerCase {
    const char* tour;
    int errorLine; // 0: no error
    const char* messagePart;
};

void PrintTo(const FingerCase& c, std::ostream* os) {
    *os << "error on line " << c.errorLine;
}

// A tour that parses clean (`errorLine` 0), or with exactly one error, at `errorLine`, whose message
// holds `part`.
void expectVerdict(const TourParse& parse, int errorLine, const std::string& part) {
    if (errorLine == 0) {
        EXPECT_TRUE(parse.ok()) << parse.errors.front().message;
        return;
    }
    // A fatal assertion returns from this function alone, which must therefore stay void; its
    // callers do nothing after it.
    ASSERT_EQ(parse.errors.size(), 1u);
    EXPECT_EQ(parse.errors[0].line, errorLine);
    EXPECT_NE(parse.errors[0].message.find(part), std::string::npos) << parse.errors[0].message;
}

class TourFinger : public ::testing::TestWithParam<FingerCase> {};

TEST_P(TourFinger, StepsFollowOneHand) {
    expectVerdict(parseTour(GetParam().tour), GetParam().errorLine, GetParam().messagePart);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, TourFinger,
    ::testing::Values(
        FingerCase{"press 1 2\nmove 3 4\nshot held\nback\nrelease\ntap 5 6", 0, ""},
        FingerCase{"press 1 2\npress 3 4\nrelease", 2, "press while the finger is still down from line 1"},
        FingerCase{"press 1 2\ntap 3 4\nrelease", 2, "tap while the finger"},
        FingerCase{"press 1 2\ndrag 1 2 3 4\nrelease", 2, "drag while the finger"},
        FingerCase{"tap 1 2\nrelease", 2, "release without a press"},
        FingerCase{"press 1 2\nrelease\nrelease", 3, "release without a press"},
        FingerCase{"frames 1\npress 1 2\nframes 3", 2, "press without a release before the end"}));

TEST(TourParse, StopsListingErrorsAtTheLimit) {
    std::string text;
    for (int i = 0; i < 500; ++i) {
        text += "nonsense\n";
    }
    const TourParse parse = parseTour(text);
    // The closing notice takes the last place in the list, so the total including it is the limit,
    // and it carries the line where listing stopped.
    ASSERT_EQ(parse.errors.size(), kTourMaxErrors);
    EXPECT_EQ(parse.errors.back().line, static_cast<int>(kTourMaxErrors));
    EXPECT_EQ(parse.errors.back().message, "more errors from here on are not listed");
}

std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

struct LengthCase {
    // Owns its text, since the tours are built at run time by repeated().
    std::string tour;
    int errorLine; // 0: the tour is within the limit
};

// Prints the size and not the text, as the largest tour here runs to about 7 MB.
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.tour.size() << " bytes, "
        << (c.errorLine ? "over at line " + std::to_string(c.errorLine) : "within");
}

class TourLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(TourLength, TotalGameTimeIsCappedWithOneError) {
    expectVerdict(parseTour(GetParam().tour), GetParam().errorLine, "limit of 432000 frames");
}

INSTANTIATE_TEST_SUITE_P(
    Tours, TourLength,
    ::testing::Values(LengthCase{repeated("frames 216000\n", 2), 0},
                      LengthCase{repeated("frames 216000\n", 2) + "tap 1 2\n", 3},
                      LengthCase{repeated("frames 216000\n", 50), 3},
                      LengthCase{repeated("wait 3600\n", 2) + "frames 1\n", 3},
                      LengthCase{"wait 3600\n" + repeated("drag 1 2 3 4 1000\n", 215), 0},
                      LengthCase{"wait 3600\n" + repeated("drag 1 2 3 4 1000\n", 216), 217},
                      LengthCase{"frames 216000\nframes 215999\ntap 1 2", 3},
                      LengthCase{"frames 216000\nframes 215998\npress 1 2\nrelease", 0}));

// Steps that take no game time still cost the runner: a file of them is bounded too.
class TourWork : public ::testing::TestWithParam<LengthCase> {};

TEST_P(TourWork, EveryStepCountsTowardsTheWorkCap) {
    expectVerdict(parseTour(GetParam().tour), GetParam().errorLine, "work runs past its limit of 648000");
}

INSTANTIATE_TEST_SUITE_P(
    Tours, TourWork,
    ::testing::Values(LengthCase{repeated("shot a\n", 100000), 10801},
                      LengthCase{repeated("shot a\n", 10800), 0},
                      LengthCase{repeated("contextloss\n", 20000), 10801},
                      LengthCase{repeated("squeeze 90\n", 64801), 64801},
                      LengthCase{repeated("background\nforeground\n", 324001), 648001},
                      // Two hours of frames leave room for an hour of shots, and no more.
                      LengthCase{"frames 216000\nframes 216000\n" + repeated("shot a\n", 3600), 0},
                      LengthCase{"frames 216000\nframes 216000\n" + repeated("shot a\n", 3601), 3603}));

TEST(TourWork, ShotsAndContextLossesCostMoreThanAFrame) {
    TourStep shot = step(Kind::Shot);
    shot.text = "a";
    EXPECT_EQ(tourStepWork(shot), kTourShotWork);
    EXPECT_EQ(tourStepWork(step(Kind::ContextLoss)), kTourContextLossWork);
    EXPECT_EQ(tourStepWork(step(Kind::Background)), 1);
    // This variable hides the frames() helper for the rest of the test, so the count is set by
    // hand.
    TourStep frames = step(Kind::Frames);
    frames.count = 0;
    EXPECT_EQ(tourStepWork(frames), 1) << "even an empty step costs its line";
    frames.count = 500;
    // The minimum of 1 is not added on top: 500 frames cost 500, not 501.
    EXPECT_EQ(tourStepWork(frames), 500);
}

TEST(TourParse, AnEmptyOrCommentOnlyTourHasNoSteps) {
    for (const char* text : {"", "\n\n", "# nothing\n  # at all", "\r\n"}) {
        const TourParse parse = parseTour(text);
        EXPECT_TRUE(parse.ok()) << text;
        EXPECT_TRUE(parse.steps.empty()) << text;
    }
}

TEST(TourParse, ErrorMessagesShowOnlyPrintableText) {
    // Bytes from 0x80 up are not refused as control characters; they stay part of the word, and
    // the message shows one question mark for each of the three.
    const TourParse parse = parseTour("\xff\xfe\x80zap 1 2");
    ASSERT_EQ(parse.errors.size(), 1u);
    EXPECT_EQ(parse.errors[0].message, "unknown step '???zap'");
}

} // namespace
} // namespace snug
