/*
 * Plays generated input against the game, or a recorded replay, and checks the game's rules after
 * the steps. runMonkey cuts the event budget into episodes, and runEpisode gives each one a fresh
 * GameHost, input generator and journal. A Watcher follows scene changes through the host's frame
 * observer, while its check() turns the first broken rule into a message. Steps go to the journal
 * before they are played, so the step that breaks something is part of the replay. Counters gather
 * in one MonkeyReport for the whole run, which a violation or the arrival at a requested scene
 * ends early.
 */
#include "tests/reliability/monkey.hpp"

#include "engine/director.hpp"
#include "engine/layer.hpp"
#include "engine/log.hpp"
#include "engine/menu.hpp"
#include "engine/node.hpp"
#include "tests/reliability/game_host.hpp"
#include "tests/reliability/game_invariants.hpp"
#include "tests/reliability/replay.hpp"

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <system_error>
#include <utility>

namespace snug::reliability {
namespace {

// The ids scenes hold before their first play of a kind (the bath 1000 to 1004, the salon 1000 to 1010).
constexpr unsigned kFirstPlaceholderId = 1000;
// Inclusive: checkAudio still takes 1010 for a placeholder.
constexpr unsigned kLastPlaceholderId = 1010;

// The game logs a line for nearly every touch; a run keeps the last few for its report.
class TailLog final : public LogSink {
public:
    static constexpr std::size_t kKept = 30;

    // The sink is registered by address, hence no copies. The destructor sets it to null instead
    // of restoring an earlier sink, so two of these must not overlap: the first to go would
    // unregister the other.
    TailLog() { setLogSink(this); }
    ~TailLog() override { setLogSink(nullptr); }
    TailLog(const TailLog&) = delete;
    TailLog& operator=(const TailLog&) = delete;

    // Copies the line, since a string_view only borrows its text. The lock allows for lines logged
    // on another thread while tail() reads.
    void write(std::string_view line) override {
        std::lock_guard lock(m_mutex);
        m_lines.emplace_back(line);
        if (m_lines.size() > kKept) {
            m_lines.pop_front();
        }
    }
    // The "#" in front keeps a log line a comment when runEpisode puts this text at the end of a
    // replay.
    [[nodiscard]] std::string tail() const {
        std::lock_guard lock(m_mutex);
        std::string out;
        for (const auto& line : m_lines) {
            out.append("#   ").append(line).append("\n");
        }
        return out;
    }

private:
    // Mutable so that the const tail() can lock it.
    mutable std::mutex m_mutex;
    std::deque<std::string> m_lines;
};

std::string kindName(const std::optional<SceneKind>& kind) {
    return kind ? sceneKindName(*kind) : "no scene";
}

// Watches one game: scene changes frame by frame, every other check after each step.
class Watcher {
public:
    // Keeps references to all three arguments, which must outlive the watcher.
    Watcher(GameHost& host, const MonkeyOptions& options, MonkeyReport& report)
        : m_host(host), m_options(options), m_report(report) {}

    // Compares the running scene with the one seen last and does its work only on a change. The
    // host calls it after a frame; the run functions also call it once before the first step.
    void onFrame() {
        Director& director = m_host.director();
        Scene* running = director.runningScene();
        // Locking the weak pointer guards against a reused address: had the old scene been freed
        // and a new one allocated in its place, `previous` would be null and the change would
        // still be noticed.
        const auto previous = m_scene.lock();
        if (previous && previous.get() == running) {
            return;
        }
        // The layer is tested on its own because something may hold it after its scene has gone.
        // On the first call both weak pointers are empty, so nothing is noted.
        if (previous || !m_layer.expired()) {
            // The director dropped the old scene at this frame's swap; nothing else may hold it.
            note("the replaced " + kindName(m_kind) + " scene is still alive after the swap");
        }
        // Cleared first, so that a missing scene or one without children leaves nothing of the old
        // one to be compared at the next change.
        m_scene.reset();
        m_layer.reset();
        m_kind = sceneKindOf(running);
        if (running) {
            m_scene = running->shared_from_this();
            if (!running->children().empty()) {
                m_layer = running->children().front();
            }
        }
        // Counts changes, not frames: a scene replaced by a new one of the same kind counts again.
        if (m_kind) {
            ++m_report.visits[indexOf(*m_kind)];
        }
        // Nodes of a scene waiting to run would be part of the live count and look like growth, so
        // no sample is taken then.
        if (m_kind == SceneKind::PetChoice && !director.pendingScene()) {
            samplePetChoice();
        }
    }

