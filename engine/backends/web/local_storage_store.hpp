#pragma once

#include "engine/services/store.hpp"

#include <map>
#include <string>

namespace snug {

// Bool settings in the page's localStorage, one item per key, "true" or "false", under the same keys
// the other hosts use ("isMainScreen"). Values are read once per key and written on flush(). Keys
// are 1 to 128 of A-Z a-z 0-9 _ . - as in the desktop's settings file; others are refused with a log
// line. An item holding anything but "true" or "false" counts as missing.
class LocalStorageStore final : public Store {
public:
    static constexpr std::size_t kMaxKeyLength = 128;

    void setBool(const std::string& key, bool value) override;
    [[nodiscard]] bool getBool(const std::string& key, bool fallback) const override;
    // Writes every key set since the last flush; false when the browser refused (storage full or off).
    bool flush() override;

    [[nodiscard]] static bool isValidKey(const std::string& key);

private:
    // What this page knows of each key: its value, or nothing stored (-1), and whether flush owes it.
    struct Entry {
        int value = -1;
        bool dirty = false;
    };
    mutable std::map<std::string, Entry> m_entries;
};

} // namespace snug
