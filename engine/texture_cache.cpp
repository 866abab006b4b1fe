#include "engine/texture_cache.hpp"

#include "engine/director.hpp"
#include "engine/folder_asset_source.hpp"
#include "engine/log.hpp"
#include "engine/picture_assets.hpp"
#include "engine/services/picture_decoder.hpp"
#include "engine/services/renderer.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace snug {
namespace {

constexpr std::size_t kMiB = 1u << 20;
// Pixels a frame uploads ahead. In software GL (the page on SwiftShader) a MiB costs about half a steady
// frame, more in a busy scene; a whole atlas page (14 MB) in one frame cost ten.
constexpr std::size_t kUploadBytesPerFrame = kMiB / 2;

// Physical memory, or 0 where the system does not say.
std::size_t physicalBytes() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__) && defined(_SC_PHYS_PAGES)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0) {
        return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
    }
#endif
    return 0;
}

// `share` of physical memory within [floor, ceiling]; the ceiling where the system does not say.
std::size_t shareOfMemory(std::size_t divisor, std::size_t floor, std::size_t ceiling) {
    const std::size_t physical = physicalBytes();
    return physical == 0 ? ceiling : std::clamp(physical / divisor, floor, ceiling);
}

} // namespace

// --- Texture --------------------------------------------------------------------------------------

Texture::Texture(Renderer* renderer, TextureInfo info, std::string name)
    : m_renderer(renderer), m_info(info), m_name(std::move(name)),
      m_region(0, 0, static_cast<float>(info.width), static_cast<float>(info.height)) {}

Texture::Texture(std::weak_ptr<TextureCache*> cache, Renderer& renderer, TextureInfo info, std::string name)
    : m_renderer(&renderer), m_cache(std::move(cache)), m_cached(true), m_info(info), m_name(std::move(name)),
      m_region(0, 0, static_cast<float>(info.width), static_cast<float>(info.height)) {}

Texture::Texture(std::shared_ptr<Texture> page, Rect region, std::string name)
    : m_renderer(page->m_renderer), m_info{{},
                                           static_cast<int>(region.size.width),
                                           static_cast<int>(region.size.height)},
      m_name(std::move(name)), m_page(std::move(page)), m_region(region) {}

const std::optional<PictureCoverage>& Texture::coverage() const {
    if (!m_coverage && !m_page && m_renderer && m_info.handle != TextureHandle{}) {
        m_coverage = m_renderer->coverage(m_info.handle);
    }
    return m_coverage;
}

bool Texture::isOpaque() const {
    const auto& known = coverage();
    return known && known->opaque;
}

std::optional<Rect> Texture::content() const {
    const auto& known = coverage();
    return known ? std::optional<Rect>(known->content) : std::nullopt;
}

void Texture::ready() const {
    if (m_page) {
        m_page->ready();
    } else if (m_info.handle != TextureHandle{}) {
        if (const auto cache = m_cache.lock()) {
            (*cache)->ready(m_info.handle);
        }
    }
}

Texture::~Texture() {
    if (m_info.handle == TextureHandle{}) {
        return;
    }
    if (const auto cache = m_cache.lock()) {
        (*cache)->release(m_info.handle);
        return;
    }
    if (m_cached) {
        return; // the cache is gone, and with it the director and perhaps the renderer
    }
    // A texture of the caller's own. It may outlive the director that made it (a test holding a
    // sprite); its renderer is then gone.
    Director* director = Director::current();
    if (director && &director->renderer() == m_renderer) {
        m_renderer->releaseTexture(m_info.handle);
    }
}

// --- TextureCache ---------------------------------------------------------------------------------

TextureCache::TextureCache(Renderer& renderer, const PictureDecoder& pictures, unsigned workers,
                           AsyncPictureDecoder* later)
    // A renderer that takes no pixels has nothing decoded: no workers for it.
    : m_renderer(renderer), m_pictures(pictures), m_decoder(pictures, renderer.takesPixels() ? workers : 0),
      m_later(renderer.takesPixels() ? later : nullptr), m_uploadBudget(kUploadBytesPerFrame),
      m_self(std::make_shared<TextureCache*>(this)), m_keptBudget(defaultKeptBytes()),
      m_totalBudget(defaultTotalBytes()) {}

