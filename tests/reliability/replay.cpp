/*
 * Turns replay steps into text lines and back, plays them on a host, and journals them to disk
 * while a run goes on. Parsing reads the text twice, once as a tour and once for "#@" lines, then
 * merges both lists by line number. Writing goes the other way: the journal formats a step as the
 * line the parser would read. An open journal also mirrors its descriptor and finger state into
 * two process-wide atomics, because a signal handler has no journal object to ask. A crash is
 * therefore recorded only after both the handlers are installed and a journal is open.
 */
#include "tests/reliability/replay.hpp"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

// Present in sanitized builds only; a weak reference stays null elsewhere.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace snug::reliability {
namespace {

constexpr std::string_view kDirective = "#@";
constexpr std::string_view kTouches = "touches";

constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                  TouchPhase::Cancelled};

// The phase whose runtime name is "touches <word>", as a replay line spells it.
const TouchPhase* phaseOfWord(std::string_view word) {
    for (const TouchPhase& phase : kPhases) {
        const std::string_view name = touchPhaseName(phase);
        // For "began" the sizes are 7 + 1 + 5 = 13, the length of "touches began". The size test
        // keeps the index in range and stops a mere suffix such as "gan" from matching.
        if (name.size() == kTouches.size() + 1 + word.size() && name.starts_with(kTouches) &&
            name[kTouches.size()] == ' ' && name.ends_with(word)) {
            // The loop variable is a reference into the static array, so this pointer stays valid
            // after the return.
            return &phase;
        }
    }
    return nullptr;
}

// The shortest text that reads back as exactly this value.
std::string number(float value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : std::string("0");
}

// The returned views point into the caller's text, which must outlive them. A line of blanks gives
// an empty list.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

template <class T> bool parseWord(std::string_view word, T& out) {
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word must be consumed: "12x" yields 12 but stops at the x, so it is refused.
    return ec == std::errc{} && ptr == word.data() + word.size();
}

// A directive line (without "#@"), or the reason it is refused.
bool parseDirective(std::string_view rest, ReplayStep& step, std::string& error) {
    // The comment goes before the words are counted, or a note added by the journal would be read
    // as finger data.
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        rest = rest.substr(0, hash);
    }
    const auto w = words(rest);
    if (w.size() < 2 || w[0] != kTouches) {
        error = "a multi-touch line reads '#@ touches PHASE ID X Y ...'";
        return false;
    }
    const TouchPhase* phase = phaseOfWord(w[1]);
    if (!phase) {
        error = "unknown touch phase";
        return false;
    }
    // "#@ touches ended" leaves 0 words and passes with no fingers; five words leave a remainder
    // of 2 and fail. This test also keeps w[i + 1] and w[i + 2] in range below.
    if ((w.size() - 2) % 3 != 0) {
        error = "each finger needs an id, x and y";
        return false;
    }
    step.isTouches = true;
    step.phase = *phase;
    for (std::size_t i = 2; i < w.size(); i += 3) {
        Finger f;
        if (!parseWord(w[i], f.id) || !parseWord(w[i + 1], f.at.x) || !parseWord(w[i + 2], f.at.y)) {
            // Earlier fingers are already in the step here, so a caller must drop the step when
            // the result is false.
            error = "a finger's id, x or y is not a number";
            return false;
        }
        step.fingers.push_back(f);
    }
    return true;
}

// What the crash handlers need, readable from a signal handler.
std::atomic<int> g_activeFd{-1};
std::atomic<bool> g_activeFingerDown{false};

