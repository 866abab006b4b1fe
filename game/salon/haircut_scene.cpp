#include "game/salon/haircut_scene.hpp"

#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/menu.hpp"
#include "engine/services/audio_player.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_cache.hpp"
#include "game/frame/google_analytics.hpp"
#include "game/frame/sound_switch.hpp"
#include "game/salon/salon_layout.hpp"
#include "game/salon/salon_pets.hpp"

Level3_Dog_HairCut::Level3_Dog_HairCut() : HairCutScene(kDogSalon) {}
Level4_Cat_HairCut::Level4_Cat_HairCut() : HairCutScene(kCatSalon) {}

std::shared_ptr<snug::Scene> Level3_Dog_HairCut::scene() {
    return makeScene<Level3_Dog_HairCut>();
}
std::shared_ptr<snug::Scene> Level4_Cat_HairCut::scene() {
    return makeScene<Level4_Cat_HairCut>();
}

HairCutScene::HairCutScene(const SalonPet& pet) : m_pet(pet), m_hair(pet.pet) {}

bool HairCutScene::init() {
    setBackKeyEnabled(true);
    m_toolFlag.fill(0);
    m_colourFlag.fill(0);
    m_happyOnce = m_sadOnce = m_blowOnce = m_weirdOnce = 0;
    for (std::size_t slot = 0; slot < m_effect.size(); ++slot) {
        m_effect[slot] = 1000 + static_cast<unsigned>(slot);
    }
    setTouchEnabled(true);
    m_winSize = snug::Director::instance().winSize();
    m_spriteScale = {m_winSize.width / 1024.0f, m_winSize.height / 768.0f};

    auto background = snug::Sprite::create("play_bg_ipad.png");
    background->setPosition(512, 384);
    m_background = background.get();
    addChild(background);

    addMenu();
    addIcons();
    addPet();
    // The salon shows its normal face before the hair is built; the dress-up scene does it after.
    NormalAnimation();

    setCharacterShortHair();
    setCharacterHair();
    if (keptHair(m_pet.pet).flag != 0) {
        Reset_Hair();
    }
    addHitAreas();
    Set_StarAnimation();

    applySoundSwitchAtBuild(*m_soundItem, kSalonSoundButton);

    // The comb is ready in the hand when the salon opens: the one selection made without Reset_Flag.
    bounce(*m_toolIcon[Comb]);
    m_toolFlag[Comb] = 1;

    preloadEffects();
    finishBuild(m_pet.screenHit);
    return true;
}

void HairCutScene::addMenu() {
    auto item = [this](const char* picture, snug::Vec2 at, void (HairCutScene::*action)(snug::Node*)) {
        return imageItem(picture, at, [this, action](snug::Node* s) { (this->*action)(s); });
    };
    auto home = item("play_home_ipad.png", kHomeItemAt, &HairCutScene::HomeAction);
    auto sound = item("play_sound_ipad.png", kSoundItemAt, &HairCutScene::SoundAction);
    auto bath = item("play_bathtub_ipad.png", kBathItemAt, &HairCutScene::BathtubAction);
    auto dressup = item("play_dressup_ipad.png", kDressupItemAt, &HairCutScene::DressupAction);
    bath->setScale(kBigItemScale);
    dressup->setScale(kBigItemScale);
    m_homeItem = home.get();
    m_soundItem = sound.get();
    m_bathItem = bath.get();
    m_dressupItem = dressup.get();
    auto menu = snug::Menu::create({home, sound, bath, dressup});
    m_menu = menu.get();
    addChild(menu, 5);
}

void HairCutScene::addIcons() {
    for (int tool = 0; tool < kToolCount; ++tool) {
        const SalonIcon& icon = kSalonToolIcons[static_cast<std::size_t>(tool)];
        auto sprite = snug::Sprite::create(icon.picture);
        sprite->setPosition(icon.home);
        m_toolIcon[static_cast<std::size_t>(tool)] = sprite.get();
        addChild(sprite);
    }
    for (int colour = 1; colour <= kColourButtonCount; ++colour) {
        auto button = snug::Sprite::create(colourButtonPicture(colour));
        button->setPosition(colourButtonHome(colour));
        m_colourButton[colourIndex(colour)] = button.get();
        addChild(button);
    }
}

