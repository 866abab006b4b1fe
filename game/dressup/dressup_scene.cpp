#include "game/dressup/dressup_scene.hpp"

#include "engine/actions.hpp"
#include "engine/animate.hpp"
#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/menu.hpp"
#include "engine/services/audio_player.hpp"
#include "engine/sprite.hpp"
#include "game/common/game_state.hpp"
#include "game/common/sound_switch.hpp"
#include "game/dressup/dressup_pets.hpp"

namespace {

constexpr const char* kButtonSound = "DressUpBtn.mp3";
// Sprites are drawn at their natural size here.
constexpr snug::Vec2 kSpriteScale{1, 1};

} // namespace

// --- the shared context ---------------------------------------------------------------------------------

snug::Sprite* DressUpContext::add(const char* picture, snug::Vec2 at) {
    auto sprite = snug::Sprite::create(picture);
    sprite->setPosition(at);
    snug::Sprite* raw = sprite.get();
    layer.addChild(sprite);
    return raw;
}

bool DressUpContext::touched(const snug::Node* node) const {
    return node != nullptr && node->boundingBox().containsPoint(touchPoint);
}

void DressUpContext::playButtonSound() {
    auto& audio = snug::Director::instance().audio();
    audio.stopAllEffects();
    audio.playEffect(kButtonSound, false);
}

// --- build ----------------------------------------------------------------------------------------------

DressUpScene::DressUpScene(const DressUpPet& pet)
    : m_dressUp(*this, pet), m_panel(m_dressUp, [this](DressUpCategory which) { openCategoryAction(which); }),
      m_hair(pet.hairPet) {}

// The subclasses only choose a row and offer a factory, so a change in DressUpScene reaches both
// pets.
Level3_Dog_DressUp::Level3_Dog_DressUp() : DressUpScene(kDogDressUp) {}
Level4_Cat_DressUp::Level4_Cat_DressUp() : DressUpScene(kCatDressUp) {}

std::shared_ptr<snug::Scene> Level3_Dog_DressUp::scene() {
    return makeScene<Level3_Dog_DressUp>();
}
std::shared_ptr<snug::Scene> Level4_Cat_DressUp::scene() {
    return makeScene<Level4_Cat_DressUp>();
}

// The children in their order of arrival: among equal z-orders a later one draws on top.
bool DressUpScene::init() {
    setBackKeyEnabled(true);
    setTouchEnabled(true);

    m_wardrobe.buildBackground();
    buildTopMenu();
    m_panel.buildCategories();
    m_panel.buildPanel();
    buildPet();
    setCharacterShortHair();
    setCharacterHair();
    NormalAnimation();
    m_wardrobe.buildDress();
    m_clipArts.buildControls();
    m_wardrobe.buildAccessories();

    if (petState(pet().hairPet).hair.flag != 0) {
        Reset_Hair();
        m_wardrobe.Reset_Dress();
    }

    applySoundSwitchAtBuild(*m_buttons.soundItem, kDressupSoundButton);

    ItemCategory& hats = m_panel.category(DressUpCategory::Hat);
    hats.open = 1;
    hats.page = 1;
    m_panel.hatPanel_Display(1);
    m_panel.runSelectedJump(DressUpCategory::Hat);

    snug::Director::instance().audio().preloadEffect(kButtonSound);

    buildCamera();
    // While the child drags a hat or browses the panel, the room, the pet and what it wears stand
    // still: they show through one kept picture, made again whenever one of them changes.
    composeStillChildren();
    finishBuild(pet().screenName);
    return true;
}

void DressUpScene::buildTopMenu() {
    auto home = imageItem("dressup_home_ipad.png", {-450, 330}, [this](snug::Node*) { HomeAction(); });
    auto sound =
        imageItem("dressup_sound_ipad.png", pet().soundItemOffset, [this](snug::Node*) { SoundAction(); });
    auto salon = imageItem("dressup_haircut_ipad.png", {450, 350}, [this](snug::Node*) { SaloonAction(); });
    auto bath = imageItem("dressup_bathroom_ipad.png", {320, 350}, [this](snug::Node*) { BathtubAction(); });
    m_buttons.homeItem = home.get();
    m_buttons.soundItem = sound.get();
    m_buttons.salonItem = salon.get();
    m_buttons.bathItem = bath.get();
    auto menu = snug::Menu::create({home, sound, salon, bath});
    m_buttons.topMenu = menu.get();
    addChild(menu);
}

