#include "game/app/host_entry.hpp"

#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/services/message_box.hpp"
#include "engine/services/store.hpp"
#include "game/common/game_thread_queue.hpp"
#include "game/common/view_squeeze.hpp"

namespace {

// Both ad calls show their text as title and text alike, spelled as the host's players know it.
constexpr const char* kAdAvailableMessage = "AdColony ad Available";
constexpr const char* kVideoShownMessage = "AdColony Video Compelte";

void reportAdState(const char* message, bool available) {
    // A message box may block until dismissed and is a game-thread service: never show it on the host's
    // thread, which is waiting for this call to return.
    runOnGameThread([message] {
        if (snug::Director* director = snug::Director::current()) {
            director->messageBox().show(message, message);
        }
    });
    // The store is thread-safe, and writing now keeps the value even if no further frame is drawn
    // (the director is paused while the app is in the background).
    snug::Director* director = snug::Director::current();
    if (!director) {
        snug::log("%s: no game running, \"%s\" not stored", message, kAdAvailableKey);
        return;
    }
    director->store().setBool(kAdAvailableKey, available);
    director->store().flush();
}

} // namespace

namespace AndroidJNI {

void ScaleMyView(const char* percentText) {
    requestViewSqueeze(percentText);
}

void isAdColonyAdAvailable() {
    reportAdState(kAdAvailableMessage, true);
}

void AdColonyVideoShown() {
    reportAdState(kVideoShownMessage, false);
}

} // namespace AndroidJNI
