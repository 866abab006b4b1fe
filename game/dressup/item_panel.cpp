// The category buttons and the paged item panel: which category is open, which of its four pages stands
// in the five slots, and the two arrows that page through it.
#include "engine/actions.hpp"
#include "engine/menu.hpp"
#include "engine/sprite.hpp"
#include "game/dressup/dressup_scene.hpp"

#include <array>

namespace {

// Slot k holds the k-th item of the page on show; y falls by 110 a slot, from 555 to 115. If
// kPanelSlotCount grew without new entries here, the array would still compile with the extra
// places merely value-initialised.
constexpr std::array<snug::Vec2, DressUpScene::kPanelSlotCount> kSlots{
    {{955, 555}, {955, 445}, {955, 335}, {955, 225}, {955, 115}}};
constexpr snug::Vec2 kDownArrowAt{820, 155};
constexpr snug::Vec2 kUpArrowAt{820, 634};
// The reset, the parking and the button loop below all walk this list; a category missing from it
// would keep its flag, its items on screen and its jump.
constexpr std::array kCategories{DressUpCategory::Hat, DressUpCategory::Sunglass, DressUpCategory::Dress,
                                 DressUpCategory::Background};

} // namespace

// Returns the member itself, so callers can write through it. Background is returned after the
// switch, which gives every path a result.
int& DressUpScene::openFlag(DressUpCategory category) {
    switch (category) {
    case DressUpCategory::Hat:
        return hatOpen;
    case DressUpCategory::Sunglass:
        return sunglassOpen;
    case DressUpCategory::Dress:
        return dressOpen;
    case DressUpCategory::Background:
        break;
    }
    return backgroundOpen;
}

// The page last shown in the category, counted from 1. Opening a category sets it back to 1, so a
// page reached earlier is not kept.
int& DressUpScene::pageOf(DressUpCategory category) {
    switch (category) {
    case DressUpCategory::Hat:
        return hatPage;
    case DressUpCategory::Sunglass:
        return sunglassPage;
    case DressUpCategory::Dress:
        return dressPage;
    case DressUpCategory::Background:
        break;
    }
    return backgroundPage;
}

// Items are stored in page order, one page's slots after another, which is what the index in
// displayPage relies on.
DressUpScene::PanelItems& DressUpScene::panelItems(DressUpCategory category) {
    switch (category) {
    case DressUpCategory::Hat:
        return hatPanelItems;
    case DressUpCategory::Sunglass:
        return sunglassPanelItems;
    case DressUpCategory::Dress:
        return dressPanelItems;
    case DressUpCategory::Background:
        break;
    }
    return backgroundPanelItems;
}

snug::MenuItemImage* DressUpScene::categoryButton(DressUpCategory category) const {
    switch (category) {
    case DressUpCategory::Hat:
        return hatItem;
    case DressUpCategory::Sunglass:
        return sunglassItem;
    case DressUpCategory::Dress:
        return dressItem;
    case DressUpCategory::Background:
        break;
    }
    return backgroundItem;
}

// The resting place of each button, needed both to start a jump and to undo a stopped one. By
// height the column runs hat (210), sunglass (40), background (-100), dress (-230), which is not
// the order of kCategories.
snug::Vec2 DressUpScene::categoryButtonOffset(DressUpCategory category) {
    switch (category) {
    case DressUpCategory::Hat:
        return {-430, 210};
    case DressUpCategory::Sunglass:
        return {-430, 40};
    case DressUpCategory::Dress:
        return {-430, -230};
    case DressUpCategory::Background:
        break;
    }
    return {-430, -100};
}

// Derived from the four flags on each call. openCategoryAction clears them all before it sets one;
// if two were ever 1, the earlier test here would win.
std::optional<DressUpCategory> DressUpScene::openCategory() const {
    if (hatOpen == 1) {
        return DressUpCategory::Hat;
    }
    if (sunglassOpen == 1) {
        return DressUpCategory::Sunglass;
    }
    if (dressOpen == 1) {
        return DressUpCategory::Dress;
    }
    if (backgroundOpen == 1) {
        return DressUpCategory::Background;
    }
    return std::nullopt;
}

// Clears only the flags: pages, items and arrows stay as they are.
void DressUpScene::Reset_Flag() {
    for (const DressUpCategory category : kCategories) {
        openFlag(category) = 0;
    }
}

