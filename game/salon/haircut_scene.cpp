/*
 * Builds the hair salon for one pet and handles the ways out of it. A SalonPet row supplies the
 * pictures, sounds and neighbouring screens, and init runs the build steps in an order they depend
 * on: menu, icons and pet first, then hair, hit areas and tools. The scene owns the working hair
 * arrays, and the tools change them through references in m_salon. Hair passes between visits
 * through the pet's kept state: the dress-up exit saves into it, the bath exit clears its flag,
 * and a later build restores from it.
 */
#include "game/salon/haircut_scene.hpp"

#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/menu.hpp"
#include "engine/services/audio_player.hpp"
#include "engine/sprite.hpp"
#include "game/common/screen.hpp"
#include "game/common/sound_switch.hpp"
#include "game/salon/salon_layout.hpp"
#include "game/salon/salon_pets.hpp"

#include <unordered_set>

Level3_Dog_HairCut::Level3_Dog_HairCut() : HairCutScene(kDogSalon) {}
Level4_Cat_HairCut::Level4_Cat_HairCut() : HairCutScene(kCatSalon) {}

std::shared_ptr<snug::Scene> Level3_Dog_HairCut::scene() {
    return makeScene<Level3_Dog_HairCut>();
}
std::shared_ptr<snug::Scene> Level4_Cat_HairCut::scene() {
    return makeScene<Level4_Cat_HairCut>();
}

// m_salon keeps references to the hair and the four arrays, so it must stay declared after them in
// the class.
HairCutScene::HairCutScene(const SalonPet& pet)
    : m_pet(pet), m_hair(pet.pet),
      m_salon(*this, pet, m_hair, m_style, m_colour, m_prevCombAngle, m_combAngle) {}

bool HairCutScene::init() {
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    const snug::Size winSize = snug::Director::instance().winSize();
    // Set before the hair is built, since both strand builders take it. A window twice the design
    // width gives x = 2.
    m_salon.spriteScale = {winSize.width / kDesignWidth, winSize.height / kDesignHeight};

    auto background = snug::Sprite::create(kSalonBackground);
    background->setPosition(512, 384);
    addChild(background);

    addMenu();
    addIcons();
    addPet();
    // The salon shows its normal face before the hair is built; the dress-up scene does it after.
    m_salon.face.NormalAnimation();

    setCharacterShortHair();
    setCharacterHair();
    // Must follow setCharacterHair, which fills the comb angles from the fresh strands and would
    // overwrite the kept ones. With the flag at 0, style and colour keep their initial zeros.
    if (petState(m_pet.pet).hair.flag != 0) {
        Reset_Hair();
    }
    addHitAreas();
    addTools();
    m_salon.star.Set_StarAnimation(*this);

    applySoundSwitchAtBuild(*m_soundItem, kSalonSoundButton);

    // The comb is ready in the hand when the salon opens: the one selection made without Reset_Flag.
    bounce(*m_toolIcon[Comb]);
    m_selectedTool = Comb;

    preloadEffects();
    composeHeldLayers();
    m_dressUpPictures = prefetchScreen(m_pet.dressupScreen);
    finishBuild(m_pet.screenHit);
    return true;
}

// The room, the shelves, the buttons and the pet's body stand still while the hair is worked on: they
// are drawn once into the kept picture. The strands are in it too: a cut or a comb changes only the few
// under the finger, and the picture is drawn again around those; the dryer turns them all at once, and
// then they draw live until the hair settles.
void HairCutScene::composeHeldLayers() {
    // Holds both layers of strands, up to 2 x 95 = 190 pointers, compared by identity. The hair
    // must be built by now, and the predicate takes the set over because this local one ends with
    // the function.
    std::unordered_set<const snug::Node*> strands;
    for (int i = 0; i < kHairStrandCount; ++i) {
        strands.insert(m_hair.shortStrand(i));
        strands.insert(m_hair.longStrand(i));
    }
    composeStillChildren(
        {}, [strands = std::move(strands)](const snug::Node& child) { return strands.contains(&child); });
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

// The tool number indexes both kSalonToolIcons and m_toolIcon, so the table must follow the order
// of Tool. Colours count from 1 and are stored from 0: colour 18 lands at index 17.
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
    addChild(body);
    // A row without a hand picture has null here, and no sprite is added.
    if (m_pet.hand) {
        auto hand = snug::Sprite::create(m_pet.hand);
        hand->setPosition(m_pet.handAt);
        addChild(hand);
    }
    m_salon.face.build(*this);
}

