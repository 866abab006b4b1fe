#pragma once

// A tour: a script of what a player does, one step per line, in design units (1024 x 768, origin
// bottom left). The headless runner plays it and writes screenshots.
//
//     # a comment; '#' also ends a line early
//     tap X Y                    press and release at one point
//     press X Y                  a finger goes down
//     move X Y                   the finger moves (only while down)
//     release                    the finger goes up where it is
//     drag X1 Y1 X2 Y2 [STEPS]   press, STEPS moves (default 10) along a line, release
//     back                       the back key
//     wait SECONDS               frames covering at least that much time
//     frames N                   N frames
//     shot NAME                  a PNG of the window, NAME.png (letters, digits, '_', '-', '.')
//     squeeze PERCENT            a host view squeeze request, as the host's text ("90", "85.5", "-80")
//     background / foreground    the application leaves / comes back
//     contextloss                the graphics context is lost and rebuilt
//
// Words and numbers are separated by spaces or tabs; a '\r' before the line end is ignored. The
// parser depends on the standard library only and accepts any bytes: a bad line becomes an error with
// its line number, never undefined behaviour.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace snug {

// One step of a tour. Only the fields its kind names are meaningful.
struct TourStep {
    enum class Kind {
        Tap,         // x, y
        Press,       // x, y
        Move,        // x, y
        Release,     //
        Drag,        // x, y to x2, y2 in `count` moves
        Back,        //
        Wait,        // seconds
        Frames,      // count
        Shot,        // text: the picture's name without ".png"
        Squeeze,     // text: the percent as written
        Background,  //
        Foreground,  //
        ContextLoss, //
    };

    Kind kind = Kind::Frames;
    int line = 0; // 1-based line of the tour file
    float x = 0, y = 0, x2 = 0, y2 = 0;
    double seconds = 0;
    int count = 0;
    std::string text;

    bool operator==(const TourStep&) const = default;
};

// A line the parser refused and why.
struct TourError {
    int line = 0; // 1-based
    std::string message;

    bool operator==(const TourError&) const = default;
};

// The steps of the good lines and the errors of the bad ones, both in file order. A tour with any
// error should not be played.
struct TourParse {
    std::vector<TourStep> steps;
    std::vector<TourError> errors;
    [[nodiscard]] bool ok() const { return errors.empty(); }
};

// Limits that keep a typo from turning a tour into an endless run or a memory hog.
inline constexpr float kTourMaxCoordinate = 100000.0f; // |x| and |y|, design units
inline constexpr double kTourMaxWaitSeconds = 3600.0;
inline constexpr int kTourMaxFrames = 216000; // an hour at 60 frames a second
inline constexpr int kTourMaxDragSteps = 1000;
inline constexpr int kTourDefaultDragSteps = 10;
inline constexpr std::size_t kTourMaxShotName = 64;
inline constexpr std::size_t kTourMaxErrors = 100; // the last one says that more were dropped
// The whole tour, counted at 60 frames a second: every touch step and the back key cost one frame,
// a tap two, a drag its moves plus two, a wait its seconds. Without it a long file of `frames` lines
// is years of game time.
inline constexpr long long kTourMaxTotalFrames = 432000; // two hours
inline constexpr double kTourFramesPerSecond = 60.0;
// The work the runner does for the whole tour, in frames' worth: a frame-taking step counts its
// frames, and the steps that take no game time count what they cost the runner instead. A shot reads
// the window back, encodes a PNG and writes it (about a second of frames); a context loss rebuilds
// the context and uploads every picture again. Without it a file of `shot` lines passes every other
// limit and fills the disk for hours. The cap leaves a two-hour tour room for an hour's worth of
// shots and context losses.
inline constexpr long long kTourShotWork = 60;
inline constexpr long long kTourContextLossWork = 60;
inline constexpr long long kTourSqueezeWork = 10; // the scene lays itself out again
inline constexpr long long kTourMaxWork = 648000;

// Parses a whole tour file.
[[nodiscard]] TourParse parseTour(std::string_view text);

// The frames the step plays at 60 frames a second (the runner's interval).
[[nodiscard]] long long tourStepFrames(const TourStep& step);

// The step's share of the tour's work (kTourMaxWork): its frames, or what it costs the runner when
// it plays none. Every step costs at least one.
[[nodiscard]] long long tourStepWork(const TourStep& step);

// The step's line as a tour would spell it ("tap 538 203"); it parses back to the same step.
[[nodiscard]] std::string describeTourStep(const TourStep& step);

} // namespace snug
