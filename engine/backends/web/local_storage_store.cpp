/*
 * Keeps settings in a map in front of the browser's storage. A set changes the map and marks the
 * entry dirty, a get fills the map on first use, and flush() writes the dirty entries out, so a
 * set value reaches the browser no earlier than the next flush.
 */
#include "engine/backends/web/local_storage_store.hpp"

#include "engine/log.hpp"

extern "C" {
// local_storage.js: 1 for "true", 0 for "false", -1 for anything else or no item.
int snug_storage_get(const char* key);
// 1 when the browser kept the item.
int snug_storage_set(const char* key, int value);
}

namespace snug {

bool LocalStorageStore::isValidKey(const std::string& key) {
    if (key.empty() || key.size() > kMaxKeyLength) {
        return false;
    }
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '.' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

void LocalStorageStore::setBool(const std::string& key, bool value) {
    if (!isValidKey(key)) {
        log("store: refusing key '%s' (allowed: letters, digits, _ . -)", key.c_str());
        return;
    }
    m_entries[key] = Entry{value ? 1 : 0, true};
}

bool LocalStorageStore::getBool(const std::string& key, bool fallback) const {
    if (!isValidKey(key)) {
        return fallback;
    }
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        // A missing item is cached too, as -1, so later reads return their own fallback without
        // asking the browser again.
        it = m_entries.emplace(key, Entry{snug_storage_get(key.c_str()), false}).first;
    }
    return it->second.value < 0 ? fallback : it->second.value == 1;
}

bool LocalStorageStore::flush() {
    bool ok = true;
    for (auto& [key, entry] : m_entries) {
        if (!entry.dirty) {
            continue;
        }
        if (snug_storage_set(key.c_str(), entry.value) == 1) {
            // Cleared per key: after a partial failure the refused entries stay dirty and the next
            // flush tries them again.
            entry.dirty = false;
        } else {
            ok = false;
        }
    }
    if (!ok) {
        log("store: the browser refused to keep the settings");
    }
    return ok;
}

} // namespace snug
