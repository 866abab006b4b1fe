// The texture cache is the picture pipeline: it reads and decodes, hands the renderer decoded pixels at
// a picture's first draw, keeps what it lets go within a budget, holds every picture within a total, and
// gives the pixels again after a context loss. Here on a renderer that takes pixels and only records them.

#include "engine/asset_path.hpp"
#include "engine/backends/fake/recording_log.hpp"
#include "engine/backends/stb/image_decoder.hpp"
#include "engine/services/async_picture_decoder.hpp"
#include "engine/texture.hpp"
#include "engine/texture_cache.hpp"
#include "tests/support/fake_services.hpp"
#include "tests/support/png_fixture.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <thread>

namespace snug {
namespace {

// Keeps the last pixels each picture was given, counts whole uploads and records strips.
class PixelRenderer final : public Renderer {
public:
    // One accepted call of updateTextureRows, counted in picture rows. Equality is defaulted so
    // that whole lists of strips can be compared in order.
    struct Strip {
        TextureHandle handle;
        int firstRow, rows;
        bool operator==(const Strip&) const = default;
    };

    TextureInfo createTexture(const std::string&, ImageSize size) override {
        // Handles count up from 1 and are not used again after a release, so a late call with an
        // old handle cannot hit a newer picture.
        const TextureHandle handle{m_next++};
        // Makes an entry with no bytes: the texture exists and counts in live(), yet pixels()
        // gives null until something is uploaded.
        m_pixels[handle];
        m_sizes[handle] = size;
        return {handle, size.width, size.height};
    }
    bool updateTexture(TextureHandle handle, const DecodedImage& image) override {
        ++uploads;
        // Unlike the strip call this does not ask whether the handle is known, so an upload after
        // a release would bring the entry back and show in live().
        m_pixels[handle] = image;
        return true;
    }
    // image is the whole picture, and firstRow is the offset in both the source and the stored
    // copy. A false return changes nothing and records no strip.
    bool updateTextureRows(TextureHandle handle, const DecodedImage& image, int firstRow, int rows) override {
        const auto it = m_pixels.find(handle);
        if (!takesRows || it == m_pixels.end() || firstRow < 0 || rows <= 0 ||
            firstRow + rows > image.height) {
            return false;
        }
        strips.push_back({handle, firstRow, rows});
        if (it->second.rgba.empty()) { // storage at the first strip, zeroed
            const ImageSize size = m_sizes[handle];
            it->second = {
                size.width, size.height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(size.width) * size.height * 4, 0)};
        }
        const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
        // At a width of 16 a row is 64 bytes, so a strip of 8 rows from row 8 copies 512 bytes at
        // offset 512.
        std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(firstRow * rowBytes), rows * rowBytes,
                    it->second.rgba.begin() + static_cast<std::ptrdiff_t>(firstRow * rowBytes));
        return true;
    }
    void releaseTexture(TextureHandle handle) override {
        m_pixels.erase(handle);
        m_sizes.erase(handle);
    }
    // The prefetch tests depend on this: the cache gives an empty list when its renderer does not
    // load ahead.
    [[nodiscard]] bool loadsAhead() const override { return true; }
    TextureInfo createRenderTarget(int, int) override { return {}; }
    void bindTarget(TextureHandle, float, float) override {}
    void clear(Color4F) override {}
    void drawQuads(const DrawState&, std::span<const Quad>) override {}
    void beginFrame() override {}
    void endFrame() override {}
    std::vector<std::uint8_t> readPixels(TextureHandle, int, int, int, int) override { return {}; }
    void contextLost() override {
        // The bytes go but entries, handles and sizes stay, so the same handle can be filled again
        // after the restore and the first strip still finds its size.
        for (auto& [handle, image] : m_pixels) {
            image = {};
        }
    }
    void contextRestored() override {}
    [[nodiscard]] std::uint64_t drawCalls() const override { return 0; }
    [[nodiscard]] std::optional<PictureCoverage> coverage(TextureHandle handle) const override {
        // Measured on the pixels held at the moment, so the answer changes with each upload and is
        // empty before the first and after a context loss.
        const DecodedImage* image = pixels(handle);
        if (!image) {
            return std::nullopt;
        }
        return measureCoverage(image->rgba, image->width, image->height);
    }

    // Null for an unknown handle and for one without bytes alike. The pointer leads into the map:
    // other textures coming and going leave it valid, releasing this one does not.
    [[nodiscard]] const DecodedImage* pixels(TextureHandle handle) const {
        const auto it = m_pixels.find(handle);
        return it == m_pixels.end() || it->second.rgba.empty() ? nullptr : &it->second;
    }
    [[nodiscard]] std::size_t live() const { return m_pixels.size(); }

    int uploads = 0;
    std::vector<Strip> strips;
    bool takesRows = true; // false: whole pictures only

private:
    std::uint32_t m_next = 1;
    std::map<TextureHandle, DecodedImage> m_pixels;
    std::map<TextureHandle, ImageSize> m_sizes;
};

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { setAssetRoot(pictures.path().string()); }
    void TearDown() override { setAssetRoot(""); }

    std::filesystem::path file(const std::string& name) const { return pictures.path() / name; }

    RecordingLog log;
    testing::PictureFolder pictures;
    PixelRenderer renderer;
};

