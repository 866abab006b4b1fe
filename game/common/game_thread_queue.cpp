#include "game/common/game_thread_queue.hpp"

#include <mutex>
#include <utility>
#include <vector>

namespace {

std::mutex g_mutex;
std::vector<std::function<void()>> g_tasks;

} // namespace

void runOnGameThread(std::function<void()> task) {
    if (!task) {
        return;
    }
    std::lock_guard lock(g_mutex);
    g_tasks.push_back(std::move(task));
}

std::size_t drainGameThreadQueue() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        batch.swap(g_tasks);
    }
    // Run outside the lock: a task may post again, or show a box that takes its time.
    for (auto& task : batch) {
        task();
    }
    return batch.size();
}

std::size_t pendingGameThreadTasks() {
    std::lock_guard lock(g_mutex);
    return g_tasks.size();
}

void discardGameThreadQueue() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(g_mutex);
        dropped.swap(g_tasks);
    }
}