TextureCache::~TextureCache() {
    removeAllTextures();
    m_self.reset(); // whatever someone still holds no longer comes back here
    for (auto& [handle, picture] : m_loaded) {
        cancel(picture);
        m_renderer.releaseTexture(handle);
    }
    if (m_touchTarget != TextureHandle{}) {
        m_renderer.releaseTexture(m_touchTarget);
    }
}

std::size_t TextureCache::defaultKeptBytes() {
    // 64 MiB holds the pictures of the scene just left and the one before it; a tablet of 1 GiB keeps 16.
    return shareOfMemory(64, 16 * kMiB, 64 * kMiB);
}

std::size_t TextureCache::defaultTotalBytes() {
    // The busiest scene holds well under 100 MiB of pictures; a page full of forged giant ones must not
    // take the device down with it.
    return shareOfMemory(8, 128 * kMiB, 256 * kMiB);
}

bool TextureCache::loadsAhead() const {
    return m_renderer.loadsAhead() && (m_decoder.hasWorkers() || m_later || !m_renderer.takesPixels());
}

const AtlasIndex& TextureCache::atlas() {
    if (!m_atlas) {
        // Read on first use, so the asset source a host or test sets up after the director counts.
        constexpr std::size_t kMaxIndexBytes = 4u << 20;
        const auto bytes = assetSource().read(AtlasIndex::kAssetName, kMaxIndexBytes);
        // An unreadable index becomes an empty one and is kept too, so the file is not tried again
        // for each picture.
        m_atlas = bytes ? AtlasIndex::parse({reinterpret_cast<const char*>(bytes->data()), bytes->size()})
                        : AtlasIndex{};
    }
    return *m_atlas;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
    if (auto it = m_textures.find(name); it != m_textures.end()) {
        return it->second;
    }
    std::shared_ptr<Texture> texture;
    if (const AtlasIndex::Entry* entry = atlas().find(name)) {
        if (auto holder = page(entry->page); !holder->isEmpty()) {
            texture = std::make_shared<Texture>(std::move(holder), entry->region, name);
        }
    }
    if (!texture) {
        texture = file(name);
    }
    m_textures.emplace(name, texture);
    return texture;
}

std::vector<std::shared_ptr<Texture>> TextureCache::prefetch(std::span<const std::string_view> names) {
    std::vector<std::shared_ptr<Texture>> held;
    if (!loadsAhead()) {
        return held; // loading early would only hold the pictures longer
    }
    std::unordered_set<TextureHandle> asked;
    for (const std::string_view name : names) {
        std::shared_ptr<Texture> texture = addImage(std::string(name));
        if (!texture->isEmpty() && asked.insert(texture->handle()).second) {
            m_prepared.push_back(texture->handle());
        }
        held.push_back(std::move(texture));
    }
    return held;
}

std::shared_ptr<Texture> TextureCache::file(const std::string& name) {
    if (auto kept = takeKept(name)) {
        ++m_loads;
        return kept;
    }
    return load(name);
}

std::shared_ptr<Texture> TextureCache::load(const std::string& name) {
    ++m_loads;
    const auto missing = [&] { return std::make_shared<Texture>(&m_renderer, TextureInfo{}, name); };
    const auto bytes = readPictureAsset(name);
    const auto size = bytes ? m_pictures.probe(*bytes) : std::nullopt;
    if (!size || size->width <= 0 || size->height <= 0) {
        logWarning("texture: cannot load picture \"%s\"", name.c_str());
        return missing();
    }
    Picture picture{name, *size, m_renderer.takesPixels() ? Stage::AwaitsFrame : Stage::Sized, 0};
    if (picture.stage != Stage::Sized) {
        // Kept pictures leave first, the oldest first, until this one fits.
        while (!m_kept.empty() && m_pictureBytes + picture.bytes() > m_totalBudget) {
            dropOldestKept();
        }
        if (m_pictureBytes + picture.bytes() > m_totalBudget) {
            logWarning("texture: \"%s\" (%d x %d) would take the pictures past their %zu MiB; it is left out",
                       name.c_str(), size->width, size->height, m_totalBudget / kMiB);
            return missing();
        }
    }
    const TextureInfo info = m_renderer.createTexture(name, *size);
    if (info.handle == TextureHandle{}) {
        logWarning("texture: cannot load picture \"%s\"", name.c_str());
        return missing();
    }
    if (picture.stage == Stage::AwaitsFrame) {
        m_awaitingFrame.push_back(info.handle);
        m_pictureBytes += picture.bytes();
    }
    m_loaded.emplace(info.handle, std::move(picture));
    return std::shared_ptr<Texture>(new Texture(m_self, m_renderer, info, name));
}

