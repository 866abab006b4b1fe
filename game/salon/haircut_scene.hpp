#pragma once

// The hair salon: one design for both pets (HairCutScene), told apart by a SalonPet row.
// The build, icons and ways out live in haircut_scene.cpp and salon_icons.cpp, the face reactions and
// star sparkle in salon_reactions.cpp, the touch handling in salon_touch.cpp and each tool in its own file.

#include "engine/geometry.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/scene_layer.hpp"
#include "game/salon/hair_strands.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace snug {
class Action;
class Animate;
class Animation;
class MenuItemImage;
class ParticleEmitter;
class RepeatForever;
class Sprite;
class Texture;
} // namespace snug

struct SalonPet;
struct SalonReaction;

class HairCutScene : public SceneLayer {
public:
    // The six tools, in the order they are picked and looked up.
    enum Tool { Comb, BlowDryer, Scissors, HairOil, Roller, Straightener, kToolCount };
    // The eleven effect slots: the id of the effect last started for each purpose.
    enum EffectSlot {
        NormalSound,
        HappySound,
        SadSound,
        BlowSound,
        WeirdSound,
        DryerSound,
        ScissorsSound,
        OilSound,
        DyeSound,
        CurlSound,
        ButtonSound,
        kEffectSlotCount
    };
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

    // --- face reactions: each replaces the running one and plays its sound ---------------------------
    void NormalAnimation();
    void HappyAnimation();
    void SadAnimation();
    void BlowAnimation();
    void WeardAnimation();

    // --- star sparkle (hair oil): always animating, shown by its position ---------------------------
    void Set_StarAnimation();
    void Run_StarAnimation(float x, float y);
    void Star_Hide();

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
    [[nodiscard]] bool isToolSelected(Tool tool) const { return m_toolFlag[tool] == 1; }
    // Colour buttons are numbered 1 to 18.
    [[nodiscard]] bool isColourSelected(int colour) const {
        return m_colourFlag.at(colourIndex(colour)) == 1;
    }
    [[nodiscard]] snug::Sprite* toolIcon(Tool tool) const { return m_toolIcon[tool]; }
    [[nodiscard]] snug::Sprite* colourButton(int colour) const {
        return m_colourButton.at(colourIndex(colour));
    }
    [[nodiscard]] snug::Sprite* face() const { return m_face; }
    [[nodiscard]] snug::Sprite* star() const { return m_star; }
    [[nodiscard]] snug::Sprite* touchDot() const { return m_touchDot; }
    [[nodiscard]] snug::Sprite* largeTouchDot() const { return m_largeTouchDot; }
    [[nodiscard]] snug::Sprite* headRegion() const { return m_headRegion; }
    [[nodiscard]] snug::MenuItemImage* homeItem() const { return m_homeItem; }
    [[nodiscard]] snug::MenuItemImage* soundItem() const { return m_soundItem; }
    [[nodiscard]] snug::MenuItemImage* bathItem() const { return m_bathItem; }
    [[nodiscard]] snug::MenuItemImage* dressupItem() const { return m_dressupItem; }
    [[nodiscard]] unsigned effectInSlot(EffectSlot slot) const { return m_effect[slot]; }

protected:
    explicit HairCutScene(const SalonPet& pet);

private:
    // --- build steps --------------------------------------------------------------------------------
    void addMenu();
    void addIcons();
    void addPet();
    void addHitAreas();
    void preloadEffects();
    void sendScreenHit();

    // --- icons (salon_icons.cpp) --------------------------------------------------------------------
    void bounce(snug::Sprite& icon);
    // Picks the tool or colour whose icon holds the touch point and is not already selected.
    void pickToolOrColour();
    void select(snug::Sprite& icon, int& flag);

