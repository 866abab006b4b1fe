#pragma once

// The calls the host activity makes into the game, as plain functions: the JNI entry points forward
// here, and tests call them directly. The host calls them on its own thread, never the game thread.
namespace AndroidJNI {

// A view squeeze request: the text's leading integer is the new view height in percent. A null text is
// ignored with a log line.
void ScaleMyView(const char* percentText);

// A video ad is ready: stores "isAdColonyAdAvailable" = true at once; the message box follows on the
// game thread's next frame.
void isAdColonyAdAvailable();

// The video ad was watched: stores "isAdColonyAdAvailable" = false at once; the message box follows on
// the game thread's next frame.
void AdColonyVideoShown();

} // namespace AndroidJNI

// The stored setting the two ad calls write. The game never reads it back; the host does.
inline constexpr const char* kAdAvailableKey = "isAdColonyAdAvailable";