std::shared_ptr<Texture> TextureCache::page(const std::string& name) {
    if (auto it = m_pages.find(name); it != m_pages.end()) {
        return it->second;
    }
    auto texture = file(name);
    m_pages.emplace(name, texture);
    return texture;
}

// --- frames and draws -----------------------------------------------------------------------------

bool TextureCache::beginFrame() {
    ++m_frame;
    collectArrivals();
    uploadArrivedDrawn();
    startDecodes();
    // The first frame back draws with the workers its own; the rest of the pictures follow it.
    if (m_frame > m_restoredAt + 1) {
        m_restoreNow.clear();
        if (!m_restoreLater.empty()) {
            startRestoredLater();
        }
    }
    if (!continueUpload() && !uploadOnePrepared()) {
        uploadOneArrived();
    }
    return std::exchange(m_redrawTargets, false);
}

void TextureCache::startRestoredLater() {
    for (const TextureHandle handle : m_restoreLater) {
        const auto it = m_loaded.find(handle);
        if (it == m_loaded.end() || it->second.stage != Stage::AwaitsFrame) {
            continue; // released, or drawn (and so decoded) meanwhile
        }
        request(handle, it->second);
        if (loadsAhead() && std::find(m_prepared.begin(), m_prepared.end(), handle) == m_prepared.end()) {
            m_prepared.push_back(handle);
        }
    }
    m_restoreLater.clear();
}

void TextureCache::startDecodes() {
    for (const TextureHandle handle : m_awaitingFrame) {
        const auto it = m_loaded.find(handle);
        if (it != m_loaded.end() && it->second.stage == Stage::AwaitsFrame) {
            request(handle, it->second);
        }
    }
    m_awaitingFrame.clear();
}

void TextureCache::request(TextureHandle handle, Picture& picture) {
    cancel(picture);
    picture.stage = Stage::Decoding;
    if (m_later) {
        const auto bytes = readPictureAsset(picture.name);
        if (bytes && m_later->accepts(*bytes)) {
            picture.later = true;
            picture.ticket = m_later->start(*bytes);
            if (picture.ticket == 0) {
                picture.stage = Stage::Arrived; // as one that did not decode: transparent at its size
            } else {
                m_laterOut.emplace(picture.ticket, handle);
            }
            return;
        }
    }
    picture.later = false;
    picture.ticket = m_decoder.request(picture.name);
}

void TextureCache::cancel(Picture& picture) {
    picture.arrived = {};
    if (!picture.ticket) {
        return;
    }
    const std::uint64_t ticket = std::exchange(picture.ticket, 0);
    if (picture.later) {
        m_later->cancel(ticket);
        m_laterOut.erase(ticket);
    } else {
        m_decoder.cancel(ticket);
    }
}

void TextureCache::collectArrivals() {
    if (!m_later) {
        return;
    }
    // Taken even when nothing is out: pixels of decodes cancelled after they came are let go here.
    for (AsyncPictureDecoder::Arrival& arrival : m_later->takeArrived()) {
        const auto out = m_laterOut.find(arrival.ticket);
        if (out == m_laterOut.end()) {
            continue; // released, lost with the context or asked again meanwhile
        }
        const auto it = m_loaded.find(out->second);
        m_laterOut.erase(out);
        if (it == m_loaded.end() || it->second.ticket != arrival.ticket) {
            continue;
        }
        it->second.ticket = 0;
        it->second.stage = Stage::Arrived;
        it->second.arrived = std::move(arrival.result);
        m_arrived.push_back(it->first);
    }
}

