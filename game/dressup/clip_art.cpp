// A deleted hat leaves the layer instead of being parked: once deleted, no touch, drag or turn can reach
// it again (it is neither selected nor dragged, and a parked node is never hit), so a parked one would
// only be a node that every frame visits and every pick searches, growing with each stamp. Tags keep
// counting, so a tag still names one hat for good.
#include "game/dressup/clip_art.hpp"

#include "engine/sprite.hpp"
#include "game/common/layout.hpp"
#include "game/dressup/dressup_pet.hpp"

namespace {

constexpr snug::Vec2 kStampAt{512, 400};
constexpr snug::Vec2 kControlsPanelAt{575, 710};
constexpr snug::Vec2 kDeleteAt{585, 710};
constexpr snug::Vec2 kRotateLeftAt{455, 710};
constexpr snug::Vec2 kRotateRightAt{705, 710};
constexpr float kTurnPerFrame = 5.0f;

} // namespace

void ClipArtHats::buildControls() {
    clipArtPanel = m_dressUp.add("ClipArt_uppannel.png", kParked);
    clipArtDelete = m_dressUp.add("ClipArt_delete.png", kParked);
    clipArtRotateLeft = m_dressUp.add("ClipArt_rotateleft.png", kParked);
    clipArtRotateRight = m_dressUp.add("ClipArt_rotateright.png", kParked);
}

snug::Sprite* ClipArtHats::clipArt(int tag) const {
    // Only tags this scene stamped: 0 ("none") and the hat panel items' tags 0..19 are never clip-arts.
    if (tag < kFirstClipArtTag || tag - kFirstClipArtTag >= clipArtCount) {
        return nullptr;
    }
    return dynamic_cast<snug::Sprite*>(m_dressUp.layer.getChildByTag(tag));
}

void ClipArtHats::showClipArtControls() {
    clipArtPanel->setPosition(kControlsPanelAt);
    clipArtDelete->setPosition(kDeleteAt);
    clipArtRotateLeft->setPosition(kRotateLeftAt);
    clipArtRotateRight->setPosition(kRotateRightAt);
}

void ClipArtHats::parkClipArtControls() {
    for (snug::Sprite* control : {clipArtPanel, clipArtDelete, clipArtRotateLeft, clipArtRotateRight}) {
        control->setPosition(kParked);
    }
}

void ClipArtHats::hatItemStep(const PanelItems& hatItems) {
    DressUpContext::playButtonSound();
    if (m_dressUp.pet.everyHatTouchShowsControls) {
        showClipArtControls();
    }
    if (m_dressUp.touched(hatItems[0])) {
        showClipArtControls();
        removeEveryClipArt();
        draggedTag = 0;
        selectedTag = 0;
        return;
    }
    for (int n = 1; n < kPanelItemCount; ++n) {
        snug::Sprite* item = hatItems[static_cast<std::size_t>(n)];
        if (m_dressUp.touched(item)) {
            showClipArtControls();
            stampClipArt(item->tag());
            return;
        }
    }
}

void ClipArtHats::stampClipArt(int hat) {
    // The hat number comes from the item's tag; one outside the hat pictures stamps nothing.
    const auto picture = m_dressUp.pet.hatPicture.name(hat);
    if (!picture) {
        return;
    }
    auto clip = snug::Sprite::create(*picture);
    clip->setPosition(kStampAt);
    m_dressUp.layer.addChild(clip, 0, kFirstClipArtTag + clipArtCount);
    lastClipArt = clip.get();
    ++clipArtCount;
}

void ClipArtHats::removeEveryClipArt() {
    for (int tag = kFirstClipArtTag; tag < kFirstClipArtTag + clipArtCount; ++tag) {
        removeClipArt(clipArt(tag));
    }
}

void ClipArtHats::removeClipArt(snug::Sprite* clip) {
    if (clip == nullptr) {
        return;
    }
    if (clip == lastClipArt) {
        lastClipArt = nullptr;
    }
    m_dressUp.layer.removeChild(clip);
}

void ClipArtHats::pickClipArt() {
    // Newest first: of overlapping hats, the one drawn on top is the one picked.
    for (int tag = kFirstClipArtTag + clipArtCount - 1; tag >= kFirstClipArtTag; --tag) {
        if (m_dressUp.touched(clipArt(tag))) {
            showClipArtControls();
            draggedTag = tag;
            selectedTag = tag;
            return;
        }
    }
}

bool ClipArtHats::deleteStep() {
    if (!m_dressUp.touched(clipArtDelete)) {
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

void ClipArtHats::rotateStep() {
    // "rotateleft" starts the clockwise turn and "rotateright" the other; each picture draws the turn it
    // makes.
    if (m_dressUp.touched(clipArtRotateLeft)) {
        m_dressUp.layer.schedule([this](float) { HatRightRotateAction(); }, 0, "HatRightRotateAction");
        m_turning = true;
    } else if (m_dressUp.touched(clipArtRotateRight)) {
        m_dressUp.layer.schedule([this](float) { HatLeftRotateAction(); }, 0, "HatLeftRotateAction");
        m_turning = true;
    }
}

void ClipArtHats::dragTo(snug::Vec2 at) {
    if (snug::Sprite* dragged = clipArt(draggedTag)) {
        dragged->setPosition(at);
    }
}

void ClipArtHats::letGo() {
    draggedTag = 0;
    m_turning = false;
    m_dressUp.layer.unschedule("HatRightRotateAction");
    m_dressUp.layer.unschedule("HatLeftRotateAction");
}

void ClipArtHats::HatRightRotateAction() {
    if (snug::Sprite* selected = clipArt(selectedTag)) {
        selected->setRotation(selected->rotation() + kTurnPerFrame);
    }
}

void ClipArtHats::HatLeftRotateAction() {
    if (snug::Sprite* selected = clipArt(selectedTag)) {
        selected->setRotation(selected->rotation() - kTurnPerFrame);
    }
}
