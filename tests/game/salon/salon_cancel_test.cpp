// A touch the system cancels (a call comes in, a gesture of the host takes over) ends like a lift:
// nothing the touch started may keep running until some later touch ends.

#include "engine/director.hpp"
#include "game/salon/salon_pets.hpp"
#include "tests/game/salon/salon_fixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Cancel = SalonPets;
// For each pet, every tool makes the same short stroke in a newly built salon, once ended by a
// lift and once by a cancel, and both endings must pass the same checks. The lift shows that the
// expectations hold for an ordinary touch, which makes the cancel comparable.
INSTANTIATE_TEST_SUITE_P(Salon, Cancel, ::testing::Values(kDog, kCat), petCaseName);

enum class Ending { Lift, Cancel };

struct ToolCase {
    const char* name;
    HairCutScene::Tool tool;
};

// Written out by hand, so a new tool is covered only once it is added here.
const ToolCase kTools[] = {
    {"comb", HairCutScene::Comb},         {"blow dryer", HairCutScene::BlowDryer},
    {"scissors", HairCutScene::Scissors}, {"hair oil", HairCutScene::HairOil},
    {"roller", HairCutScene::Roller},     {"straightener", HairCutScene::Straightener},
};

TEST_P(Cancel, ACancelledTouchEndsLikeALiftWithEveryTool) {
    for (const ToolCase& c : kTools) {
        for (const Ending ending : {Ending::Lift, Ending::Cancel}) {
            SCOPED_TRACE(std::string(c.name) + (ending == Ending::Lift ? ", lifted" : ", cancelled"));
            HairCutScene& s = startSalon();
            // The comb is already selected when the salon opens.
            if (c.tool != HairCutScene::Comb) {
                pick(c.tool);
            }
            // Curl everything first, so the dryer's straightening shows.
            for (int i = 0; i < kHairStrandCount; ++i) {
                salon().hair().longStrand(i)->setTexture("cat_CurltHair_ipad.png");
            }
            const snug::Vec2 at = root(5) + snug::Vec2(0, 10);
            play.press(at);
            play.moveTo(at + snug::Vec2(3, 0));
            play.moveTo(at + snug::Vec2(6, 0));
            std::vector<snug::EffectId> started;
            // The ids are read while the finger is still down, since the ending may put new ones
            // in the slots. Slots that never played hold their start numbers.
            for (int slot = 0; slot < HairCutScene::kEffectSlotCount; ++slot) {
                started.push_back(s.effectInSlot(static_cast<HairCutScene::EffectSlot>(slot)));
            }
            if (ending == Ending::Lift) {
                play.release();
            } else {
                // The director expects view coordinates, so the stroke's last point is converted
                // back. Finger 0 is the one that press() used.
                const snug::TouchPoint finger{0, play.director().convertToView(at + snug::Vec2(6, 0))};
                play.director().touchesCancelled({&finger, 1});
            }

            EXPECT_GT(s.star()->position().x, 1024.0f) << "the oil's star is hidden";
            for (const snug::EffectId id : started) {
                EXPECT_EQ(play.audio().playingEffects().count(id), 0u)
                    << "effect " << snug::effectIdValue(id) << " still sounds";
            }
            // Counted over all strands, so a failure gives one number instead of a message per
            // strand.
            int animated = 0, curly = 0;
            for (int i = 0; i < kHairStrandCount; ++i) {
                animated += lock(i).runningActionCount() > 0 ? 1 : 0;
                curly += lock(i).textureName() == "cat_CurltHair_ipad.png" ? 1 : 0;
            }
            EXPECT_EQ(animated, 0) << "no strand still blows";
            if (c.tool == HairCutScene::BlowDryer) {
                // Strands far from the stroke at strand 5 must be straight too, so the ending has
                // to reach all of them.
                EXPECT_EQ(curly, 0) << "the dryer's end straightens all the hair";
                // The happy face shows only after a frame has run.
                play.frames(1);
                EXPECT_EQ(s.face()->textureName(), (pet() == Pet::Dog ? kDogSalon : kCatSalon).happy.frame1);
            }
        }
    }
}

} // namespace
