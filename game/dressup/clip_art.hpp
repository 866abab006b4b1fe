#pragma once

// Clip-art hats: stamped from the hat panel, picked by a touch (the newest first), dragged by the finger,
// turned while a rotate control is held, deleted with the bin.

#include "game/dressup/item_panel.hpp"

namespace snug {
class Sprite;
} // namespace snug

class ClipArtHats {
public:
    // Clip-art k of a scene carries the tag 1000 + k; tags are never reused.
    static constexpr int kFirstClipArtTag = 1000;

    explicit ClipArtHats(DressUpContext& dressUp) : m_dressUp(dressUp) {}

    // The controls, parked, as children of the layer.
    void buildControls();
    void showClipArtControls();
    void parkClipArtControls();

    // The clip-art stamped with `tag` in this scene, or nullptr for any other tag (0, a panel item's)
    // and for a hat that was deleted or cleared away.
    [[nodiscard]] snug::Sprite* clipArt(int tag) const;

    // A touch with the hats open: item 0 clears every hat, any other stamps its hat.
    void hatItemStep(const PanelItems& hatItems);
    // The newest hat under the finger is picked: selected and dragged.
    void pickClipArt();
    // Deletes the selected clip-art when the touch is on the delete control; true when it was.
    bool deleteStep();
    // A rotate control under the finger starts its turn, every frame until the finger lifts.
    void rotateStep();
    // The dragged hat follows the finger.
    void dragTo(snug::Vec2 at);
    // The finger lifted: nothing is dragged or turned any more.
    void letGo();
    // Whether the finger holds a hat: dragging it, or holding a rotate control that turns it.
    [[nodiscard]] bool holding() const { return draggedTag != 0 || m_turning; }

    // Scheduled every frame while a rotate control is held: the selected hat turns 5 degrees clockwise
    // (right) or counter-clockwise (left).
    void HatRightRotateAction();
    void HatLeftRotateAction();

    snug::Sprite* clipArtPanel = nullptr;
    snug::Sprite* clipArtDelete = nullptr;
    snug::Sprite* clipArtRotateLeft = nullptr;
    snug::Sprite* clipArtRotateRight = nullptr;
    snug::Sprite* lastClipArt = nullptr; // nullptr again once that hat is removed
    int clipArtCount = 0;
    int draggedTag = 0;
    int selectedTag = 0;

private:
    void stampClipArt(int hat);
    void removeEveryClipArt();
    void removeClipArt(snug::Sprite* clip);

    DressUpContext& m_dressUp;
    bool m_turning = false;
};
