/*
 * Checks which log lines reach a sink and in what form, using a RecordingLog that captures them
 * for as long as the fixture lives. Each test writes through log, logWarning and logError, then
 * compares the captured text as a whole, so order and formatting count too. The level is shared by
 * the whole process, which is why the fixture resets it on destruction.
 */
#include "engine/backends/fake/recording_log.hpp"
#include "engine/log.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace snug {
namespace {

// Puts the level back, whatever a test set.
class LogLevels : public ::testing::Test {
protected:
    ~LogLevels() override { setLogLevel(LogLevel::Ordinary); }
    RecordingLog lines;
};

TEST_F(LogLevels, EveryLineReachesTheSinkUntilAHostSaysOtherwise) {
    EXPECT_EQ(logLevel(), LogLevel::Ordinary);
    log("Moved --->  X : %f  Y : %f", 1.5, 2.0);
    logWarning("texture: cannot load picture \"%s\"", "a.png");
    logError("gles2: %s", "gone");
    EXPECT_EQ(lines.lines(),
              (std::vector<std::string>{"Moved --->  X : 1.500000  Y : 2.000000",
                                        "texture: cannot load picture \"a.png\"", "gles2: gone"}));
}

TEST_F(LogLevels, ALevelDropsOnlyTheLinesBelowIt) {
    struct Case {
        LogLevel least;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {LogLevel::Ordinary, {"ordinary 1", "warning 2", "error 3"}},
        {LogLevel::Warning, {"warning 2", "error 3"}},
        {LogLevel::Error, {"error 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.least));
        // Lines pile up across cases, so without this the second case would still hold the three
        // lines of the first.
        lines.clear();
        setLogLevel(c.least);
        log("ordinary %d", 1);
        logWarning("warning %d", 2);
        logError("error %d", 3);
        EXPECT_EQ(lines.lines(), c.kept);
    }
}

TEST_F(LogLevels, LongLinesAndEveryFormatSurviveTheLevels) {
    setLogLevel(LogLevel::Warning);
    // Long enough to expose a fixed-size formatting buffer that cuts the line. The width in %5.1f
    // pads 3.1 to two leading spaces.
    const std::string longText(2000, 'x');
    logWarning("%s|%d|%5.1f|%c", longText.c_str(), -7, 3.14159, 'z');
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_EQ(lines.lines()[0], longText + "|-7|  3.1|z");
}

} // namespace
} // namespace snug