// write(2) may take only part of the text, so the loop goes on with the rest. An interrupted call
// is retried; another failure gives up silently.
void writeFd(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Async-signal-safe: write(2) only.
void closeActiveJournalOnCrash() {
    // Taking the descriptor leaves -1 behind, so a second handler running after this one writes
    // nothing.
    const int fd = g_activeFd.exchange(-1);
    if (fd < 0) {
        return;
    }
    if (g_activeFingerDown.load()) {
        writeFd(fd, "release\n");
    }
    writeFd(fd, "# the run died in the step above\n");
}

void onFatalSignal(int signal) {
    closeActiveJournalOnCrash();
    // With the default action restored, raising the signal again still ends the process by it, so
    // its parent sees the real cause.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

std::string describeReplayStep(const ReplayStep& step) {
    if (!step.isTouches) {
        return describeTourStep(step.tour);
    }
    std::string out(kDirective);
    // "touches began" and the like: the runtime's own names for the phases.
    out.append(" ").append(touchPhaseName(step.phase));
    for (const Finger& f : step.fingers) {
        out.append(" ")
            .append(std::to_string(f.id))
            .append(" ")
            .append(number(f.at.x))
            .append(" ")
            .append(number(f.at.y));
    }
    return out;
}

ReplayParse parseReplay(std::string_view text) {
    ReplayParse result;
    TourParse tour = parseTour(text);
    // Tour errors come first and directive errors are added after them, so the list is not in line
    // order.
    result.errors = tour.errors;

    // The directive lines, by line number, merged with the tour's steps in file order.
    std::vector<ReplayStep> directives;
    int line = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++line;
        std::string_view content = text.substr(start, end - start);
        start = end + 1;
        // In a file with CRLF ends, the last number would otherwise be "200\r" and fail to parse.
        if (!content.empty() && content.back() == '\r') {
            content.remove_suffix(1);
        }
        if (content.substr(0, kDirective.size()) != kDirective) {
            continue;
        }
        ReplayStep step;
        step.line = line;
        std::string error;
        if (!parseDirective(content.substr(kDirective.size()), step, error)) {
            result.errors.push_back({line, error});
            continue;
        }
        directives.push_back(std::move(step));
    }

    std::size_t d = 0;
    for (TourStep& t : tour.steps) {
        while (d < directives.size() && directives[d].line < t.line) {
            result.steps.push_back(std::move(directives[d++]));
        }
        ReplayStep step;
        step.line = t.line;
        step.tour = std::move(t);
        result.steps.push_back(std::move(step));
    }
    while (d < directives.size()) {
        result.steps.push_back(std::move(directives[d++]));
    }
    return result;
}

bool playReplayStep(GameHost& host, const ReplayStep& step, std::string* error) {
    if (step.isTouches) {
        // This branch reports success without consulting the host and leaves the error text
        // untouched.
        host.touches(step.phase, step.fingers);
        return true;
    }
    return host.play(step.tour, error);
}

// --- journal ------------------------------------------------------------------------------------------

ReplayJournal::~ReplayJournal() {
    close();
}

bool ReplayJournal::open(const std::filesystem::path& path, const std::string& header) {
    close();
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        return false;
    }
    m_path = path;
    m_fingerDown = false;
    writeAll(header);
    // The finger flag is reset before the descriptor is published, so a crash handler can't pair
    // the new file with the old journal's flag.
    g_activeFingerDown = false;
    g_activeFd = m_fd;
    return true;
}

void ReplayJournal::writeAll(std::string_view text) {
    if (m_fd >= 0) {
        writeFd(m_fd, text);
    }
}

// The note must stay on one line, since text after a line break would be read as a replay line of
// its own.
void ReplayJournal::append(const ReplayStep& step, const std::string& note) {
    std::string line = describeReplayStep(step);
    if (!note.empty()) {
        line.append("  # ").append(note);
    }
    line.push_back('\n');
    writeAll(line);
    if (!step.isTouches) {
        using Kind = TourStep::Kind;
        if (step.tour.kind == Kind::Press) {
            m_fingerDown = true;
        } else if (step.tour.kind == Kind::Release) {
            m_fingerDown = false;
        }
    }
    // Published after the line is written, so a crash adds a release only for a press that the
    // file already holds.
    g_activeFingerDown = m_fingerDown;
}

void ReplayJournal::appendRaw(std::string_view text) {
    writeAll(text);
}

void ReplayJournal::finish(const std::string& trailer) {
    if (m_fingerDown) {
        writeAll("release\n");
        m_fingerDown = false;
    }
    writeAll(trailer);
    close();
}

void ReplayJournal::discard() {
    // Read before close() resets it. The path survives finish(), so without this test a later
    // discard() would delete a finished file.
    const bool had = m_fd >= 0;
    close();
    if (had) {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
}

void ReplayJournal::close() {
    if (m_fd < 0) {
        return;
    }
    // The exchange clears the shared descriptor only if it is still this journal's, and does so
    // before the close, so a handler can't write to a closed or reused number. The copy is needed
    // because a failed exchange overwrites its argument.
    int expected = m_fd;
    g_activeFd.compare_exchange_strong(expected, -1);
    ::close(m_fd);
    m_fd = -1;
}

void ReplayJournal::installCrashHandlers() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    // An uncaught exception or a failed check ends in abort(), which no sanitizer reports.
    std::signal(SIGABRT, onFatalSignal);
    if (__sanitizer_set_death_callback) {
        // The sanitizers report memory faults and undefined behaviour themselves, then call this.
        __sanitizer_set_death_callback(closeActiveJournalOnCrash);
        // Installing the handlers below would replace the sanitizer's own and lose its report.
        return;
    }
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        std::signal(signal, onFatalSignal);
    }
}

} // namespace snug::reliability