// These sprites stay invisible and serve through their bounding boxes: the dryer, for one, tests
// the large dot against the head region. The context's pointers to them are null until this step,
// and the tools use them unchecked.
void HairCutScene::addHitAreas() {
    auto dot = snug::Sprite::create("hide_dot.png");
    auto largeDot = snug::Sprite::create("hide_dot_large.png");
    for (snug::Sprite* s : {dot.get(), largeDot.get()}) {
        s->setPosition(kParked);
        s->setVisible(false);
    }
    m_salon.touchDot = dot.get();
    m_salon.largeTouchDot = largeDot.get();
    addChild(dot);
    addChild(largeDot);

    auto head = snug::Sprite::create(m_pet.headRegion);
    head->setPosition(kHeadRegionAt);
    head->setVisible(false);
    m_salon.headRegion = head.get();
    addChild(head);
}

void HairCutScene::addTools() {
    // In the order of Tool.
    m_tools = {makeComb(m_salon),    makeBlowDryer(m_salon),           makeScissors(m_salon),
               makeHairOil(m_salon), makeCurler(m_salon, kCurlyStyle), makeCurler(m_salon, kStraightStyle)};
    for (int colour = 1; colour <= kColourButtonCount; ++colour) {
        m_dyes[colourIndex(colour)] = makeDyeSpray(m_salon, colour);
    }
}

void HairCutScene::preloadEffects() {
    auto& audio = snug::Director::instance().audio();
    for (const SalonReaction* r : {&m_pet.normal, &m_pet.happy, &m_pet.sad, &m_pet.blow, &m_pet.weird}) {
        audio.preloadEffect(r->sound);
    }
    // The tools play their cues by these same names, so a cue renamed in a tool must be renamed
    // here too.
    for (const char* cue : {"HairDryer.m4a", "Scissor.m4a", "DressUpBtn.mp3", "CSC.m4a", "sprey.m4a"}) {
        audio.preloadEffect(cue);
    }
}

// --- hair ------------------------------------------------------------------------------------------

void HairCutScene::setCharacterShortHair() {
    m_hair.setCharacterShortHair(*this, m_salon.spriteScale);
}

// Both comb angles start at the strand's own rotation, because the comb turns a strand by the
// difference from its last angle. A strand built at 30 and combed towards 50 turns by 20 and ends
// at 50; starting from 0 it would end at 80.
void HairCutScene::setCharacterHair() {
    m_hair.setCharacterHair(*this, m_salon.spriteScale);
    for (int i = 0; i < kHairStrandCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        m_prevCombAngle[at] = m_combAngle[at] = m_hair.longStrand(i)->rotation();
    }
}

// When nothing could be applied, the working arrays stay as the build left them.
void HairCutScene::Reset_Hair() {
    if (!m_hair.applyKept(NaturalCurl::Cat)) {
        return;
    }
    // The assignments below copy, so the tools change only this visit's hair and the kept hair
    // stays as it was until the next save.
    const KeptHair& kept = petState(m_pet.pet).hair;
    m_style = kept.style;
    m_colour = kept.colour;
    m_prevCombAngle = kept.rotate;
    m_combAngle = kept.rotate;
}

// --- ways out --------------------------------------------------------------------------------------

void HairCutScene::HomeAction(snug::Node*) {
    // Nothing is saved on this way out: styling done since the last save is lost, while hair kept
    // earlier stays kept.
    goTo(Screen::PetChoice);
}

void HairCutScene::SoundAction(snug::Node*) {
    toggleSoundSwitch(*m_soundItem, kSalonSoundButton);
}

// Only the flag is cleared, not the kept arrays; a salon built while it is 0 skips Reset_Hair and
// starts with fresh hair.
void HairCutScene::BathtubAction(snug::Node*) {
    // Before the bath is built: a trip through the bath forgets the haircut.
    petState(m_pet.pet).hair.flag = 0;
    goTo(m_pet.bathScreen);
}

void HairCutScene::DressupAction(snug::Node*) {
    // Saved before goTo, so the kept hair is up to date by the time the next screen is built.
    // Style and colour are passed in because the scene holds them, not the strands.
    m_hair.save(m_style, m_colour);
    goTo(m_pet.dressupScreen);
}

// Leads where Home leads, and likewise saves no hair.
void HairCutScene::onBackKey() {
    backTo(Screen::PetChoice);
}
