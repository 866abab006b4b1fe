#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

// Work that a host thread hands to the game thread: the host calls in on its own thread, but scene code
// and the engine's services (message box, scene graph) belong to the game thread. Any thread may post;
// the game thread runs the tasks once a frame, in the order they were posted.
class GameThreadQueue {
public:
    // Queues `task` for the next drain. Safe from any thread; never runs the task on the calling thread.
    void post(std::function<void()> task);
    // Runs every task queued so far, oldest first. Tasks that a task posts wait for the next drain. Game
    // thread only. Returns the number of tasks run.
    std::size_t drain();
    // Tasks waiting for the next drain. Safe from any thread.
    [[nodiscard]] std::size_t pending() const;
    // Forgets every waiting task without running it.
    void discard();

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_tasks;
};

// The running game's queue, which its owner (the runtime) installs for its life; nullptr uninstalls.
// Returns the queue it replaced. Once it returns, no host thread touches the old queue any more.
GameThreadQueue* installGameThreadQueue(GameThreadQueue* queue);

// The calls below act on the installed queue. With none installed (no game running) a posted task is
// dropped with a log line, and the others do nothing.
void runOnGameThread(std::function<void()> task);
std::size_t drainGameThreadQueue();
[[nodiscard]] std::size_t pendingGameThreadTasks();
void discardGameThreadQueue();
