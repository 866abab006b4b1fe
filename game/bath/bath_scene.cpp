#include "game/bath/bath_scene.hpp"

#include "engine/actions.hpp"
#include "engine/animate.hpp"
#include "engine/director.hpp"
#include "engine/menu.hpp"
#include "engine/render_texture.hpp"
#include "engine/services/audio_player.hpp"
#include "engine/sprite.hpp"
#include "game/bath/bath_pets.hpp"
#include "game/common/layout.hpp"
#include "game/common/screen.hpp"
#include "game/common/sound_switch.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kShowerFrames = 35;

constexpr std::array<snug::Vec2, 7> kFoamPoints{
    {{408, 538}, {448, 613}, {505, 652}, {594, 670}, {696, 652}, {765, 570}, {816, 514}}};

constexpr std::array<snug::Vec2, 6> kToolRest{
    {{-455, 150}, {-455, -50}, {-455, -270}, {455, 150}, {455, -50}, {455, -270}}};

std::shared_ptr<snug::Sprite> sprite(const char* picture, snug::Vec2 at) {
    auto made = snug::Sprite::create(picture);
    made->setPosition(at);
    return made;
}

// A bubble drifts down, shrinks away, and comes back at its start.
std::shared_ptr<snug::Action> bubbleLoop(snug::Vec2 start, double fall, double shrink, double grow) {
    return snug::RepeatForever::create(snug::Sequence::create({
        snug::MoveTo::create(fall, {start.x, 10}),
        snug::ScaleTo::create(shrink, 0),
        snug::MoveTo::create(0.0001, start),
        snug::ScaleTo::create(grow, 1),
    }));
}

} // namespace

// --- build ---------------------------------------------------------------------------------------

bool BathScene::init() {
    setBackKeyEnabled(true);
    setTouchEnabled(true);

    winSize = snug::Director::instance().winSize();
    spriteScaleX = winSize.width / kDesignWidth;
    spriteScaleY = winSize.height / kDesignHeight;

    addChildren();

    auto& audio = snug::Director::instance().audio();
    applySoundSwitchAtBuild(*soundItem, kBathSoundButton);
    for (const char* sound :
         {kBathPressCue, kBathShowerSound, pet.normalSound, pet.happySound, pet.sadSound, pet.blowSound}) {
        audio.preloadEffect(sound);
    }

    clearTexture();
    Reset_All_Data();

    m_salonPictures = prefetchScreen(pet.salonScreen);
    finishBuild(pet.screenName);
    return true;
}

void BathScene::addButtons() {
    auto item = [this](const char* picture, snug::Vec2 offset, void (BathScene::*action)()) {
        return imageItem(picture, offset, [this, action](snug::Node*) { (this->*action)(); });
    };
    auto home = item("home_bath_ipad.png", {-455, 340}, &BathScene::HomeAction);
    auto sound = item("soundon_bath_ipad.png", {-340, 340}, &BathScene::SoundAction);
    auto salon = item("hairsalon_bath_ipad.png", {340, 340}, &BathScene::SaloonAction);
    auto dressup = item("dressup_bath_ipad.png", {455, 340}, &BathScene::DressupAction);
    auto shower = item("shower_bath_ipad.png", kToolRest[0], &BathScene::Shower_Action);
    auto shampoo = item("shampoo_bath_ipad.png", kToolRest[1], &BathScene::Shampoo_Action);
    auto towel = item("towel_bath_ipad.png", kToolRest[2], &BathScene::Towel_Action);
    auto cream1 = item("cream1_bath_ipad.png", kToolRest[3], &BathScene::Cream1_Action);
    auto cream2 = item("cream2_bath_ipad.png", kToolRest[4], &BathScene::Cream2_Action);
    auto tissue = item("tissue_bath_ipad.png", kToolRest[5], &BathScene::Tissue_Action);
    homeItem = home.get();
    soundItem = sound.get();
    salonItem = salon.get();
    dressupItem = dressup.get();
    showerItem = shower.get();
    shampooItem = shampoo.get();
    towelItem = towel.get();
    cream1Item = cream1.get();
    cream2Item = cream2.get();
    tissueItem = tissue.get();

    auto menu =
        snug::Menu::create({home, sound, salon, dressup, shower, shampoo, towel, cream1, cream2, tissue});
    toolMenu = menu.get();
    addChild(menu, 5);
}

