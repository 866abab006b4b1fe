/*
 * Turns a tour script into steps or per-line errors, and steps back into text. parseTour cuts the
 * text into lines, splitWords cuts a line into words, and LineParser checks those words and fills
 * a TourStep. parseTour then applies the rules that span lines: whether the finger is down, and
 * the running totals of frames and work. A refused line adds an error and parsing moves on to the
 * next, so one run can report many mistakes.
 */
#include "apps/headless/tour.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>

namespace snug {
namespace {

using Kind = TourStep::Kind;

struct Verb {
    std::string_view word;
    Kind kind;
    std::string_view usage; // the arguments, as the error message names them
};

// Read in both directions: findVerb goes from word to kind while parsing, verbOf from kind to word
// for messages and describeTourStep. The usage text only feeds messages; the word counts are
// enforced by the arity calls in LineParser::parse, so a change to one needs the same change in
// the other.
constexpr std::array kVerbs = {
    Verb{"tap", Kind::Tap, "X Y"},
    Verb{"press", Kind::Press, "X Y"},
    Verb{"move", Kind::Move, "X Y"},
    Verb{"release", Kind::Release, ""},
    Verb{"drag", Kind::Drag, "X1 Y1 X2 Y2 [STEPS]"},
    Verb{"back", Kind::Back, ""},
    Verb{"wait", Kind::Wait, "SECONDS"},
    Verb{"frames", Kind::Frames, "N"},
    Verb{"shot", Kind::Shot, "NAME"},
    Verb{"squeeze", Kind::Squeeze, "PERCENT"},
    Verb{"background", Kind::Background, ""},
    Verb{"foreground", Kind::Foreground, ""},
    Verb{"contextloss", Kind::ContextLoss, ""},
};

// Matches the whole word including its case, so "Tap" finds nothing. The result points into the
// static table, which is why LineParser can keep it.
const Verb* findVerb(std::string_view word) {
    for (const Verb& verb : kVerbs) {
        if (verb.word == word) {
            return &verb;
        }
    }
    return nullptr;
}

const Verb& verbOf(Kind kind) {
    for (const Verb& verb : kVerbs) {
        if (verb.kind == kind) {
            return verb;
        }
    }
    // Reached only by a kind that has no row in kVerbs; such a kind would be spelled "tap", so a
    // new kind needs its row.
    return kVerbs.front();
}

// A word as it may appear inside an error message: printable ASCII only, and not too long.
std::string quoted(std::string_view word) {
    constexpr std::size_t kShown = 24;
    std::string out = "'";
    for (std::size_t i = 0; i < word.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (word.size() > kShown) {
        out += "...";
    }
    return out + "'";
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::optional<double> parseNumber(std::string_view word) {
    // from_chars takes neither a leading '+' nor leading blanks; it does take "inf" and "nan", which the
    // finiteness check below refuses.
    if (!word.empty() && word.front() == '+') {
        word.remove_prefix(1);
        // Without this check "+-5" would lose its '+' and then be read as -5.
        if (!word.empty() && (word.front() == '-' || word.front() == '+')) {
            return std::nullopt;
        }
    }
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value, std::chars_format::general);
    // ptr != end refuses words that only start as a number, such as "12px". "1e3" is accepted as
    // 1000, while "1e999" is out of range and comes back through ec.
    if (ec != std::errc{} || ptr != end || word.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> parseInt(std::string_view word) {
    if (!word.empty() && word.front() == '+') {
        word.remove_prefix(1);
    }
    int value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The whole word must be used up: "10.0" stops at the '.' and is refused, and a value too
    // large for an int sets ec instead of wrapping.
    if (ec != std::errc{} || ptr != end || word.empty()) {
        return std::nullopt;
    }
    return value;
}

// playTour appends ".png" to this name and joins it to the output folder. Since a slash is not
// among the allowed characters, the name stays a single entry directly in that folder.
bool isShotName(std::string_view name) {
    if (name.empty() || name.size() > kTourMaxShotName || name.front() == '.') {
        return false;
    }
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The host's squeeze text, limited to what a percent looks like: [+-]digits[.digits].
bool isPercentText(std::string_view text) {
    constexpr std::size_t kMaxLength = 16;
    if (text.empty() || text.size() > kMaxLength) {
        return false;
    }
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    const std::size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
    }
    // At least one digit must come before any '.', so ".5" and a lone "-" are refused.
    if (i == digitsStart) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
    }
    // Digits after the '.' are optional, so "90." passes. Only the shape is checked here: the size
    // of the number is not limited, and the text goes on as written.
    return i == text.size();
}

// Parses one line and is then discarded. The words are views into the tour text, which must
// outlive the parser; the first word is the verb, so argument N sits at index N.
class LineParser {
public:
    LineParser(int line, std::vector<std::string_view> words) : m_line(line), m_words(std::move(words)) {}

    // The step of this line, or the reason it is refused.
    bool parse(TourStep& step, std::string& error) {
        // front() needs at least one word; parseTour skips blank and comment-only lines before it
        // gets here.
        const Verb* verb = findVerb(m_words.front());
        if (!verb) {
            error = "unknown step " + quoted(m_words.front());
            return false;
        }
        step.kind = verb->kind;
        step.line = m_line;
        m_verb = verb;
        // The helpers below report through this pointer, so it must be set before any of them
        // runs. It refers to the caller's string and is used only during this call.
        m_error = &error;
        switch (verb->kind) {
        case Kind::Tap:
        case Kind::Press:
        case Kind::Move:
            // The && order matters: arity has to pass before m_words is indexed, and stopping at
            // the first failure keeps the first reason as the message. A refused step may be half
            // filled, and parseTour drops it.
            return arity(2, 2) && coordinate(1, step.x) && coordinate(2, step.y);
        case Kind::Drag:
            // Set before parsing so that it stands when STEPS is left out. With four arguments
            // there are five words, the size is below 6 and the count stays 10; a sixth word
            // replaces it.
            step.count = kTourDefaultDragSteps;
            return arity(4, 5) && coordinate(1, step.x) && coordinate(2, step.y) && coordinate(3, step.x2) &&
                   coordinate(4, step.y2) &&
                   (m_words.size() < 6 || integer(5, 1, kTourMaxDragSteps, step.count));
        case Kind::Wait:
            return arity(1, 1) && seconds(1, step.seconds);
        case Kind::Frames:
            return arity(1, 1) && integer(1, 0, kTourMaxFrames, step.count);
        case Kind::Shot:
            if (!arity(1, 1)) {
                return false;
            }
            if (!isShotName(m_words[1])) {
                return fail("shot name " + quoted(m_words[1]) + " must be 1 to " +
                            std::to_string(kTourMaxShotName) +
                            " letters, digits, '_', '-' or '.', not starting with '.'");
            }
            // Copies the word, so the step does not depend on the tour text staying alive.
            step.text = std::string(m_words[1]);
            return true;
        case Kind::Squeeze:
            if (!arity(1, 1)) {
                return false;
            }
            if (!isPercentText(m_words[1])) {
                return fail("squeeze percent " + quoted(m_words[1]) + " is not a number such as 90 or 85.5");
            }
            step.text = std::string(m_words[1]);
            return true;
        case Kind::Release:
        case Kind::Back:
        case Kind::Background:
        case Kind::Foreground:
        case Kind::ContextLoss:
            return arity(0, 0);
        }
        return fail("unknown step");
    }

private:
    // Returns false so that a check can store its message and refuse the line in one statement.
    bool fail(std::string message) {
        *m_error = std::move(message);
        return false;
    }

    bool arity(std::size_t least, std::size_t most) {
        // The verb itself is not an argument. "tap 5" has two words, so one is given where two are
        // needed, and the message reads "too few words: expected 'tap X Y'".
        const std::size_t given = m_words.size() - 1;
        if (given >= least && given <= most) {
            return true;
        }
        // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) about `" " + std::string(...)`.
        std::string message = given < least ? "too few words: expected '" : "too many words: expected '";
        message.append(m_verb->word);
        if (!m_verb->usage.empty()) {
            message.append(" ").append(m_verb->usage);
        }
        message.append("'");
        return fail(std::move(message));
    }

    bool coordinate(std::size_t index, float& out) {
        const std::optional<double> value = parseNumber(m_words[index]);
        if (!value) {
            return fail(quoted(m_words[index]) + " is not a number");
        }
        // Compared as a double, before the narrowing below, so a huge value is refused rather than
        // converted to a float that cannot hold it.
        if (std::fabs(*value) > kTourMaxCoordinate) {
            return fail(quoted(m_words[index]) + " is beyond the largest coordinate, " +
                        std::to_string(static_cast<int>(kTourMaxCoordinate)));
        }
        out = static_cast<float>(*value);
        return true;
    }

    bool seconds(std::size_t index, double& out) {
        const std::optional<double> value = parseNumber(m_words[index]);
        if (!value || *value < 0 || *value > kTourMaxWaitSeconds) {
            return fail(quoted(m_words[index]) + " is not a number of seconds from 0 to " +
                        std::to_string(static_cast<int>(kTourMaxWaitSeconds)));
        }
        out = *value;
        return true;
    }

    // Both bounds are inclusive, and they are printed in the message, so callers pass the real
    // limits.
    bool integer(std::size_t index, int least, int most, int& out) {
        const std::optional<int> value = parseInt(m_words[index]);
        if (!value || *value < least || *value > most) {
            return fail(quoted(m_words[index]) + " is not a whole number from " + std::to_string(least) +
                        " to " + std::to_string(most));
        }
        out = *value;
        return true;
    }

    int m_line;
    std::vector<std::string_view> m_words;
    const Verb* m_verb = nullptr;
    std::string* m_error = nullptr;
};

// Splits a line (without its end) into words, dropping a comment. Returns false with `error` set on a
// control character, which no tour needs and which would only garble messages.
bool splitWords(std::string_view line, std::vector<std::string_view>& words, std::string& error) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    // The comment goes before the scan for control characters, so odd bytes after '#' are
    // accepted. A '#' inside a word cuts it too: "shot a#b" asks for "a".
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    std::size_t i = 0;
    while (i < line.size()) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7f) {
            char text[64];
            // The column counts bytes from 1. Bytes from 0x80 up are not control characters here;
            // they become part of a word and are left to the later checks.
            std::snprintf(text, sizeof text, "control character 0x%02x at column %zu", c, i + 1);
            error = text;
            return false;
        }
        const std::size_t start = i;
        // Also stops at a control character, so the outer loop meets it next and refuses the line.
        while (i < line.size() && !isBlank(line[i]) && static_cast<unsigned char>(line[i]) >= 0x20 &&
               static_cast<unsigned char>(line[i]) != 0x7f) {
            ++i;
        }
        words.push_back(line.substr(start, i - start));
    }
    return true;
}

// The shortest text that reads back as exactly this value, so a described step parses to itself.
template <class T> std::string number(T value) {
    char text[64];
    // May choose exponent form when that is shorter: 100000 becomes "1e+05", which parseNumber
    // reads back.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : std::string("0");
}

} // namespace