    // --- shared by the tools ------------------------------------------------------------------------
    // Stops every effect, starts `name` and keeps its id in `slot`.
    void playEffect(EffectSlot slot, const char* name, bool loop = false);
    void playReaction(const SalonReaction& reaction, EffectSlot slot);
    // Runs `react` once per touch: when `flag` is still set it is cleared and the face is restarted.
    void reactOnce(unsigned char& flag, void (HairCutScene::*react)());
    [[nodiscard]] bool touchDotHits(int strand) const;
    [[nodiscard]] bool largeTouchDotHits(int strand) const;
    // The tool selected, kToolCount when a colour (or nothing) is.
    [[nodiscard]] int selectedTool() const;
    // The colour selected, 0 when none is.
    [[nodiscard]] int selectedColour() const;

    // --- tools --------------------------------------------------------------------------------------
    void combMove();
    void startDryer();
    void dryerMove();
    void buildBlowAnimations();
    void blowStrands(bool touchDown, float fanStep);
    void dryerLifted();
    void scissorsMove();
    void dropFallingHair(int strand, float scale);
    void hairOilMove();
    // The roller and the straightener: `style` is the one they leave.
    void curlMove(int style, const char* sound);
    void dyeMove(int colour);
    // Happy once per touch, then the tool's sound: the start shared by oil, roller, straightener, dyes.
    void careToolStart(EffectSlot slot, const char* sound);

    static std::size_t colourIndex(int colour) { return static_cast<std::size_t>(colour - 1); }

    const SalonPet& m_pet;
    snug::Size m_winSize;
    snug::Vec2 m_spriteScale{1, 1};

    snug::Vec2 m_touchPoint;
    snug::Vec2 m_touchDownPoint;
    snug::Vec2 m_dragPoint;

    // Observers: the layer holds every node below.
    snug::Sprite* m_background = nullptr;
    snug::MenuItemImage* m_homeItem = nullptr;
    snug::MenuItemImage* m_soundItem = nullptr;
    snug::MenuItemImage* m_bathItem = nullptr;
    snug::MenuItemImage* m_dressupItem = nullptr;
    snug::Node* m_menu = nullptr;
    std::array<snug::Sprite*, kToolCount> m_toolIcon{};
    std::array<int, kToolCount> m_toolFlag{};
    std::array<snug::Sprite*, kColourButtonCount> m_colourButton{};
    std::array<int, kColourButtonCount> m_colourFlag{};
    std::shared_ptr<snug::Action> m_bounce; // the last bounce started

    // Each reaction may start once per touch while its flag is set.
    unsigned char m_happyOnce = 0, m_sadOnce = 0, m_blowOnce = 0, m_weirdOnce = 0;

    snug::Sprite* m_body = nullptr;
    snug::Sprite* m_hand = nullptr;
    snug::Sprite* m_face = nullptr;
    // Every reaction's frames, held for the scene's life so a purge between touches never drops them.
    std::vector<std::shared_ptr<snug::Texture>> m_facePictures;
    std::shared_ptr<snug::Animation> m_faceAnimation;
    std::shared_ptr<snug::Animate> m_faceAnimate;
    std::shared_ptr<snug::RepeatForever> m_faceRepeat;

    HairStrands m_hair;
    HairInts m_style{};
    HairInts m_colour{};
    HairFloats m_prevCombAngle{};
    HairFloats m_combAngle{};

    snug::Sprite* m_touchDot = nullptr;
    snug::Sprite* m_largeTouchDot = nullptr;
    snug::Sprite* m_headRegion = nullptr;

    snug::Sprite* m_star = nullptr;
    std::shared_ptr<snug::Animation> m_starAnimation;

    // Rebuilt at each dryer touch-down; they hold their frames' pictures until the next one.
    std::array<std::shared_ptr<snug::Animation>, kHairStrandCount> m_blowAnimation{};
    std::array<std::shared_ptr<snug::Animate>, kHairStrandCount> m_blowAnimate{};
    std::array<std::shared_ptr<snug::RepeatForever>, kHairStrandCount> m_blowRepeat{};

    // The last falling lock: its picture stands in for a strand whose colour has none. The emitter
    // removes itself once its lock has fallen, so it is watched, not held.
    std::shared_ptr<snug::Texture> m_fallingHairPicture;
    std::weak_ptr<snug::ParticleEmitter> m_fallingHair;

    std::array<unsigned, kEffectSlotCount> m_effect{};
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
