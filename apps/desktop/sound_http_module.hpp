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

// What the module makes. Built with the program from the same tree: `build` must be the version the
// program was built as (SNUG_SOUND_HTTP_MODULE_BUILD), else the module is refused (a file left from
// another release).
struct SoundHttpModule {
    const char* build;
    std::unique_ptr<SoundDecoder> (*makeSoundDecoder)();
    std::unique_ptr<CurlHttpWorker> (*makeHttpWorker)(const CurlHttpSettings& settings,
                                                      CurlHttpWorker::Reply reply);
};

// The module's file name (beside the program in the build tree, in a private library folder in an
// install), and its entry point's.
inline constexpr const char* kSoundHttpModuleFile = "snugtail-sound-http.so";
inline constexpr const char* kSoundHttpModuleEntry = "snug_sound_http_module";

} // namespace snug

// The module's one entry point.
extern "C" const snug::SoundHttpModule* snug_sound_http_module();
