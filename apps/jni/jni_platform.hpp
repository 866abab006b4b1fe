#pragma once

#include <jni.h>

// The JNI library's platform: the services the game runs on and the director over them. The library's
// load entry starts it once; it then lives as long as the process (a loaded library is never unloaded
// while its VM runs).
namespace jni_platform {

// Hands the VM to the host bridge and creates the director. Called from JNI_OnLoad; later calls only
// update the VM.
void start(JavaVM* vm);

} // namespace jni_platform