// The children in their order of arrival: among equal z-orders a later one draws on top.
void BathScene::addChildren() {
    auto add = [this](std::shared_ptr<snug::Sprite> made, int z) {
        snug::Sprite* raw = made.get();
        addChild(made, z);
        return raw;
    };
    background = add(sprite(kBathBackground, {512, 384}), 0);
    addButtons();
    bottleSprite = add(sprite("shampoobotle_bath_ipad.png", kParked), 5);
    dropSprite = add(sprite("shamppoodrop_bath_ipad.png", {50, 334}), 5);
    dropSprite->setScale(0);
    handSprite = add(sprite("hand_bath_ipad.png", kParked), 10);
    towelSprite = add(sprite("Hair_Cleaner_bath_ipad.png", kParked), 10);
    noseDropSprite = add(sprite("Noisdrop_bath_ipad.png", pet.noseDropRest), 10);
    noseDropSprite->setScale(0);
    tissueSprite = add(sprite("tissue_move_bath_ipad.png", kParked), 10);
    valveSprite = add(sprite("valv_bath_ipad.png", {230, 481}), 5);
    valveSprite->setRotation(0);
    bubbleSprite1 = add(sprite("bubble_bath_ipad.png", {245, 250}), 5);
    bubbleSprite1->runAction(bubbleLoop({245, 250}, 6, 2, 3));
    bubbleSprite2 = add(sprite("bubble_bath_ipad.png", {850, 330}), 5);
    bubbleSprite2->runAction(bubbleLoop({850, 330}, 4, 3, 2));
    for (std::size_t i = 0; i < foamSprites.size(); ++i) {
        const std::string picture = "shampoo_anim" + std::to_string(i + 1) + "_bath_ipad.png";
        foamSprites[i] = add(sprite(picture.c_str(), kFoamPoints[i]), 5);
        foamSprites[i]->setOpacity(0);
    }
    showerSprite = add(sprite(kBathFirstShowerFrame, pet.showerPoint), 10);
    showerSprite->setVisible(false);
    petSprite = add(sprite(pet.firstPetPicture, pet.petPoint), 1);
    shortHandSprite = add(sprite(kBathShortHand, pet.shortHandPoint), 1);
    NormalAnimation();
    hairSprite = add(sprite(kBathDryHair, {592, 599}), 4);
    hairSprite->setScale(pet.hairScale);
    brushSprite = add(sprite("Accesory_Color_Show.png", kFarAway), -1);
    brushSprite->setBlendFunc({snug::BlendFactor::Zero, snug::BlendFactor::OneMinusSrcAlpha});
    maskSprite3 = add(sprite(pet.maskPictures[2], pet.maskPoint), 2);
    maskSprite4 = add(sprite(pet.maskPictures[3], pet.maskPoint), 2);
    maskSprite1 = add(sprite(pet.maskPictures[0], pet.maskPoint), 0);

    auto wash =
        snug::RenderTexture::create(static_cast<int>(winSize.width), static_cast<int>(winSize.height));
    wash->setPosition(winSize.width / 2, winSize.height / 2);
    wash->sprite()->setBlendFunc({snug::BlendFactor::SrcAlpha, snug::BlendFactor::OneMinusSrcAlpha});
    washLayer = wash.get();
    addChild(wash, 0);

    startLoops();
}

// The water runs for the whole life of the scene; the shower only shows or hides it.
void BathScene::startLoops() {
    std::vector<std::string> frames;
    frames.reserve(kShowerFrames);
    for (int i = 1; i <= kShowerFrames; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "Shower_Animation%d_ipad.png", i);
        frames.emplace_back(name);
    }
    showerSprite->runAction(
        snug::RepeatForever::create(snug::Animate::create(snug::Animation::createWithNames(frames, 0.1f))));
}

// --- navigation ----------------------------------------------------------------------------------

void BathScene::playButtonSound() {
    auto& director = snug::Director::instance();
    director.audio().stopAllEffects();
    buttonSoundId = director.audio().playEffect(kBathPressCue, false);
}

