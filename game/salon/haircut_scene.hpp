#pragma once

// The hair salon: one design for both pets (HairCutScene), told apart by a SalonPet row.
// The build and ways out live in haircut_scene.cpp, the icon bookkeeping in salon_icons.cpp and the
// touch handling in salon_touch.cpp. Each tool is its own SalonTool (salon_tool.hpp) over the
// SalonContext the tools share (salon_context.hpp); the face reactions are SalonFace's.

#include "engine/geometry.hpp"
#include "game/common/game_state.hpp"
#include "game/common/hair_strands.hpp"
#include "game/common/scene_layer.hpp"
#include "game/salon/salon_context.hpp"
#include "game/salon/salon_tool.hpp"

#include <array>
#include <memory>
#include <vector>

namespace snug {
class Action;
class MenuItemImage;
class Sprite;
class Texture;
} // namespace snug

struct SalonPet;

class HairCutScene : public SceneLayer {
public:
    // The six tools, in the order they are picked and looked up.
    enum Tool { Comb, BlowDryer, Scissors, HairOil, Roller, Straightener, kToolCount };
    using EffectSlot = SalonEffects::Slot;
    using enum SalonEffects::Slot;
    static constexpr int kColourButtonCount = 18;

    // Builds the whole salon. Always succeeds: a missing picture only gives an empty sprite.
    bool init();

    // --- ways out (menu callbacks and the back key) -------------------------------------------------
    void HomeAction(snug::Node* sender);
    void SoundAction(snug::Node* sender);
    void BathtubAction(snug::Node* sender);
    void DressupAction(snug::Node* sender);
    void onBackKey() override;

    // --- touches ------------------------------------------------------------------------------------
    void onTouchesBegan(const snug::TouchSet& touches) override;
    void onTouchesMoved(const snug::TouchSet& touches) override;
    void onTouchesEnded(const snug::TouchSet& touches) override;
    // Ends like a lift, or the star, the blowing strands and the tools' sounds would outlive the touch.
    void onTouchesCancelled(const snug::TouchSet& touches) override;

    // --- icons --------------------------------------------------------------------------------------
    // Puts every icon at its home; a bounce stopped mid-jump would otherwise leave it displaced.
    void SetAccessory();
    // Stops every bounce and clears every selection, then SetAccessory().
    void Reset_Flag();

    // --- hair ---------------------------------------------------------------------------------------
    void setCharacterShortHair();
    void setCharacterHair();
    // Shows the kept hair and takes it as this visit's working state when the pet's flag is 1.
    void Reset_Hair();

    // --- read-only views for the tools' tests -------------------------------------------------------
    [[nodiscard]] const SalonPet& pet() const { return m_pet; }
    [[nodiscard]] const HairStrands& hair() const { return m_hair; }
    [[nodiscard]] const HairInts& workingStyle() const { return m_style; }
    [[nodiscard]] const HairInts& workingColour() const { return m_colour; }
    [[nodiscard]] const HairFloats& previousCombAngle() const { return m_prevCombAngle; }
    [[nodiscard]] const HairFloats& currentCombAngle() const { return m_combAngle; }
    [[nodiscard]] bool isToolSelected(Tool tool) const { return m_selectedTool == tool; }
    // Colour buttons are numbered 1 to 18.
    [[nodiscard]] bool isColourSelected(int colour) const { return m_selectedColour == colour; }
    [[nodiscard]] snug::Sprite* toolIcon(Tool tool) const { return m_toolIcon[tool]; }
    [[nodiscard]] snug::Sprite* colourButton(int colour) const {
        return m_colourButton.at(colourIndex(colour));
    }
    [[nodiscard]] snug::Sprite* face() const { return m_salon.face.sprite(); }
    [[nodiscard]] snug::Sprite* star() const { return m_salon.star.sprite(); }
    [[nodiscard]] snug::Sprite* touchDot() const { return m_salon.touchDot; }
    [[nodiscard]] snug::Sprite* largeTouchDot() const { return m_salon.largeTouchDot; }
    [[nodiscard]] snug::Sprite* headRegion() const { return m_salon.headRegion; }
    [[nodiscard]] snug::MenuItemImage* homeItem() const { return m_homeItem; }
    [[nodiscard]] snug::MenuItemImage* soundItem() const { return m_soundItem; }
    [[nodiscard]] snug::MenuItemImage* bathItem() const { return m_bathItem; }
    [[nodiscard]] snug::MenuItemImage* dressupItem() const { return m_dressupItem; }
    [[nodiscard]] snug::EffectId effectInSlot(EffectSlot slot) const { return m_salon.effects.idIn(slot); }

protected:
    explicit HairCutScene(const SalonPet& pet);

private:
    // --- build steps --------------------------------------------------------------------------------
    void addMenu();
    void addIcons();
    void addPet();
    void addHitAreas();
    void addTools();
    void preloadEffects();
    void composeHeldLayers();

    // --- touches (salon_touch.cpp) ------------------------------------------------------------------
    // What every lift and cancel does before the tool's own end: hides the star, silences the salon
    // and stops the blowing strands.
    void endTouch(const snug::Touch& finger);

    // --- icons (salon_icons.cpp) --------------------------------------------------------------------
    void bounce(snug::Sprite& icon);
    // Picks the tool or colour whose icon holds the touch point and is not already selected.
    void pickToolOrColour();
    void select(snug::Sprite& icon);
    // The selected tool or dye; null when nothing is selected.
    [[nodiscard]] SalonTool* currentTool() const;

    static std::size_t colourIndex(int colour) { return static_cast<std::size_t>(colour - 1); }

    const SalonPet& m_pet;
    // The dress-up's first pictures, held so they are ready when the child goes on to it.
    std::vector<std::shared_ptr<snug::Texture>> m_dressUpPictures;
    // The working hair of this visit: the scene builds, restores and saves it; the tools style it
    // through m_salon.
    HairStrands m_hair;
    HairInts m_style{};
    HairInts m_colour{};
    HairFloats m_prevCombAngle{};
    HairFloats m_combAngle{};
    SalonContext m_salon;

    // Observers: the layer holds every node below.
    snug::MenuItemImage* m_homeItem = nullptr;
    snug::MenuItemImage* m_soundItem = nullptr;
    snug::MenuItemImage* m_bathItem = nullptr;
    snug::MenuItemImage* m_dressupItem = nullptr;
    snug::Node* m_menu = nullptr;
    std::array<snug::Sprite*, kToolCount> m_toolIcon{};
    std::array<snug::Sprite*, kColourButtonCount> m_colourButton{};
    std::shared_ptr<snug::Action> m_bounce; // the last bounce started

    // At most one tool or one colour is selected; kToolCount and 0 stand for none.
    int m_selectedTool = kToolCount;
    int m_selectedColour = 0;
    // Indexed by Tool.
    std::array<std::unique_ptr<SalonTool>, kToolCount> m_tools;
    // The dye of colour n is at n - 1.
    std::array<std::unique_ptr<SalonTool>, kColourButtonCount> m_dyes;
};

class Level3_Dog_HairCut final : public HairCutScene {
public:
    Level3_Dog_HairCut();
    static std::shared_ptr<snug::Scene> scene();
};

class Level4_Cat_HairCut final : public HairCutScene {
public:
    Level4_Cat_HairCut();
    static std::shared_ptr<snug::Scene> scene();
};