// Looks at each fourth byte, the alpha: 3, 7, 11 and on. An image without bytes would pass too, so
// the tests rely on pixels() being null for such an image.
bool allTransparent(const DecodedImage& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] != 0) {
            return false;
        }
    }
    return true;
}

TEST_F(TextureCacheTest, PixelsArriveAtTheFirstDrawAndABadBodyDrawsTransparentAtItsSize) {
    pictures.solid("good.png", 8, 8, {10, 200, 30, 255});
    pictures.solid("heavy.png", 16, 16, {10, 200, 30, 255}); // 256 pixel passes
    pictures.solid("broken.png", 12, 6, {10, 200, 30, 255});
    {
        // Opened for reading and writing, as output alone would empty the file.
        std::fstream broken(file("broken.png"), std::ios::in | std::ios::out | std::ios::binary);
        // Signature 8, header chunk 25, length and type of the next chunk 8, then the second of
        // the two zlib bytes: offset 42. As a 16-bit number the two must divide by 31; 0x78
        // followed by 0 is 30720, which leaves 30.
        broken.seekp(8 + 25 + 8 + 1); // the image data's zlib header: its check fails
        broken.put('\x00');
    }
    // The limit lies between the sizes used here: 8 x 8 is 64 pixels and 12 x 6 is 72, both below
    // 100, while 16 x 16 is 256. So heavy.png fails on the limit and broken.png gets as far as its
    // damaged data.
    const StbPngDecoder tight({4096, 100, 100});
    const CompositePictureDecoder decoder{&tight};
    // No workers and no later decoder, so ready() decodes and uploads on the spot.
    TextureCache cache(renderer, decoder, 0);

    const auto good = cache.addImage("good.png");
    EXPECT_EQ(renderer.uploads, 0) << "loading reads the header only";
    good->ready();
    ASSERT_NE(renderer.pixels(good->handle()), nullptr);
    EXPECT_EQ(renderer.pixels(good->handle())->rgba[1], 200);
    good->ready();
    EXPECT_EQ(renderer.uploads, 1) << "once";

    struct Case {
        const char* name;
        int width, height;
        std::string line;
    };
    const Case bad[] = {
        {"heavy.png", 16, 16,
         "texture: \"heavy.png\" (16 x 16) asks more decoding work than a picture may; it stays transparent"},
        {"broken.png", 12, 6, "texture: \"broken.png\" cannot be decoded; it stays transparent"},
    };
    for (const Case& c : bad) {
        const auto texture = cache.addImage(c.name);
        EXPECT_EQ(texture->width(), c.width) << c.name;
        EXPECT_EQ(texture->height(), c.height) << c.name;
        texture->ready();
        const DecodedImage* drawn = renderer.pixels(texture->handle());
        ASSERT_NE(drawn, nullptr) << c.name;
        EXPECT_EQ(drawn->width, c.width);
        EXPECT_TRUE(allTransparent(*drawn)) << c.name;
        EXPECT_EQ(log.count(c.line), 1u) << c.name;
    }
    EXPECT_EQ(log.lines().size(), 2u) << "one line each, nothing else";
}

TEST_F(TextureCacheTest, PicturesPastTheTotalAreRefusedAndTheRestStillLoad) {
    // Small files of huge, mostly empty pictures: 64 MiB each once decoded.
    constexpr int kSide = 4096;
    {
        // The 64 MiB buffer is freed at the end of this block, before the cache is filled.
        std::vector<std::uint8_t> empty(static_cast<std::size_t>(kSide) * kSide * 4, 0);
        ASSERT_NE(stbi_write_png(file("huge0.png").c_str(), kSide, kSide, 4, empty.data(), kSide * 4), 0);
    }
    ASSERT_LT(std::filesystem::file_size(file("huge0.png")), 1u << 20) << "a small file";
    for (int i = 1; i < 4; ++i) {
        std::filesystem::copy_file(file("huge0.png"), file("huge" + std::to_string(i) + ".png"));
    }
    pictures.solid("small.png", 4, 4, {1, 2, 3, 255});
    constexpr std::size_t kHuge = std::size_t{kSide} * kSide * 4;
    TextureCache cache(renderer, testing::pictureDecoder(), 0);
    // Room for exactly three: 3 x 64 MiB = 192 MiB. The third still fits, so the limit itself is
    // allowed.
    cache.setTotalBytes(3 * kHuge);

    std::vector<std::shared_ptr<Texture>> held;
    // Nothing is decoded here: a picture counts towards the total from its header on, with the
    // bytes it will have once decoded.
    for (int i = 0; i < 3; ++i) {
        held.push_back(cache.addImage("huge" + std::to_string(i) + ".png"));
        EXPECT_FALSE(held.back()->isEmpty());
    }
    auto refused = cache.addImage("huge3.png");
    EXPECT_TRUE(refused->isEmpty()) << "drawn as a missing picture is";
    EXPECT_EQ(
        log.count("texture: \"huge3.png\" (4096 x 4096) would take the pictures past their 192 MiB; it is "
                  "left out"),
        1u);
    EXPECT_EQ(cache.pictureBytes(), 3 * kHuge);
    EXPECT_TRUE(cache.addImage("small.png")->isEmpty()) << "the total is full";

    held.pop_back(); // a scene lets one go; the purge drops it (never drawn: nothing to keep)
    refused.reset(); // and the refusal is asked again, as a missing picture is after a purge
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.pictureBytes(), 2 * kHuge);
    EXPECT_FALSE(cache.addImage("huge3.png")->isEmpty());
    // huge0, huge1 and huge3. The last one's pointer is already gone, but a picture nobody holds
    // stays until the next purge; the refused ones never got a texture.
    EXPECT_EQ(renderer.live(), 3u);
}

