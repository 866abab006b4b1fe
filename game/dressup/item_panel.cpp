/*
 * Builds and drives the category column and the item panel, where an item, page or arrow is shown
 * or put away purely by moving its sprite between a slot and kParked. A press runs the callback
 * given to the constructor; open() then marks one category, shows its first page and resets the
 * arrows, and later touches reach pagingStep(), which works on whichever category is marked. The
 * open flag and page in each ItemCategory are the state these steps share. Both build methods have
 * to run before open(), since it uses the buttons, items and arrows without null checks.
 */
#include "game/dressup/item_panel.hpp"

#include "engine/actions.hpp"
#include "engine/menu.hpp"
#include "engine/sprite.hpp"
#include "game/common/layout.hpp"
#include "game/dressup/dressup_pet.hpp"

#include <utility>

namespace {

// Top to bottom, 110 units apart; the index is an item's place within its page.
constexpr std::array<snug::Vec2, kPanelSlotCount> kSlots{
    {{955, 555}, {955, 445}, {955, 335}, {955, 225}, {955, 115}}};
constexpr snug::Vec2 kDownArrowAt{820, 155};
constexpr snug::Vec2 kUpArrowAt{820, 634};

// Used directly as an index into m_categories, so the enumerators must count from 0 in the order
// of the constructor's rows.
std::size_t indexOf(DressUpCategory which) {
    return static_cast<std::size_t>(which);
}

} // namespace

// The last number in each row is the value of item 0: hats and sunglasses count 0 to 19, dresses
// and backgrounds 1 to 20.
ItemPanel::ItemPanel(DressUpContext& dressUp, std::function<void(DressUpCategory)> onOpen)
    : m_dressUp(dressUp), m_onOpen(std::move(onOpen)),
      m_categories{{
          {DressUpCategory::Hat, {-430, 210}, dressUp.pet.hatPanel, 0},
          {DressUpCategory::Sunglass, {-430, 40}, dressUp.pet.sunglassPanel, 0},
          {DressUpCategory::Dress, {-430, -230}, dressUp.pet.dressPanel, 1},
          {DressUpCategory::Background, {-430, -100}, dressUp.pet.backgroundPanel, 1},
      }} {}

ItemCategory& ItemPanel::category(DressUpCategory which) {
    return m_categories[indexOf(which)];
}

const ItemCategory& ItemPanel::category(DressUpCategory which) const {
    return m_categories[indexOf(which)];
}

void ItemPanel::buildCategories() {
    constexpr std::array<snug::Vec2, 4> kFrames{{{102, 530}, {102, 380}, {102, 230}, {102, 80}}};
    for (std::size_t i = 0; i < kFrames.size(); ++i) {
        categoryFrames[i] = m_dressUp.add("dressup_btn_ipad.png", kFrames[i]);
    }

    // The press handler captures this, so the panel must stay at the same address for as long as
    // the menu can fire.
    auto button = [this](const char* picture, DressUpCategory which) {
        // A plain picture item, the same picture pressed or not.
        auto item =
            snug::MenuItemImage::create(picture, picture, [this, which](snug::Node*) { m_onOpen(which); });
        item->setPosition(category(which).buttonOffset);
        category(which).button = item.get();
        return item;
    };
    // The menu's own order of its items, bottom of the column first.
    auto bg = button("dressup_backgrounds_ipad.png", DressUpCategory::Background);
    auto dress = button("dressup_dress_ipad.png", DressUpCategory::Dress);
    auto hat = button("dressup_hat_ipad.png", DressUpCategory::Hat);
    auto sunglass = button("dressup_sunglass_ipad.png", DressUpCategory::Sunglass);
    auto menu = snug::Menu::create({bg, dress, hat, sunglass});
    categoryMenu = menu.get();
    m_dressUp.layer.addChild(menu, m_dressUp.pet.categoryMenuZ);
}