void HairCutScene::addPet() {
    auto body = snug::Sprite::create(m_pet.body);
    body->setPosition(m_pet.bodyAt);
    m_body = body.get();
    addChild(body);
    if (m_pet.hand) {
        auto hand = snug::Sprite::create(m_pet.hand);
        hand->setPosition(m_pet.handAt);
        m_hand = hand.get();
        addChild(hand);
    }
    auto& textures = snug::Director::instance().textureCache();
    for (const SalonReaction* r : {&m_pet.normal, &m_pet.happy, &m_pet.sad, &m_pet.blow, &m_pet.weird}) {
        m_facePictures.push_back(textures.addImage(r->frame1));
        m_facePictures.push_back(textures.addImage(r->frame2));
    }
    auto face = snug::Sprite::create(m_pet.face);
    face->setPosition(m_pet.faceAt);
    m_face = face.get();
    addChild(face);
}

void HairCutScene::addHitAreas() {
    auto dot = snug::Sprite::create("hide_dot.png");
    auto largeDot = snug::Sprite::create("hide_dot_large.png");
    for (snug::Sprite* s : {dot.get(), largeDot.get()}) {
        s->setPosition(kParked);
        s->setVisible(false);
    }
    m_touchDot = dot.get();
    m_largeTouchDot = largeDot.get();
    addChild(dot);
    addChild(largeDot);

    auto head = snug::Sprite::create(m_pet.headRegion);
    head->setPosition(kHeadRegionAt);
    head->setVisible(false);
    m_headRegion = head.get();
    addChild(head);
}

void HairCutScene::preloadEffects() {
    auto& audio = snug::Director::instance().audio();
    for (const SalonReaction* r : {&m_pet.normal, &m_pet.happy, &m_pet.sad, &m_pet.blow, &m_pet.weird}) {
        audio.preloadEffect(r->sound);
    }
    for (const char* cue : {"HairDryer.m4a", "Scissor.m4a", "DressUpBtn.mp3", "CSC.m4a", "sprey.m4a"}) {
        audio.preloadEffect(cue);
    }
}

void HairCutScene::sendScreenHit() {
    auto analytics = GoogleAnalytics::create();
    addChild(analytics);
    analytics->call_google_analytics(m_pet.screenHit);
}

// --- hair ------------------------------------------------------------------------------------------

void HairCutScene::setCharacterShortHair() {
    m_hair.setCharacterShortHair(*this, m_spriteScale);
}

void HairCutScene::setCharacterHair() {
    m_hair.setCharacterHair(*this, m_spriteScale);
    for (int i = 0; i < kHairStrandCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        m_prevCombAngle[at] = m_combAngle[at] = m_hair.longStrand(i)->rotation();
    }
}

void HairCutScene::Reset_Hair() {
    if (!m_hair.applyKept(NaturalCurl::Cat)) {
        return;
    }
    const KeptHair kept = keptHair(m_pet.pet);
    m_style = kept.style;
    m_colour = kept.colour;
    m_prevCombAngle = kept.rotate;
    m_combAngle = kept.rotate;
}

// --- ways out --------------------------------------------------------------------------------------

void HairCutScene::HomeAction(snug::Node*) {
    goTo(Screen::PetChoice);
}

void HairCutScene::SoundAction(snug::Node*) {
    toggleSoundSwitch(*m_soundItem, kSalonSoundButton);
}

void HairCutScene::BathtubAction(snug::Node*) {
    // Before the bath is built: a trip through the bath forgets the haircut.
    keptHair(m_pet.pet).flag = 0;
    goTo(m_pet.bathScreen);
}

void HairCutScene::DressupAction(snug::Node*) {
    m_hair.save(m_style, m_colour);
    goTo(m_pet.dressupScreen);
}

void HairCutScene::onBackKey() {
    backTo(Screen::PetChoice);
}

// --- effects ---------------------------------------------------------------------------------------

void HairCutScene::playEffect(EffectSlot slot, const char* name, bool loop) {
    auto& audio = snug::Director::instance().audio();
    audio.stopAllEffects();
    m_effect[slot] = audio.playEffect(name, loop);
}
