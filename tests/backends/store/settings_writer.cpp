// Saves the settings file at argv[1] over and over until it is killed: the kill test's victim. Each
// save sets all of its kKeys keys to one value, alternating, so any whole file a save leaves is either
// all true or all false.
#include "engine/backends/file_store/file_store.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_writer SETTINGS_FILE\n");
        return 2;
    }
    snug::FileStore store(argv[1]);
    constexpr int kKeys = 16;
    for (bool value = true;; value = !value) {
        for (int key = 0; key < kKeys; ++key) {
            store.setBool("key" + std::to_string(key), value);
        }
        if (!store.flush()) {
            return 1;
        }
    }
}
