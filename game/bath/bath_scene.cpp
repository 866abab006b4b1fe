#include "game/bath/bath_scene.hpp"

#include "engine/actions.hpp"
#include "engine/director.hpp"
#include "engine/draw_context.hpp"
#include "engine/log.hpp"
#include "engine/menu.hpp"
#include "engine/render_texture.hpp"
#include "engine/services/audio_player.hpp"
#include "engine/sprite.hpp"
#include "game/bath/bath_pets.hpp"
#include "game/common/game_state.hpp"
#include "game/common/screen.hpp"
#include "game/common/sound_switch.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Centres of the foam patches, paired by index with foamSprites and with the pictures
// shampoo_anim1 to shampoo_anim7. They form an arc around the hair.
constexpr std::array<snug::Vec2, 7> kFoamPoints{
    {{408, 538}, {448, 613}, {505, 652}, {594, 670}, {696, 652}, {765, 570}, {816, 514}}};

// Indexed by BathScene::Tool, so the order must stay shower, shampoo, towel, cream 1, cream 2,
// tissue. A pick moves its own entry 25 units outward, and Menu_Position brings it back here.
constexpr std::array<snug::Vec2, 6> kToolRest{
    {{-455, 150}, {-455, -50}, {-455, -270}, {455, 150}, {455, -50}, {455, -270}}};

// The picked button, 25 units outward.
constexpr std::array<snug::Vec2, 6> kToolPicked{
    {{-480, 150}, {-480, -50}, {-480, -270}, {480, 150}, {480, -50}, {480, -270}}};

constexpr std::array kTools{BathScene::Tool::Shower, BathScene::Tool::Shampoo, BathScene::Tool::Towel,
                            BathScene::Tool::Cream1, BathScene::Tool::Cream2,  BathScene::Tool::Tissue};

// A bubble drifts down, shrinks away, and comes back at its start.
std::shared_ptr<snug::Action> bubbleLoop(snug::Vec2 start, double fall, double shrink, double grow) {
    // The jump back to the start happens at scale 0, so it is not seen. A round lasts the sum of
    // the times: 6 + 2 + 3 = 11 seconds for the first bubble and 4 + 3 + 2 = 9 for the second, so
    // the two do not move in step.
    return snug::RepeatForever::create(snug::Sequence::create({
        snug::MoveTo::create(fall, {start.x, 10}),
        snug::ScaleTo::create(shrink, 0),
        snug::MoveTo::create(0.0001, start),
        snug::ScaleTo::create(grow, 1),
    }));
}

std::size_t indexOf(BathScene::Tool tool) {
    return static_cast<std::size_t>(tool);
}

} // namespace

BathScene::BathScene(const BathPet& pet) : m_bath(*this, pet) {}

// --- build ---------------------------------------------------------------------------------------

bool BathScene::init() {
    setBackKeyEnabled(true);
    setTouchEnabled(true);

    m_bath.winSize = snug::Director::instance().winSize();
    m_bath.spriteScaleX = m_bath.winSize.width / kDesignWidth;
    m_bath.spriteScaleY = m_bath.winSize.height / kDesignHeight;

    addChildren();

    auto& audio = snug::Director::instance().audio();
    applySoundSwitchAtBuild(*m_buttons.soundItem, kBathSoundButton);
    for (const char* sound : {kBathPressCue, kBathShowerSound, pet().normalSound, pet().happySound,
                              pet().sadSound, pet().blowSound}) {
        audio.preloadEffect(sound);
    }

    clearTexture();
    Reset_All_Data();

    m_salonPictures = prefetchScreen(pet().salonScreen);
    finishBuild(pet().screenName);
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
    m_buttons.homeItem = home.get();
    m_buttons.soundItem = sound.get();
    m_buttons.salonItem = salon.get();
    m_buttons.dressupItem = dressup.get();
    m_buttons.tools = {shower.get(), shampoo.get(), towel.get(), cream1.get(), cream2.get(), tissue.get()};

    auto menu =
        snug::Menu::create({home, sound, salon, dressup, shower, shampoo, towel, cream1, cream2, tissue});
    m_buttons.toolMenu = menu.get();
    addChild(menu, 5);
}

