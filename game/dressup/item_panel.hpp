#pragma once

// The category buttons and the paged item panel: which category is open, which of its four pages stands
// in the five slots, and the two arrows that page through it.

#include "engine/geometry.hpp"
#include "game/dressup/dressup_context.hpp"
#include "game/dressup/picture_family.hpp"

#include <array>
#include <functional>
#include <optional>

namespace snug {
class Menu;
class MenuItemImage;
class Sprite;
} // namespace snug

// Twenty items per category, five slots, so four pages.
inline constexpr int kPanelItemCount = 20;
inline constexpr int kPanelSlotCount = 5;
inline constexpr int kPanelPageCount = 4;
using PanelItems = std::array<snug::Sprite*, kPanelItemCount>;

// One category of the column: its button, its twenty panel items, whether it is open and its page.
struct ItemCategory {
    DressUpCategory which;
    // The button's place in the category menu.
    snug::Vec2 buttonOffset;
    // Item n shows panelFamily's picture `n + firstValue`, which is also the value it stands for.
    PictureFamily panelFamily;
    int firstValue;

    snug::MenuItemImage* button = nullptr;
    PanelItems items{};
    int open = 0;
    int page = 0;
};

class ItemPanel {
public:
    // `onOpen(category)` runs when a category's button is pressed.
    ItemPanel(DressUpContext& dressUp, std::function<void(DressUpCategory)> onOpen);

    // The column's frames and buttons, then the panel with every item parked and the arrows.
    void buildCategories();
    void buildPanel();

    [[nodiscard]] ItemCategory& category(DressUpCategory which);
    [[nodiscard]] const ItemCategory& category(DressUpCategory which) const;
    // The category whose open flag is 1, if any.
    [[nodiscard]] std::optional<DressUpCategory> openCategory() const;

    // Opens `which` at page 1: the others' buttons stop jumping, its own jumps, the arrows reset.
    void open(DressUpCategory which);
    // Sets `which`'s button jumping from its place in the column.
    void runSelectedJump(DressUpCategory which);
    // Closes every category; the pages stay as they are.
    void Reset_Flag();
    // Parks every panel item of every category.
    void HideAllPannelSprite();
    // Puts the five items of `page` (1 to 4) into the slots; any other page does nothing.
    void displayPage(DressUpCategory which, int page);
    void hatPanel_Display(int page) { displayPage(DressUpCategory::Hat, page); }
    void sunglassPanel_Display(int page) { displayPage(DressUpCategory::Sunglass, page); }
    void dressupPanel_Display(int page) { displayPage(DressUpCategory::Dress, page); }
    void backgroundPanel_Display(int page) { displayPage(DressUpCategory::Background, page); }
    // An arrow under the finger turns the open category's page.
    void pagingStep();

    snug::Sprite* panel = nullptr;
    snug::Sprite* downArrow = nullptr;
    snug::Sprite* upArrow = nullptr;
    std::array<snug::Sprite*, 4> categoryFrames{};
    snug::Menu* categoryMenu = nullptr;

private:
    DressUpContext& m_dressUp;
    std::function<void(DressUpCategory)> m_onOpen;
    std::array<ItemCategory, 4> m_categories;
};
