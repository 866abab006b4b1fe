// The engine's audio contract on the native backends of this folder's build: SDL2 on its dummy driver,
// the recording fake and the silent player. The Java host's backend runs the same suite in tests/jvm.

#include "engine/asset_path.hpp"
#include "engine/backends/fake/recording_audio.hpp"
#include "engine/backends/ffmpeg/ffmpeg_sound_decoder.hpp"
#include "engine/backends/null/silent_audio_player.hpp"
#include "engine/backends/sdl2/audio/sdl_audio_player.hpp"
#include "tests/backends/audio/audio_contract.hpp"
#include "tests/backends/audio/audio_fixtures.hpp"

#include <cstdlib>

namespace snug {
namespace {

// The SDL player's sounds: made per case in a folder that serves as the asset root.
std::unique_ptr<test::TempDir> g_soundDir;
FfmpegSoundDecoder g_decoder;

void makeSdlSounds() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_soundDir = std::make_unique<test::TempDir>();
    ASSERT_EQ(test::encodeTone(g_soundDir->file("blip.mp3"), {0.1, 880, 44100, 1}, test::kMp3Codec), "");
    setAssetRoot(g_soundDir->path().string());
}

void dropSdlSounds() {
    setAssetRoot("assets");
    g_soundDir.reset();
}

bool sdlEffectEnds(AudioPlayer& player, EffectId id) {
    auto& sdl = static_cast<SdlAudioPlayer&>(player);
    return test::eventually([&] { return !sdl.effectPlaying(id); });
}

test::AudioContractBackend sdlBackend() {
    test::AudioContractBackend b;
    b.name = "sdl2";
    b.make = [] { return std::make_unique<SdlAudioPlayer>(g_decoder); };
    b.effect = "blip.mp3";
    b.playing = [](AudioPlayer& p, EffectId id) { return static_cast<SdlAudioPlayer&>(p).effectPlaying(id); };
    b.waitUntilFinished = sdlEffectEnds;
    b.setUp = makeSdlSounds;
    b.tearDown = dropSdlSounds;
    return b;
}

test::AudioContractBackend recordingBackend() {
    test::AudioContractBackend b;
    b.name = "recording";
    b.make = [] { return std::make_unique<RecordingAudio>(); };
    b.effect = "blip.mp3";
    b.playing = [](AudioPlayer& p, EffectId id) {
        return static_cast<RecordingAudio&>(p).playingEffects().count(id) != 0;
    };
    return b;
}

test::AudioContractBackend silentBackend() {
    test::AudioContractBackend b;
    b.name = "silent";
    b.make = [] { return std::make_unique<SilentAudioPlayer>(); };
    b.effect = "blip.mp3";
    return b;
}

} // namespace

using test::AudioContract;

INSTANTIATE_TEST_SUITE_P(Backends, AudioContract,
                         testing::Values(sdlBackend(), recordingBackend(), silentBackend()),
                         [](const auto& info) { return info.param.name; });

} // namespace snug
