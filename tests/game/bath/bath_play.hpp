#pragma once

#include "engine/asset_path.hpp"
#include "engine/backends/fake/recording_renderer.hpp"
#include "engine/backends/null/null_renderer.hpp"
#include "engine/folder_asset_source.hpp"
#include "engine/menu.hpp"
#include "engine/render_texture.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_atlas.hpp"
#include "game/bath/bath_pets.hpp"
#include "game/bath/bath_scene.hpp"
#include "game/common/analytics_settings.hpp"
#include "game/common/game_state.hpp"
#include "tests/game/pet_case.hpp"
#include "tests/support/scenario.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The picture each quad of a run shows: its texture's file, or the packed picture under the quad's
// centre, so a test reads what went into the wash layer by the names the artist gave.
class RunPictures {
public:
    explicit RunPictures(const snug::RecordingRenderer& renderer) : m_renderer(renderer) {}

    [[nodiscard]] std::vector<std::string> of(const snug::RecordingRenderer::Run& run) {
        std::vector<std::string> names;
        for (const snug::Quad& quad : run.quads) {
            names.push_back(pictureOf(run.state.texture, quad));
        }
        return names;
    }
    // Every quad drawn into a target since its last clear, in order.
    [[nodiscard]] std::vector<std::string> inTarget(snug::TextureHandle target) {
        std::vector<std::string> all;
        for (const snug::RecordingRenderer::Run& run : m_renderer.runs(target)) {
            const std::vector<std::string> names = of(run);
            all.insert(all.end(), names.begin(), names.end());
        }
        return all;
    }

private:
    std::string pictureOf(snug::TextureHandle texture, const snug::Quad& quad) {
        const std::string name = std::filesystem::path(m_renderer.pictureName(texture)).filename().string();
        if (!m_atlas) {
            const auto bytes = snug::assetSource().read(snug::AtlasIndex::kAssetName, 4u << 20);
            m_atlas =
                bytes ? snug::AtlasIndex::parse({reinterpret_cast<const char*>(bytes->data()), bytes->size()})
                      : snug::AtlasIndex{};
        }
        const snug::Size size = m_renderer.textureSize(texture);
        const float u = (quad.corner[0].u + quad.corner[3].u) / 2,
                    v = (quad.corner[0].v + quad.corner[3].v) / 2;
        const std::string* packed = m_atlas->pictureAt(name, u * size.width, v * size.height);
        return packed ? *packed : name;
    }

    const snug::RecordingRenderer& m_renderer;
    std::optional<snug::AtlasIndex> m_atlas;
};

// A pet's row of the bath design, and a new bath scene for it.
inline const BathPet& bathRow(Pet pet) {
    return pet == Pet::Dog ? kDogBath : kCatBath;
}
inline std::shared_ptr<snug::Scene> bathScene(Pet pet) {
    return pet == Pet::Dog ? Level3_Dog_Bath::scene() : Level4_Cat_Bath::scene();
}

// A fresh game on the recording fakes and the recording renderer, with the generated pictures, so every
// box test runs on the real picture sizes.
class BathPlay {
public:
    BathPlay() {
        snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
        resetGameState();
        analyticsSettings() = {};
        analyticsSettings().endpoint = "http://127.0.0.1:9";
    }

    BathScene* start(const PetCase& pet) {
        play.start(bathScene(pet.pet));
        bath = play.layer<BathScene>();
        return bath;
    }

    // Where a finger presses a node: its centre, in window coordinates.
    static snug::Vec2 centreOf(const snug::Node& node) {
        const snug::Rect box = node.boundingBox();
        return {box.midX(), box.midY()};
    }
    // Where a finger presses a button of the tool menu.
    [[nodiscard]] snug::Vec2 buttonPoint(const snug::MenuItemImage& item) const {
        return item.convertToWorldSpace({item.contentSize().width / 2, item.contentSize().height / 2});
    }
    void tapButton(const snug::MenuItemImage* item) { play.tap(buttonPoint(*item)); }

    // The wash layer's record as the renderer received it since the last snapshot.
    [[nodiscard]] std::vector<std::string> washPictures() { return pictures.inTarget(washHandle()); }
    [[nodiscard]] snug::TextureHandle washHandle() const { return bath->wash().texture()->handle(); }

    // The children of the scene layer among `watched`, from bottom to top as they draw.
    [[nodiscard]] std::vector<const snug::Node*>
    drawOrder(const std::vector<const snug::Node*>& watched) const {
        std::vector<const snug::Node*> order;
        for (const snug::Node* child : bath->childrenInDrawOrder()) {
            if (std::find(watched.begin(), watched.end(), child) != watched.end()) {
                order.push_back(child);
            }
        }
        return order;
    }

    // A point where the shampoo bottle, centred there, lies on the hair.
    [[nodiscard]] snug::Vec2 onTheHair() const { return centreOf(*bath->context().hairSprite); }
    // A point, clear of every button and the valve, from which a finger can start a stroke.
    [[nodiscard]] snug::Vec2 openFloor() const {
        return {bath->context().petSprite->position().x, bath->context().petSprite->boundingBox().minY() + 5};
    }

    snug::NullRenderer null;
    snug::RecordingRenderer spy{null};
    RunPictures pictures{spy};
    snug::testing::Scenario play{&spy};
    BathScene* bath = nullptr;
};
