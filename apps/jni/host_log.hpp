#pragma once

namespace jni_host {

// Sends the engine's log to the host's log: Android's on a device, standard error elsewhere.
void useHostLog();

} // namespace jni_host
