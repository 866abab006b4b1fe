// The host calls in on its own threads while the game thread runs frames.

#include "engine/asset_path.hpp"
#include "game/app/host_entry.hpp"
#include "game/common/game_state.hpp"
#include "game/common/game_thread_queue.hpp"
#include "game/screens/splash_activity.hpp"
#include "tests/game/frame/app_fixture.hpp"
#include "tests/support/scenario.hpp"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Remembers each box with the thread that showed it. A real box may block its thread until dismissed.
class ThreadRecordingMessageBox final : public snug::MessageBox {
public:
    struct Shown {
        std::string text, title;
        std::thread::id thread;
    };
    void show(const std::string& text, const std::string& title) override {
        std::lock_guard lock(m_mutex);
        m_shown.push_back({text, title, std::this_thread::get_id()});
    }
    [[nodiscard]] std::vector<Shown> shown() const {
        std::lock_guard lock(m_mutex);
        return m_shown;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Shown> m_shown;
};

// While a host thread sends bursts of requests, the game thread keeps drawing frames. Each burst ends
// with a value of its own, and that value must be the one the scene settles at: the pair is published
// together and no request is lost between the poll and the flag being cleared.
TEST(HostThreads, SqueezeRequestsFromAHostThreadWhileTheGameThreadPolls) {
    snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
    resetGameState();
    snug::testing::Scenario play;
    play.start(SplashActivity::scene());
    auto* layer = play.layer<SplashActivity>();
    ASSERT_NE(layer, nullptr);

    for (int round = 0; round < 20; ++round) {
        const int last = 30 + round;
        std::atomic<bool> done{false};
        std::thread host([&] {
            for (int i = 0; i < 200; ++i) {
                AndroidJNI::ScaleMyView(std::to_string(40 + (i * 7) % 61).c_str());
            }
            AndroidJNI::ScaleMyView(std::to_string(last).c_str());
            done.store(true);
        });
        while (!done.load()) {
            play.frames(1);
        }
        host.join();
        play.wait(0.6);
        ASSERT_FLOAT_EQ(ScalePixels.load(), static_cast<float>(last)) << "round " << round;
        ASSERT_FLOAT_EQ(layer->scaleY(), last / 100.0f) << "round " << round;
    }
}

struct AdEntryCase {
    const char* name;
    void (*entry)();
    const char* message;
    bool stored;
};

const AdEntryCase kAdEntries[] = {
    {"isAdColonyAdAvailable", &AndroidJNI::isAdColonyAdAvailable, "AdColony ad Available", true},
    {"AdColonyVideoShown", &AndroidJNI::AdColonyVideoShown, "AdColony Video Compelte", false},
};

TEST(HostThreads, AdEntriesStoreAtOnceAndShowTheirBoxOnTheGameThread) {
    for (const AdEntryCase& c : kAdEntries) {
        SCOPED_TRACE(c.name);
        ThreadRecordingMessageBox box;
        snug::testing::LaunchFixture app(nullptr, &box);
        app.runtime->surfaceCreated(1024, 768);
        app.runtime->step();

        std::thread host(c.entry);
        host.join();

        EXPECT_TRUE(box.shown().empty()) << "the host thread is never held up by a box";
        const auto events = app.fakes.store.events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].key, kAdAvailableKey);
        EXPECT_EQ(events[0].value, c.stored);
        EXPECT_TRUE(events[1].isFlush());
        EXPECT_EQ(app.fakes.store.flushedValue(kAdAvailableKey), c.stored);

        app.runtime->step();
        const auto shown = box.shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, c.message);
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_EQ(shown[0].thread, std::this_thread::get_id());
        app.runtime->step();
        EXPECT_EQ(box.shown().size(), 1u) << "shown once";
    }
}

// Several host threads post while the game thread drains: every task runs once, on the game thread,
// in the order its thread posted it.
TEST(HostThreads, GameThreadQueueRunsEveryTaskOnceInPostingOrder) {
    GameThreadQueue queue;
    installGameThreadQueue(&queue);
    constexpr int kThreads = 4;
    constexpr int kTasks = 500;
    const std::thread::id gameThread = std::this_thread::get_id();
    std::map<int, std::vector<int>> seen; // touched by tasks only, so only on the game thread
    bool offThread = false;
    std::atomic<int> finished{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t) {
        hosts.emplace_back([&, t] {
            for (int i = 0; i < kTasks; ++i) {
                runOnGameThread([&, t, i] {
                    offThread = offThread || std::this_thread::get_id() != gameThread;
                    seen[t].push_back(i);
                });
            }
            finished.fetch_add(1);
        });
    }
    std::size_t ran = 0;
    while (finished.load() < kThreads) {
        ran += drainGameThreadQueue();
    }
    for (auto& host : hosts) {
        host.join();
    }
    ran += drainGameThreadQueue();

    EXPECT_EQ(ran, std::size_t{kThreads * kTasks});
    EXPECT_FALSE(offThread);
    for (int t = 0; t < kThreads; ++t) {
        std::vector<int> expected(kTasks);
        for (int i = 0; i < kTasks; ++i) {
            expected[static_cast<std::size_t>(i)] = i;
        }
        EXPECT_EQ(seen[t], expected) << "thread " << t;
    }
    EXPECT_EQ(pendingGameThreadTasks(), 0u);
    installGameThreadQueue(nullptr);
}

// A task that posts again is run on the next drain, not inside the one that ran it.
TEST(HostThreads, ATaskPostedByATaskWaitsForTheNextDrain) {
    GameThreadQueue queue;
    std::vector<std::string> order;
    queue.post([&] {
        order.push_back("first");
        queue.post([&] { order.push_back("posted by first"); });
    });
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "posted by first"}));
}

// With no game running, a host call's task is dropped (with a log line), not kept for a later game;
// once a runtime's queue is gone, nothing posts into it.
TEST(HostThreads, WithNoQueueInstalledATaskIsDroppedAndNoneLeaksIntoTheNextQueue) {
    snug::testing::FakeServices fakes; // its log records the line
    bool ran = false;
    runOnGameThread([&] { ran = true; });
    EXPECT_TRUE(fakes.log.contains("game thread: no game is running, a host call's task is dropped"));
    GameThreadQueue queue;
    installGameThreadQueue(&queue);
    EXPECT_EQ(drainGameThreadQueue(), 0u);
    EXPECT_FALSE(ran);
    installGameThreadQueue(nullptr);
    runOnGameThread([&] { ran = true; });
    EXPECT_EQ(queue.pending(), 0u);
}

} // namespace
