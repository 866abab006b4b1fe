// Natives of the JVM test's ContractProbe class: the engine's audio contract and the photo album, run
// inside the JVM against the Java host classes the test implements. Test library only, never shipped.

#include "engine/backends/jni/jni_asset_source.hpp"
#include "engine/backends/jni/jni_audio_player.hpp"
#include "engine/backends/jni/jni_photo_album.hpp"
#include "engine/backends/jni/jni_refs.hpp"
#include "tests/backends/audio/audio_contract.hpp"
#include "tests/jvm/probe_vm.hpp"

#include <chrono>
#include <cstdio>
#include <jni.h>
#include <string>

namespace {

// Asks the recording host a yes-or-no question about effect `id` ("isPlaying", "finish").
bool askAudioHost(const char* method, unsigned id) {
    JNIEnv* env = jvm_probe::bridge().attachCurrentThread();
    jclass cls = jvm_probe::audioClass().get();
    jmethodID mid = env && cls ? snug::findStaticMethod(env, cls, method, "(I)Z") : nullptr;
    if (!mid) {
        ADD_FAILURE() << "the test's audio host has no " << method << "(int)";
        return false;
    }
    const bool answer = env->CallStaticBooleanMethod(cls, mid, static_cast<jint>(id)) == JNI_TRUE;
    if (snug::takeJavaException(env)) {
        ADD_FAILURE() << method << " threw";
        return false;
    }
    return answer;
}

snug::test::AudioContractBackend jniBackend() {
    snug::test::AudioContractBackend b;
    b.name = "jni";
    b.make = [] {
        return std::make_unique<snug::JniAudioPlayer>(jvm_probe::bridge(), jvm_probe::audioClass());
    };
    b.effect = "Blow_dog.mp3";
    b.missing = "no_such_sound.mp3";
    b.playing = [](snug::AudioPlayer&, snug::EffectId id) {
        return askAudioHost("isPlaying", snug::effectIdValue(id));
    };
    // The recording host plays nothing: a once effect ends when the test says so, as a device's would.
    b.waitUntilFinished = [](snug::AudioPlayer&, snug::EffectId id) {
        return askAudioHost("finish", snug::effectIdValue(id));
    };
    return b;
}

} // namespace

using snug::test::AudioContract;
INSTANTIATE_TEST_SUITE_P(Backends, AudioContract, testing::Values(jniBackend()),
                         [](const auto& info) { return info.param.name; });

extern "C" {

// Runs the audio contract on this thread; returns the number of failed cases (0 when all passed).
JNIEXPORT jint JNICALL Java_com_plomex_snugtail_ContractProbe_runAudioContract(JNIEnv*, jclass) {
    int argc = 2;
    char name[] = "jvm";
    char filter[] = "--gtest_filter=Backends/AudioContract.*";
    char* argv[] = {name, filter, nullptr};
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS() == 0 ? 0 : std::max(1, testing::UnitTest::GetInstance()->failed_test_count());
}

// Saves a `width` x `height` photo whose pixel (x, y) is (x, y, x + y, 255) modulo 256, through the
// album the library uses: -1 when save() refused it, else (once the album's thread is done) 1 when the
// host kept it and 0 when it did not. Prints how long save() and the whole hand-over took.
JNIEXPORT jint JNICALL Java_com_plomex_snugtail_ContractProbe_savePhoto(JNIEnv*, jclass, jint width,
                                                                        jint height, jboolean whole) {
    snug::Photo photo;
    photo.width = width;
    photo.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            photo.rgba.insert(photo.rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                                 static_cast<std::uint8_t>(x + y), 255});
        }
    }
    if (!whole && !photo.rgba.empty()) {
        photo.rgba.pop_back(); // one byte short: not a whole picture
    }
    snug::JniPhotoAlbum album(jvm_probe::bridge(), jvm_probe::activityClass());
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    if (!album.save(photo)) {
        return -1;
    }
    const Clock::time_point taken = Clock::now();
    album.finish();
    const Clock::time_point done = Clock::now();
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf("     photo %d x %d: save() took %.2f ms on the caller, the encode and hand-over %.2f ms\n",
                static_cast<int>(width), static_cast<int>(height), ms(taken - start), ms(done - taken));
    std::fflush(stdout);
    return album.kept() == 1 ? 1 : 0;
}

// Reads the asset `name` through the library's asset source with a cap of `maxBytes`: its length, or
// -1 when nothing came back.
JNIEXPORT jint JNICALL Java_com_plomex_snugtail_ContractProbe_readAsset(JNIEnv* env, jclass, jstring name,
                                                                        jint maxBytes) {
    const std::optional<std::string> text = snug::readJavaString(env, name, 4096);
    if (!text || maxBytes < 0) {
        return -1;
    }
    snug::JniAssetSource assets(jvm_probe::bridge(), jvm_probe::assetsClass());
    const auto bytes = assets.read(*text, static_cast<std::size_t>(maxBytes));
    return bytes ? static_cast<jint>(bytes->size()) : -1;
}

} // extern "C"
