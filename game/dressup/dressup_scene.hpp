#pragma once

#include "engine/geometry.hpp"
#include "game/common/layout.hpp"
#include "game/common/scene_layer.hpp"
#include "game/dressup/dressup_pet.hpp"

#include <array>
#include <memory>
#include <optional>

namespace snug {
class Menu;
class MenuItemImage;
class Node;
class Sprite;
} // namespace snug

// The four categories of the left column, in the order of their panel item arrays.
enum class DressUpCategory { Hat, Sunglass, Dress, Background };

// The dress-up corner of one pet: the pet with its salon hair, the category buttons, the paged item
// panel, the wardrobe and the clip-art hats. All node members observe children of this layer and live
// as long as the scene.
class DressUpScene : public SceneLayer {
public:
    // Twenty items per category, five slots, so four pages.
    static constexpr int kPanelItemCount = 20;
    static constexpr int kPanelSlotCount = 5;
    static constexpr int kPanelPageCount = 4;
    // Clip-art k of a scene carries the tag 1000 + k; tags are never reused.
    static constexpr int kFirstClipArtTag = 1000;
    using PanelItems = std::array<snug::Sprite*, kPanelItemCount>;

    // `pet` outlives the scene (one of the two constant rows).
    explicit DressUpScene(const DressUpPet& pet) : m_pet(pet), m_hair(pet.hairPet) {}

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

    // --- categories and the item panel ---------------------------------------------------------------
    // Each opens its category at page 1, rings the button sound and sets its button jumping.
    void HatAction();
    void SunglassAction();
    void DressAction();
    void BackgroundAction();
    // Closes every category; the pages stay as they are.
    void Reset_Flag();
    // Parks every panel item of every category.
    void HideAllPannelSprite();
    // Each puts the five items of `page` (1 to 4) into the slots; any other page does nothing.
    void hatPanel_Display(int page);
    void sunglassPanel_Display(int page);
    void dressupPanel_Display(int page);
    void backgroundPanel_Display(int page);
    // The category whose open flag is 1, if any.
    [[nodiscard]] std::optional<DressUpCategory> openCategory() const;

    // --- the pet -------------------------------------------------------------------------------------
    // Starts the face's idle loop, for the life of the scene.
    void NormalAnimation();
    // Build the 95 stubs, then the 95 locks over them, as children of this layer.
    void setCharacterShortHair();
    void setCharacterHair();
    // Shows the kept hair when the pet's kept-hair flag is exactly 1.
    void Reset_Hair();
    // Puts the pet's wardrobe on; a value without a picture leaves that sprite as built.
    void Reset_Dress();

    // --- camera -------------------------------------------------------------------------------------
    // Flashes, clicks and hands the scene, without the camera and its flash, to the host's album;
    // where the host keeps no photos it only logs.
    void PhotoAction();

    // --- clip-art hats -------------------------------------------------------------------------------
    // Scheduled every frame while a rotate control is held: the selected hat turns 5 degrees clockwise
    // (right) or counter-clockwise (left).
    void HatRightRotateAction();
    void HatLeftRotateAction();
    // The clip-art stamped with `tag` in this scene, or nullptr for any other tag (0, a panel item's)
    // and for a hat that was deleted or cleared away.
    [[nodiscard]] snug::Sprite* clipArt(int tag) const;

    // Paging, the open category's item, then the clip-art pick, delete and rotate controls.
    void onTouchesBegan(const snug::TouchSet& touches) override;
    // Drags the picked hat with the finger.
    void onTouchesMoved(const snug::TouchSet& touches) override;
    // Lets go of the dragged hat and stops any turning.
    void onTouchesEnded(const snug::TouchSet& touches) override;
    void onTouchesCancelled(const snug::TouchSet& touches) override;
    // Stops the effects and goes to a new pet choice screen.
    void onBackKey() override;

    // This pet's row of the design.
    [[nodiscard]] const DressUpPet& pet() const { return m_pet; }
    // The 95 short and long strands, children of this layer.
    [[nodiscard]] const HairStrands& hair() const { return m_hair; }

