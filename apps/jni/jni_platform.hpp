#pragma once

#include <jni.h>

namespace snug {
class JniHttpClient;
class Runtime;
} // namespace snug

// The JNI library's platform: the services the game runs on, all through the Java host, and the
// director over them. The library's load entry starts it; it then lives as long as the process (a
// loaded library is never unloaded while its VM runs, and host threads may call in until the end).
namespace jni_platform {

// Hands the VM to the host bridge, finds the host classes on the loading thread (the one that sees
// the host's class loader) and sets up every service that needs no graphics context. Later calls
// only update the VM.
void start(JavaVM* vm, JNIEnv* env);

// A GL surface exists, its context current on the calling (render) thread. The first call builds the
// renderer, the settings store in the host's files folder and the director, then launches the game;
// later ones rebuild everything the lost context held. False (after a log line) when it was ignored.
bool surfaceCreated(JNIEnv* env, int width, int height);

// Whether the game runs: the first surface was created and shutdown() was not called. Otherwise it
// logs one line naming `what` was ignored, and returns false.
bool running(const char* what);

// The game's runtime; only after running() said yes.
snug::Runtime& runtime();

// The host's HTTP client, for its reply callback; nullptr before start().
snug::JniHttpClient* http();

// The activity is going away: replies are dropped from now on, sound stops, settings are written.
// Every later call is ignored with a log line.
void shutdown();

} // namespace jni_platform