// The children in their order of arrival: among equal z-orders a later one draws on top.
void BathScene::addChildren() {
    BathContext& b = m_bath;
    b.background = b.add(kBathBackground, {512, 384}, 0);
    addButtons();
    m_shampoo.build();
    m_towel.build();
    m_tissue.build();
    m_shower.build();
    b.add("bubble_bath_ipad.png", {245, 250}, 5)->runAction(bubbleLoop({245, 250}, 6, 2, 3));
    b.add("bubble_bath_ipad.png", {850, 330}, 5)->runAction(bubbleLoop({850, 330}, 4, 3, 2));
    for (std::size_t i = 0; i < b.foamSprites.size(); ++i) {
        const std::string picture = "shampoo_anim" + std::to_string(i + 1) + "_bath_ipad.png";
        b.foamSprites[i] = b.add(picture.c_str(), kFoamPoints[i], 5);
        b.foamSprites[i]->setOpacity(0);
    }
    b.petSprite = b.add(pet().firstPetPicture, pet().petPoint, 1);
    b.shortHandSprite = b.add(kBathShortHand, pet().shortHandPoint, 1);
    b.NormalAnimation();
    b.hairSprite = b.add(kBathDryHair, {592, 599}, 4);
    b.hairSprite->setScale(pet().hairScale);
    b.wash.buildBrush();
    b.maskSprite3 = b.add(pet().maskPictures[2], pet().maskPoint, 2);
    b.maskSprite4 = b.add(pet().maskPictures[3], pet().maskPoint, 2);
    b.maskSprite1 = b.add(pet().maskPictures[0], pet().maskPoint, 0);
    b.wash.buildLayer();

    m_shower.startWater();
}

// --- navigation ----------------------------------------------------------------------------------

// The press cue is cut at once: the next scene starts in silence but the cue's id is still kept.
void BathScene::leaveFor(Screen next, bool clearsKeptHair) {
    auto& director = snug::Director::instance();
    m_bath.playButtonSound();
    director.audio().stopAllEffects();
    director.purgeCachedTextures();
    goTo(next);
    // Only now: the next scene's build has seen the flag as it was.
    if (clearsKeptHair) {
        petState(pet().hairPet).hair.flag = 0;
    }
}

// Passes false, so the kept hair's flag stays as it is; the salon and dress-up exits pass true and
// set it to 0.
void BathScene::HomeAction() {
    leaveFor(Screen::PetChoice, false);
}

void BathScene::SaloonAction() {
    leaveFor(pet().salonScreen, true);
}

void BathScene::DressupAction() {
    leaveFor(pet().dressupScreen, true);
}

void BathScene::SoundAction() {
    m_bath.buttonSoundId = toggleSoundSwitch(*m_buttons.soundItem, kBathSoundButton);
}

// Leads to the same screen as HomeAction but does not go through leaveFor.
void BathScene::onBackKey() {
    backTo(Screen::PetChoice);
}

// --- rest position -------------------------------------------------------------------------------

snug::Vec2 BathScene::restOffset(Tool tool) {
    return kToolRest[indexOf(tool)];
}

snug::MenuItemImage* BathScene::toolItem(Tool tool) const {
    return m_buttons.tools[indexOf(tool)];
}

