// The category buttons and the paged item panel, for both pets.
#include "tests/game/dressup/dressup_play.hpp"

#include <algorithm>
#include <vector>

namespace dressup_test {
namespace {

using C = DressUpCategory;

// Each test starts with the dress-up scene of its pet already running, built in SetUp after the
// base constructor has reset the game state. The helpers read node positions, page numbers and
// open flags straight from the scene, so a test taps like a child and then checks where things
// stand. They look the scene up afresh on each call and keep no pointer between calls.
class ItemPanel : public DressUpPlay, public ::testing::WithParamInterface<PetCase> {
protected:
    void SetUp() override { start(GetParam()); }

    // Returns a reference into the running scene, so it must not be kept once that scene is
    // replaced. Background leaves the switch by break and is served by the last return, which also
    // gives the function a return value on every path.
    PanelItems& items(C category) {
        DressUpScene& s = scene();
        switch (category) {
        case C::Hat:
            return s.category(DressUpCategory::Hat).items;
        case C::Sunglass:
            return s.category(DressUpCategory::Sunglass).items;
        case C::Dress:
            return s.category(DressUpCategory::Dress).items;
        case C::Background:
            break;
        }
        return s.category(DressUpCategory::Background).items;
    }

    // Page `page` of `category` stands in the slots and every other panel item of every category is parked.
    void expectPanelShows(C category, int page) {
        // All four categories are walked, not just the open one, so an item left behind in a slot
        // by a category that has closed fails the check too.
        for (const C c : {C::Hat, C::Sunglass, C::Dress, C::Background}) {
            for (int n = 0; n < kPanelItemCount; ++n) {
                const snug::Vec2 at = items(c)[static_cast<std::size_t>(n)]->position();
                // Pages count from 1 and items from 0: item 7 gives 7 / 5 + 1 = page 2 and, by 7 %
                // 5, the slot with index 2, the third from the top.
                const bool shown = c == category && n / kPanelSlotCount + 1 == page;
                if (shown) {
                    EXPECT_EQ(at, kSlot[n % kPanelSlotCount]) << "item " << n << " of page " << page;
                } else {
                    EXPECT_EQ(at, kParked) << "category " << static_cast<int>(c) << " item " << n;
                }
            }
        }
    }

    // An arrow that cannot be used is expected at the parking place, not merely hidden, so a touch
    // on its old spot finds nothing there.
    void expectArrows(bool down, bool up) {
        EXPECT_EQ(scene().panel().downArrow->position(), down ? kDownArrowAt : kParked);
        EXPECT_EQ(scene().panel().upArrow->position(), up ? kUpArrowAt : kParked);
    }

