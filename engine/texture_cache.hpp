#pragma once

#include "engine/decode_pool.hpp"
#include "engine/services/async_picture_decoder.hpp"
#include "engine/texture.hpp"
#include "engine/texture_atlas.hpp"

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace snug {

class PictureDecoder;
class Renderer;

// Pictures by asset name: the one place that reads, decodes, keeps and prefetches them. A renderer only
// receives decoded pixels (createTexture, updateTexture) and draws. A name is loaded once and shared
// until a purge finds nobody else holding it.
//
// Loading reads the file and its header only; the decode starts at the next beginFrame, on worker
// threads, and the picture is uploaded the first time it is drawn (Texture::ready), waiting for its
// decode there if it is not done yet. A scene's pictures thus decode side by side; and since a scene is
// built during the frame before it is first drawn, their decoding starts after the scene it replaces
// has gone, so the two scenes' pictures are not held at once. A picture whose body turns out broken, or
// over the decoder's work budget, draws transparent at its header's size, with one log line.
//
// A picture the purge lets go stays uploaded for a while (the kept pictures, keptBytes() at most, the
// oldest leaving first), so a scene that comes back costs no decode. Every picture, held or kept, counts
// towards a total (totalBytes()): a new picture past it first sends kept ones away, then is refused
// with one log line and draws as a missing one does. After a loss of the graphics context the pictures
// keep their handles and are decoded again from their files.
//
// A picture the asset folder's atlas index packs is served from its atlas page: the page is loaded once
// for all its pictures and stays while any of them is held. A page that cannot be loaded leaves its
// pictures to load as single files.
//
// A host whose pictures decode later, outside the frame (the page, through the browser), also gives an
// asynchronous decoder: the files it accepts decode that way. Such a picture is "not yet" until its
// pixels arrive: drawing it draws nothing and never waits, and its pixels are uploaded at the first
// frame or draw after they arrive. A picture drawn while it had no pixels (or the pixels of an older
// file, see reload) may have been drawn into a render target: beginFrame then says the targets must
// be drawn again.
//
// For a renderer that takes no pixels (the null renderer) only headers are read and nothing is decoded.
class TextureCache {
public:
    // Pictures for `renderer`, decoded by `pictures` (both outlive the cache) on `workers` threads, and
    // the files `later` accepts by it (nullptr: none; it outlives the cache too).
    TextureCache(Renderer& renderer, const PictureDecoder& pictures,
                 unsigned workers = DecodePool::defaultWorkers(), AsyncPictureDecoder* later = nullptr);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for an asset name, loading it on first use. A missing or unreadable picture logs one
    // line and gives an empty (0 x 0) texture, which is cached like any other until purged.
    std::shared_ptr<Texture> addImage(const std::string& name);
    // Loads the pictures of a scene about to come (as addImage does) and has them uploaded ahead, one a
    // frame as their decodes finish (one larger than uploadBytesPerFrame() in strips of that many bytes
    // over several frames), so getting the next scene ready costs the scene on screen little.
    // The caller holds what comes back until that scene is built: a purge in between would drop them
    // unused. Each atlas page is asked for once. Nothing is loaded (and nothing comes back) where
    // loading ahead does not pay (see loadsAhead()).
    [[nodiscard]] std::vector<std::shared_ptr<Texture>> prefetch(std::span<const std::string_view> names);
    // Lets go of every texture that only the cache holds, pages included; uploaded ones are kept.
    void removeUnusedTextures();
    // Lets go of everything, the kept pictures too.
    void removeAllTextures();
    [[nodiscard]] bool contains(const std::string& name) const { return m_textures.contains(name); }
    // Pictures held, not counting atlas pages nor kept pictures.
    [[nodiscard]] std::size_t count() const { return m_textures.size(); }
    // Atlas pages held.
    [[nodiscard]] std::size_t pageCount() const { return m_pages.size(); }
    // Pictures and pages loaded since start-up, from their files or from the kept ones, for tests and
    // benchmarks that check for reload storms.
    [[nodiscard]] std::uint64_t loadCount() const { return m_loads; }
    // Whether prefetch loads anything: the renderer gains from it and decodes run on workers (or the
    // renderer takes no pixels, and getting ready is only holding).
    [[nodiscard]] bool loadsAhead() const;
    // Pictures waiting for their turn to be uploaded ahead.
    [[nodiscard]] std::size_t preparedCount() const { return m_prepared.size(); }
    // The most bytes of pixels a frame uploads ahead: a picture uploaded ahead that is larger goes up in
    // strips of whole rows over the frames that follow, one strip a frame; drawn before its last strip,
    // its remaining rows go up at that draw. A picture drawn for the first time goes up whole.
    [[nodiscard]] std::size_t uploadBytesPerFrame() const { return m_uploadBudget; }
    void setUploadBytesPerFrame(std::size_t bytes) { m_uploadBudget = bytes; }
    // Whether a picture is part way up (some of its strips are, not all).
    [[nodiscard]] bool uploadingAhead() const { return m_uploading != TextureHandle{}; }
    // The file of `name` (a picture or an atlas page) has changed, as a stand-in's does when the page's
    // bundle brings the real file: a loaded picture of it decodes again under its handle, keeping its
    // present pixels until the new ones are in; a kept one is let go.
    void reload(const std::string& name);

    // --- the frame and the context (the director calls these) -----------------------------------
    // Starts the decodes of the pictures loaded since the last frame and uploads the next strip of a
    // picture part way up, or else at most one prepared picture whose decode is done (or else one whose
    // pixels arrived later), or its first strip. After the renderer's
    // beginFrame. True when a picture drawn without its present pixels has them now: the render
    // targets must be drawn again from their records.
    bool beginFrame();
    // Kept pictures leave; decodes in flight are dropped.
    void contextLost();
    // Every picture is decoded again (on the workers) and uploaded at its first draw. Those the last
    // frame before the loss drew start at once; the others (held for later, or for the next scene) start
    // after the first frame back and are uploaded ahead one a frame, so they neither hold up that frame
    // nor sit decoded in memory. After the renderer's contextRestored, before anything is drawn.
    void contextRestored();
    // The decodes of a restore, started before the renderer's contextRestored (nothing here reaches the
    // renderer), so the workers decode while the renderer rebuilds. contextRestored still follows.
    void beginRestore();

    // --- memory ----------------------------------------------------------------------------------
    // A share of this device's memory for kept pictures: enough for the scene just left and the one
    // before it on a desktop, less on a small tablet.
    [[nodiscard]] static std::size_t defaultKeptBytes();
    // A share of this device's memory for every picture at once, held and kept.
    [[nodiscard]] static std::size_t defaultTotalBytes();
    // How many bytes of released pictures stay uploaded; 0 lets each go at once.
    void setKeptBytes(std::size_t bytes);
    [[nodiscard]] std::size_t keptBudget() const { return m_keptBudget; }
    // The most every picture, held and kept, may take (RGBA8 bytes); a picture past it is refused.
    void setTotalBytes(std::size_t bytes);
    [[nodiscard]] std::size_t totalBudget() const { return m_totalBudget; }
    // Bytes of the kept pictures.
    [[nodiscard]] std::size_t keptBytes() const { return m_keptBytes; }
    // Bytes of every picture the renderer holds for the cache (held, on the way or kept).
    [[nodiscard]] std::size_t pictureBytes() const { return m_pictureBytes; }
    // Lets every kept picture go (memory the system asks back: a background, a trim); returns the bytes
    // given back. Held pictures stay: they are on screen or about to be.
    std::size_t releaseKept();

private:
    friend class Texture;

    // Where a picture loaded from a file stands.
    enum class Stage : std::uint8_t {
        Sized,       // a renderer that takes no pixels: nothing more to do
        AwaitsFrame, // the next beginFrame starts its decode
        Decoding,    // a ticket is out
        Arrived,     // the asynchronous decoder's pixels are in, not yet uploaded
        Uploading,   // its pixels are held in `arrived` and going up in strips, `rowsUp` of them so far
        Uploaded,    // the renderer has its pixels
    };
    struct Picture {
        std::string name;
        ImageSize size;
        Stage stage = Stage::Sized;
        // The pool's ticket, or the asynchronous decoder's when `later`.
        std::uint64_t ticket = 0;
        bool later = false;
        // Drawn while it had no pixels, or the pixels of an older file.
        bool drawnEarly = false;
        DecodeResult arrived{};
        int rowsUp = 0;
        std::uint64_t drawnAt = 0; // the frame of its last draw (0: before the first frame)
        [[nodiscard]] std::size_t bytes() const {
            return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
        }
    };
    struct Kept {
        std::string name;
        std::shared_ptr<Texture> texture;
    };

    const AtlasIndex& atlas();
    std::shared_ptr<Texture> file(const std::string& name);
    std::shared_ptr<Texture> load(const std::string& name);
    std::shared_ptr<Texture> page(const std::string& file);
    std::shared_ptr<Texture> takeKept(const std::string& name);
    void keep(const std::string& name, std::shared_ptr<Texture> texture);
    void shrinkKept(std::size_t bytes);
    void dropOldestKept();
    void startDecodes();
    // Sends the picture's file to its decoder (the asynchronous one where it accepts it), forgetting a
    // decode already out.
    void request(TextureHandle handle, Picture& picture);
    void cancel(Picture& picture);
    void collectArrivals();
    bool uploadOnePrepared();
    void uploadArrivedDrawn();
    void uploadOneArrived();
    void touch(TextureHandle handle);
    void startRestore();
    void startRestoredLater();
    void dropRestoreOrder();
    bool uploadOneRestored(TextureHandle except);
    void forgetCoverage(TextureHandle handle, const std::string& name);
    void finish(TextureHandle handle, Picture& picture);
    DecodeResult takePixels(TextureHandle handle, Picture& picture);
    void uploadWhole(TextureHandle handle, Picture& picture, DecodeResult result);
    // Ahead of its draw: whole when it fits the frame's bytes, else its first strip.
    void uploadAhead(TextureHandle handle, Picture& picture);
    bool continueUpload();
    void uploadRows(TextureHandle handle, Picture& picture, int rows);
    // Texture's side: the pixels before a draw, and the handle back when the last holder lets go.
    void ready(TextureHandle handle);
    void release(TextureHandle handle);

    Renderer& m_renderer;
    const PictureDecoder& m_pictures;
    DecodePool m_decoder;
    AsyncPictureDecoder* m_later;
    std::unordered_map<AsyncPictureDecoder::Ticket, TextureHandle> m_laterOut;
    std::deque<TextureHandle> m_arrived; // oldest first
    bool m_redrawTargets = false;
    TextureHandle m_touchTarget{}; // one texel that pictures uploaded ahead are drawn into
    TextureHandle m_uploading{};   // the picture part way up, if any
    std::size_t m_uploadBudget;
    // The textures' way back to the cache, which they must not use once it is gone.
    std::shared_ptr<TextureCache*> m_self;
    std::unordered_map<std::string, std::shared_ptr<Texture>> m_textures;
    std::unordered_map<std::string, std::shared_ptr<Texture>> m_pages;
    std::unordered_map<TextureHandle, Picture> m_loaded;
    std::vector<TextureHandle> m_awaitingFrame;
    std::deque<TextureHandle> m_prepared; // oldest first
    // Lost with the context and not drawn in the frame before: decoded once the frame after the restore
    // is on screen (m_restoredAt is the frame of the restore).
    std::vector<TextureHandle> m_restoreLater;
    // Restored first, for the frame after the restore: while that frame waits for one of them, those
    // already decoded are uploaded.
    std::vector<TextureHandle> m_restoreNow;
    std::uint64_t m_restoredAt = 0;
    bool m_restoreBegun = false;
    std::uint64_t m_frame = 0;
    std::list<Kept> m_kept; // oldest first
    std::optional<AtlasIndex> m_atlas;
    std::size_t m_keptBudget;
    std::size_t m_totalBudget;
    std::size_t m_keptBytes = 0;
    std::size_t m_pictureBytes = 0;
    std::uint64_t m_loads = 0;
};

} // namespace snug
