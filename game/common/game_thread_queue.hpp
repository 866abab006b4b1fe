#pragma once

#include <cstddef>
#include <functional>

// Work that a host thread hands to the game thread: the host calls in on its own thread, but scene code
// and the engine's services (message box, scene graph) belong to the game thread. Any thread may post;
// the game thread runs the tasks once a frame, in the order they were posted.

// Queues `task` for the next drain. Safe from any thread; never runs the task on the calling thread.
void runOnGameThread(std::function<void()> task);

// Runs every task queued so far, oldest first. Tasks that a task posts wait for the next drain. Game
// thread only. Returns the number of tasks run.
std::size_t drainGameThreadQueue();

// Tasks waiting for the next drain. Safe from any thread.
[[nodiscard]] std::size_t pendingGameThreadTasks();

// Forgets every waiting task without running it (tests, shutdown).
void discardGameThreadQueue();