    // Returns a list rather than one category, so a test comparing it with a single entry also
    // proves that no second category is open. The order is fixed by the table below: hats,
    // sunglasses, dresses, backgrounds.
    [[nodiscard]] std::vector<C> openCategories() {
        DressUpScene& s = scene();
        std::vector<C> open;
        for (auto [c, flag] : {std::pair{C::Hat, s.category(DressUpCategory::Hat).open},
                               std::pair{C::Sunglass, s.category(DressUpCategory::Sunglass).open},
                               std::pair{C::Dress, s.category(DressUpCategory::Dress).open},
                               std::pair{C::Background, s.category(DressUpCategory::Background).open}}) {
            if (flag == 1) {
                open.push_back(c);
            } else {
                // The flag is a number, not a bool: a value other than 0 or 1 is reported here
                // instead of passing as closed.
                EXPECT_EQ(flag, 0);
            }
        }
        return open;
    }
};

TEST_P(ItemPanel, OpensOnTheHatsAtPageOneWithTheHatButtonJumping) {
    EXPECT_EQ(openCategories(), std::vector{C::Hat});
    EXPECT_EQ(scene().category(DressUpCategory::Hat).page, 1);
    expectPanelShows(C::Hat, 1);
    expectArrows(true, false);
    // The one running action is the jump; the other three buttons must have none.
    EXPECT_EQ(scene().category(DressUpCategory::Hat).button->runningActionCount(), 1u);
    for (const snug::MenuItemImage* other :
         {scene().category(DressUpCategory::Sunglass).button, scene().category(DressUpCategory::Dress).button,
          scene().category(DressUpCategory::Background).button}) {
        EXPECT_EQ(other->runningActionCount(), 0u);
    }
}

TEST_P(ItemPanel, DownArrowPagesToFourThenTheUpArrowBackToOne) {
    struct Step {
        int page;
        bool down, up;
    };
    // Starting from page 1, each touch goes one page on. Both arrows stand on pages 2 and 3, and
    // page 4 keeps only the up arrow.
    for (const Step step : {Step{2, true, true}, Step{3, true, true}, Step{4, false, true}}) {
        play.tap(kDownArrowAt);
        EXPECT_EQ(scene().category(DressUpCategory::Hat).page, step.page);
        expectPanelShows(C::Hat, step.page);
        expectArrows(step.down, step.up);
    }
    // The down arrow is parked at page 4: a touch where it stood pages nothing.
    play.tap(kDownArrowAt);
    EXPECT_EQ(scene().category(DressUpCategory::Hat).page, 4);
    expectPanelShows(C::Hat, 4);

    for (const Step step : {Step{3, true, true}, Step{2, true, true}, Step{1, true, false}}) {
        play.tap(kUpArrowAt);
        EXPECT_EQ(scene().category(DressUpCategory::Hat).page, step.page);
        expectPanelShows(C::Hat, step.page);
        expectArrows(step.down, step.up);
    }
    // The mirror of the check at page 4: the up arrow is parked on page 1, so this touch must
    // leave page and items alone.
    play.tap(kUpArrowAt);
    EXPECT_EQ(scene().category(DressUpCategory::Hat).page, 1);
    expectPanelShows(C::Hat, 1);
}

TEST_P(ItemPanel, PagingPlaysNoSound) {
    // Two touches down and one up make the three sounds expected below.
    pageDown(2);
    play.tap(kUpArrowAt);
    // The hats are open, so each touch still rings the hat step's button sound, and only that.
    EXPECT_EQ(buttonSounds(), 3u);
    play.audio().clearCalls();
    openCategory(C::Dress);
    // Opening the dresses plays a sound of its own, which is cleared so that only the paging is
    // measured.
    play.audio().clearCalls();
    pageDown(3);
    play.tap(kUpArrowAt);
    EXPECT_TRUE(play.audio().callsOf("playEffect").empty());
}

TEST_P(ItemPanel, EveryCategoryOpensAtPageOneWhateverPageWasShown) {
    // The hats come last on purpose: the first round leaves them at page 3, so the last round
    // proves that reopening brings them back to page 1.
    for (const C category : {C::Sunglass, C::Dress, C::Background, C::Hat}) {
        // This pages whichever category is still open from the round before, from page 1 to page
        // 3.
        pageDown(2);
        openCategory(category);
        EXPECT_EQ(openCategories(), std::vector{category});
        expectPanelShows(category, 1);
        expectArrows(true, false);
    }
    EXPECT_EQ(scene().category(DressUpCategory::Hat).page, 1);
}

TEST_P(ItemPanel, OtherCategoriesKeepTheirPageWhileClosed) {
    openCategory(C::Dress);
    // Three touches take the dresses from page 1 to page 4, a page that cannot be mistaken for the
    // one a category opens on.
    pageDown(3);
    openCategory(C::Sunglass);
    EXPECT_EQ(scene().category(DressUpCategory::Dress).page, 4) << "closing a category leaves its page";
    EXPECT_EQ(scene().category(DressUpCategory::Sunglass).page, 1);
    // With the sunglasses open, one touch moves them from 1 to 2, while the stored 4 of the closed
    // dresses must stay.
    pageDown(1);
    EXPECT_EQ(scene().category(DressUpCategory::Dress).page, 4) << "the arrows page only the open category";
    EXPECT_EQ(scene().category(DressUpCategory::Sunglass).page, 2);
}

TEST_P(ItemPanel, PressingTheOpenCategoryAgainAddsASecondJumpAndShowsPageOne) {
    // Leaves the hats on page 3, so the return to page 1 can be seen.
    pageDown(2);
    play.audio().clearCalls();
    openCategory(C::Hat);
    const auto calls = play.audio().calls();
    // Stops the test if the count is wrong, since the next lines index both calls. Their order
    // matters as well: effects are stopped before the new sound starts, or the new sound would be
    // cut off too.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "stopAllEffects");
    EXPECT_EQ(calls[1].op, "playEffect");
    EXPECT_EQ(calls[1].name, "DressUpBtn.mp3");
    EXPECT_FALSE(calls[1].loop);
    expectPanelShows(C::Hat, 1);
    // The first jump is not stopped when the same category is pressed again, so two actions run
    // together.
    EXPECT_EQ(scene().category(DressUpCategory::Hat).button->runningActionCount(), 2u);
}

TEST_P(ItemPanel, ASecondJumpStartedMidAirStillLandsInTheColumn) {
    play.wait(0.5);
    openCategory(C::Hat);
    // The lowest height seen over a whole hop is where the button lands. Starting the second jump
    // from the mid-air height must not shift that landing away from the column's 210.
    float lowest = scene().category(DressUpCategory::Hat).button->position().y;
    for (int frame = 0; frame < 130; ++frame) {
        play.frames(1);
        lowest = std::min(lowest, scene().category(DressUpCategory::Hat).button->position().y);
    }
    // Positions are sampled once a frame, so the exact landing may fall between two samples; half
    // a unit allows for that.
    EXPECT_NEAR(lowest, 210.0f, 0.5f);
}

TEST_P(ItemPanel, AnotherCategoryStopsTheJumpAndPutsTheButtonBackInTheColumn) {
    // Mid-air: half a second into the two-second hop.
    play.wait(0.5);
    // Makes sure the button really is in the air, since otherwise finding it in its place
    // afterwards would prove nothing.
    ASSERT_NE(scene().category(DressUpCategory::Hat).button->position(), snug::Vec2(-430, 210));
    openCategory(C::Background);
    EXPECT_EQ(scene().category(DressUpCategory::Hat).button->runningActionCount(), 0u);
    EXPECT_EQ(scene().category(DressUpCategory::Hat).button->position(), snug::Vec2(-430, 210));
    EXPECT_EQ(scene().category(DressUpCategory::Background).button->runningActionCount(), 1u);

    // Now the background button is caught mid-air in its turn, and opening the hats must put it
    // back at its own height of -100.
    play.wait(0.5);
    openCategory(C::Hat);
    EXPECT_EQ(scene().category(DressUpCategory::Background).button->position(), snug::Vec2(-430, -100));
    // Over a whole hop the hat button lands on its own place, not where an old jump left it.
    float lowest = scene().category(DressUpCategory::Hat).button->position().y;
    for (int frame = 0; frame < 130; ++frame) {
        play.frames(1);
        lowest = std::min(lowest, scene().category(DressUpCategory::Hat).button->position().y);
    }
    EXPECT_NEAR(lowest, 210.0f, 0.5f);
}

TEST_P(ItemPanel, ADisplayOperationOutsidePagesOneToFourLeavesThePanel) {
    for (const int page : {0, 5, -1}) {
        // The display operations are called directly, because the arrows never ask for such a
        // page. The background call matters although the hats are open: if it placed its items,
        // they would show up in the slots.
        scene().panel().hatPanel_Display(page);
        scene().panel().backgroundPanel_Display(page);
        expectPanelShows(C::Hat, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(DressUp, ItemPanel, ::testing::Values(kDog, kCat), petCaseName);

} // namespace
} // namespace dressup_test
