#pragma once

#include "engine/geometry.hpp"
#include "game/bath/bath_context.hpp"
#include "game/bath/bath_tool.hpp"
#include "game/common/layout.hpp"
#include "game/common/scene_layer.hpp"

#include <array>
#include <memory>
#include <vector>

namespace snug {
class Menu;
class MenuItemImage;
class Texture;
} // namespace snug

struct BathPet;

// The bath: the pet in a tub between two columns of tools, with the wash layer the creams are rubbed
// into. One design for both pets; the pet's row of BathPet holds every difference. The tools are
// objects over one context (the pet's sprites, the creams' marks, the moods, the wash layer); the
// scene builds them, keeps the buttons and hands each pick and touch to the tool picked last.
class BathScene : public SceneLayer {
public:
    // The tools in the order of their buttons.
    enum class Tool { Shower, Shampoo, Towel, Cream1, Cream2, Tissue };

    // The buttons of the one menu: the way out and the sound switch along the top, the tools in the
    // two columns.
    struct Buttons {
        snug::MenuItemImage* homeItem = nullptr;
        snug::MenuItemImage* soundItem = nullptr;
        snug::MenuItemImage* dressupItem = nullptr;
        snug::MenuItemImage* salonItem = nullptr;
        std::array<snug::MenuItemImage*, 6> tools{};
        snug::Menu* toolMenu = nullptr;
    };

    // `pet` is one of the constant rows, which outlive every scene.
    explicit BathScene(const BathPet& pet);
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
    // The wash layer's snapshot retaken (every hole closed), and one stamp where the brush is.
    void clearTexture() { m_bath.wash.clearTexture(); }
    void drawTexture() { m_bath.wash.drawTexture(); }

    // Draws as every layer does, except that whatever lies below the wash layer is drawn only where the
    // layer has holes: everywhere else the opaque snapshot paints over it.
    void visit(snug::DrawContext& context, const snug::Affine& parentTransform) override;

    // --- touches (those that began on a button never arrive here) -------------------------------
    void onTouchesBegan(const snug::TouchSet& touches) override;
    void onTouchesMoved(const snug::TouchSet& touches) override;
    void onTouchesEnded(const snug::TouchSet& touches) override;
    void onTouchesCancelled(const snug::TouchSet& touches) override;

    // --- views ------------------------------------------------------------------------------------
    [[nodiscard]] const BathPet& pet() const { return m_bath.pet; }
    [[nodiscard]] BathContext& context() { return m_bath; }
    [[nodiscard]] WashLayer& wash() { return m_bath.wash; }
    [[nodiscard]] const Buttons& buttons() const { return m_buttons; }
    [[nodiscard]] ShowerTool& shower() { return m_shower; }
    [[nodiscard]] ShampooTool& shampoo() { return m_shampoo; }
    [[nodiscard]] TowelTool& towel() { return m_towel; }
    [[nodiscard]] TissueTool& tissue() { return m_tissue; }
    // Whether a stroke paints: a cream was picked last.
    [[nodiscard]] bool creamPaintOn() const { return m_current == &m_cream1 || m_current == &m_cream2; }
    // A tool button and its rest offset in the menu.
    [[nodiscard]] snug::MenuItemImage* toolItem(Tool tool) const;
    [[nodiscard]] static snug::Vec2 restOffset(Tool tool);

private:
    void addChildren();
    void addButtons();
    void leaveFor(Screen next, bool clearsKeptHair);
    void pickTool(Tool tool);

    BathContext m_bath;
    ShowerTool m_shower{m_bath};
    ShampooTool m_shampoo{m_bath};
    TowelTool m_towel{m_bath};
    CreamTool m_cream1{m_bath, 1};
    CreamTool m_cream2{m_bath, 2};
    TissueTool m_tissue{m_bath};
    // The tools in the order of Tool.
    std::array<BathTool*, 6> m_tools{&m_shower, &m_shampoo, &m_towel, &m_cream1, &m_cream2, &m_tissue};
    // The tool picked last, which every touch goes to; none before the first pick.
    BathTool* m_current = nullptr;
    Buttons m_buttons;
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
