// The dress-up corner's camera: a button that keeps the finished look as a photo in the host's album.

#include "engine/actions.hpp"
#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/menu.hpp"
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

    // The photo is the look the child made, not the camera that took it.
    cameraMenu->setVisible(false);
    cameraFlash->setVisible(false);
    std::optional<snug::Photo> photo = parent() ? photographScene(*parent()) : std::nullopt;
    cameraMenu->setVisible(true);

    cameraFlash->stopAllActions();
    cameraFlash->setOpacity(0);
    cameraFlash->setVisible(true);
    cameraFlash->runAction(snug::Sequence::create(
        {snug::FadeTo::create(kFlashRise, 255), snug::FadeTo::create(kFlashFall, 0),
         snug::CallFunc::create([flash = cameraFlash] { flash->setVisible(false); })}));
    if (!photo) {
        snug::log("photo: the scene could not be drawn into a picture");
        return;
    }
    // A failed save has logged its line in the album; the child sees the same flash either way.
    (void)album->save(*photo);
}