TourParse parseTour(std::string_view text) {
    TourParse result;
    auto addError = [&](int line, std::string message) {
        // Room is kept for the closing notice: 99 errors are stored as they come, the 100th entry
        // says that more follow, and later ones are dropped.
        if (result.errors.size() + 1 < kTourMaxErrors) {
            result.errors.push_back({line, std::move(message)});
        } else if (result.errors.size() + 1 == kTourMaxErrors) {
            result.errors.push_back({line, "more errors from here on are not listed"});
        }
    };

    bool fingerDown = false;
    int pressLine = 0;
    long long totalFrames = 0;
    bool overLong = false;
    long long totalWork = 0;
    bool overWorked = false;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    // The <= lets an empty last line through, which adds no step. When no '\n' is left, end
    // becomes the text size and start moves one past it, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++lineNumber;
        // Errors and steps hold the line as an int, so a count beyond INT_MAX is clamped instead
        // of converted out of range.
        const int line =
            lineNumber > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(lineNumber);
        const std::string_view content = text.substr(start, end - start);
        start = end + 1;

        std::vector<std::string_view> words;
        std::string error;
        if (!splitWords(content, words, error)) {
            addError(line, error);
            continue;
        }
        if (words.empty()) {
            continue;
        }
        TourStep step;
        if (!LineParser(line, std::move(words)).parse(step, error)) {
            addError(line, error);
            continue;
        }

        // One finger: its steps must come in an order a hand can perform.
        switch (step.kind) {
        case Kind::Press:
        case Kind::Tap:
        case Kind::Drag:
            if (fingerDown) {
                addError(line, std::string(verbOf(step.kind).word) +
                                   " while the finger is still down from line " + std::to_string(pressLine));
                continue;
            }
            // Only a press leaves the finger down; a tap or drag includes its own release. A press
            // line that was refused earlier never gets here, so the moves after it are refused as
            // well.
            if (step.kind == Kind::Press) {
                fingerDown = true;
                pressLine = line;
            }
            break;
        case Kind::Move:
        case Kind::Release:
            if (!fingerDown) {
                addError(line, std::string(verbOf(step.kind).word) + " without a press before it");
                continue;
            }
            fingerDown = step.kind == Kind::Move;
            break;
        default:
            break;
        }
        totalFrames += tourStepFrames(step);
        // The flag makes this one error per tour, at the line that crosses the limit. Later lines
        // are still parsed, so their own mistakes are reported too.
        if (totalFrames > kTourMaxTotalFrames && !overLong) {
            overLong = true;
            addError(line, "the tour runs past its limit of " + std::to_string(kTourMaxTotalFrames) +
                               " frames (two hours of game time) here");
        }
        totalWork += tourStepWork(step);
        // Stays quiet once the frame limit has been reported, even when the same line crosses
        // both.
        if (totalWork > kTourMaxWork && !overWorked && !overLong) {
            overWorked = true;
            addError(line, "the tour's work runs past its limit of " + std::to_string(kTourMaxWork) +
                               " frames' worth here (a shot or a context loss counts " +
                               std::to_string(kTourShotWork) + ")");
        }
        result.steps.push_back(std::move(step));
    }
    if (fingerDown) {
        addError(pressLine, "press without a release before the end of the tour");
    }
    return result;
}