void BathScene::Menu_Position() {
    for (BathTool* tool : m_tools) {
        tool->rest();
    }
    for (Tool tool : kTools) {
        toolItem(tool)->setPosition(restOffset(tool));
    }

    BathContext& b = m_bath;
    reorderChild(b.petSprite, 2);
    reorderChild(b.hairSprite, 4);
    reorderChild(b.maskSprite1, 1);
    // A rinsed mask fades where it lies; its place in the layering no longer matters.
    if (b.cream1Applied == 1 && b.cream1Rinsed == 1) {
        b.maskSprite3->runAction(snug::FadeTo::create(0.5, 0));
    } else {
        reorderChild(b.maskSprite3, 2);
    }
    if (b.cream2Applied == 1 && b.cream2Rinsed == 1) {
        b.maskSprite4->runAction(snug::FadeTo::create(0.5, 0));
    } else {
        reorderChild(b.maskSprite4, 2);
    }
    reorderChild(b.wash.texture(), 1);
    b.wash.forgetLayering();
}

void BathScene::Reset_All_Data() {
    resetKeptHair(pet().hairPet, {m_bath.spriteScaleX, m_bath.spriteScaleY});
    petState(pet().hairPet).wardrobe = {};
}

// --- picks ---------------------------------------------------------------------------------------

// The steps every pick shares, then the picked tool's own: the others' modes go off first, and any
// tool but the shower turns the water off and rinses the lather away.
void BathScene::pickTool(Tool tool) {
    m_bath.playButtonSound();
    snug::Director::instance().purgeCachedTextures();

    Menu_Position();
    toolItem(tool)->setPosition(kToolPicked[indexOf(tool)]);
    for (BathTool* each : m_tools) {
        each->putDown();
    }
    if (tool != Tool::Shower) {
        m_shower.turnOffQuietly();
        m_bath.clearFoam();
    }
    m_current = m_tools[indexOf(tool)];
    m_current->pick();
}

void BathScene::Shower_Action() {
    pickTool(Tool::Shower);
}

void BathScene::Shampoo_Action() {
    pickTool(Tool::Shampoo);
}

void BathScene::Towel_Action() {
    pickTool(Tool::Towel);
}

void BathScene::Cream1_Action() {
    pickTool(Tool::Cream1);
}

void BathScene::Cream2_Action() {
    pickTool(Tool::Cream2);
}

void BathScene::Tissue_Action() {
    pickTool(Tool::Tissue);
}

// --- touches -------------------------------------------------------------------------------------

// A finger that lands during another's stroke is left out: it neither paints nor moves the stroke.
void BathScene::onTouchesBegan(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.land(touches);
    if (finger == nullptr) {
        return;
    }
    const snug::Vec2 at = m_bath.touchPoint = touchPointGL(*finger);
    if (pet().logsBeganAndMoved) {
        snug::log("Began --->  X : %f  Y : %f", static_cast<double>(at.x), static_cast<double>(at.y));
    }
    m_bath.wash.beginStroke(at);

    if (m_shower.valveSprite->boundingBox().containsPoint(at)) {
        Shower_Action();
    }
    if (m_current != nullptr) {
        m_current->began();
    }
}

void BathScene::onTouchesMoved(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.follow(touches);
    if (finger == nullptr) {
        return;
    }
    const snug::Vec2 at = m_bath.touchPoint = touchPointGL(*finger);
    if (pet().logsBeganAndMoved) {
        snug::log("Moved --->  X : %f  Y : %f", static_cast<double>(at.x), static_cast<double>(at.y));
    }
    m_bath.wash.follow(at);
    if (m_current != nullptr) {
        m_current->moved();
    }
}

void BathScene::onTouchesEnded(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.lift(touches);
    if (finger == nullptr) {
        return;
    }
    const snug::Vec2 at = m_bath.touchPoint = touchPointGL(*finger);
    if (pet().logsEnded) {
        snug::log("Ended --->  X : %f  Y : %f", static_cast<double>(at.x), static_cast<double>(at.y));
    }
    // The shower loop is not among these and keeps running.
    m_bath.stopTouchSounds();
    if (m_current != nullptr) {
        m_current->ended();
    }
}

