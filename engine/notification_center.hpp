#pragma once

#include <functional>
#include <string>
#include <vector>

namespace snug {

// Named notifications with an optional object. Observers are keyed by an owner so they can be removed
// together; removing or adding observers while a notification is being posted is safe.
class NotificationCenter {
public:
    using Observer = std::function<void(void* object)>;

    void addObserver(const void* owner, const std::string& name, Observer observer);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    void post(const std::string& name, void* object = nullptr);
    [[nodiscard]] std::size_t observerCount(const std::string& name) const;

private:
    struct Entry {
        const void* owner;
        std::string name;
        Observer observer;
        bool removed = false;
    };
    std::vector<Entry> m_entries;
    int m_posting = 0;
};

} // namespace snug
