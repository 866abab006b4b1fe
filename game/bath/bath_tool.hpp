#pragma once

// A bath tool: the props it brings (each tool owns its sprites, children of the scene layer), what
// its pick sets up and what the finger does with it. The scene holds one per button over the one
// context and hands each pick and touch to the one picked.

#include "engine/geometry.hpp"

namespace snug {
class Sprite;
} // namespace snug

struct BathContext;

class BathTool {
public:
    // The context outlives every tool made over it.
    explicit BathTool(BathContext& bath) : m_bath(bath) {}
    virtual ~BathTool() = default;
    BathTool(const BathTool&) = delete;
    BathTool& operator=(const BathTool&) = delete;

    // Its props back at rest (part of Menu_Position).
    virtual void rest() {}
    // Another tool is being picked: this one's modes go off.
    virtual void putDown() {}
    // Picked, after the steps every pick shares: its modes and its props set out.
    virtual void pick() = 0;
    // The finger came down, moved, lifted, with this tool picked last.
    virtual void began() {}
    virtual void moved() {}
    virtual void ended() {}

protected:
    BathContext& m_bath;
};

// The water: the valve turns it on and off; the water itself runs for the whole life of the scene
// and the shower only shows or hides it.
class ShowerTool final : public BathTool {
public:
    using BathTool::BathTool;
    void build();
    void startWater();
    // Toggles the water; each toggle rinses the creams that were applied.
    void pick() override;
    // Another tool turns the water off, silently: no foam cleared by the switch itself, no mood.
    void turnOffQuietly();

    snug::Sprite* valveSprite = nullptr;
    snug::Sprite* showerSprite = nullptr;
    int showerOn = 0;
};

// The bottle: dragged onto the hair and let go it squeezes a drop; the third drop brings the hand,
// which rubs the lather up.
class ShampooTool final : public BathTool {
public:
    using BathTool::BathTool;
    void build();
    void rest() override;
    void putDown() override;
    void pick() override;
    void began() override;
    void moved() override;
    void ended() override;

    snug::Sprite* bottleSprite = nullptr;
    snug::Sprite* dropSprite = nullptr;
    snug::Sprite* handSprite = nullptr;
    // 0 put away, 1 out, 2 dragged, 3 let go on the hair.
    int shampooState = 0;
    int squeezeCount = 1;
    int handRubOn = 0;
    bool blowPending = false;

private:
    void rubFoam();
    void squeezeBottle();
};

// The towel: rubbed over the pet long enough, it dries the hair and pleases the pet.
class TowelTool final : public BathTool {
public:
    using BathTool::BathTool;
    void build();
    void rest() override;
    void putDown() override;
    void pick() override;
    void moved() override;

    snug::Sprite* towelSprite = nullptr;
    int towelOn = 0;
    int towelRubCount = 0;
    bool happyPending = false;
};

// Cream 1 or cream 2: the finger rubs the wash layer away so the cream's mask shows.
class CreamTool final : public BathTool {
public:
    // `index` is 1 or 2.
    CreamTool(BathContext& bath, int index) : BathTool(bath), m_index(index) {}
    void pick() override;
    void moved() override;

private:
    int m_index;
};

// The tissue: wiped over the nose it shrinks the drop until it is gone and the pet is calm again.
class TissueTool final : public BathTool {
public:
    using BathTool::BathTool;
    void build();
    void rest() override;
    void putDown() override;
    void pick() override;
    void moved() override;

    snug::Sprite* tissueSprite = nullptr;
    snug::Sprite* noseDropSprite = nullptr;
    int tissueOn = 0;
};
