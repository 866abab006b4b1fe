#include "game/dressup/dressup_scene.hpp"

#include "engine/actions.hpp"
#include "engine/animate.hpp"
#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/menu.hpp"
#include "engine/services/audio_player.hpp"
#include "engine/sprite.hpp"
#include "game/common/sound_switch.hpp"
#include "game/dressup/dressup_pets.hpp"

namespace {
constexpr const char* kButtonSound = "DressUpBtn.mp3";
} // namespace

Level3_Dog_DressUp::Level3_Dog_DressUp() : DressUpScene(kDogDressUp) {}
Level4_Cat_DressUp::Level4_Cat_DressUp() : DressUpScene(kCatDressUp) {}

std::shared_ptr<snug::Scene> Level3_Dog_DressUp::scene() {
    return makeScene<Level3_Dog_DressUp>();
}
std::shared_ptr<snug::Scene> Level4_Cat_DressUp::scene() {
    return makeScene<Level4_Cat_DressUp>();
}

bool DressUpScene::init() {
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    clipArtCount = draggedTag = selectedTag = 0;
    hatOpen = hatPage = sunglassOpen = sunglassPage = dressOpen = dressPage = backgroundOpen =
        backgroundPage = 0;

    auto bg = snug::Sprite::create(m_pet.backgroundAtBuild);
    bg->setPosition(512, 384);
    background = bg.get();
    addChild(bg);

    buildTopMenu();
    buildCategories();
    buildPanel();
    buildPet();
    setCharacterShortHair();
    setCharacterHair();
    NormalAnimation();
    buildOutfit();

    if (petState(m_pet.hairPet).hair.flag != 0) {
        Reset_Hair();
        Reset_Dress();
    }

    applySoundSwitchAtBuild(*soundItem, kDressupSoundButton);

    hatOpen = 1;
    hatPage = 1;
    hatPanel_Display(1);
    runSelectedJump(*hatItem, DressUpCategory::Hat);

    snug::Director::instance().audio().preloadEffect(kButtonSound);

    buildCamera();
    finishBuild(m_pet.screenName);
    return true;
}

void DressUpScene::buildTopMenu() {
    auto home = imageItem("dressup_home_ipad.png", {-450, 330}, [this](snug::Node*) { HomeAction(); });
    auto sound =
        imageItem("dressup_sound_ipad.png", m_pet.soundItemOffset, [this](snug::Node*) { SoundAction(); });
    auto salon = imageItem("dressup_haircut_ipad.png", {450, 350}, [this](snug::Node*) { SaloonAction(); });
    auto bath = imageItem("dressup_bathroom_ipad.png", {320, 350}, [this](snug::Node*) { BathtubAction(); });
    homeItem = home.get();
    soundItem = sound.get();
    salonItem = salon.get();
    bathItem = bath.get();
    auto menu = snug::Menu::create({home, sound, salon, bath});
    topMenu = menu.get();
    addChild(menu);
}

void DressUpScene::buildCategories() {
    constexpr std::array<snug::Vec2, 4> kFrames{{{102, 530}, {102, 380}, {102, 230}, {102, 80}}};
    for (std::size_t i = 0; i < kFrames.size(); ++i) {
        auto frame = snug::Sprite::create("dressup_btn_ipad.png");
        frame->setPosition(kFrames[i]);
        categoryFrames[i] = frame.get();
        addChild(frame);
    }

    using C = DressUpCategory;
    auto bg = imageItem("dressup_backgrounds_ipad.png", categoryButtonOffset(C::Background),
                        [this](snug::Node*) { BackgroundAction(); });
    auto dress = imageItem("dressup_dress_ipad.png", categoryButtonOffset(C::Dress),
                           [this](snug::Node*) { DressAction(); });
    auto hat =
        imageItem("dressup_hat_ipad.png", categoryButtonOffset(C::Hat), [this](snug::Node*) { HatAction(); });
    auto sunglass = imageItem("dressup_sunglass_ipad.png", categoryButtonOffset(C::Sunglass),
                              [this](snug::Node*) { SunglassAction(); });
    backgroundItem = bg.get();
    dressItem = dress.get();
    hatItem = hat.get();
    sunglassItem = sunglass.get();
    auto menu = snug::Menu::create({bg, dress, hat, sunglass});
    categoryMenu = menu.get();
    addChild(menu, m_pet.categoryMenuZ);
}

void DressUpScene::buildPanel() {
    auto panelSprite = snug::Sprite::create(kDressUpPanel);
    panelSprite->setPosition(948, 324);
    panel = panelSprite.get();
    addChild(panelSprite);

    auto parkedItem = [this](const PictureFamily& family, int value) {
        auto item = snug::Sprite::create(family.name(value).value_or(""));
        item->setPosition(kParked);
        addChild(item);
        return item;
    };
    for (int n = 0; n < kPanelItemCount; ++n) {
        const auto i = static_cast<std::size_t>(n);
        dressPanelItems[i] = parkedItem(m_pet.dressPanel, n + 1).get();
        auto hat = parkedItem(m_pet.hatPanel, n);
        // The clip-art step reads the hat number back from the item.
        hat->setTag(n);
        hatPanelItems[i] = hat.get();
        sunglassPanelItems[i] = parkedItem(m_pet.sunglassPanel, n).get();
        backgroundPanelItems[i] = parkedItem(m_pet.backgroundPanel, n + 1).get();
    }

    auto down = snug::Sprite::create("dressup_down_ipad.png");
    down->setPosition(820, 155);
    downArrow = down.get();
    addChild(down);
    auto up = snug::Sprite::create("dressup_up_ipad.png");
    up->setPosition(kParked);
    upArrow = up.get();
    addChild(up);
}

