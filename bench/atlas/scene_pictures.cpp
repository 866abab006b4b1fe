// Which pictures each scene loads: plays the scene route on the null renderer, reading the asset folder
// as if it had no atlas index, and prints "scene<TAB>picture" for every picture file read while that
// scene was being entered or shown. The atlas packer groups pictures by the scenes that load them;
// its table, assets/atlas_scenes.txt, is this program's output:
//
//     snug_atlas_scene_pictures [--assets DIR] --out assets/atlas_scenes.txt

#include "apps/headless/headless_host.hpp"
#include "bench/atlas/scene_route.hpp"
#include "engine/director.hpp"
#include "engine/folder_asset_source.hpp"
#include "engine/texture_atlas.hpp"
#include "engine/texture_cache.hpp"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace {

// The folder's files, minus the atlas index, noting every picture read.
class RecordingSource final : public snug::AssetSource {
public:
    explicit RecordingSource(std::string folder) : m_folder(std::move(folder)) {}
    std::optional<std::vector<std::uint8_t>> read(const std::string& name,
                                                  std::size_t maxBytes) const override {
        if (name == snug::AtlasIndex::kAssetName) {
            return std::nullopt;
        }
        if (name.ends_with(".png") || name.ends_with(".jpg")) {
            const std::lock_guard lock(m_mutex);
            m_read.insert({m_scene, name});
        }
        return m_folder.read(name, maxBytes);
    }
    void enter(const std::string& scene) {
        const std::lock_guard lock(m_mutex);
        m_scene = scene;
    }
    [[nodiscard]] std::set<std::pair<std::string, std::string>> read() const {
        const std::lock_guard lock(m_mutex);
        return m_read;
    }

private:
    snug::FolderAssetSource m_folder;
    mutable std::mutex m_mutex;
    std::string m_scene = "splash";
    mutable std::set<std::pair<std::string, std::string>> m_read;
};

} // namespace

int main(int argc, char** argv) {
    std::string assets = SNUG_BENCH_ASSET_DIR;
    std::string out;
    for (int i = 1; i + 1 < argc; i += 2) {
        (std::string(argv[i]) == "--assets" ? assets : out) = argv[i + 1];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: snug_atlas_scene_pictures [--assets DIR] --out FILE\n");
        return 2;
    }
    RecordingSource source(assets);
    {
        snug::HeadlessHost host(1024, 768, assets, snug::HeadlessGraphics::Null, {}, &source);
        std::string last = "splash";
        const auto play = [&](const snug::bench::Step& s) {
            // A step's own frames already belong to the scene it leads to.
            last = s.scene ? s.scene : last == "pet choice" ? (s.x > 512 ? "dog bath" : "cat bath") : last;
            source.enter(last);
            // Pictures an earlier scene left in the cache would not be read again: forget them, so
            // every scene's own pictures are read while it is entered.
            host.director().textureCache().removeAllTextures();
            if (s.back) {
                host.backKey();
            } else {
                host.press({s.x, s.y});
                host.release();
            }
            host.frames(30);
        };
        host.frames(30);
        for (const auto& s : snug::bench::kOpening) {
            if (!s.back) {
                play(s);
            }
        }
        for (const auto& s : snug::bench::kRound) {
            play(s);
        }
    }
    std::FILE* file = std::fopen(out.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::fprintf(file,
                 "# Which pictures each scene loads, written by bench/atlas/snug_atlas_scene_pictures.\n");
    for (const auto& [scene, picture] : source.read()) {
        std::fprintf(file, "%s\t%s\n", scene.c_str(), picture.c_str());
    }
    return std::fclose(file) == 0 ? 0 : 1;
}
