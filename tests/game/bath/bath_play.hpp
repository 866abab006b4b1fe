#pragma once

#include "engine/asset_path.hpp"
#include "engine/backends/null/null_renderer.hpp"
#include "engine/folder_asset_source.hpp"
#include "engine/menu.hpp"
#include "engine/render_texture.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_atlas.hpp"
#include "game/bath/bath_pets.hpp"
#include "game/bath/bath_scene.hpp"
#include "game/frame/analytics_settings.hpp"
#include "game/frame/game_state.hpp"
#include "tests/support/scenario.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// A null renderer that also remembers every run drawn into each target since that target's last
// clear, with the pictures' names, so a test can read what went into the wash layer and how.
class SpyRenderer final : public snug::Renderer {
public:
    struct Run {
        snug::DrawState state;
        std::vector<std::string> pictures; // one per quad: the file name drawn, or "" for a target
        std::vector<snug::Quad> quads;
    };

    snug::TextureInfo loadTexture(const std::string& path) override {
        const snug::TextureInfo info = m_null.loadTexture(path);
        m_names[info.handle] = std::filesystem::path(path).filename().string();
        m_sizes[info.handle] = {static_cast<float>(info.width), static_cast<float>(info.height)};
        return info;
    }
    // The picture a quad shows: its texture's file, or the packed picture under the quad's centre.
    std::string pictureOf(snug::TextureHandle texture, const snug::Quad& quad) {
        const std::string& name = m_names[texture];
        if (!m_atlas) {
            const auto bytes = snug::assetSource().read(snug::AtlasIndex::kAssetName, 4u << 20);
            m_atlas =
                bytes ? snug::AtlasIndex::parse({reinterpret_cast<const char*>(bytes->data()), bytes->size()})
                      : snug::AtlasIndex{};
        }
        const snug::Size size = m_sizes[texture];
        const float u = (quad.corner[0].u + quad.corner[3].u) / 2,
                    v = (quad.corner[0].v + quad.corner[3].v) / 2;
        const std::string* packed = m_atlas->pictureAt(name, u * size.width, v * size.height);
        return packed ? *packed : name;
    }
    void releaseTexture(snug::TextureHandle handle) override { m_null.releaseTexture(handle); }
    snug::TextureInfo createRenderTarget(int width, int height) override {
        return m_null.createRenderTarget(width, height);
    }
    void bindTarget(snug::TextureHandle target, float width, float height) override {
        m_target = target;
        m_null.bindTarget(target, width, height);
    }
    void clear(snug::Color4F) override {
        m_runs[m_target].clear();
        ++m_clears[m_target];
    }
    void drawQuads(const snug::DrawState& state, std::span<const snug::Quad> quads) override {
        m_null.drawQuads(state, quads);
        if (m_target == 0) {
            return; // the window: every frame draws it, nobody here reads it
        }
        std::vector<std::string> names;
        for (const snug::Quad& quad : quads) {
            names.push_back(pictureOf(state.texture, quad));
        }
        m_runs[m_target].push_back({state, std::move(names), {quads.begin(), quads.end()}});
        ++m_drawCalls[m_target];
    }
    void beginFrame() override { m_null.beginFrame(); }
    void endFrame() override {}
    std::vector<std::uint8_t> readPixels(snug::TextureHandle target, int x, int y, int w, int h) override {
        return m_null.readPixels(target, x, y, w, h);
    }
    void contextLost() override {}
    void contextRestored() override {}
    [[nodiscard]] std::uint64_t drawCalls() const override { return m_null.drawCalls(); }

    // Runs drawn into a target since its last clear.
    [[nodiscard]] const std::vector<Run>& runs(snug::TextureHandle target) { return m_runs[target]; }
    // The picture of every quad drawn into a target since its last clear, in order.
    [[nodiscard]] std::vector<std::string> pictures(snug::TextureHandle target) {
        std::vector<std::string> all;
        for (const Run& run : m_runs[target]) {
            all.insert(all.end(), run.pictures.begin(), run.pictures.end());
        }
        return all;
    }
    [[nodiscard]] int clears(snug::TextureHandle target) { return m_clears[target]; }
    [[nodiscard]] std::uint64_t drawCallsInto(snug::TextureHandle target) { return m_drawCalls[target]; }

private:
    snug::NullRenderer m_null;
    snug::TextureHandle m_target = 0;
    std::map<snug::TextureHandle, std::string> m_names;
    std::map<snug::TextureHandle, snug::Size> m_sizes;
    std::optional<snug::AtlasIndex> m_atlas;
    std::map<snug::TextureHandle, std::vector<Run>> m_runs;
    std::map<snug::TextureHandle, int> m_clears;
    std::map<snug::TextureHandle, std::uint64_t> m_drawCalls;
};

// One pet's bath, for tests that run for both.
struct PetCase {
    const char* name;
    std::shared_ptr<snug::Scene> (*scene)();
    const BathPet* pet;
};

inline const PetCase kDog{"Dog", &Level3_Dog_Bath::scene, &kDogBath};
inline const PetCase kCat{"Cat", &Level4_Cat_Bath::scene, &kCatBath};

inline void PrintTo(const PetCase& pet, std::ostream* os) {
    *os << pet.name;
}
inline std::string petCaseName(const ::testing::TestParamInfo<PetCase>& info) {
    return info.param.name;
}

// A fresh game on the recording fakes and the spying renderer, with the generated pictures, so every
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
        play.start(pet.scene());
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
    [[nodiscard]] std::vector<std::string> washPictures() { return spy.pictures(bath->washLayer->handle()); }
    [[nodiscard]] snug::TextureHandle washHandle() const { return bath->washLayer->handle(); }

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
    [[nodiscard]] snug::Vec2 onTheHair() const { return centreOf(*bath->hairSprite); }
    // A point, clear of every button and the valve, from which a finger can start a stroke.
    [[nodiscard]] snug::Vec2 openFloor() const {
        return {bath->petSprite->position().x, bath->petSprite->boundingBox().minY() + 5};
    }

    SpyRenderer spy;
    snug::testing::Scenario play{&spy};
    BathScene* bath = nullptr;
};
