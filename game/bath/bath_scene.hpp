#pragma once

#include "engine/geometry.hpp"
#include "engine/services/audio_player.hpp"
#include "game/common/layout.hpp"
#include "game/common/scene_layer.hpp"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace snug {
class Menu;
class MenuItemImage;
class RenderTexture;
class Sprite;
class Texture;
} // namespace snug

struct BathPet;

// The id of the last sound of one kind. It holds a placeholder until its first sound; stopping by id
// skips a placeholder, which after enough sounds may be the id of some other, running effect.
struct SoundHandle {
    snug::EffectId id;
    bool played = false;

    SoundHandle& operator=(snug::EffectId playedId) {
        id = playedId;
        played = true;
        return *this;
    }
    operator snug::EffectId() const { return id; }
};

// The bath: the pet in a tub between two columns of tools, with the wash layer the creams are rubbed
// into. One design for both pets; the pet's row of BathPet holds every difference. Every sprite and
// item below is owned by the scene graph and lives as long as the scene; the members only observe.
class BathScene : public SceneLayer {
public:
    // The tools in the order of their buttons.
    enum class Tool { Shower, Shampoo, Towel, Cream1, Cream2, Tissue };

    // `pet` is one of the constant rows, which outlive every scene.
    explicit BathScene(const BathPet& pet) : pet(pet) {}
    // The build: every node, the start-up loops, music, preloads, first snapshot, resets, screen hit.
    bool init();

    // --- navigation and sound (the scene is replaced at the next frame) ---------------------------
    void HomeAction();
    void SoundAction();
    void SaloonAction();
    void DressupAction();
    void onBackKey() override;

    // --- tools ------------------------------------------------------------------------------------
    void Shower_Action();
    void Shampoo_Action();
    void Towel_Action();
    void Cream1_Action();
    void Cream2_Action();
    void Tissue_Action();

    // Props and tool buttons back to rest, layering for the resting phase, rinsed masks faded.
    void Menu_Position();
    // The pet's hair strand arrays and wardrobe choices back to a fresh start.
    void Reset_All_Data();

    // --- mood loops on petSprite, each with its sound (callers stop the running loop first) -------
    void NormalAnimation();
    void HappyAnimation();
    void SadAnimation();
    void BlowAnimation();

    // --- wash layer -------------------------------------------------------------------------------
    // Retakes the snapshot, which closes every hole.
    void clearTexture();
    // One brush stamp at the brush's present position, layered for painting first: one draw call.
    void drawTexture();
    // The stroke stepping of a move event: stamps 1 unit apart from strokeFrom towards strokeTo, all in
    // one batched draw, layered for painting once per stroke.
    void strokeBrush();

    // --- touches (those that began on a button never arrive here) -------------------------------
    void onTouchesBegan(const snug::TouchSet& touches) override;
    void onTouchesMoved(const snug::TouchSet& touches) override;
    void onTouchesEnded(const snug::TouchSet& touches) override;

    // The design's members, in its order.
    snug::Vec2 touchPoint;
    snug::Size winSize;
    float spriteScaleX = 1;
    float spriteScaleY = 1;
    snug::Sprite* background = nullptr;
    snug::MenuItemImage* homeItem = nullptr;
    snug::MenuItemImage* soundItem = nullptr;
    snug::MenuItemImage* dressupItem = nullptr;
    snug::MenuItemImage* salonItem = nullptr;
    snug::MenuItemImage* showerItem = nullptr;
    snug::MenuItemImage* shampooItem = nullptr;
    snug::MenuItemImage* towelItem = nullptr;
    snug::MenuItemImage* cream1Item = nullptr;
    snug::MenuItemImage* cream2Item = nullptr;
    snug::MenuItemImage* tissueItem = nullptr;
    snug::Menu* toolMenu = nullptr;
    snug::Sprite* petSprite = nullptr;
    snug::Sprite* shortHandSprite = nullptr;
    snug::Sprite* hairSprite = nullptr;
    snug::Sprite* maskSprite1 = nullptr;
    snug::Sprite* maskSprite3 = nullptr;
    snug::Sprite* maskSprite4 = nullptr;
    int cream1Applied = 0;
    int cream2Applied = 0;
    int cream1Rinsed = 0;
    int cream2Rinsed = 0;
    int creamIndex = 0;
    bool creamPaintOn = false;
    snug::Sprite* bottleSprite = nullptr;
    snug::Sprite* handSprite = nullptr;
    snug::Sprite* tissueSprite = nullptr;
    snug::Sprite* towelSprite = nullptr;
    snug::Sprite* dropSprite = nullptr;
    snug::Sprite* noseDropSprite = nullptr;
    std::array<snug::Sprite*, 7> foamSprites{};
    snug::Sprite* valveSprite = nullptr;
    snug::Sprite* bubbleSprite1 = nullptr;
    snug::Sprite* bubbleSprite2 = nullptr;
    int showerOn = 0;
    int shampooState = 0;
    int towelOn = 0;
    int towelRubCount = 0;
    int handRubOn = 0;
    int squeezeCount = 1;
    int tissueOn = 0;
    snug::Sprite* showerSprite = nullptr;
    bool happyPending = false;
    bool blowPending = false;
    snug::Sprite* brushSprite = nullptr;
    snug::RenderTexture* washLayer = nullptr;
    snug::Vec2 strokeFrom;
    snug::Vec2 strokeTo;
    SoundHandle normalSoundId{snug::EffectId{kFirstPlaceholderEffectId}};
    SoundHandle happySoundId{snug::EffectId{kFirstPlaceholderEffectId + 1}};
    SoundHandle sadSoundId{snug::EffectId{kFirstPlaceholderEffectId + 2}};
    SoundHandle blowSoundId{snug::EffectId{kFirstPlaceholderEffectId + 3}};
    SoundHandle buttonSoundId{snug::EffectId{kFirstPlaceholderEffectId + 4}};

    // The pet this scene is for.
    const BathPet& pet;

    // A tool button and its rest offset in the menu.
    [[nodiscard]] snug::MenuItemImage* toolItem(Tool tool) const;
    [[nodiscard]] static snug::Vec2 restOffset(Tool tool);

private:
    void addChildren();
    void addButtons();
    void startLoops();
    void leaveFor(Screen next, bool clearsKeptHair);
    void playButtonSound();
    void runMood(std::span<const char* const> frames, const char* sound, SoundHandle& soundId);

    void pickTool(Tool tool);
    void showerToggle();
    void clearFoam();
    void rubFoam();
    void dragBottle();
    void wipeNose();
    void rubTowel();
    void squeezeBottle();

    void layerForPainting();
    void markCreamApplied();

    // The painting layering stands since the first stamp of this stroke; a touch began or any other
    // re-layering (Menu_Position) takes it away.
    bool m_strokeLayered = false;
    // The salon's first pictures, held so they are ready when the child goes on to it.
    std::vector<std::shared_ptr<snug::Texture>> m_salonPictures;
};

// The dog's bath.
class Level3_Dog_Bath final : public BathScene {
public:
    Level3_Dog_Bath();
    // A new scene holding a freshly built dog bath.
    static std::shared_ptr<snug::Scene> scene();
};

// The cat's bath.
class Level4_Cat_Bath final : public BathScene {
public:
    Level4_Cat_Bath();
    // A new scene holding a freshly built cat bath.
    static std::shared_ptr<snug::Scene> scene();
};