    // The first violation since the last call, or empty.
    std::string check() {
        // What onFrame noted goes out first and is cleared by the exchange, so it is returned
        // once. The checks below are then left for the next call, and stray audio stops stay
        // queued until checkAudio runs.
        if (!m_pending.empty()) {
            return std::exchange(m_pending, {});
        }
        Director& director = m_host.director();
        // Has to come before checkAudio, which dereferences m_kind.
        if (!m_kind) {
            return "the running scene is none of the nine";
        }
        if (director.pendingScene() && !sceneKindOf(director.pendingScene())) {
            return "the scene waiting to run is none of the nine";
        }
        // All range faults of this step are joined into one message, since they may share a cause.
        if (const auto faults = gameStateFaults(); !faults.empty()) {
            std::string text = "game state out of range:";
            for (const auto& f : faults) {
                text.append(" ").append(f).append(";");
            }
            return text;
        }
        if (std::string menu = checkMenus(director); !menu.empty()) {
            return menu;
        }
        if (std::string audio = checkAudio(); !audio.empty()) {
            return audio;
        }
        // The caller's own check runs when the built-in ones found nothing; an empty string from
        // it means no violation.
        if (m_options.extraCheck) {
            return m_options.extraCheck(m_host);
        }
        return {};
    }

    [[nodiscard]] const std::optional<SceneKind>& kind() const { return m_kind; }

private:
    // Keeps the first finding until check() collects it; later ones are dropped, as they may
    // merely follow from the first.
    void note(std::string text) {
        if (m_pending.empty()) {
            m_pending = std::move(text);
        }
    }

    // The first pet choice of a game sets the baseline, and later ones are measured against it.
    // With a baseline of 200, 260 live nodes and a bound of 50, the growth is 60 and a violation
    // is noted; growth equal to the bound passes. petChoiceReturns counts the first visit too.
    void samplePetChoice() {
        const std::size_t live = Node::liveCount();
        ++m_report.petChoiceReturns;
        if (!m_petChoiceBaseline) {
            m_petChoiceBaseline = live;
            // The baseline belongs to one watcher and so to one game, so a later episode
            // overwrites this number, while maxNodeGrowth keeps the largest growth of the run.
            m_report.petChoiceNodes = live;
            return;
        }
        // The counts are unsigned: without the comparison, fewer nodes than at first would wrap to
        // a huge growth.
        const std::size_t growth = live > *m_petChoiceBaseline ? live - *m_petChoiceBaseline : 0;
        m_report.maxNodeGrowth = std::max(m_report.maxNodeGrowth, growth);
        if (growth > m_options.nodeGrowthBound) {
            note(std::to_string(live) + " live nodes on a return to the pet choice, " +
                 std::to_string(growth) + " more than on the first (" + std::to_string(*m_petChoiceBaseline) +
                 ")");
        }
    }

    // With no finger on the screen no button may show itself pressed: a menu whose item stays held
    // refuses every touch after.
    std::string checkMenus(Director& director) {
        // While a finger is down a pressed item is normal, so the tree is not searched.
        if (director.touchDispatcher().activeTouchCount() != 0) {
            return {};
        }
        const MenuItem* pressed = findPressedItem(*director.runningScene());
        if (!pressed) {
            return {};
        }
        // The item's centre, taken from its own coordinates to world ones, so that the message
        // tells where to look.
        const Vec2 at = pressed->convertToWorldSpace(
            {pressed->contentSize().width / 2, pressed->contentSize().height / 2});
        return "the menu item at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
               ") stays pressed with no finger on the screen: its menu takes no more touches";
    }