// The press cue is cut at once: the next scene starts in silence but the cue's id is still kept.
void BathScene::leaveFor(Screen next, bool clearsKeptHair) {
    auto& director = snug::Director::instance();
    playButtonSound();
    director.audio().stopAllEffects();
    director.purgeCachedTextures();
    goTo(next);
    // Only now: the next scene's build has seen the flag as it was.
    if (clearsKeptHair) {
        petState(pet.hairPet).hair.flag = 0;
    }
}

void BathScene::HomeAction() {
    leaveFor(Screen::PetChoice, false);
}

void BathScene::SaloonAction() {
    leaveFor(pet.salonScreen, true);
}

void BathScene::DressupAction() {
    leaveFor(pet.dressupScreen, true);
}

void BathScene::SoundAction() {
    buttonSoundId = toggleSoundSwitch(*soundItem, kBathSoundButton);
}

void BathScene::onBackKey() {
    backTo(Screen::PetChoice);
}

// --- rest position -------------------------------------------------------------------------------

snug::Vec2 BathScene::restOffset(Tool tool) {
    return kToolRest[static_cast<std::size_t>(tool)];
}

snug::MenuItemImage* BathScene::toolItem(Tool tool) const {
    const std::array<snug::MenuItemImage*, 6> items{showerItem, shampooItem, towelItem,
                                                    cream1Item, cream2Item,  tissueItem};
    return items[static_cast<std::size_t>(tool)];
}

void BathScene::Menu_Position() {
    bottleSprite->setPosition(-100, 334);
    towelSprite->setPosition(pet.towelRest);
    tissueSprite->setPosition(pet.tissueRest);
    handSprite->setPosition(-604, -100);
    for (Tool tool : {Tool::Shower, Tool::Shampoo, Tool::Towel, Tool::Cream1, Tool::Cream2, Tool::Tissue}) {
        toolItem(tool)->setPosition(restOffset(tool));
    }

    reorderChild(petSprite, 2);
    reorderChild(hairSprite, 4);
    reorderChild(maskSprite1, 1);
    // A rinsed mask fades where it lies; its place in the layering no longer matters.
    if (cream1Applied == 1 && cream1Rinsed == 1) {
        maskSprite3->runAction(snug::FadeTo::create(0.5, 0));
    } else {
        reorderChild(maskSprite3, 2);
    }
    if (cream2Applied == 1 && cream2Rinsed == 1) {
        maskSprite4->runAction(snug::FadeTo::create(0.5, 0));
    } else {
        reorderChild(maskSprite4, 2);
    }
    reorderChild(washLayer, 1);
    m_strokeLayered = false;
}

void BathScene::Reset_All_Data() {
    resetKeptHair(pet.hairPet, {spriteScaleX, spriteScaleY});
    petState(pet.hairPet).wardrobe = {};
}

// --- mood loops ----------------------------------------------------------------------------------

void BathScene::runMood(std::span<const char* const> frames, const char* sound, SoundHandle& soundId) {
    auto& audio = snug::Director::instance().audio();
    audio.stopAllEffects();
    soundId = audio.playEffect(sound, false);
    const std::vector<std::string> names(frames.begin(), frames.end());
    petSprite->runAction(
        snug::RepeatForever::create(snug::Animate::create(snug::Animation::createWithNames(names, 1.0f))));
}

void BathScene::NormalAnimation() {
    const std::array frames{pet.normal2, pet.normal1};
    runMood(frames, pet.normalSound, normalSoundId);
}

void BathScene::HappyAnimation() {
    const std::array frames{pet.happy1, pet.normal1};
    runMood(frames, pet.happySound, happySoundId);
}

void BathScene::SadAnimation() {
    const std::array frames{pet.sad1, pet.sad2};
    runMood(frames, pet.sadSound, sadSoundId);
}

void BathScene::BlowAnimation() {
    runMood(std::span(pet.blow).first(static_cast<std::size_t>(pet.blowFrames)), pet.blowSound, blowSoundId);
}

// --- the two pets --------------------------------------------------------------------------------

Level3_Dog_Bath::Level3_Dog_Bath() : BathScene(kDogBath) {}
Level4_Cat_Bath::Level4_Cat_Bath() : BathScene(kCatBath) {}

std::shared_ptr<snug::Scene> Level3_Dog_Bath::scene() {
    return makeScene<Level3_Dog_Bath>();
}
std::shared_ptr<snug::Scene> Level4_Cat_Bath::scene() {
    return makeScene<Level4_Cat_Bath>();
}
