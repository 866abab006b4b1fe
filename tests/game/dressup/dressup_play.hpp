#pragma once

// What every dress-up scenario needs: a fresh game, the scene of one pet, and the points a child's
// finger would touch.

#include "engine/asset_path.hpp"
#include "engine/menu.hpp"
#include "engine/sprite.hpp"
#include "game/common/analytics_settings.hpp"
#include "game/common/game_state.hpp"
#include "game/dressup/dressup_pets.hpp"
#include "game/dressup/dressup_scene.hpp"
#include "tests/game/pet_case.hpp"
#include "tests/support/scenario.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace dressup_test {

// A new dress-up scene for a pet.
inline std::shared_ptr<snug::Scene> dressUpScene(Pet pet) {
    return pet == Pet::Dog ? Level3_Dog_DressUp::scene() : Level4_Cat_DressUp::scene();
}

inline constexpr int kPanelItemCount = DressUpScene::kPanelItemCount;
inline constexpr int kPanelSlotCount = DressUpScene::kPanelSlotCount;
inline constexpr int kFirstClipArtTag = DressUpScene::kFirstClipArtTag;
using PanelItems = DressUpScene::PanelItems;

// The five slots of the panel, top to bottom.
inline constexpr snug::Vec2 kSlot[kPanelSlotCount] = {
    {955, 555}, {955, 445}, {955, 335}, {955, 225}, {955, 115}};
inline constexpr snug::Vec2 kDownArrowAt{820, 155};
inline constexpr snug::Vec2 kUpArrowAt{820, 634};
inline constexpr snug::Vec2 kStampAt{512, 400};
inline constexpr snug::Vec2 kDeleteAt{585, 710};
inline constexpr snug::Vec2 kRotateLeftAt{455, 710};
inline constexpr snug::Vec2 kRotateRightAt{705, 710};
// Nothing of the scene lies here: between the pet and the panel, below the top menu.
inline constexpr snug::Vec2 kEmptySpace{760, 560};

// The centre of a node as it stands now, in design units.
inline snug::Vec2 centreOf(const snug::Node& node) {
    const snug::Size size = node.contentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

class DressUpPlay : public ::testing::Test {
public:
    explicit DressUpPlay(snug::testing::HostPhotos photos = snug::testing::HostPhotos::Kept)
        : play(nullptr, photos) {
        resetGameState();
        snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
        analyticsSettings().endpoint = "http://127.0.0.1:9";
    }

    void start(const PetCase& pet) { play.start(dressUpScene(pet.pet)); }

    DressUpScene& scene() {
        DressUpScene* layer = play.layer<DressUpScene>();
        EXPECT_NE(layer, nullptr) << "no dress-up scene is running";
        return *layer;
    }

    // A finger on a button (menu items move while they jump: touch where the button is now).
    void tapButton(const snug::Node* button) { play.tap(centreOf(*button)); }
    void openCategory(DressUpCategory category) { tapButton(scene().category(category).button); }
    void pageDown(int times = 1) {
        for (int i = 0; i < times; ++i) {
            play.tap(kDownArrowAt);
        }
    }
    // Taps item n of the open category: pages to its page first, then touches its slot.
    void tapItem(int n) {
        const int page = n / kPanelSlotCount + 1;
        pageDown(page - 1);
        play.tap(kSlot[n % kPanelSlotCount]);
    }

    [[nodiscard]] std::size_t buttonSounds() {
        std::size_t count = 0;
        for (const auto& call : play.audio().callsOf("playEffect")) {
            count += call.name == "DressUpBtn.mp3" ? 1 : 0;
        }
        return count;
    }

    snug::testing::Scenario play;
};

} // namespace dressup_test