void ItemPanel::buildPanel() {
    panel = m_dressUp.add(kDressUpPanel, {948, 324});

    // Item by item, each category's item n in the order dress, hat, sunglasses, background.
    constexpr std::array kBuildOrder{DressUpCategory::Dress, DressUpCategory::Hat, DressUpCategory::Sunglass,
                                     DressUpCategory::Background};
    for (int n = 0; n < kPanelItemCount; ++n) {
        for (const DressUpCategory which : kBuildOrder) {
            ItemCategory& c = category(which);
            // A number outside the family yields an empty name here rather than reading an empty
            // optional.
            const std::string picture = c.panelFamily.name(n + c.firstValue).value_or("");
            snug::Sprite* item = m_dressUp.add(picture.c_str(), kParked);
            // The clip-art step reads the hat number back from the item.
            if (which == DressUpCategory::Hat) {
                item->setTag(n);
            }
            c.items[static_cast<std::size_t>(n)] = item;
        }
    }

    downArrow = m_dressUp.add("dressup_down_ipad.png", kDownArrowAt);
    // Parked from the start because page 1 has no page before it.
    upArrow = m_dressUp.add("dressup_up_ipad.png", kParked);
}

std::optional<DressUpCategory> ItemPanel::openCategory() const {
    for (const ItemCategory& c : m_categories) {
        if (c.open == 1) {
            return c.which;
        }
    }
    return std::nullopt;
}

void ItemPanel::Reset_Flag() {
    for (ItemCategory& c : m_categories) {
        c.open = 0;
    }
}

void ItemPanel::HideAllPannelSprite() {
    for (const ItemCategory& c : m_categories) {
        for (snug::Sprite* item : c.items) {
            item->setPosition(kParked);
        }
    }
}

// Shows items without parking the previous page, so callers run HideAllPannelSprite() first. For
// page 3, slot 1 takes item 5 * 2 + 1 = 11 and puts it at (955, 445).
void ItemPanel::displayPage(DressUpCategory which, int page) {
    // Only pages 1 to 4 exist; any other page leaves the panel as it is rather than index past the items.
    if (page < 1 || page > kPanelPageCount) {
        return;
    }
    PanelItems& items = category(which).items;
    for (int k = 0; k < kPanelSlotCount; ++k) {
        items[static_cast<std::size_t>(kPanelSlotCount * (page - 1) + k)]->setPosition(
            kSlots[static_cast<std::size_t>(k)]);
    }
}

void ItemPanel::runSelectedJump(DressUpCategory which) {
    // A jump sets the position from where it started, so one started mid-air would bounce from there
    // for good; every jump starts from the button's place in the column.
    const ItemCategory& c = category(which);
    c.button->setPosition(c.buttonOffset);
    c.button->runAction(snug::RepeatForever::create(snug::JumpBy::create(2, {0, 0}, 15, 1)));
}

void ItemPanel::open(DressUpCategory which) {
    for (const ItemCategory& other : m_categories) {
        if (other.which != which) {
            other.button->stopAllActions();
            // Stopped mid-jump, it would stay up in the air.
            other.button->setPosition(other.buttonOffset);
        }
    }
    DressUpContext::playButtonSound();
    runSelectedJump(which);
    // Clearing every flag before setting one keeps at most one category open, which openCategory()
    // relies on as it returns the first match.
    Reset_Flag();
    category(which).open = 1;
    category(which).page = 1;
    // Has to come before displayPage(), or it would park the five items just placed.
    HideAllPannelSprite();
    displayPage(which, 1);
    upArrow->setPosition(kParked);
    downArrow->setPosition(kDownArrowAt);
}

void ItemPanel::pagingStep() {
    const auto which = openCategory();
    if (!which) {
        return;
    }
    // A reference, so the turn is kept in the category itself.
    int& page = category(*which).page;
    if (m_dressUp.touched(downArrow)) {
        if (page <= 3) {
            ++page;
            HideAllPannelSprite();
            displayPage(*which, page);
            upArrow->setPosition(kUpArrowAt);
        }
        // Tested after the step, so going from 3 to 4 parks the down arrow in the same touch.
        if (page == kPanelPageCount) {
            downArrow->setPosition(kParked);
            upArrow->setPosition(kUpArrowAt);
        }
    } else if (m_dressUp.touched(upArrow)) {
        if (page > 1) {
            --page;
            HideAllPannelSprite();
            displayPage(*which, page);
            downArrow->setPosition(kDownArrowAt);
        }
        // Likewise, going from 2 to 1 puts the up arrow away at once.
        if (page == 1) {
            downArrow->setPosition(kDownArrowAt);
            upArrow->setPosition(kParked);
        }
    }
}