bool TextureCache::uploadOneRestored(TextureHandle except) {
    for (auto at = m_restoreNow.begin(); at != m_restoreNow.end(); ++at) {
        const auto it = m_loaded.find(*at);
        if (*at == except || it == m_loaded.end() || it->second.stage != Stage::Decoding ||
            it->second.later || !m_decoder.isDecoded(it->second.ticket)) {
            continue;
        }
        m_restoreNow.erase(at);
        finish(it->first, it->second);
        return true;
    }
    return false;
}

bool TextureCache::uploadOnePrepared() {
    while (!m_prepared.empty()) {
        const auto it = m_loaded.find(m_prepared.front());
        if (it == m_loaded.end() ||
            (it->second.stage != Stage::Decoding && it->second.stage != Stage::Arrived)) {
            m_prepared.pop_front(); // released, drawn (and so uploaded) meanwhile, or nothing to upload
            continue;
        }
        if (it->second.stage == Stage::Decoding && !it->second.later && !m_decoder.hasWorkers()) {
            m_prepared.pop_front(); // beside the asynchronous route, a file it does not take: no worker
            continue;               // decodes it ahead, so it decodes at its first draw
        }
        if (it->second.stage == Stage::Decoding &&
            (it->second.later || !m_decoder.isDecoded(it->second.ticket))) {
            return false; // its turn comes at a later frame; waiting for it here would stall this one
        }
        m_prepared.pop_front();
        const bool later = it->second.later;
        uploadAhead(it->first, it->second);
        if (later) {
            touch(it->first);
        }
        return true;
    }
    return false;
}

void TextureCache::uploadArrivedDrawn() {
    // These are on screen (or in a render target) already and would be uploaded at their draw anyway;
    // up before the frame, the targets drawn without them are drawn again with them in this frame.
    for (const TextureHandle handle : m_arrived) {
        const auto it = m_loaded.find(handle);
        if (it != m_loaded.end() && it->second.stage == Stage::Arrived && it->second.drawnEarly) {
            finish(handle, it->second);
        }
    }
}

void TextureCache::uploadOneArrived() {
    // Pixels that arrived for a picture nobody has drawn yet are uploaded one a frame, so they are not
    // held twice (here and in the renderer) for long and a burst of arrivals costs no frame much.
    while (!m_arrived.empty()) {
        const TextureHandle handle = m_arrived.front();
        m_arrived.pop_front();
        const auto it = m_loaded.find(handle);
        if (it != m_loaded.end() && it->second.stage == Stage::Arrived) {
            uploadAhead(handle, it->second);
            touch(handle);
            return;
        }
    }
}

void TextureCache::touch(TextureHandle handle) {
    // A GL that stages an upload until the texture's first draw (ANGLE, under the browsers) would do
    // it at the scene change after all: one texel drawn now has it done ahead.
    if (m_touchTarget == TextureHandle{}) {
        m_touchTarget = m_renderer.createRenderTarget(1, 1).handle;
        if (m_touchTarget == TextureHandle{}) {
            return;
        }
    }
    m_renderer.bindTarget(m_touchTarget, 1, 1);
    Quad texel;
    const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        texel.corner[i] = {corners[i][0], corners[i][1], corners[i][0], corners[i][1], {255, 255, 255, 255}};
    }
    m_renderer.drawQuads(DrawState{handle, {}, {}}, {&texel, 1});
}