    // Depth-first search below `node`, which is not tested itself. The result points into the
    // scene tree and is owned by it, so use it before the tree can change.
    static const MenuItem* findPressedItem(const Node& node) {
        for (const auto& child : node.children()) {
            if (const auto* item = dynamic_cast<const MenuItem*>(child.get()); item && item->isSelected()) {
                return item;
            }
            if (const MenuItem* found = findPressedItem(*child)) {
                return found;
            }
        }
        return nullptr;
    }

    // Goes through the stops of unknown effect ids collected since the last call. An id of 1003 is
    // counted as a placeholder and becomes a violation only under strictAudio; an id of 7 is a
    // violation either way. The loop runs on after the first violation so that the placeholder
    // counts stay complete.
    std::string checkAudio() {
        AuditedAudio& audio = m_host.audio();
        std::string violation;
        for (const auto& [effect, scene] : audio.strayStops()) {
            const unsigned id = snug::effectIdValue(effect);
            const bool placeholder = id >= kFirstPlaceholderId && id <= kLastPlaceholderId;
            if (placeholder) {
                // A stop recorded without a scene is charged to the running one. The argument of
                // value_or is evaluated even when a scene is present, so m_kind must be set here;
                // check() has seen to that.
                ++m_report.placeholderStops[indexOf(scene.value_or(*m_kind))];
                auto& ids = m_report.placeholderIds;
                // Kept sorted and without duplicates for the report. The range holds 11 ids, so a
                // linear search will do.
                if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
                    ids.push_back(id);
                    std::sort(ids.begin(), ids.end());
                }
            }
            if ((!placeholder || m_options.strictAudio) && violation.empty()) {
                violation = kindName(scene) + " called stopEffect(" + std::to_string(id) +
                            "): no effect was ever played with that id";
            }
        }
        // Without this the same stops would be counted again after the next step.
        audio.clearStrayStops();
        RecordingAudio& recording = audio.recording();
        if (!recording.strayStops().empty() && violation.empty()) {
            violation = "the recording audio saw a stop of an id it never returned";
        }
        // The calls are not needed once checked; a long run would otherwise keep every one.
        recording.clearCalls();
        return violation;
    }