    // --- members under the design's names (observers of this layer's children, or plain state) ------
    snug::Vec2 touchPoint;
    snug::Sprite* background = nullptr;
    snug::MenuItemImage* homeItem = nullptr;
    snug::MenuItemImage* soundItem = nullptr;
    snug::MenuItemImage* salonItem = nullptr;
    snug::MenuItemImage* bathItem = nullptr;
    snug::Menu* topMenu = nullptr;
    std::array<snug::Sprite*, 4> categoryFrames{};
    snug::MenuItemImage* hatItem = nullptr;
    snug::MenuItemImage* sunglassItem = nullptr;
    snug::MenuItemImage* dressItem = nullptr;
    snug::MenuItemImage* backgroundItem = nullptr;
    snug::Menu* categoryMenu = nullptr;
    snug::Sprite* panel = nullptr;
    PanelItems hatPanelItems{};
    PanelItems sunglassPanelItems{};
    PanelItems dressPanelItems{};
    PanelItems backgroundPanelItems{};
    snug::Sprite* downArrow = nullptr;
    snug::Sprite* upArrow = nullptr;
    snug::Sprite* baseSprite = nullptr;
    snug::Sprite* bodySprite = nullptr;
    snug::Sprite* handSprite = nullptr;
    snug::Sprite* faceSprite = nullptr;
    snug::Sprite* dressSprite = nullptr;
    snug::Sprite* sunglassSprite = nullptr;
    snug::Sprite* toySprite = nullptr;
    snug::Sprite* scarfSprite = nullptr;
    snug::Sprite* shoesSprite = nullptr;
    snug::Sprite* clipArtPanel = nullptr;
    snug::Sprite* clipArtDelete = nullptr;
    snug::Sprite* clipArtRotateLeft = nullptr;
    snug::Sprite* clipArtRotateRight = nullptr;
    snug::Sprite* lastClipArt = nullptr; // nullptr again once that hat is removed
    snug::MenuItemImage* cameraItem = nullptr;
    snug::Menu* cameraMenu = nullptr;
    snug::Sprite* cameraFlash = nullptr;
    int clipArtCount = 0;
    int draggedTag = 0;
    int selectedTag = 0;
    int hatOpen = 0, hatPage = 0;
    int sunglassOpen = 0, sunglassPage = 0;
    int dressOpen = 0, dressPage = 0;
    int backgroundOpen = 0, backgroundPage = 0;

private:
    // scene build and navigation
    void buildTopMenu();
    void buildCategories();
    void buildPanel();
    void buildPet();
    void buildOutfit();
    void buildCamera();

    // item panel
    void openCategoryAction(DressUpCategory category);
    void displayPage(DressUpCategory category, int page);
    void pagingStep();
    [[nodiscard]] int& openFlag(DressUpCategory category);
    [[nodiscard]] int& pageOf(DressUpCategory category);
    [[nodiscard]] PanelItems& panelItems(DressUpCategory category);
    [[nodiscard]] snug::MenuItemImage* categoryButton(DressUpCategory category) const;
    [[nodiscard]] static snug::Vec2 categoryButtonOffset(DressUpCategory category);
    void runSelectedJump(snug::MenuItemImage& button, DressUpCategory category);

    // wardrobe
    void wardrobeItemStep(DressUpCategory category);

    // clip-art hats
    void hatItemStep();
    void stampClipArt(int hat);
    void removeEveryClipArt();
    void removeClipArt(snug::Sprite* clip);
    void pickClipArt();
    void showClipArtControls();
    void parkClipArtControls();
    // Deletes the selected clip-art when the touch is on the delete control; true when it was.
    bool deleteStep();
    void rotateStep();

    // common
    [[nodiscard]] bool touched(const snug::Node* node) const;
    void playButtonSound();

    const DressUpPet& m_pet;
    HairStrands m_hair;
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