void DressUpScene::buildPet() {
    auto place = [this](const char* picture, snug::Vec2 at) {
        auto sprite = snug::Sprite::create(picture);
        sprite->setPosition(at);
        addChild(sprite);
        return sprite.get();
    };
    baseSprite = place("dressup_base_ipad.png", {512, 54});
    bodySprite = place(m_pet.body, m_pet.bodyAt);
    handSprite = place(m_pet.hand, m_pet.handAt);
    faceSprite = place(m_pet.face, m_pet.faceAt);
}

void DressUpScene::buildOutfit() {
    auto place = [this](const PictureFamily& family, int value, snug::Vec2 at) {
        auto sprite = snug::Sprite::create(family.name(value).value_or(""));
        sprite->setPosition(at);
        addChild(sprite);
        return sprite.get();
    };
    auto parked = [this](const char* picture) {
        auto sprite = snug::Sprite::create(picture);
        sprite->setPosition(kParked);
        addChild(sprite);
        return sprite.get();
    };
    dressSprite = place(m_pet.dressPicture, 1, m_pet.dressAt);
    clipArtPanel = parked("ClipArt_uppannel.png");
    clipArtDelete = parked("ClipArt_delete.png");
    clipArtRotateLeft = parked("ClipArt_rotateleft.png");
    clipArtRotateRight = parked("ClipArt_rotateright.png");
    sunglassSprite = place(m_pet.sunglassPicture, 0, m_pet.sunglassAt);
    toySprite = place(m_pet.toyPicture, 0, m_pet.toyAt);
    scarfSprite = place(m_pet.scarfPicture, 0, m_pet.scarfAt);
    shoesSprite = place(m_pet.shoesPicture, 0, m_pet.shoesAt);
}

void DressUpScene::NormalAnimation() {
    auto frames = snug::Animation::createWithNames({m_pet.idleFrames[0], m_pet.idleFrames[1]}, 1.0f);
    faceSprite->runAction(snug::RepeatForever::create(snug::Animate::create(frames)));
}

// --- navigation -----------------------------------------------------------------------------------------

void DressUpScene::HomeAction() {
    goTo(Screen::PetChoice);
}

void DressUpScene::SoundAction() {
    toggleSoundSwitch(*soundItem, kDressupSoundButton);
}

// The kept-hair flag stays as it is, so the salon shows the kept hair again.
void DressUpScene::SaloonAction() {
    goTo(m_pet.salonScreen);
}

void DressUpScene::BathtubAction() {
    petState(m_pet.hairPet).hair.flag = 0;
    goTo(m_pet.bathScreen);
}

void DressUpScene::onBackKey() {
    backTo(Screen::PetChoice);
}

// --- touches --------------------------------------------------------------------------------------------

// A finger that lands while another holds the scene is left out: no paging, no pick, no drag.
void DressUpScene::onTouchesBegan(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.land(touches);
    if (finger == nullptr) {
        return;
    }
    touchPoint = touchPointGL(*finger);
    pagingStep();
    if (const auto category = openCategory()) {
        if (*category == DressUpCategory::Hat) {
            hatItemStep();
        } else {
            wardrobeItemStep(*category);
        }
    }
    pickClipArt();
    if (deleteStep()) {
        return;
    }
    rotateStep();
}

void DressUpScene::onTouchesMoved(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.follow(touches);
    if (finger == nullptr) {
        return;
    }
    touchPoint = touchPointGL(*finger);
    snug::log("Moved --->  X : %f  Y : %f", static_cast<double>(touchPoint.x),
              static_cast<double>(touchPoint.y));
    if (snug::Sprite* dragged = clipArt(draggedTag)) {
        dragged->setPosition(touchPoint);
    }
}

void DressUpScene::onTouchesEnded(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.lift(touches);
    if (finger == nullptr) {
        return;
    }
    touchPoint = touchPointGL(*finger);
    draggedTag = 0;
    unschedule("HatRightRotateAction");
    unschedule("HatLeftRotateAction");
}

// A cancelled touch ends like a lifted one, or a hat would turn or follow forever.
void DressUpScene::onTouchesCancelled(const snug::TouchSet& touches) {
    onTouchesEnded(touches);
}

// --- common ---------------------------------------------------------------------------------------------

bool DressUpScene::touched(const snug::Node* node) const {
    return node != nullptr && node->boundingBox().containsPoint(touchPoint);
}

void DressUpScene::playButtonSound() {
    auto& audio = snug::Director::instance().audio();
    audio.stopAllEffects();
    audio.playEffect(kButtonSound, false);
}