    GameHost& m_host;
    const MonkeyOptions& m_options;
    MonkeyReport& m_report;
    // Weak, because a shared pointer here would itself keep the replaced scene alive and set off
    // the very violation onFrame looks for.
    std::weak_ptr<Node> m_scene;
    std::weak_ptr<Node> m_layer;
    // Empty when the last scene seen was none of the known kinds.
    std::optional<SceneKind> m_kind;
    std::optional<std::size_t> m_petChoiceBaseline;
    std::string m_pending;
};

// The opening comment lines of a replay. They hold the complete commands that play this file, so a
// replay found on disk explains its own use.
std::string header(const MonkeyOptions& options, std::uint64_t episode, const std::filesystem::path& file) {
    std::ostringstream out;
    out << "# A monkey run of Snugtail: seed " << options.seed << ", episode " << episode << " ("
        << options.episodeEvents << " events an episode).\n"
        << "# Play it in the headless runner: snugtail_headless --null-renderer --assets " << options.assetDir
        << " " << file.string() << "\n"
        << "# or with every check again:      snugtail_monkey --assets " << options.assetDir << " --replay "
        << file.string() << "\n"
        << "# \"#@ touches\" lines are multi-touch events: the runner skips them, snugtail_monkey plays "
           "them.\n";
    return out.str();
}

// Depends on the run's seed and the episode number alone, so one episode can be repeated without
// playing those before it. Mixing the number first keeps neighbours apart: a plain XOR would give
// seed 1, episode 0 the same result as seed 0, episode 1.
std::uint64_t episodeSeed(std::uint64_t seed, std::uint64_t episode) {
    return mixSeed(seed ^ mixSeed(episode + 1));
}

// One game of `events` events. Returns true when the run must stop.
bool runEpisode(const MonkeyOptions& options, std::uint64_t episode, std::uint64_t events,
                MonkeyReport& report, TailLog& log) {
    ReplayJournal journal;
    if (!options.replayDir.empty()) {
        // The error is ignored because a missing directory makes the open below fail, and that is
        // reported. The episode is played either way.
        std::error_code ignored;
        std::filesystem::create_directories(options.replayDir, ignored);
        const auto file = options.replayDir / replayFileName(options.seed, episode);
        if (!journal.open(file, header(options, episode, file)) && options.progress) {
            std::fprintf(options.progress, "monkey: cannot write %s; running without a replay\n",
                         file.c_str());
        }
    }
    ++report.episodes;
    // Taken before the host exists, to be compared once it is gone.
    const std::size_t nodesBefore = Node::liveCount();
    std::optional<MonkeyViolation> violation;
    std::optional<MonkeyViolation> stopped;
    {
        // The host lives in this inner block so that the whole game is destroyed before the live
        // nodes are counted below. The two results are declared outside it because they are needed
        // afterwards.
        GameHost host(options.assetDir);
        Watcher watcher(host, options, report);
        host.setFrameObserver([&] { watcher.onFrame(); });
        // The observer fires after frames only; this records the scene the host starts with, so
        // that a first step without a frame finds a known kind.
        watcher.onFrame();
        InputGenerator input(episodeSeed(options.seed, episode), options.mix);

        // Plays the steps that make up one event and returns false when the episode must end. One
        // event may take several steps; the first carries the "step N" note in the journal, and a
        // violation names the event's number, not the position within it.
        auto playSteps = [&](const std::vector<ReplayStep>& steps, std::uint64_t step) {
            for (std::size_t i = 0; i < steps.size(); ++i) {
                // Written before it is played: if the step brings the process down, the journal
                // has already been given it.
                journal.append(steps[i], i == 0 ? "step " + std::to_string(step) : std::string());
                playReplayStep(host, steps[i]);
                ++report.steps;
                // The kind is read after the step, so a step that changes the scene counts for the
                // new one.
                if (watcher.kind()) {
                    ++report.stepsIn[indexOf(*watcher.kind())];
                }
                if (std::string fault = watcher.check(); !fault.empty()) {
                    violation =
                        MonkeyViolation{episode, step, kindName(watcher.kind()), std::move(fault), {}};
                    return false;
                }
                // Tested after check(), so a wanted scene that appears together with a broken rule
                // is reported as a violation.
                if (options.stopAtScene && watcher.kind() == options.stopAtScene) {
                    stopped = MonkeyViolation{episode, step, kindName(watcher.kind()), "reached", {}};
                    return false;
                }
            }
            return true;
        };

        std::uint64_t step = 0;
        while (step < events) {
            ++step;
            ++report.events;
            // The generator is handed the scene running at this moment, so one event's steps must
            // be finished before the next are asked for.
            if (!playSteps(input.next(host.director().runningScene()), step)) {
                break;
            }
        }
        // The generator's closing steps are played and checked under the last event's number. They
        // add to the steps, not to the events, and are left out when the episode was cut short.
        if (!violation && !stopped) {
            playSteps(input.finish(), step);
        }
        // Read while the host still exists, and added up because the report spans all episodes.
        report.frames += host.director().frameCount();
        report.effectsPlayed += host.audio().effectsPlayed();
    }
    // The host has been destroyed by now, so extra nodes are held by something outside it. An
    // episode that already has a result skips this and keeps that result.
    if (!violation && !stopped && Node::liveCount() != nodesBefore) {
        violation = MonkeyViolation{episode, events, "after the game", "", {}};
        violation->message = std::to_string(Node::liveCount() - nodesBefore) +
                             " nodes are still alive after the director and the application object are gone";
    }
    if (violation) {
        if (journal.isOpen()) {
            // The path is set before the violation is copied into the report; otherwise
            // printReport would have no replay to name.
            violation->replay = journal.path();
            journal.finish("# violation after step " + std::to_string(violation->step) + " in " +
                           violation->scene + ": " + violation->message + "\n# the game's last log lines:\n" +
                           log.tail());
        }
        report.violations.push_back(*violation);
        return true;
    }
    // An ending that was asked for: the replay is kept and the run stops, but no violation is
    // recorded.
    if (stopped) {
        if (journal.isOpen()) {
            stopped->replay = journal.path();
            journal.finish("# " + stopped->scene + " is running after step " + std::to_string(stopped->step) +
                           "\n");
        }
        report.stopped = stopped;
        return true;
    }
    // A journal is of use mainly after a failure, so that of an uneventful episode is dropped
    // unless the options ask for it.
    if (options.keepReplays) {
        journal.finish("# the episode ended without a violation\n");
    } else {
        journal.discard();
    }
    if (options.progress) {
        std::fprintf(options.progress, "monkey: seed %llu episode %llu: %llu events, no violation\n",
                     static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(episode),
                     static_cast<unsigned long long>(events));
        // Shows the line as the episode ends, even where the stream is buffered, as with a file or
        // a pipe.
        std::fflush(options.progress);
    }
    return false;
}

} // namespace

