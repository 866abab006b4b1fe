#include "game/common/game_thread_queue.hpp"

#include "engine/log.hpp"

#include <utility>

namespace {

// The one pointer host threads find the game by. Guarded, so a runtime going away never leaves a host
// thread posting into a queue that is gone.
std::mutex g_installMutex;
GameThreadQueue* g_installed = nullptr;

} // namespace

void GameThreadQueue::post(std::function<void()> task) {
    if (!task) {
        return;
    }
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

std::size_t GameThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_tasks);
    }
    // Run outside the lock: a task may post again, or show a box that takes its time.
    for (auto& task : batch) {
        task();
    }
    return batch.size();
}

std::size_t GameThreadQueue::pending() const {
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

void GameThreadQueue::discard() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        dropped.swap(m_tasks);
    }
}

GameThreadQueue* installGameThreadQueue(GameThreadQueue* queue) {
    std::lock_guard lock(g_installMutex);
    return std::exchange(g_installed, queue);
}

void runOnGameThread(std::function<void()> task) {
    if (!task) {
        return;
    }
    std::unique_lock lock(g_installMutex);
    if (g_installed) {
        g_installed->post(std::move(task));
        return;
    }
    lock.unlock();
    snug::log("game thread: no game is running, a host call's task is dropped");
}

std::size_t drainGameThreadQueue() {
    GameThreadQueue* queue = nullptr;
    {
        std::lock_guard lock(g_installMutex);
        queue = g_installed;
    }
    // The game thread is the one that uninstalls the queue, so it stays valid while this drains.
    return queue ? queue->drain() : 0;
}

std::size_t pendingGameThreadTasks() {
    std::lock_guard lock(g_installMutex);
    return g_installed ? g_installed->pending() : 0;
}

void discardGameThreadQueue() {
    std::lock_guard lock(g_installMutex);
    if (g_installed) {
        g_installed->discard();
    }
}
