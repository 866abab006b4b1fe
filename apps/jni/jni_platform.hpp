#pragma once

#include "runtime/runtime.hpp"

#include <cstdint>
#include <jni.h>
#include <shared_mutex>
#include <span>

namespace snug {
struct HttpReply;
using JniHttpReply = HttpReply;
} // namespace snug

// The JNI library's platform: a thin translator of the host's natives into one snug::Runtime, over
// services that all go through the Java host. The process keeps the VM, the host classes and the log
// sink from library load to its end; everything else belongs to a launch, which starts at the first
// surface after load or after nativeShutdown and ends at nativeShutdown, leaving nothing behind (no
// texture, thread, Java reference or HTTP request). Every call but start() and httpReply() belongs to
// the render (game) thread.
namespace jni_platform {

// Android's ComponentCallbacks2.onTrimMemory levels.
inline constexpr int kTrimRunningModerate = 5;
inline constexpr int kTrimRunningLow = 10;
inline constexpr int kTrimRunningCritical = 15;
inline constexpr int kTrimUiHidden = 20;
inline constexpr int kTrimBackground = 40;
inline constexpr int kTrimModerate = 60;
inline constexpr int kTrimComplete = 80;

// What a trim level asks of the game: the running levels and the "moderate" background level want
// memory back while play goes on, the hidden and background levels what a background gives up, the
// critical and complete levels everything that can be rebuilt.
[[nodiscard]] snug::MemoryPressure pressureFor(int level);

// Hands the VM to the host bridge, finds the host classes on the loading thread (the one that sees
// the host's class loader) and sends the log to the host's. Later calls only update the VM.
void start(JavaVM* vm, JNIEnv* env);

// A GL surface exists, its context current on the calling thread. Without a launch, one starts (the
// splash, fresh game state, settings read again). On the context the launch already draws on, only the
// size changes; on a new one, the graphics are rebuilt (the old context's names died with it). False,
// after one log line, when it was ignored (before load, no context current, a size out of range).
bool surfaceCreated(JNIEnv* env, int width, int height);
// The surface is now `width` x `height` pixels: frame size, viewport and touch mapping follow.
void surfaceChanged(int width, int height);

// A frame at the steady clock's present time, or at `frameTimeNanos` (Choreographer's time, the same
// monotonic clock). Without a current context: one log line, and nothing changes.
void frameNow();
void frameAt(std::int64_t frameTimeNanos);

void pause();
void resume();
// Whether the game took the back key (false: the host may leave).
[[nodiscard]] bool back();
// Fingers in view pixels; the runtime checks each. Without a current context: one log line, nothing.
void touches(snug::TouchPhase phase, std::span<const snug::HostTouch> points);
// An Android trim level (kTrim...); anything else is taken as the nearest level below it.
void trimMemory(int level);

// Held by a host-thread entry (the view squeeze, the ad calls) while it reaches the game: a launch is
// never built or torn down meanwhile. Any thread.
[[nodiscard]] std::shared_lock<std::shared_mutex> hostCall();

// Whether a launch runs; otherwise one log line naming `what` was ignored, and false.
bool running(const char* what);

// The body cap replies are held to (the host is told it with every GET).
[[nodiscard]] std::size_t maxReplyBodyBytes();
// A reply from the host's HTTP thread: delivered to the launch that sent request `id`, or dropped with
// one log line when that launch has ended or never sent it. Any thread.
void httpReply(std::uint64_t id, snug::JniHttpReply reply);

// The activity is going away: sound and HTTP stop, settings are written, and the launch is torn down
// (its GL names deleted when its context is still current, dropped when it is not). Later calls are
// ignored with a log line until the next surface launches the game again.
void shutdown();

} // namespace jni_platform