// Keeps the order of kAllSceneKinds, the same as in the printed tables.
std::vector<SceneKind> MonkeyReport::unvisited() const {
    std::vector<SceneKind> out;
    for (const SceneKind kind : kAllSceneKinds) {
        if (visits[indexOf(kind)] == 0) {
            out.push_back(kind);
        }
    }
    return out;
}

// Made of seed and episode alone, so repeating an episode leads to the same name.
std::string replayFileName(std::uint64_t seed, std::uint64_t episode) {
    return "monkey-seed" + std::to_string(seed) + "-episode" + std::to_string(episode) + ".tour";
}

MonkeyReport runMonkey(const MonkeyOptions& options) {
    // Comes before the first journal is opened, so that no episode runs without the handlers.
    ReplayJournal::installCrashHandlers();
    TailLog log;
    MonkeyReport report;
    report.seed = options.seed;
    // At least 1, as it is the divisor on the next line.
    const std::uint64_t perEpisode = std::max<std::uint64_t>(1, options.episodeEvents);
    // Rounds up: 2500 events at 1000 an episode give (2500 + 999) / 1000 = 3 episodes, the last
    // with min(1000, 2500 - 2000) = 500 events. No events give no episodes.
    const std::uint64_t episodes = (options.events + perEpisode - 1) / perEpisode;
    for (std::uint64_t e = 0; e < episodes; ++e) {
        // Skipped episodes keep their numbers, so the chosen one gets the same seed and length as
        // in a full run. A number past the end plays nothing.
        if (options.onlyEpisode && *options.onlyEpisode != e) {
            continue;
        }
        const std::uint64_t events = std::min(perEpisode, options.events - e * perEpisode);
        if (runEpisode(options, e, events, report, log)) {
            break;
        }
    }
    return report;
}