void TextureCache::ready(TextureHandle handle) {
    const auto it = m_loaded.find(handle);
    if (it == m_loaded.end()) {
        return;
    }
    Picture& picture = it->second;
    picture.drawnAt = m_frame;
    if (picture.stage == Stage::AwaitsFrame) {
        // Drawn before a frame began, as a scene does into its render targets while it is built: the
        // rest of the scene's pictures start now too, decoding while this one is waited for (or the later
        // way). One a restore left for later starts alone: the others wait for their turn.
        startDecodes();
        if (picture.stage == Stage::AwaitsFrame) {
            request(handle, picture);
        }
    }
    if (picture.later && picture.stage == Stage::Decoding) {
        collectArrivals(); // its pixels may have come since the frame began
        if (picture.stage == Stage::Decoding) {
            picture.drawnEarly = true; // drawn as nothing, never waited for
            return;
        }
    }
    if (picture.stage == Stage::Decoding || picture.stage == Stage::Arrived) {
        finish(handle, picture);
    } else if (picture.stage == Stage::Uploading) {
        uploadRows(handle, picture, picture.size.height); // never drawn half up
    }
}

void TextureCache::uploadAhead(TextureHandle handle, Picture& picture) {
    if (picture.bytes() <= m_uploadBudget) {
        finish(handle, picture);
        return;
    }
    DecodeResult result = takePixels(handle, picture);
    if (!result.image || result.image->width != picture.size.width ||
        result.image->height != picture.size.height) {
        uploadWhole(handle, picture, std::move(result)); // what stands in for it is cleared whole
        return;
    }
    if (m_uploading != TextureHandle{}) {
        // One picture part way up at a time: the one before goes up at once.
        if (const auto it = m_loaded.find(m_uploading);
            it != m_loaded.end() && it->second.stage == Stage::Uploading) {
            uploadRows(it->first, it->second, it->second.size.height);
        }
    }
    picture.arrived = std::move(result);
    picture.stage = Stage::Uploading;
    picture.rowsUp = 0;
    m_uploading = handle;
    (void)continueUpload();
}

bool TextureCache::continueUpload() {
    if (m_uploading == TextureHandle{}) {
        return false;
    }
    const auto it = m_loaded.find(m_uploading);
    if (it == m_loaded.end() || it->second.stage != Stage::Uploading) {
        m_uploading = {}; // released, lost or asked again meanwhile
        return false;
    }
    Picture& picture = it->second;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.size.width) * 4;
    uploadRows(it->first, picture, static_cast<int>(std::max<std::size_t>(1, m_uploadBudget / rowBytes)));
    if (picture.later) {
        touch(it->first); // each strip done ahead, not staged until the first draw
    }
    return true;
}

void TextureCache::uploadRows(TextureHandle handle, Picture& picture, int rows) {
    const DecodedImage& image = *picture.arrived.image;
    rows = std::min(rows, picture.size.height - picture.rowsUp);
    if (m_renderer.updateTextureRows(handle, image, picture.rowsUp, rows)) {
        picture.rowsUp += rows;
    } else {
        // A renderer that uploads whole pictures only, or refuses this one: the rest goes whole.
        if (!m_renderer.updateTexture(handle, image)) {
            logWarning("texture: the renderer refused \"%s\"", picture.name.c_str());
        }
        picture.rowsUp = picture.size.height;
    }
    if (picture.rowsUp < picture.size.height) {
        return;
    }
    picture.arrived = {};
    picture.stage = Stage::Uploaded;
    forgetCoverage(handle, picture.name);
    if (m_uploading == handle) {
        m_uploading = {};
    }
    if (std::exchange(picture.drawnEarly, false)) {
        m_redrawTargets = true;
    }
}

// The pixels under `handle` changed (a reload, or a stand-in's place taken by the picture itself): what
// its texture measured of the old ones (a transparent stand-in covers nothing, and a sprite over it
// would never draw again) is measured anew at its next draw.
void TextureCache::forgetCoverage(TextureHandle handle, const std::string& name) {
    for (const auto* held : {&m_textures, &m_pages}) {
        if (const auto it = held->find(name); it != held->end() && it->second->handle() == handle) {
            it->second->m_coverage.reset();
        }
    }
}

void TextureCache::finish(TextureHandle handle, Picture& picture) {
    uploadWhole(handle, picture, takePixels(handle, picture));
}

