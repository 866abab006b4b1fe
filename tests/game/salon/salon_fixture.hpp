#pragma once

#include "engine/asset_path.hpp"
#include "engine/director.hpp"
#include "engine/particles.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "engine/texture_cache.hpp"
#include "game/common/analytics_settings.hpp"
#include "game/common/game_state.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/salon/salon_layout.hpp"
#include "tests/game/pet_case.hpp"
#include "tests/support/scenario.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A fresh game on the recording fakes and the generated pictures, with the salon of one pet running.
class SalonTest : public ::testing::Test {
protected:
    using Tool = HairCutScene::Tool;

    SalonTest() {
        snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
        resetGameState();
        analyticsSettings() = {};
        analyticsSettings().endpoint = "http://127.0.0.1:9";
    }

    [[nodiscard]] Pet pet() const { return m_pet; }

    HairCutScene& startSalon() { return startSalon(pet()); }
    HairCutScene& startSalon(Pet which) {
        play.start(which == Pet::Dog ? Level3_Dog_HairCut::scene() : Level4_Cat_HairCut::scene());
        return salon();
    }
    // A new salon replacing the running scene, as coming back from another scene builds one.
    HairCutScene& rebuildSalon() {
        play.director().replaceScene(pet() == Pet::Dog ? Level3_Dog_HairCut::scene()
                                                       : Level4_Cat_HairCut::scene());
        play.frames(1);
        return salon();
    }
    [[nodiscard]] HairCutScene& salon() {
        auto* layer = play.layer<HairCutScene>();
        EXPECT_NE(layer, nullptr) << "the salon is not running";
        return *layer;
    }

    // Picks a tool by tapping its icon (a full touch: down, up, one frame).
    void pick(Tool tool) {
        play.tap(salon().toolIcon(tool)->position());
        ASSERT_TRUE(salon().isToolSelected(tool));
    }
    void pickColour(int colour) {
        play.tap(salon().colourButton(colour)->position());
        ASSERT_TRUE(salon().isColourSelected(colour));
    }
    // One stroke that stays at one point: down, one move, up.
    void strokeAt(snug::Vec2 at) {
        play.press(at);
        play.moveTo(at);
        play.release(at);
    }

    [[nodiscard]] snug::Sprite& lock(int strand) { return *salon().hair().longStrand(strand); }
    [[nodiscard]] snug::Sprite& stub(int strand) { return *salon().hair().shortStrand(strand); }
    [[nodiscard]] snug::Vec2 root(int strand) { return salon().hair().root(strand); }

    // A picture's size as the generated file has it: every hit area comes from these.
    [[nodiscard]] static snug::Size pictureSize(const std::string& name) {
        return snug::Director::instance().textureCache().addImage(name)->size();
    }

    // The falling locks alive in the salon.
    [[nodiscard]] std::vector<snug::ParticleEmitter*> fallingHair() {
        std::vector<snug::ParticleEmitter*> found;
        for (const auto& child : salon().children()) {
            if (auto* emitter = dynamic_cast<snug::ParticleEmitter*>(child.get())) {
                found.push_back(emitter);
            }
        }
        return found;
    }

    // Names of the effects played since the last clearCalls(), in order.
    [[nodiscard]] std::vector<std::string> effectsPlayed() {
        std::vector<std::string> names;
        for (const auto& call : play.audio().callsOf("playEffect")) {
            names.push_back(call.name);
        }
        return names;
    }
    // Whether the last effect call before playing `name` was a stop-all (every cue stops the others).
    [[nodiscard]] bool eachPlayFollowsStopAll() {
        const auto& calls = play.audio().calls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].op == "playEffect" && (i == 0 || calls[i - 1].op != "stopAllEffects")) {
                return false;
            }
        }
        return true;
    }

    snug::testing::Scenario play;
    Pet m_pet = Pet::Dog;
};

// The same test for the dog's salon and the cat's.
class SalonPets : public SalonTest, public ::testing::WithParamInterface<PetCase> {
protected:
    SalonPets() { m_pet = GetParam().pet; }
};