long long tourStepFrames(const TourStep& step) {
    switch (step.kind) {
    case Kind::Tap:
        return 2;
    case Kind::Press:
    case Kind::Move:
    case Kind::Release:
    case Kind::Back:
        return 1;
    case Kind::Drag:
        // One frame for the press, one per move and one for the release: the default 10 moves cost
        // 12.
        return static_cast<long long>(step.count) + 2;
    case Kind::Wait:
        // Rounds up so that the frames cover the whole time: 0.51 s is 30.6 frames and costs 31.
        // The tiny subtraction keeps a product that rounding left just above a whole number from
        // costing an extra frame.
        return static_cast<long long>(std::ceil(step.seconds * kTourFramesPerSecond - 1e-9));
    case Kind::Frames:
        return step.count;
    default:
        return 0;
    }
}

long long tourStepWork(const TourStep& step) {
    switch (step.kind) {
    case Kind::Shot:
        return kTourShotWork;
    case Kind::ContextLoss:
        return kTourContextLossWork;
    case Kind::Squeeze:
        return kTourSqueezeWork;
    default:
        // The floor of one makes steps without frames count as well, such as "background" or "wait
        // 0", so a long file of them still reaches the work limit.
        return std::max(1LL, tourStepFrames(step));
    }
}

std::string describeTourStep(const TourStep& step) {
    std::string out(verbOf(step.kind).word);
    switch (step.kind) {
    case Kind::Tap:
    case Kind::Press:
    case Kind::Move:
        return out + " " + number(step.x) + " " + number(step.y);
    case Kind::Drag:
        // The move count is written even when the tour left it out, so "drag 0 0 5 5" comes back
        // as "drag 0 0 5 5 10".
        return out + " " + number(step.x) + " " + number(step.y) + " " + number(step.x2) + " " +
               number(step.y2) + " " + std::to_string(step.count);
    case Kind::Wait:
        return out + " " + number(step.seconds);
    case Kind::Frames:
        return out + " " + std::to_string(step.count);
    case Kind::Shot:
    case Kind::Squeeze:
        return out + " " + step.text;
    default:
        return out;
    }
}

} // namespace snug
