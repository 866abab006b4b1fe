// The module the desktop loads after its first frame: the ffmpeg sound decoder and the curl worker.

#include "apps/desktop/sound_http_module.hpp"

#include "engine/backends/ffmpeg/ffmpeg_sound_decoder.hpp"

namespace {

std::unique_ptr<snug::SoundDecoder> makeSoundDecoder() {
    return std::make_unique<snug::FfmpegSoundDecoder>();
}

std::unique_ptr<snug::CurlHttpWorker> makeHttpWorker(const snug::CurlHttpSettings& settings,
                                                     snug::CurlHttpWorker::Reply reply) {
    return snug::CurlHttpWorker::create(settings, std::move(reply));
}

const snug::SoundHttpModule kModule{SNUG_SOUND_HTTP_MODULE_BUILD, &makeSoundDecoder, &makeHttpWorker};

} // namespace

extern "C" __attribute__((visibility("default"))) const snug::SoundHttpModule* snug_sound_http_module() {
    return &kModule;
}