// Plays a recorded file in a single game with the watcher's checks. A file that cannot be read or
// parsed sets `error` and returns before a game is started. Violations carry episode 0 and, as
// their step, the line number in the file.
MonkeyReport runReplay(const std::filesystem::path& replay, const MonkeyOptions& options,
                       std::string* error) {
    MonkeyReport report;
    std::ifstream in(replay, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit. An empty file opens normally
    // and goes on to the parser as empty text.
    if (!in && !in.eof()) {
        if (error) {
            *error = "cannot read " + replay.string();
        }
        return report;
    }
    const ReplayParse parsed = parseReplay(text);
    // Passes on the first error, in the form file:line: message.
    if (!parsed.ok()) {
        if (error) {
            *error = replay.string() + ":" + std::to_string(parsed.errors.front().line) + ": " +
                     parsed.errors.front().message;
        }
        return report;
    }
    TailLog log;
    ++report.episodes;
    GameHost host(options.assetDir);
    Watcher watcher(host, options, report);
    host.setFrameObserver([&] { watcher.onFrame(); });
    watcher.onFrame();
    for (const ReplayStep& step : parsed.steps) {
        std::string why;
        // A step that cannot be carried out ends the replay through `error` and is not a violation
        // of the game; the totals below are still filled in.
        if (!playReplayStep(host, step, &why)) {
            if (error) {
                *error = why;
            }
            break;
        }
        ++report.steps;
        // The same order as in runEpisode: the check first, then the wanted scene.
        if (std::string fault = watcher.check(); !fault.empty()) {
            report.violations.push_back({0, static_cast<std::uint64_t>(step.line), kindName(watcher.kind()),
                                         "line " + std::to_string(step.line) + ": " + fault, replay});
            break;
        }
        if (options.stopAtScene && watcher.kind() == options.stopAtScene) {
            report.stopped = MonkeyViolation{0, static_cast<std::uint64_t>(step.line),
                                             kindName(watcher.kind()), "reached", replay};
            break;
        }
    }
    // Assigned, not added, since a replay is one game; this is reached after an early break as
    // well.
    report.frames = host.director().frameCount();
    report.effectsPlayed = host.audio().effectsPlayed();
    return report;
}

// Writes the totals, the per-scene tables and then the findings. The casts are there because %llu
// needs exactly unsigned long long, while std::uint64_t may be another type of the same size.
void printReport(std::FILE* to, const MonkeyReport& report) {
    std::fprintf(
        to, "monkey: %llu events (%llu steps, %llu frames) in %llu episodes, %llu effects played\n",
        static_cast<unsigned long long>(report.events), static_cast<unsigned long long>(report.steps),
        static_cast<unsigned long long>(report.frames), static_cast<unsigned long long>(report.episodes),
        static_cast<unsigned long long>(report.effectsPlayed));
    std::fprintf(to, "monkey: scenes seen running:");
    for (const SceneKind kind : kAllSceneKinds) {
        std::fprintf(to, " %s %zu", sceneKindName(kind), report.visits[indexOf(kind)]);
    }
    std::fprintf(to, "\nmonkey: steps spent in:");
    for (const SceneKind kind : kAllSceneKinds) {
        std::fprintf(to, " %s %zu", sceneKindName(kind), report.stepsIn[indexOf(kind)]);
    }
    std::fprintf(to, "\nmonkey: live nodes at the pet choice: %zu, at most %zu more on %zu returns\n",
                 report.petChoiceNodes, report.maxNodeGrowth, report.petChoiceReturns);
    // Summed beforehand so that the whole line is left out when there were no such stops.
    std::size_t placeholders = 0;
    for (const std::size_t n : report.placeholderStops) {
        placeholders += n;
    }
    if (placeholders > 0) {
        std::fprintf(to, "monkey: %zu stops of placeholder effect ids never played (ids", placeholders);
        for (const unsigned id : report.placeholderIds) {
            std::fprintf(to, " %u", id);
        }
        std::fprintf(to, ") in:");
        for (const SceneKind kind : kAllSceneKinds) {
            if (const std::size_t n = report.placeholderStops[indexOf(kind)]; n > 0) {
                std::fprintf(to, " %s %zu", sceneKindName(kind), n);
            }
        }
        std::fprintf(to, "\n");
    }
    for (const MonkeyViolation& v : report.violations) {
        std::fprintf(to, "monkey: VIOLATION with seed %llu in episode %llu after step %llu (%s): %s\n",
                     static_cast<unsigned long long>(report.seed), static_cast<unsigned long long>(v.episode),
                     static_cast<unsigned long long>(v.step), v.scene.c_str(), v.message.c_str());
        // Empty when no journal could be opened or none was asked for.
        if (!v.replay.empty()) {
            std::fprintf(to, "monkey: replay: %s\n", v.replay.c_str());
        }
    }
    if (report.stopped) {
        std::fprintf(to, "monkey: %s reached in episode %llu after step %llu%s%s\n",
                     report.stopped->scene.c_str(), static_cast<unsigned long long>(report.stopped->episode),
                     static_cast<unsigned long long>(report.stopped->step),
                     report.stopped->replay.empty() ? "" : "; replay: ", report.stopped->replay.c_str());
    }
    // Scenes without a visit are listed for information and are not counted as violations.
    const auto missing = report.unvisited();
    if (!missing.empty()) {
        std::fprintf(to, "monkey: never reached:");
        for (const SceneKind kind : missing) {
            std::fprintf(to, " %s", sceneKindName(kind));
        }
        std::fprintf(to, "\n");
    }
    std::fflush(to);
}

} // namespace snug::reliability
