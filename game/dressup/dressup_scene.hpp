#pragma once

#include "engine/geometry.hpp"
#include "game/common/layout.hpp"
#include "game/common/scene_layer.hpp"
#include "game/dressup/clip_art.hpp"
#include "game/dressup/dressup_context.hpp"
#include "game/dressup/dressup_pet.hpp"
#include "game/dressup/item_panel.hpp"
#include "game/dressup/wardrobe.hpp"

#include <array>
#include <memory>

namespace snug {
class Menu;
class MenuItemImage;
class Node;
class Sprite;
} // namespace snug

// The dress-up corner of one pet: the pet with its salon hair, the category buttons and the paged item
// panel, the wardrobe and the clip-art hats, each its own object over one small context. All node
// members observe children of this layer and live as long as the scene.
class DressUpScene : public SceneLayer {
public:
    static constexpr int kPanelItemCount = ::kPanelItemCount;
    static constexpr int kPanelSlotCount = ::kPanelSlotCount;
    static constexpr int kPanelPageCount = ::kPanelPageCount;
    static constexpr int kFirstClipArtTag = ClipArtHats::kFirstClipArtTag;
    using PanelItems = ::PanelItems;

    // The top menu: the ways out and the sound switch.
    struct Buttons {
        snug::MenuItemImage* homeItem = nullptr;
        snug::MenuItemImage* soundItem = nullptr;
        snug::MenuItemImage* salonItem = nullptr;
        snug::MenuItemImage* bathItem = nullptr;
        snug::Menu* topMenu = nullptr;
    };

    // `pet` outlives the scene (one of the two constant rows).
    explicit DressUpScene(const DressUpPet& pet);

    // Builds every node of the scene; false leaves the layer unusable.
    bool init();

    // --- top menu (navigation) -----------------------------------------------------------------------
    // To a new pet choice screen.
    void HomeAction();
    // Flips the sound switch (picture, music and volumes).
    void SoundAction();
    // To the pet's salon; the kept hair stays, so the salon shows it again.
    void SaloonAction();
    // To the pet's bath, forgetting the kept hair first.
    void BathtubAction();

    // --- categories ----------------------------------------------------------------------------------
    // Each opens its category at page 1, rings the button sound and sets its button jumping.
    void HatAction();
    void SunglassAction();
    void DressAction();
    void BackgroundAction();

    // --- the pet -------------------------------------------------------------------------------------
    // Starts the face's idle loop, for the life of the scene.
    void NormalAnimation();
    // Build the 95 stubs, then the 95 locks over them, as children of this layer.
    void setCharacterShortHair();
    void setCharacterHair();
    // Shows the kept hair when the pet's kept-hair flag is exactly 1.
    void Reset_Hair();

    // --- camera -------------------------------------------------------------------------------------
    // Flashes, clicks and hands the scene, without the camera and its flash, to the host's album;
    // where the host keeps no photos it only logs.
    void PhotoAction();

    // Paging, the open category's item, then the clip-art pick, delete and rotate controls.
    void onTouchesBegan(const snug::TouchSet& touches) override;
    // Drags the picked hat with the finger.
    void onTouchesMoved(const snug::TouchSet& touches) override;
    // Lets go of the dragged hat and stops any turning.
    void onTouchesEnded(const snug::TouchSet& touches) override;
    void onTouchesCancelled(const snug::TouchSet& touches) override;
    // Stops the effects and goes to a new pet choice screen.
    void onBackKey() override;

    // --- views ---------------------------------------------------------------------------------------
    // This pet's row of the design.
    [[nodiscard]] const DressUpPet& pet() const { return m_dressUp.pet; }
    // The 95 short and long strands, children of this layer.
    [[nodiscard]] const HairStrands& hair() const { return m_hair; }
    [[nodiscard]] const Buttons& buttons() const { return m_buttons; }
    [[nodiscard]] ItemPanel& panel() { return m_panel; }
    [[nodiscard]] ItemCategory& category(DressUpCategory which) { return m_panel.category(which); }
    [[nodiscard]] ClipArtHats& clipArts() { return m_clipArts; }
    [[nodiscard]] Wardrobe& wardrobe() { return m_wardrobe; }

    // The camera (camera.cpp): its button, its menu and the flash over everything.
    snug::MenuItemImage* cameraItem = nullptr;
    snug::Menu* cameraMenu = nullptr;
    snug::Sprite* cameraFlash = nullptr;

    // The face that plays the idle loop (a view for tests).
    [[nodiscard]] snug::Sprite* faceSprite() const { return m_petSprites[3]; }

private:
    void beginTouch(const snug::Touch& finger);
    void buildTopMenu();
    void buildPet();
    void buildCamera();
    void openCategoryAction(DressUpCategory category);

    DressUpContext m_dressUp;
    ItemPanel m_panel;
    ClipArtHats m_clipArts{m_dressUp};
    Wardrobe m_wardrobe{m_dressUp};
    HairStrands m_hair;
    Buttons m_buttons;
    // The pet itself: its base, body, hand and the face that plays the idle loop.
    std::array<snug::Sprite*, 4> m_petSprites{};
};

// The dog's dress-up scene.
class Level3_Dog_DressUp final : public DressUpScene {
public:
    Level3_Dog_DressUp();
    // A scene holding a freshly built dog dress-up layer, or nullptr when the build fails.
    static std::shared_ptr<snug::Scene> scene();
};

// The cat's dress-up scene.
class Level4_Cat_DressUp final : public DressUpScene {
public:
    Level4_Cat_DressUp();
    // A scene holding a freshly built cat dress-up layer, or nullptr when the build fails.
    static std::shared_ptr<snug::Scene> scene();
};
