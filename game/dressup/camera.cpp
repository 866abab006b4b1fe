// The dress-up corner's camera: a button that keeps the finished look as a photo in the host's album.

#include "engine/actions.hpp"
#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/menu.hpp"
#include "engine/render_texture.hpp"
#include "engine/services/audio_player.hpp"
#include "engine/sprite.hpp"
#include "game/dressup/dressup_scene.hpp"
#include "game/dressup/scene_photo.hpp"

namespace {

constexpr const char* kCameraPicture = "dressup_camera_ipad.png";
constexpr const char* kFlashPicture = "photo_flash.png";
constexpr const char* kShutterSound = "CameraShutter.mp3";

// Offset from the menu's origin at the screen centre: (280, 714), in the top row beside the sound
// button, where the corner places nothing (the size table's notes give the margins).
constexpr snug::Vec2 kCameraOffset{-232, 330};
// Over every node of the scene, the cat's category menu (20) included; the flash covers the camera.
constexpr int kCameraZ = 30;
constexpr int kFlashZ = 31;
// The flash picture is small and plain: stretched, it covers the design space.
constexpr float kFlashScale = 16;
constexpr double kFlashRise = 0.04;
constexpr double kFlashFall = 0.25;
// The photo shown back: over the flash, it comes up at the middle of the screen, stays a moment, then
// flies into the camera and is gone, about two seconds in all.
constexpr int kThumbnailZ = 32;
constexpr float kThumbnailPops = 0.85f;
constexpr float kThumbnailShown = 0.6f;
constexpr float kThumbnailInCamera = 0.08f;
constexpr double kThumbnailUp = 0.2;
constexpr double kThumbnailStay = 1.0;
constexpr double kThumbnailFly = 0.5;

// The photo shown back to the child, then gone into the camera at `camera`.
void showBack(snug::Node& layer, const std::shared_ptr<snug::RenderTexture>& picture, snug::Vec2 camera) {
    layer.removeChildByTag(kPhotoThumbnailTag);
    picture->setTag(kPhotoThumbnailTag);
    picture->setPosition(512, 384);
    picture->setScale(kThumbnailPops);
    layer.addChild(picture, kThumbnailZ);
    snug::RenderTexture* shown = picture.get();
    shown->runAction(snug::Sequence::create(
        {snug::ScaleTo::create(kThumbnailUp, kThumbnailShown), snug::DelayTime::create(kThumbnailStay),
         snug::ScaleTo::create(kThumbnailFly, kThumbnailInCamera),
         snug::CallFunc::create([shown] { shown->removeFromParent(); })}));
    shown->runAction(snug::Sequence::create({snug::DelayTime::create(kThumbnailUp + kThumbnailStay),
                                             snug::MoveTo::create(kThumbnailFly, camera)}));
}

} // namespace

void DressUpScene::buildCamera() {
    auto item = imageItem(kCameraPicture, kCameraOffset, [this](snug::Node*) { PhotoAction(); });
    cameraItem = item.get();
    auto menu = snug::Menu::create({item});
    cameraMenu = menu.get();
    addChild(menu, kCameraZ);

    auto flash = snug::Sprite::create(kFlashPicture);
    flash->setPosition(512, 384);
    flash->setScale(kFlashScale);
    flash->setOpacity(0);
    flash->setVisible(false);
    cameraFlash = flash.get();
    addChild(flash, kFlashZ);
}

void DressUpScene::PhotoAction() {
    snug::Director& director = snug::Director::instance();
    snug::PhotoAlbum* album = director.photos();
    if (album == nullptr) {
        snug::log("photo: this host keeps no photos");
        return;
    }
    auto& audio = director.audio();
    audio.stopAllEffects();
    audio.playEffect(kShutterSound, false);

    // The photo is the look the child made: the furniture of the corner, the camera and its flash
    // included, stays out of it. A photo still flying to the camera gives way to the new one.
    removeChildByTag(kPhotoThumbnailTag);
    std::optional<Keepsake> keepsake = photographLook(*this);

    cameraFlash->stopAllActions();
    cameraFlash->setOpacity(0);
    cameraFlash->setVisible(true);
    cameraFlash->runAction(snug::Sequence::create(
        {snug::FadeTo::create(kFlashRise, 255), snug::FadeTo::create(kFlashFall, 0),
         snug::CallFunc::create([flash = cameraFlash] { flash->setVisible(false); })}));
    if (!keepsake) {
        snug::log("photo: the scene could not be drawn into a picture");
        return;
    }
    // A failed save has logged its line in the album; the child sees the same photo either way.
    (void)album->save(keepsake->photo);
    showBack(*this, keepsake->picture, snug::Vec2{512, 384} + kCameraOffset);
}