DecodeResult TextureCache::takePixels(TextureHandle handle, Picture& picture) {
    // The frame after a restore needs its pictures all at once: time spent waiting for one uploads those
    // that are done.
    const bool waits = picture.stage == Stage::Decoding && !picture.later;
    while (waits && !m_restoreNow.empty() && !m_decoder.isDecoded(picture.ticket)) {
        if (uploadOneRestored(handle)) {
            continue;
        }
        std::vector<DecodePool::Ticket> others;
        for (const TextureHandle other : m_restoreNow) {
            if (const auto it = m_loaded.find(other);
                other != handle && it != m_loaded.end() && it->second.ticket && !it->second.later) {
                others.push_back(it->second.ticket);
            }
        }
        if (others.empty() || !m_decoder.waitForAny(picture.ticket, others)) {
            break;
        }
    }
    return picture.stage == Stage::Arrived ? std::exchange(picture.arrived, {})
                                           : m_decoder.take(std::exchange(picture.ticket, 0));
}

void TextureCache::uploadWhole(TextureHandle handle, Picture& picture, DecodeResult result) {
    picture.stage = Stage::Uploaded;
    forgetCoverage(handle, picture.name);
    if (std::exchange(picture.drawnEarly, false)) {
        m_redrawTargets = true;
    }
    if (result.image && result.image->width == picture.size.width &&
        result.image->height == picture.size.height) {
        if (!m_renderer.updateTexture(handle, *result.image)) {
            logWarning("texture: the renderer refused \"%s\"", picture.name.c_str());
        }
        return;
    }
    // The handle must stay drawable: an invisible picture of the promised size stands in.
    if (result.overBudget) {
        logWarning(
            "texture: \"%s\" (%d x %d) asks more decoding work than a picture may; it stays transparent",
            picture.name.c_str(), picture.size.width, picture.size.height);
    } else {
        logWarning("texture: \"%s\" cannot be decoded; it stays transparent", picture.name.c_str());
    }
    const DecodedImage clear{picture.size.width, picture.size.height,
                             std::vector<std::uint8_t>(picture.bytes(), 0)};
    (void)m_renderer.updateTexture(handle, clear);
}

void TextureCache::release(TextureHandle handle) {
    const auto it = m_loaded.find(handle);
    if (it != m_loaded.end()) {
        cancel(it->second);
        if (it->second.stage != Stage::Sized) {
            m_pictureBytes -= it->second.bytes();
        }
        m_loaded.erase(it);
    }
    m_renderer.releaseTexture(handle);
}

// --- purges and the kept pictures -----------------------------------------------------------------

void TextureCache::removeUnusedTextures() {
    const auto letGo = [&](std::unordered_map<std::string, std::shared_ptr<Texture>>& from) {
        for (auto it = from.begin(); it != from.end();) {
            if (it->second.use_count() != 1) {
                ++it;
                continue;
            }
            keep(it->first, std::move(it->second));
            it = from.erase(it);
        }
    };
    // Pictures first: a page is free once the last of its pictures has gone.
    letGo(m_textures);
    letGo(m_pages);
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
    m_pages.clear();
    (void)releaseKept();
}

void TextureCache::keep(const std::string& name, std::shared_ptr<Texture> texture) {
    if (texture->page() || texture->isEmpty()) {
        return; // a packed picture costs nothing of its own; an empty one is cheap to ask again
    }
    const auto it = m_loaded.find(texture->handle());
    if (it == m_loaded.end() || it->second.stage != Stage::Uploaded) {
        return; // never drawn, so never uploaded: keeping it would save nothing
    }
    const std::size_t bytes = it->second.bytes();
    if (bytes > m_keptBudget) {
        return;
    }
    shrinkKept(m_keptBudget - bytes);
    m_keptBytes += bytes;
    m_kept.push_back({name, std::move(texture)});
}

std::shared_ptr<Texture> TextureCache::takeKept(const std::string& name) {
    const auto it = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return k.name == name; });
    if (it == m_kept.end()) {
        return nullptr;
    }
    std::shared_ptr<Texture> texture = std::move(it->texture);
    m_keptBytes -=
        static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()) * 4;
    m_kept.erase(it);
    return texture;
}