// Parks the items of all four categories, not just the open one. displayPage places one page and
// removes nothing, so without this call first the old items would share the slots with the new.
void DressUpScene::HideAllPannelSprite() {
    for (const DressUpCategory category : kCategories) {
        for (snug::Sprite* item : panelItems(category)) {
            item->setPosition(kParked);
        }
    }
}

void DressUpScene::displayPage(DressUpCategory category, int page) {
    // Only pages 1 to 4 exist; any other page leaves the panel as it is rather than index past the items.
    if (page < 1 || page > kPanelPageCount) {
        return;
    }
    PanelItems& items = panelItems(category);
    for (int k = 0; k < kPanelSlotCount; ++k) {
        // With five slots, page 2 starts at item 5 * 1 + 0 = 5, and the last slot of page 4 takes
        // item 5 * 3 + 4 = 19.
        items[static_cast<std::size_t>(kPanelSlotCount * (page - 1) + k)]->setPosition(
            kSlots[static_cast<std::size_t>(k)]);
    }
}

// This and the next three only place items: the open flag, the kept page and the arrows do not
// change.
void DressUpScene::hatPanel_Display(int page) {
    displayPage(DressUpCategory::Hat, page);
}
void DressUpScene::sunglassPanel_Display(int page) {
    displayPage(DressUpCategory::Sunglass, page);
}
void DressUpScene::dressupPanel_Display(int page) {
    displayPage(DressUpCategory::Dress, page);
}
void DressUpScene::backgroundPanel_Display(int page) {
    displayPage(DressUpCategory::Background, page);
}

void DressUpScene::runSelectedJump(snug::MenuItemImage& button, DressUpCategory category) {
    // A jump sets the position from where it started, so one started mid-air would bounce from there
    // for good; every jump starts from the button's place in the column.
    button.setPosition(categoryButtonOffset(category));
    // The jump has no net movement, so each round ends where it began and the repeats do not
    // drift.
    button.runAction(snug::RepeatForever::create(snug::JumpBy::create(2, {0, 0}, 15, 1)));
}

void DressUpScene::openCategoryAction(DressUpCategory category) {
    for (const DressUpCategory other : kCategories) {
        if (other != category) {
            snug::MenuItemImage* button = categoryButton(other);
            button->stopAllActions();
            // Stopped mid-jump, it would stay up in the air.
            button->setPosition(categoryButtonOffset(other));
        }
    }
    playButtonSound();
    runSelectedJump(*categoryButton(category), category);
    Reset_Flag();
    openFlag(category) = 1;
    pageOf(category) = 1;
    HideAllPannelSprite();
    displayPage(category, 1);
    // Page 1 has nothing before it, so only the down arrow is offered.
    upArrow->setPosition(kParked);
    downArrow->setPosition(kDownArrowAt);
    if (category == DressUpCategory::Hat && m_pet.hatButtonShowsControls) {
        showClipArtControls();
    }
}

void DressUpScene::HatAction() {
    openCategoryAction(DressUpCategory::Hat);
}
void DressUpScene::SunglassAction() {
    openCategoryAction(DressUpCategory::Sunglass);
}
void DressUpScene::DressAction() {
    openCategoryAction(DressUpCategory::Dress);
}
void DressUpScene::BackgroundAction() {
    openCategoryAction(DressUpCategory::Background);
}

void DressUpScene::pagingStep() {
    const auto category = openCategory();
    if (!category) {
        return;
    }
    // A reference, so the steps below change the category's kept page.
    int& page = pageOf(*category);
    if (touched(downArrow)) {
        if (page <= 3) {
            ++page;
            HideAllPannelSprite();
            displayPage(*category, page);
            upArrow->setPosition(kUpArrowAt);
        }
        // Tested after the step: going from page 3 to 4 shows page 4 and then parks the down arrow
        // at once.
        if (page == kPanelPageCount) {
            downArrow->setPosition(kParked);
            upArrow->setPosition(kUpArrowAt);
        }
    } else if (touched(upArrow)) {
        if (page > 1) {
            --page;
            HideAllPannelSprite();
            displayPage(*category, page);
            // Leaving page 4 has to bring back the down arrow that was parked there.
            downArrow->setPosition(kDownArrowAt);
        }
        if (page == 1) {
            downArrow->setPosition(kDownArrowAt);
            upArrow->setPosition(kParked);
        }
    }
}