void DressUpScene::buildPet() {
    m_petSprites = {m_dressUp.add("dressup_base_ipad.png", {512, 54}),
                    m_dressUp.add(pet().body, pet().bodyAt), m_dressUp.add(pet().hand, pet().handAt),
                    m_dressUp.add(pet().face, pet().faceAt)};
}

void DressUpScene::NormalAnimation() {
    auto frames = snug::Animation::createWithNames({pet().idleFrames[0], pet().idleFrames[1]}, 1.0f);
    m_petSprites[3]->runAction(snug::RepeatForever::create(snug::Animate::create(frames)));
}

// The salon's hair, shown again here. The strand model is the salon's; this scene only builds the
// strands and reads the kept state back.
void DressUpScene::setCharacterShortHair() {
    m_hair.setCharacterShortHair(*this, kSpriteScale);
}

void DressUpScene::setCharacterHair() {
    m_hair.setCharacterHair(*this, kSpriteScale);
}

// Only while the pet's kept-hair flag is exactly 1; the dog's natural curls use its own pictures here.
void DressUpScene::Reset_Hair() {
    m_hair.applyKept(pet().naturalCurl);
}

// --- navigation -----------------------------------------------------------------------------------------

void DressUpScene::HomeAction() {
    goTo(Screen::PetChoice);
}

void DressUpScene::SoundAction() {
    toggleSoundSwitch(*m_buttons.soundItem, kDressupSoundButton);
}

// The kept-hair flag stays as it is, so the salon shows the kept hair again.
void DressUpScene::SaloonAction() {
    goTo(pet().salonScreen);
}

void DressUpScene::BathtubAction() {
    petState(pet().hairPet).hair.flag = 0;
    goTo(pet().bathScreen);
}

void DressUpScene::onBackKey() {
    backTo(Screen::PetChoice);
}

// --- categories -----------------------------------------------------------------------------------------

void DressUpScene::openCategoryAction(DressUpCategory category) {
    m_panel.open(category);
    if (category == DressUpCategory::Hat && pet().hatButtonShowsControls) {
        m_clipArts.showClipArtControls();
    }
}

void DressUpScene::HatAction() {
    openCategoryAction(DressUpCategory::Hat);
}
void DressUpScene::SunglassAction() {
    openCategoryAction(DressUpCategory::Sunglass);
}
void DressUpScene::DressAction() {
    openCategoryAction(DressUpCategory::Dress);
}
void DressUpScene::BackgroundAction() {
    openCategoryAction(DressUpCategory::Background);
}

// --- touches --------------------------------------------------------------------------------------------

// A finger that lands while another holds a hat (dragging or turning it) is left out: no paging, no
// pick, no drag. A tap that holds nothing leaves the scene free at once, so a hand resting on the
// screen never keeps another finger from the panel.
void DressUpScene::onTouchesBegan(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.land(touches);
    if (finger == nullptr) {
        return;
    }
    beginTouch(*finger);
    if (!m_clipArts.holding()) {
        m_strokeFinger.release();
    }
}

void DressUpScene::beginTouch(const snug::Touch& finger) {
    m_dressUp.touchPoint = touchPointGL(finger);
    m_panel.pagingStep();
    if (const auto category = m_panel.openCategory()) {
        if (*category == DressUpCategory::Hat) {
            m_clipArts.hatItemStep(m_panel.category(DressUpCategory::Hat).items);
        } else {
            m_wardrobe.wardrobeItemStep(m_panel.category(*category));
        }
    }
    m_clipArts.pickClipArt();
    if (m_clipArts.deleteStep()) {
        return;
    }
    m_clipArts.rotateStep();
}

void DressUpScene::onTouchesMoved(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.follow(touches);
    if (finger == nullptr) {
        return;
    }
    const snug::Vec2 at = m_dressUp.touchPoint = touchPointGL(*finger);
    snug::log("Moved --->  X : %f  Y : %f", static_cast<double>(at.x), static_cast<double>(at.y));
    m_clipArts.dragTo(at);
}

void DressUpScene::onTouchesEnded(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.lift(touches);
    if (finger == nullptr) {
        return;
    }
    m_dressUp.touchPoint = touchPointGL(*finger);
    m_clipArts.letGo();
}

// A cancelled touch ends like a lifted one, or a hat would turn or follow forever.
void DressUpScene::onTouchesCancelled(const snug::TouchSet& touches) {
    onTouchesEnded(touches);
}
