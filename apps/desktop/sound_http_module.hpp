#pragma once

// The desktop's sound decoder and HTTP worker live in a module of their own (snugtail-sound-http.so),
// which the program loads after its first frame: ffmpeg's and curl's hundred-odd libraries, and the
// binding of their symbols, are then off the way from exec to the first picture. Only this table and
// virtual calls cross between the two; the module takes the few engine functions it calls (the asset
// source, the log) from the program, which exports them (sound_http_exports.list).

#include "engine/backends/curl/curl_http_worker.hpp"
#include "engine/services/sound_decoder.hpp"

#include <memory>

namespace snug {

// What the module makes. Built with the program from the same tree: `build` must match the program's
// kSoundHttpModuleBuild, else the module is refused (a stale file from another build).
struct SoundHttpModule {
    const char* build;
    std::unique_ptr<SoundDecoder> (*makeSoundDecoder)();
    std::unique_ptr<CurlHttpWorker> (*makeHttpWorker)(const CurlHttpSettings& settings,
                                                      CurlHttpWorker::Reply reply);
};

// The module's file name, and where an install keeps it relative to the program's folder (the build
// tree keeps it beside the program).
inline constexpr const char* kSoundHttpModuleFile = "snugtail-sound-http.so";
inline constexpr const char* kSoundHttpModuleEntry = "snug_sound_http_module";

} // namespace snug

// The module's one entry point.
extern "C" const snug::SoundHttpModule* snug_sound_http_module();