TEST_F(TextureCacheTest, AfterAContextLossEveryHeldPictureGetsItsPixelsAgainUnderItsHandle) {
    pictures.solid("a.png", 4, 4, {255, 0, 0, 255});
    TextureCache cache(renderer, testing::pictureDecoder(), 0);
    const auto a = cache.addImage("a.png");
    a->ready();
    const TextureHandle handle = a->handle();
    pictures.solid("a.png", 4, 4, {0, 0, 255, 255}); // changed meanwhile: read again, not remembered

    // The renderer is told first of both the loss and the restore, so it is ready when the cache
    // turns to it.
    renderer.contextLost();
    cache.contextLost();
    renderer.contextRestored();
    cache.contextRestored();
    EXPECT_EQ(renderer.pixels(handle), nullptr) << "not before its first draw";
    a->ready();
    EXPECT_EQ(a->handle(), handle);
    ASSERT_NE(renderer.pixels(handle), nullptr);
    EXPECT_EQ(renderer.pixels(handle)->rgba[2], 255);
}

// Frames until `done` holds, each beginning with the cache's beginFrame; at most a few seconds of them
// (the worker decodes meanwhile), so a fault shows as a failure rather than a hang.
template <class Done> bool framesUntil(TextureCache& cache, Done done) {
    // done is asked before each frame, so no frame runs once it holds. 2000 rounds of at least a
    // millisecond give the worker two seconds or more.
    for (int i = 0; i < 2000 && !done(); ++i) {
        cache.beginFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TEST_F(TextureCacheTest, AfterAContextLossTheLastFrameComesBackFirstAndWhatIsHeldFollowsAhead) {
    // Three roles: drawn is in the last frame before the loss, late was drawn only earlier, held
    // was uploaded ahead and never drawn.
    pictures.solid("drawn.png", 4, 4, {255, 0, 0, 255});
    pictures.solid("held.png", 8, 8, {0, 255, 0, 255});
    pictures.solid("late.png", 2, 2, {0, 0, 255, 255});
    // One worker decodes ahead; what is drawn before its pixels are ready decodes in ready()
    // itself.
    TextureCache cache(renderer, testing::pictureDecoder(), 1);
    const auto drawn = cache.addImage("drawn.png");
    const auto late = cache.addImage("late.png");
    const std::string_view next[] = {"held.png"};
    const auto held = cache.prefetch(next);
    ASSERT_EQ(held.size(), 1u);
    cache.beginFrame();
    drawn->ready();
    late->ready();
    ASSERT_TRUE(framesUntil(cache, [&] { return renderer.pixels(held[0]->handle()) != nullptr; }))
        << "uploaded ahead before the loss";
    drawn->ready(); // the last frame before the loss draws only this one

    // Twice: a second loss before the first restore's stragglers began must not forget them. The
    // second time as the director tells it, the decodes begun before the renderer rebuilds.
    for (int loss = 0; loss < 2; ++loss) {
        renderer.contextLost();
        cache.contextLost();
        if (loss == 1) {
            cache.beginRestore();
        }
        renderer.contextRestored();
        cache.contextRestored();
    }
    cache.beginFrame(); // the first frame back
    EXPECT_EQ(cache.preparedCount(), 0u) << "nothing held for later decodes during the first frame back";
    drawn->ready();
    ASSERT_NE(renderer.pixels(drawn->handle()), nullptr);
    EXPECT_EQ(renderer.pixels(drawn->handle())->rgba[0], 255);
    // Only what the last frame drew is brought back for the first frame; held.png comes later.
    EXPECT_EQ(renderer.pixels(held[0]->handle()), nullptr);
    late->ready(); // left for later, but drawn now after all: it decodes on the spot
    ASSERT_NE(renderer.pixels(late->handle()), nullptr);
    EXPECT_EQ(renderer.pixels(late->handle())->rgba[2], 255);

    EXPECT_TRUE(framesUntil(cache, [&] { return renderer.pixels(held[0]->handle()) != nullptr; }))
        << "the held picture is uploaded ahead again, without a draw";
    EXPECT_EQ(renderer.pixels(held[0]->handle())->rgba[1], 255);
    EXPECT_EQ(cache.preparedCount(), 0u);
}

TEST_F(TextureCacheTest, BudgetsScaleWithTheDeviceAndATrimGivesTheKeptPicturesBack) {
    // The defaults depend on the machine running the test, so only their bounds and their order
    // can be checked.
    EXPECT_GE(TextureCache::defaultKeptBytes(), 16u << 20);
    EXPECT_LE(TextureCache::defaultKeptBytes(), 64u << 20);
    EXPECT_GE(TextureCache::defaultTotalBytes(), 128u << 20);
    EXPECT_LE(TextureCache::defaultTotalBytes(), 256u << 20);
    EXPECT_GT(TextureCache::defaultTotalBytes(), TextureCache::defaultKeptBytes());

    pictures.solid("a.png", 8, 8, {1, 2, 3, 255});
    pictures.solid("b.png", 4, 4, {1, 2, 3, 255});
    TextureCache cache(renderer, testing::pictureDecoder(), 0);
    // The pointer lives only for this statement; the cache goes on holding the picture until a
    // purge.
    cache.addImage("a.png")->ready();
    cache.addImage("b.png")->ready();
    const auto held = cache.addImage("b.png");
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.keptBytes(), 8u * 8 * 4) << "a is kept, b is still held";
    // a.png's 256 bytes come back and a second call finds nothing left. b.png's 64 bytes are out
    // of its reach, as held still points at it.
    EXPECT_EQ(cache.releaseKept(), 8u * 8 * 4);
    EXPECT_EQ(cache.keptBytes(), 0u);
    EXPECT_EQ(cache.pictureBytes(), 4u * 4 * 4) << "what is held stays";
    EXPECT_EQ(renderer.live(), 1u);
    EXPECT_EQ(cache.releaseKept(), 0u);
}

// --- the asynchronous route ------------------------------------------------------------------------

// Decodes every PNG (none when `acceptsNothing`) a given number of frames after its start, as the
// browser hands pixels back between frames. tick() is one frame of the browser's event loop.
class LaterDecoder final : public AsyncPictureDecoder {
public:
    // A decode started with 3 is counted down by the next three ticks and arrives in the third.
    explicit LaterDecoder(int frames) : m_frames(frames) {}

    [[nodiscard]] bool accepts(std::span<const std::uint8_t> bytes) const override {
        // The probe yields the size, which lets a test turn a picture away by its width before
        // anything starts. Bytes that give no size are turned away too.
        const auto size = testing::pictureDecoder().probe(bytes);
        return !acceptsNothing && size && size->width != refusesWidth;
    }
    [[nodiscard]] Ticket start(std::span<const std::uint8_t> bytes) override {
        ++started;
        if (refusesStart) {
            // Zero means no decode was begun, which is why tickets start at 1.
            return 0;
        }
        const Ticket ticket = m_next++;
        // The bytes are copied, as the decode ends frames after the caller's span may be gone.
        m_out.push_back({ticket, m_frames, {bytes.begin(), bytes.end()}});
        return ticket;
    }
    void cancel(Ticket ticket) override {
        // Noted even when the cancel is ignored; then the job stays out and its pixels arrive for
        // a ticket nobody waits on.
        cancelled.insert(ticket);
        if (!ignoresCancel) {
            std::erase_if(m_out, [&](const Job& job) { return job.ticket == ticket; });
        }
    }
    [[nodiscard]] std::vector<Arrival> takeArrived() override { return std::exchange(m_arrived, {}); }
    [[nodiscard]] std::size_t outstanding() const override { return m_out.size(); }
    [[nodiscard]] std::size_t waitingArrivals() const { return m_arrived.size(); }

    void tick() {
        for (auto it = m_out.begin(); it != m_out.end();) {
            // Erasing moves on by the returned iterator, so no job is skipped or counted down
            // twice in a tick.
            if (--it->framesLeft > 0) {
                ++it;
                continue;
            }
            // Left at its default, the result is what the cache takes for a failed decode.
            DecodeResult result;
            if (!failsDecodes) {
                result = testing::pictureDecoder().decode(it->bytes);
            }
            m_arrived.push_back({it->ticket, std::move(result)});
            it = m_out.erase(it);
        }
    }

    bool acceptsNothing = false;
    int refusesWidth = 0; // pictures this wide go the ordinary way
    bool refusesStart = false;
    bool failsDecodes = false;
    bool ignoresCancel = false; // the result comes all the same, as a browser's may
    int started = 0;
    std::set<Ticket> cancelled;

private:
    struct Job {
        Ticket ticket;
        int framesLeft;
        std::vector<std::uint8_t> bytes;
    };
    int m_frames;
    Ticket m_next = 1;
    std::vector<Job> m_out;
    std::vector<Arrival> m_arrived;
};

class LaterTextureCacheTest : public TextureCacheTest {
protected:
    // One frame: the browser's loop, then the frame's start and a draw of each of `drawn`. Returns what
    // beginFrame said of the render targets.
    bool frame(TextureCache& cache, std::initializer_list<const Texture*> drawn = {}) {
        // The tick comes first, so pixels that arrive in it are taken by beginFrame and can be
        // drawn in this same frame.
        later.tick();
        const bool redraw = cache.beginFrame();
        for (const Texture* texture : drawn) {
            texture->ready();
        }
        return redraw;
    }

    LaterDecoder later{3};
};

TEST_F(LaterTextureCacheTest, APictureDrawsAsNothingUntilItsPixelsArriveAndIsNeverWaitedFor) {
    pictures.solid("a.png", 8, 4, {10, 200, 30, 255});
    TextureCache cache(renderer, testing::pictureDecoder(), 0, &later);
    const auto a = cache.addImage("a.png");
    EXPECT_EQ(a->width(), 8) << "sized from its header at once";
    a->ready(); // drawn before any frame began, as a scene's build draws into its targets
    EXPECT_EQ(later.started, 1);
    EXPECT_EQ(renderer.pixels(a->handle()), nullptr);
    // The decode began before the first frame, so the ticks of frames one and two leave it waiting
    // and that of the third delivers it.
    EXPECT_FALSE(frame(cache, {a.get()}));
    EXPECT_FALSE(frame(cache, {a.get()}));
    EXPECT_EQ(renderer.uploads, 0) << "two frames: not yet";
    EXPECT_TRUE(frame(cache, {a.get()})) << "drawn without pixels: the render targets draw again";
    ASSERT_NE(renderer.pixels(a->handle()), nullptr);
    EXPECT_EQ(renderer.pixels(a->handle())->rgba[1], 200);
    EXPECT_FALSE(frame(cache, {a.get()})) << "once";
    EXPECT_EQ(renderer.uploads, 1);
    EXPECT_EQ(later.started, 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LaterTextureCacheTest, PrefetchedPicturesDecodeAheadAndUploadOneAFrameBeforeAnyDraw) {
    pictures.solid("a.png", 4, 4, {1, 0, 0, 255});
    pictures.solid("b.png", 4, 4, {2, 0, 0, 255});
    TextureCache cache(renderer, testing::pictureDecoder(), 0, &later);
    ASSERT_TRUE(cache.loadsAhead()) << "no workers, but decodes that do not cost the frame";
    const std::string_view names[] = {"a.png", "b.png", "a.png"};
    const auto held = cache.prefetch(names);
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(cache.preparedCount(), 2u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(frame(cache)); // the first starts them; three frames on, they arrive
    }
    EXPECT_EQ(renderer.uploads, 0);
    // The decodes began in the first frame after its tick, so the fourth frame's tick delivers
    // them: one goes up in that frame, the other in the fifth. The result is false throughout, as
    // nothing was drawn while the pixels were missing.
    EXPECT_FALSE(frame(cache));
    EXPECT_EQ(renderer.uploads, 1) << "both arrived together; one upload a frame";
    EXPECT_FALSE(frame(cache));
    EXPECT_EQ(renderer.uploads, 2);
    EXPECT_NE(renderer.pixels(held[0]->handle()), nullptr);
    EXPECT_NE(renderer.pixels(held[1]->handle()), nullptr);
    held[0]->ready();
    held[1]->ready();
    EXPECT_EQ(renderer.uploads, 2) << "the scene's first draws cost nothing";
}

TEST_F(LaterTextureCacheTest, APreparedFileItDoesNotTakeWaitsForItsDrawAndHoldsNoneBack) {
    pictures.solid("other.png", 2, 2, {1, 0, 0, 255});
    pictures.solid("a.png", 4, 4, {2, 0, 0, 255});
    // Matches other.png alone, which is first in the list, so a queue that waited on it would
    // never reach a.png.
    later.refusesWidth = 2;
    TextureCache cache(renderer, testing::pictureDecoder(), 0, &later);
    const std::string_view names[] = {"other.png", "a.png"};
    const auto held = cache.prefetch(names);
    for (int i = 0; i < 4; ++i) {
        (void)frame(cache);
    }
    EXPECT_EQ(renderer.pixels(held[0]->handle()), nullptr) << "no worker decodes it ahead";
    EXPECT_NE(renderer.pixels(held[1]->handle()), nullptr) << "uploaded ahead all the same";
    held[0]->ready();
    EXPECT_NE(renderer.pixels(held[0]->handle()), nullptr);
    EXPECT_EQ(later.started, 1);
}

TEST_F(LaterTextureCacheTest, PixelsThatArriveForNobodyAreDropped) {
    pictures.solid("a.png", 4, 4, {1, 2, 3, 255});
    pictures.solid("b.png", 4, 4, {1, 2, 3, 255});
    // The cancelled decode still delivers, so the cache itself must tell that a.png's ticket is no
    // longer wanted.
    later.ignoresCancel = true;
    TextureCache cache(renderer, testing::pictureDecoder(), 0, &later);
    auto a = cache.addImage("a.png");
    const auto b = cache.addImage("b.png");
    EXPECT_FALSE(frame(cache, {a.get(), b.get()}));
    a.reset();
    cache.removeUnusedTextures(); // never uploaded: nothing to keep
    // Dropping the picture cancels its decode, and its texture is released at once without waiting
    // for the pixels.
    EXPECT_EQ(later.cancelled.size(), 1u);
    EXPECT_EQ(renderer.live(), 1u);
    for (int i = 0; i < 3; ++i) {
        (void)frame(cache, {b.get()});
    }
    EXPECT_EQ(renderer.uploads, 1) << "only b's";
    EXPECT_EQ(renderer.live(), 1u);
    EXPECT_EQ(cache.pictureBytes(), 4u * 4 * 4);
}

TEST_F(LaterTextureCacheTest, AContextLostWhileADecodeIsOutDecodesTheFileAgainAfterTheRestore) {
    pictures.solid("a.png", 4, 4, {255, 0, 0, 255});
    later.ignoresCancel = true;
    TextureCache cache(renderer, testing::pictureDecoder(), 0, &later);
    const auto a = cache.addImage("a.png");
    (void)frame(cache, {a.get()});
    renderer.contextLost();
    cache.contextLost();
    pictures.solid("a.png", 4, 4, {0, 0, 255, 255}); // changed meanwhile: read again
    renderer.contextRestored();
    cache.contextRestored();
    // a.png was in the last frame, so the restore starts its decode by itself, without a draw.
    EXPECT_EQ(later.started, 2);
    EXPECT_EQ(later.cancelled.size(), 1u);
    (void)frame(cache, {a.get()});
    (void)frame(cache, {a.get()});
    EXPECT_EQ(renderer.uploads, 0) << "the first decode's pixels came for nobody";
    (void)frame(cache, {a.get()});
    (void)frame(cache, {a.get()});
    ASSERT_NE(renderer.pixels(a->handle()), nullptr);
    EXPECT_EQ(renderer.pixels(a->handle())->rgba[2], 255);
    // No tick fell between the two starts, so both decodes deliver in the same frame. One upload
    // in all means the first result, with the old red pixels, was dropped.
    EXPECT_EQ(renderer.uploads, 1);
}

TEST_F(LaterTextureCacheTest, APictureARestoreLeftForLaterAndDrawnEarlyStillDecodesTheLaterWay) {
    pictures.solid("drawn.png", 4, 4, {255, 0, 0, 255});
    pictures.solid("held.png", 4, 4, {0, 255, 0, 255});
    TextureCache cache(renderer, testing::pictureDecoder(), 0, &later);
    const auto drawn = cache.addImage("drawn.png");
    const auto held = cache.addImage("held.png");
    // held.png is not drawn here, yet it is decoded and uploaded too: being loaded is enough.
    for (int i = 0; i < 5; ++i) {
        (void)frame(cache, {drawn.get()});
    }
    ASSERT_EQ(renderer.uploads, 2) << "held uploaded ahead";
    renderer.contextLost();
    cache.contextLost();
    renderer.contextRestored();
    cache.contextRestored();
    EXPECT_EQ(later.started, 3) << "only what the last frame drew starts at once";
    held->ready(); // wanted before its turn
    // Two starts from the load, one from the restore and one from this draw, which returns without
    // pixels.
    EXPECT_EQ(later.started, 4) << "asked of the browser, not decoded on the frame";
    EXPECT_EQ(renderer.uploads, 2);
    for (int i = 0; i < 3; ++i) {
        (void)frame(cache, {drawn.get(), held.get()});
    }
    ASSERT_NE(renderer.pixels(held->handle()), nullptr);
    EXPECT_EQ(renderer.pixels(held->handle())->rgba[1], 255);
    EXPECT_EQ(renderer.uploads, 4);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LaterTextureCacheTest, AFailedDecodeDrawsTransparentAtItsSizeWithOneLine) {
    pictures.solid("a.png", 6, 3, {1, 2, 3, 255});
    struct Case {
        const char* what;
        bool refusesStart;
        bool failsDecodes;
        // The decode starts in the first frame and fails three ticks later, hence 4; a refused
        // start is known at once, hence 1.
        int frames; // until the transparent stand-in is drawn
    };
    const Case cases[] = {{"a decode that fails", false, true, 4},
                          {"a decode that never starts", true, false, 1}};
    for (const Case& c : cases) {
        // A log for each case, so the line of the first is not counted for the second.
        RecordingLog lines;
        later.refusesStart = c.refusesStart;
        later.failsDecodes = c.failsDecodes;
        TextureCache cache(renderer, testing::pictureDecoder(), 0, &later);
        const auto a = cache.addImage("a.png");
        for (int i = 0; i < c.frames; ++i) {
            (void)frame(cache, {a.get()});
        }
        const DecodedImage* drawn = renderer.pixels(a->handle());
        ASSERT_NE(drawn, nullptr) << c.what;
        EXPECT_EQ(drawn->width, 6) << c.what;
        EXPECT_TRUE(allTransparent(*drawn)) << c.what;
        EXPECT_EQ(lines.count("texture: \"a.png\" cannot be decoded; it stays transparent"), 1u) << c.what;
    }
}

TEST_F(LaterTextureCacheTest, FilesItDoesNotAcceptDecodeAtTheirFirstDrawAsBefore) {
    pictures.solid("a.png", 4, 4, {9, 8, 7, 255});
    later.acceptsNothing = true;
    TextureCache cache(renderer, testing::pictureDecoder(), 0, &later);
    const auto a = cache.addImage("a.png");
    a->ready();
    // The pixels are there right after ready(), without a frame, so the decode ran on the spot.
    ASSERT_NE(renderer.pixels(a->handle()), nullptr);
    EXPECT_EQ(renderer.pixels(a->handle())->rgba[0], 9);
    EXPECT_EQ(later.started, 0);
}

TEST_F(LaterTextureCacheTest, AReloadedFileKeepsItsOldPixelsUntilTheNewArriveUnderTheSameHandle) {
    pictures.solid("a.png", 4, 4, {0, 0, 0, 0}); // a stand-in: transparent at the picture's size
    TextureCache cache(renderer, testing::pictureDecoder(), 0, &later);
    const auto a = cache.addImage("a.png");
    // One frame to start the decode and three ticks to bring it in.
    for (int i = 0; i < 4; ++i) {
        (void)frame(cache, {a.get()});
    }
    ASSERT_NE(renderer.pixels(a->handle()), nullptr);
    const TextureHandle handle = a->handle();
    cache.reload("b.png"); // nothing of that name: nothing happens
    EXPECT_EQ(later.started, 1);

    pictures.solid("a.png", 4, 4, {0, 250, 0, 255}); // the bundle brought the real file
    cache.reload("a.png");
    // A reload of a held picture starts its decode at once, not at the next draw, so the third
    // frame from here delivers it.
    EXPECT_EQ(later.started, 2);
    EXPECT_FALSE(frame(cache, {a.get()}));
    EXPECT_FALSE(frame(cache, {a.get()}));
    EXPECT_TRUE(allTransparent(*renderer.pixels(handle))) << "the old pixels, until the new are in";
    ASSERT_TRUE(a->content());
    EXPECT_EQ(a->content()->size.width, 0) << "the stand-in covers nothing";
    EXPECT_TRUE(frame(cache, {a.get()})) << "drawn into a target with the old: drawn again";
    EXPECT_EQ(a->handle(), handle);
    EXPECT_EQ(renderer.pixels(handle)->rgba[1], 250);
    ASSERT_TRUE(a->content());
    EXPECT_EQ(a->content()->size.width, 4) << "measured anew: a sprite over it draws again";
    EXPECT_TRUE(a->isOpaque());
}

TEST_F(LaterTextureCacheTest, PixelsOfADecodeCancelledAfterTheyCameAreLetGoAtTheNextFrame) {
    pictures.solid("a.png", 4, 4, {1, 2, 3, 255});
    later.ignoresCancel = true;
    TextureCache cache(renderer, testing::pictureDecoder(), 0, &later);
    auto a = cache.addImage("a.png");
    (void)frame(cache, {a.get()});
    a.reset();
    cache.removeUnusedTextures(); // its decode cancelled: nothing else is out
    for (int i = 0; i < 3; ++i) {
        // Ticks without beginFrame: the pixels arrive but nobody has taken them yet.
        later.tick();
    }
    ASSERT_EQ(later.waitingArrivals(), 1u);
    (void)frame(cache);
    EXPECT_EQ(later.waitingArrivals(), 0u) << "taken and dropped, not held until another decode";
    EXPECT_EQ(renderer.uploads, 0);
}

TEST_F(LaterTextureCacheTest, AReloadLetsAKeptPictureOfThatFileGo) {
    pictures.solid("a.png", 4, 4, {1, 1, 1, 255});
    TextureCache cache(renderer, testing::pictureDecoder(), 0, &later);
    // addImage gives the same picture each time, and the temporary pointer lives until frame
    // returns, so the file is decoded once.
    for (int i = 0; i < 4; ++i) {
        (void)frame(cache, {cache.addImage("a.png").get()});
    }
    // Fully uploaded and held by nobody, it is kept: 4 x 4 pixels of 4 bytes are 64.
    cache.removeUnusedTextures();
    ASSERT_EQ(cache.keptBytes(), 4u * 4 * 4);
    // Nobody holds the kept copy, so the reload releases it and leaves the reading to the next
    // addImage.
    cache.reload("a.png");
    EXPECT_EQ(cache.keptBytes(), 0u);
    EXPECT_EQ(renderer.live(), 0u);
    const auto again = cache.addImage("a.png");
    EXPECT_EQ(later.started, 1) << "not yet: loaded anew, it decodes at the next frame";
    (void)frame(cache, {again.get()});
    EXPECT_EQ(later.started, 2);
}

// --- uploads ahead in strips (both routes) ---------------------------------------------------------

// A picture larger than a frame's upload bytes, prefetched, by the workers or the later way.
class StripUploadTest : public LaterTextureCacheTest, public ::testing::WithParamInterface<bool> {
protected:
    // A frame may upload 16 x 4 x 8 = 512 bytes. big.png has 2560 and takes five strips; small.png
    // has 64 and goes up whole.
    static constexpr int kWidth = 16, kHeight = 40, kRowsAFrame = 8;

    void SetUp() override {
        LaterTextureCacheTest::SetUp();
        // Every row different, so a strip in the wrong place or a row left out shows.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
        for (std::size_t i = 0; i < rgba.size(); ++i) {
            // Alpha stays 255 and the colours mix the byte's place with its row: the first byte is
            // 0 in row 0, and 448 + 1 = 449 modulo 251 = 198 in row 1.
            rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i * 7 + i / (kWidth * 4)) % 251);
        }
        ASSERT_NE(stbi_write_png(file("big.png").c_str(), kWidth, kHeight, 4, rgba.data(), kWidth * 4), 0);
        whole = rgba;
        pictures.solid("small.png", 4, 4, {9, 9, 9, 255});
        // Either no worker and the later decoder, or one worker and none, so each route is tested
        // by itself.
        cache = std::make_unique<TextureCache>(renderer, testing::pictureDecoder(), laterRoute() ? 0 : 1,
                                               laterRoute() ? &later : nullptr);
        cache->setUploadBytesPerFrame(static_cast<std::size_t>(kWidth) * 4 * kRowsAFrame);
        const std::string_view names[] = {"big.png", "small.png"};
        held = cache->prefetch(names);
        ASSERT_EQ(held.size(), 2u);
    }
    void TearDown() override {
        // The textures go before the cache, and the cache before the renderer and decoder it works
        // with.
        held.clear();
        cache.reset();
        LaterTextureCacheTest::TearDown();
    }
    [[nodiscard]] bool laterRoute() const { return GetParam(); }
    // Follows the list: once held loses its first entry this gives small.png's handle.
    [[nodiscard]] TextureHandle big() const { return held[0]->handle(); }
    // Frames (with the workers given time) until the first strip is up.
    bool untilTheFirstStrip() {
        // At most one strip goes up in a frame, so a true result means exactly one. The 2000 short
        // sleeps add up to 0.4 seconds or more for the worker.
        for (int i = 0; i < 2000 && renderer.strips.empty(); ++i) {
            (void)frame(*cache);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return !renderer.strips.empty();
    }
    [[nodiscard]] bool upWhole() const {
        const DecodedImage* pixels = renderer.pixels(big());
        // The storage exists from the first strip on, with zeros below it, so only comparing all
        // bytes tells that the picture is complete.
        return pixels && pixels->rgba == whole;
    }

    std::vector<std::uint8_t> whole;
    std::unique_ptr<TextureCache> cache;
    std::vector<std::shared_ptr<Texture>> held;
};

TEST_P(StripUploadTest, APictureUploadedAheadGoesUpAStripAFrameAndEndsAsAWholeUpload) {
    ASSERT_TRUE(untilTheFirstStrip());
    EXPECT_TRUE(cache->uploadingAhead());
    // Four strips remain; the limit of 10 ends the loop should uploading never finish.
    for (int i = 0; i < 10 && cache->uploadingAhead(); ++i) {
        (void)frame(*cache);
    }
    using S = PixelRenderer::Strip;
    EXPECT_EQ(renderer.strips,
              (std::vector<S>{{big(), 0, 8}, {big(), 8, 8}, {big(), 16, 8}, {big(), 24, 8}, {big(), 32, 8}}))
        << "one strip a frame, in order, whole rows of the frame's bytes";
    EXPECT_TRUE(upWhole()) << "the strips give the pixels of a whole upload";
    EXPECT_EQ(renderer.uploads, 0);
    for (int i = 0; i < 2000 && !renderer.pixels(held[1]->handle()); ++i) {
        (void)frame(*cache);
    }
    EXPECT_EQ(renderer.uploads, 1) << "a picture within the frame's bytes goes up whole, after the strips";
    held[0]->ready();
    EXPECT_EQ(renderer.strips.size(), 5u) << "its draw costs nothing more";
}

TEST_P(StripUploadTest, ADrawBeforeTheLastStripUploadsTheRestAtOnce) {
    ASSERT_TRUE(untilTheFirstStrip());
    (void)frame(*cache);
    // Rows 0 to 15 are up, so the draw must bring the remaining 24 from row 16 in one call, past
    // the frame's byte limit.
    ASSERT_EQ(renderer.strips.size(), 2u);
    held[0]->ready();
    ASSERT_EQ(renderer.strips.size(), 3u);
    EXPECT_EQ(renderer.strips.back(), (PixelRenderer::Strip{big(), 16, 24})) << "never drawn half up";
    EXPECT_TRUE(upWhole());
    EXPECT_FALSE(cache->uploadingAhead());
    (void)frame(*cache);
    EXPECT_EQ(renderer.strips.size(), 3u);
}

TEST_P(StripUploadTest, APictureLetGoPartWayUpIsReleasedAndTheNextOneFollows) {
    ASSERT_TRUE(untilTheFirstStrip());
    // Taken first, since the erase shifts small.png to the front of held.
    const TextureHandle small = held[1]->handle();
    held.erase(held.begin());
    cache->removeUnusedTextures();
    EXPECT_EQ(renderer.live(), 1u) << "not kept: it never was all up";
    for (int i = 0; i < 2000 && !renderer.pixels(small); ++i) {
        (void)frame(*cache);
    }
    EXPECT_EQ(renderer.strips.size(), 1u);
    EXPECT_NE(renderer.pixels(small), nullptr);
    EXPECT_FALSE(cache->uploadingAhead());
}

TEST_P(StripUploadTest, AContextLostPartWayUpDecodesThePictureAgainAndStartsItsStripsOver) {
    ASSERT_TRUE(untilTheFirstStrip());
    (void)frame(*cache);
    const int started = later.started;
    renderer.contextLost();
    cache->contextLost();
    EXPECT_FALSE(cache->uploadingAhead());
    renderer.contextRestored();
    cache->contextRestored();
    // Emptied, so that untilTheFirstStrip waits for a new strip and does not stop at the old ones.
    renderer.strips.clear();
    ASSERT_TRUE(untilTheFirstStrip());
    EXPECT_EQ(renderer.strips.front(), (PixelRenderer::Strip{big(), 0, 8}));
    for (int i = 0; i < 10 && cache->uploadingAhead(); ++i) {
        (void)frame(*cache);
    }
    EXPECT_EQ(renderer.strips.size(), 5u);
    EXPECT_TRUE(upWhole());
    // The workers decode without touching later, so its count says nothing on that route.
    if (laterRoute()) {
        EXPECT_GT(later.started, started) << "decoded again the later way";
    }
}

TEST_P(StripUploadTest, ARendererOfWholePicturesOnlyIsGivenTheWholePicture) {
    // Each strip is now refused, and the cache must fall back to updateTexture, without a log
    // line.
    renderer.takesRows = false;
    // The first whole upload is big.png, as the pictures go up in the order they were prefetched.
    for (int i = 0; i < 2000 && renderer.uploads == 0; ++i) {
        (void)frame(*cache);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(upWhole());
    EXPECT_FALSE(cache->uploadingAhead());
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Routes, StripUploadTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Later" : "Workers"; });

} // namespace
} // namespace snug