// A cancelled touch only frees the scene for the next stroke: the bath has never ended anything on one.
void BathScene::onTouchesCancelled(const snug::TouchSet& touches) {
    m_strokeFinger.lift(touches);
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

// The wash layer fills the window with its snapshot at full opacity, straight over what was drawn
// before it, except inside the box of its holes. So while the layer lies flat over the window, the
// nodes drawn before it are cut to that box (nothing of them at all before the first stamp): a busy
// frame fills the window about once instead of twice, and every pixel stays what it was.
void BathScene::visit(snug::DrawContext& context, const snug::Affine& parentTransform) {
    const snug::RenderTexture* wash = m_bath.wash.texture();
    const snug::Affine transform = parentTransform.then(nodeToParentTransform());
    const snug::Affine identity{};
    snug::Sprite* picture = wash ? wash->sprite() : nullptr;
    const bool flat = isVisible() && wash && wash->isVisible() && m_bath.wash.holdsSnapshot() &&
                      transform.a == identity.a && transform.b == identity.b && transform.c == identity.c &&
                      transform.d == identity.d && transform.tx == 0 && transform.ty == 0 &&
                      wash->boundingBox() == snug::Rect(0, 0, m_bath.winSize.width, m_bath.winSize.height) &&
                      picture->isVisible() && picture->opacity() == 255 &&
                      picture->color() == snug::Color3B{} &&
                      picture->blendFunc().src == snug::BlendFactor::SrcAlpha &&
                      picture->blendFunc().dst == snug::BlendFactor::OneMinusSrcAlpha;
    if (!flat || !snug::DrawContext::shortcuts() || context.clip()) {
        SceneLayer::visit(context, parentTransform);
        return;
    }
    // Whole units with a unit of margin, inside the window: the holes' edge pixels need what lies
    // below whichever way they round, and the pieces of the layer around the box meet it exactly.
    const float width = m_bath.winSize.width, height = m_bath.winSize.height;
    snug::Rect holes(0, 0, 0, 0);
    if (const std::optional<snug::Rect>& rubbed = m_bath.wash.rubbedBox()) {
        const float minX = std::max(0.0f, std::floor(rubbed->minX()) - 1);
        const float minY = std::max(0.0f, std::floor(rubbed->minY()) - 1);
        const float maxX = std::min(width, std::ceil(rubbed->maxX()) + 1);
        const float maxY = std::min(height, std::ceil(rubbed->maxY()) + 1);
        if (maxX > minX && maxY > minY) {
            holes = snug::Rect(minX, minY, maxX - minX, maxY - minY);
        }
    }
    const bool anyHoles = holes.size.width > 0;
    context.setClip(anyHoles ? holes : snug::Rect(-1, -1, 0, 0));
    bool drawn = false;
    for (snug::Node* child : childrenInDrawOrder()) {
        if (!drawn && child->zOrder() >= 0) {
            draw(context, transform);
            drawn = true;
        }
        if (child != wash) {
            child->visit(context, transform);
            continue;
        }
        // Around the box the layer's alpha is one: drawn as a copy, it needs no blending there. The four
        // pieces share one draw.
        const snug::Rect around[] = {
            {0, 0, width, holes.minY()},
            {0, holes.maxY(), width, height - holes.maxY()},
            {0, holes.minY(), holes.minX(), holes.size.height},
            {holes.maxX(), holes.minY(), width - holes.maxX(), holes.size.height},
        };
        const snug::BlendFunc blend = picture->blendFunc();
        picture->setBlendFunc({snug::BlendFactor::One, snug::BlendFactor::Zero});
        if (!anyHoles) {
            context.setClip(std::nullopt);
            child->visit(context, transform);
        } else {
            for (const snug::Rect& piece : around) {
                if (piece.size.width > 0 && piece.size.height > 0) {
                    context.setClip(piece);
                    child->visit(context, transform);
                }
            }
        }
        picture->setBlendFunc(blend);
        if (anyHoles) {
            context.setClip(holes);
            child->visit(context, transform);
        }
        context.setClip(std::nullopt);
    }
    if (!drawn) {
        draw(context, transform);
    }
    context.setClip(std::nullopt);
}