void TextureCache::shrinkKept(std::size_t bytes) {
    while (m_keptBytes > bytes && !m_kept.empty()) {
        dropOldestKept();
    }
}

void TextureCache::dropOldestKept() {
    const Texture& oldest = *m_kept.front().texture;
    m_keptBytes -= static_cast<std::size_t>(oldest.width()) * static_cast<std::size_t>(oldest.height()) * 4;
    m_kept.pop_front(); // the texture's release comes back through release()
}

void TextureCache::setKeptBytes(std::size_t bytes) {
    m_keptBudget = bytes;
    shrinkKept(bytes);
}

void TextureCache::setTotalBytes(std::size_t bytes) {
    m_totalBudget = bytes;
}

std::size_t TextureCache::releaseKept() {
    const std::size_t before = m_keptBytes;
    shrinkKept(0);
    return before;
}

// --- context loss ---------------------------------------------------------------------------------

void TextureCache::contextLost() {
    (void)releaseKept(); // nothing to keep them for: they would have to be decoded again anyway
    for (auto& [handle, picture] : m_loaded) {
        // A decode begun before the loss may have read the file before it changed: it is read again.
        cancel(picture);
        if (picture.stage == Stage::Decoding || picture.stage == Stage::Arrived ||
            picture.stage == Stage::Uploading) {
            picture.stage = Stage::Uploaded; // as good as lost with the context; restored below
        }
    }
    dropRestoreOrder();
    m_uploading = {};
    m_restoreBegun = false;
}

// Left for later by an earlier restore: lost all the same, and restored with the rest.
void TextureCache::dropRestoreOrder() {
    for (const TextureHandle handle : std::exchange(m_restoreLater, {})) {
        if (const auto it = m_loaded.find(handle);
            it != m_loaded.end() && it->second.stage == Stage::AwaitsFrame) {
            it->second.stage = Stage::Uploaded;
        }
    }
    m_restoreNow.clear();
}

void TextureCache::contextRestored() {
    // Without a loss first, the kept pictures' pixels are gone all the same.
    (void)releaseKept();
    if (!std::exchange(m_restoreBegun, false)) {
        startRestore();
    }
}

void TextureCache::beginRestore() {
    startRestore();
    m_restoreBegun = true;
}

void TextureCache::startRestore() {
    dropRestoreOrder();
    // What the last frame drew comes first, the largest first, so the slowest decode starts soonest and
    // nothing held for later takes a worker from it.
    std::vector<std::pair<TextureHandle, Picture*>> now;
    for (auto& [handle, picture] : m_loaded) {
        if (picture.stage != Stage::Uploaded && picture.stage != Stage::Decoding &&
            picture.stage != Stage::Uploading) {
            continue;
        }
        cancel(picture);
        if (picture.drawnAt >= m_frame) {
            now.emplace_back(handle, &picture);
        } else {
            picture.stage = Stage::AwaitsFrame;
            m_restoreLater.push_back(handle);
        }
    }
    m_uploading = {};
    std::sort(now.begin(), now.end(),
              [](const auto& a, const auto& b) { return a.second->bytes() > b.second->bytes(); });
    for (auto& [handle, picture] : now) {
        // Their first draws upload them, as at the scene's build.
        request(handle, *picture);
        m_restoreNow.push_back(handle);
    }
    m_restoredAt = m_frame;
}

// --- files that change ----------------------------------------------------------------------------

void TextureCache::reload(const std::string& name) {
    (void)takeKept(name); // its pixels are of the old file; let go here, it leaves through release()
    for (auto& [handle, picture] : m_loaded) {
        if (picture.name != name || picture.stage == Stage::Sized || picture.stage == Stage::AwaitsFrame) {
            continue; // nothing decoded yet: its decode reads the new file anyway
        }
        if (picture.stage == Stage::Uploading) {
            uploadRows(handle, picture, picture.size.height); // whole old pixels until the new are in
        }
        // What was drawn of the old pixels into a render target is drawn again once the new are in.
        picture.drawnEarly = picture.drawnEarly || picture.stage == Stage::Uploaded;
        request(handle, picture);
    }
}

} // namespace snug
