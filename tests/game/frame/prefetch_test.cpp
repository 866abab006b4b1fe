// What a scene gets ready for the next one: pictures the next scene really shows at once (a list that
// drifts from the build would hold memory for nothing), shared with that scene when it is built.

#include "engine/asset_path.hpp"
#include "engine/backends/null/null_renderer.hpp"
#include "engine/director.hpp"
#include "engine/texture.hpp"
#include "engine/texture_cache.hpp"
#include "game/app/navigation.hpp"
#include "game/common/game_state.hpp"
#include "game/screens/level_screen.hpp"
#include "tests/support/scenario.hpp"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

class Prefetch : public ::testing::Test {
protected:
    void SetUp() override {
        snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
        resetGameState();
        // prefetchScreen gives an empty list for a renderer that does not load ahead, and a loop
        // over an empty list checks nothing, so loading ahead is switched on for the whole
        // fixture.
        renderer.setLoadsAhead(true);
    }
    void TearDown() override { snug::setAssetRoot(""); }
    snug::TextureCache& cache() { return play.director().textureCache(); }

    // Declared before the scenario, which is handed its address: built first, destroyed last.
    snug::NullRenderer renderer;
    snug::testing::Scenario play{&renderer};
};

TEST_F(Prefetch, EveryPictureGotReadyIsOneTheScreenLoadsAtItsBuild) {
    const std::pair<Screen, const char*> screens[] = {
        {Screen::DogBath, "dog bath"},        {Screen::CatBath, "cat bath"},
        {Screen::DogSalon, "dog salon"},      {Screen::CatSalon, "cat salon"},
        {Screen::DogDressUp, "dog dress-up"}, {Screen::CatDressUp, "cat dress-up"},
    };
    play.start(snug::Scene::create());
    for (const auto& [screen, label] : screens) {
        std::vector<std::string> names;
        for (const auto& picture : prefetchScreen(screen)) {
            EXPECT_FALSE(picture->isEmpty()) << label << ": " << picture->name() << " is not a picture";
            names.push_back(picture->name());
        }
        EXPECT_FALSE(names.empty()) << label;
        // Drops what the prefetch itself put in the cache. Without this, contains() below would be
        // true even for a picture the screen never asks for.
        cache().removeAllTextures();

        play.director().replaceScene(sceneFor(screen));
        play.frames(1);
        for (const std::string& name : names) {
            EXPECT_TRUE(cache().contains(name)) << label << " never loads " << name;
        }
        // An empty scene takes the screen off before the cache is cleared, so the next screen
        // starts with nothing of this one.
        play.director().replaceScene(snug::Scene::create());
        play.frames(1);
        cache().removeAllTextures();
    }
}

TEST_F(Prefetch, ThePetChoiceHoldsBothBathsPicturesAndTheBathSharesThem) {
    play.start(LevelScreen::scene());
    const std::uint64_t loadsAtChoice = cache().loadCount();
    // The purge drops pictures nobody uses, so the bath pictures survive it by being held by the
    // choice scene.
    cache().removeUnusedTextures();
    for (const Screen bath : {Screen::DogBath, Screen::CatBath}) {
        for (const auto& picture : prefetchScreen(bath)) {
            EXPECT_TRUE(cache().contains(picture->name()))
                << picture->name() << " was let go before the bath";
        }
    }
    // A picture lost in the purge would have to be loaded again by prefetchScreen and would raise
    // the count.
    EXPECT_EQ(cache().loadCount(), loadsAtChoice) << "asking again loads nothing";
}

TEST_F(Prefetch, NothingIsLoadedEarlyForARendererThatDoesNotLoadAhead) {
    renderer.setLoadsAhead(false);
    play.start(snug::Scene::create());
    EXPECT_TRUE(prefetchScreen(Screen::DogBath).empty());
    // The running scene is empty, so a picture counted here could come only from the prefetch.
    EXPECT_EQ(cache().count(), 0u);
}

} // namespace
