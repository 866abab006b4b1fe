// Clip-art hats: stamped from the hat panel, picked by a touch (the newest first), dragged by the finger,
// turned while a rotate control is held. A deleted hat leaves the layer instead of being parked: once
// deleted, no touch, drag or turn can reach it again (it is neither selected nor dragged, and a parked
// node is never hit), so a parked one would only be a node that every frame visits and every pick
// searches, growing with each stamp. Tags keep counting, so a tag still names one hat for good.
#include "engine/sprite.hpp"
#include "game/dressup/dressup_scene.hpp"

namespace {

constexpr snug::Vec2 kStampAt{512, 400};
constexpr snug::Vec2 kControlsPanelAt{575, 710};
constexpr snug::Vec2 kDeleteAt{585, 710};
constexpr snug::Vec2 kRotateLeftAt{455, 710};
constexpr snug::Vec2 kRotateRightAt{705, 710};
constexpr float kTurnPerFrame = 5.0f;

} // namespace

snug::Sprite* DressUpScene::clipArt(int tag) const {
    // Only tags this scene stamped: 0 ("none") and the hat panel items' tags 0..19 are never clip-arts.
    if (tag < kFirstClipArtTag || tag - kFirstClipArtTag >= clipArtCount) {
        return nullptr;
    }
    return dynamic_cast<snug::Sprite*>(getChildByTag(tag));
}

void DressUpScene::showClipArtControls() {
    clipArtPanel->setPosition(kControlsPanelAt);
    clipArtDelete->setPosition(kDeleteAt);
    clipArtRotateLeft->setPosition(kRotateLeftAt);
    clipArtRotateRight->setPosition(kRotateRightAt);
}

void DressUpScene::parkClipArtControls() {
    for (snug::Sprite* control : {clipArtPanel, clipArtDelete, clipArtRotateLeft, clipArtRotateRight}) {
        control->setPosition(kParked);
    }
}

void DressUpScene::hatItemStep() {
    playButtonSound();
    if (m_pet.everyHatTouchShowsControls) {
        showClipArtControls();
    }
    if (touched(hatPanelItems[0])) {
        showClipArtControls();
        removeEveryClipArt();
        draggedTag = 0;
        selectedTag = 0;
        return;
    }
    for (int n = 1; n < kPanelItemCount; ++n) {
        snug::Sprite* item = hatPanelItems[static_cast<std::size_t>(n)];
        if (touched(item)) {
            showClipArtControls();
            stampClipArt(item->tag());
            return;
        }
    }
}

void DressUpScene::stampClipArt(int hat) {
    // The hat number comes from the item's tag; one outside the hat pictures stamps nothing.
    const auto picture = m_pet.hatPicture.name(hat);
    if (!picture) {
        return;
    }
    auto clip = snug::Sprite::create(*picture);
    clip->setPosition(kStampAt);
    addChild(clip, 0, kFirstClipArtTag + clipArtCount);
    lastClipArt = clip.get();
    ++clipArtCount;
}

void DressUpScene::removeEveryClipArt() {
    for (int tag = kFirstClipArtTag; tag < kFirstClipArtTag + clipArtCount; ++tag) {
        removeClipArt(clipArt(tag));
    }
}

void DressUpScene::removeClipArt(snug::Sprite* clip) {
    if (clip == nullptr) {
        return;
    }
    if (clip == lastClipArt) {
        lastClipArt = nullptr;
    }
    removeChild(clip);
}

void DressUpScene::pickClipArt() {
    // Newest first: of overlapping hats, the one drawn on top is the one picked.
    for (int tag = kFirstClipArtTag + clipArtCount - 1; tag >= kFirstClipArtTag; --tag) {
        if (touched(clipArt(tag))) {
            showClipArtControls();
            draggedTag = tag;
            selectedTag = tag;
            return;
        }
    }
}

bool DressUpScene::deleteStep() {
    if (!touched(clipArtDelete)) {
        return false;
    }
    parkClipArtControls();
    if (snug::Sprite* selected = clipArt(selectedTag)) {
        // A hat picked by this same touch would otherwise follow the finger back out of the bin.
        if (draggedTag == selectedTag) {
            draggedTag = 0;
        }
        removeClipArt(selected);
    }
    selectedTag = 0;
    return true;
}

void DressUpScene::rotateStep() {
    // "rotateleft" starts the clockwise turn and "rotateright" the other; each picture draws the turn it
    // makes.
    if (touched(clipArtRotateLeft)) {
        schedule([this](float) { HatRightRotateAction(); }, 0, "HatRightRotateAction");
    } else if (touched(clipArtRotateRight)) {
        schedule([this](float) { HatLeftRotateAction(); }, 0, "HatLeftRotateAction");
    }
}

void DressUpScene::HatRightRotateAction() {
    if (snug::Sprite* selected = clipArt(selectedTag)) {
        selected->setRotation(selected->rotation() + kTurnPerFrame);
    }
}

void DressUpScene::HatLeftRotateAction() {
    if (snug::Sprite* selected = clipArt(selectedTag)) {
        selected->setRotation(selected->rotation() - kTurnPerFrame);
    }
}
