// The decode pool hands back exactly what a decode on the caller's thread gives, whatever the number of
// workers, and a cancelled or forgotten picture never reaches anyone.

#include "engine/asset_path.hpp"
#include "engine/decode_pool.hpp"
#include "engine/picture_assets.hpp"
#include "tests/support/fake_services.hpp"
#include "tests/support/png_fixture.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace snug {
namespace {

// The tests ask a DecodePool for pictures by name and redeem the tickets it returns, each test
// running with no worker, one and four. request() queues a picture, take() hands it over once,
// waiting for it or decoding it on the spot if need be, and cancel() gives it up; isDecoded() and
// waitForAny() only watch. Without workers nothing is decoded until take(), so the expectations
// that depend on progress branch on hasWorkers(). The fixture supplies 24 pictures that differ in
// size and colour, so a ticket that brought the wrong one would show.
class DecodePoolTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        // The root is set outside the fixture and outlives it, so TearDown() sets it again. Each
        // pool is local to its test body and has joined its workers by then.
        setAssetRoot(pictures.path().string());
        for (int i = 0; i < kPictures; ++i) {
            // Appended, not "p" + ...: GCC 12 at -O3 warns falsely on that (-Wrestrict).
            std::string name = "p";
            name += std::to_string(i);
            name += ".png";
            // Sizes run from 8 x 4 to 31 x 27, and red reaches 23 * 9 = 207, which still fits a
            // byte.
            names.push_back(
                pictures.solid(name, 8 + i, 4 + i, {static_cast<std::uint8_t>(i * 9), 40, 200, 255}));
        }
        // It starts as a PNG does, so it has to fail in the decoding itself and not merely for
        // lack of a file.
        pictures.raw("broken.png", "\x89PNG\r\n\x1a\nnot a picture at all");
    }
    void TearDown() override { setAssetRoot(""); }

    static constexpr int kPictures = 24;
    testing::PictureFolder pictures;
    std::vector<std::string> names;
};

TEST_P(DecodePoolTest, EveryPictureComesBackAsTheCallersOwnDecodeWouldGiveIt) {
    DecodePool pool(testing::pictureDecoder(), GetParam());
    std::vector<DecodePool::Ticket> tickets;
    for (const auto& name : names) {
        tickets.push_back(pool.request(name));
    }
    // Counts tickets not yet taken or cancelled, whether or not a worker has finished them, so it
    // holds however fast the workers are.
    EXPECT_EQ(pool.pending(), names.size());
    // Taken in reverse, so some are waited for and some are still queued.
    for (std::size_t i = names.size(); i-- > 0;) {
        const auto image = pool.take(tickets[i]).image;
        const auto expected = decodePictureAsset(names[i], testing::pictureDecoder()).image;
        ASSERT_TRUE(image && expected) << names[i];
        EXPECT_EQ(image->width, expected->width);
        EXPECT_EQ(image->height, expected->height);
        EXPECT_EQ(image->rgba, expected->rgba) << names[i];
    }
    EXPECT_EQ(pool.pending(), 0u);
}

TEST_P(DecodePoolTest, BrokenMissingCancelledAndUnknownPicturesGiveNothing) {
    DecodePool pool(testing::pictureDecoder(), GetParam());
    const auto broken = pool.request("broken.png");
    const auto missing = pool.request("missing.png");
    const auto cancelled = pool.request(names[0]);
    // A worker may already have begun or finished this picture; take() must give nothing in either
    // case.
    pool.cancel(cancelled);
    EXPECT_FALSE(pool.take(broken).image);
    EXPECT_FALSE(pool.take(missing).image);
    EXPECT_FALSE(pool.take(cancelled).image);
    EXPECT_FALSE(pool.take(9999).image);
    const auto once = pool.request(names[1]);
    EXPECT_TRUE(pool.take(once).image);
    EXPECT_FALSE(pool.take(once).image) << "a ticket is taken once";
}

TEST_P(DecodePoolTest, APoolDestroyedWithWorkInFlightJoinsCleanly) {
    std::vector<DecodePool::Ticket> kept;
    {
        DecodePool pool(testing::pictureDecoder(), GetParam());
        for (int round = 0; round < 4; ++round) {
            for (const auto& name : names) {
                const auto t = pool.request(name);
                // Cancels some of the 96 requests while others are queued or being decoded. Each
                // name is asked for four times, and each request has a ticket of its own.
                if (t % 3 == 0) {
                    pool.cancel(t);
                } else {
                    kept.push_back(t);
                }
            }
        }
        // Cancelled tickets leave the count at once, even if a worker is still busy with one.
        EXPECT_EQ(pool.pending(), kept.size());
    }
    EXPECT_FALSE(kept.empty());
}

TEST_P(DecodePoolTest, WorkersPauseWhileDecodedPicturesWaitBeyondTheLimit) {
    const unsigned workers = GetParam();
    DecodePool pool(testing::pictureDecoder(), workers,
                    1); // one byte: a worker starts only while nothing waits
    std::vector<DecodePool::Ticket> tickets;
    for (const auto& name : names) {
        tickets.push_back(pool.request(name));
    }
    // However long the workers get, at most one picture per worker can be waiting (the largest is
    // 31 x 27 pixels).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // 31 * 27 * 4 = 3348 bytes. Several workers can start while nothing waits and finish together,
    // so four may hold up to 13392 bytes, and with none the bound is 0.
    const std::size_t largest = std::size_t{8 + kPictures - 1} * (4 + kPictures - 1) * 4;
    EXPECT_LE(pool.heldBytes(), workers * largest);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // take() must get its picture even while the workers pause over others that wait;
        // otherwise this loop would hang.
        const auto image = pool.take(tickets[i]).image;
        ASSERT_TRUE(image) << names[i];
        EXPECT_EQ(image->width, 8 + static_cast<int>(i));
        EXPECT_LE(pool.heldBytes(), workers * largest);
    }
    EXPECT_EQ(pool.heldBytes(), 0u);
}

TEST_P(DecodePoolTest, APictureIsDecodedOnlyOnceAWorkerHasFinishedIt) {
    DecodePool pool(testing::pictureDecoder(), GetParam());
    EXPECT_EQ(pool.hasWorkers(), GetParam() > 0);
    const auto ticket = pool.request(names[0]);
    const auto cancelled = pool.request(names[1]);
    pool.cancel(cancelled);
    if (pool.hasWorkers()) {
        // A worker gets to it in time; the test only fails if it never does.
        for (int i = 0; i < 2000 && !pool.isDecoded(ticket); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // With workers the loop above has waited for the decode; without them only the take() below
    // does it.
    EXPECT_EQ(pool.isDecoded(ticket), pool.hasWorkers()) << "without workers nothing decodes before take()";
    EXPECT_FALSE(pool.isDecoded(cancelled));
    EXPECT_FALSE(pool.isDecoded(9999));
    EXPECT_TRUE(pool.take(ticket).image);
    EXPECT_FALSE(pool.isDecoded(ticket)) << "taken";
}

TEST_P(DecodePoolTest, WaitingForAnyEndsWithOneDoneAndNeverWaitsForAPictureNobodyStarted) {
    DecodePool pool(testing::pictureDecoder(), GetParam());
    const auto a = pool.request(names[0]);
    const DecodePool::Ticket others[] = {pool.request(names[1]), pool.request(names[2])};
    if (!pool.hasWorkers()) {
        EXPECT_FALSE(pool.waitForAny(a, others)) << "only take() decodes it: waiting would never end";
    } else {
        // False until a worker has begun `a`; then it returns once `a` or another is done.
        bool waited = false;
        for (int i = 0; i < 2000 && !waited; ++i) {
            waited = pool.waitForAny(a, others);
            if (!waited) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        ASSERT_TRUE(waited);
        // Which of the three is finished first depends on scheduling, so any of them will do.
        EXPECT_TRUE(pool.isDecoded(a) || pool.isDecoded(others[0]) || pool.isDecoded(others[1]));
    }
    EXPECT_TRUE(pool.take(a).image);
    // The first ticket decides: once it is taken the answer is false, even if one of the others is
    // already decoded.
    EXPECT_FALSE(pool.waitForAny(a, others)) << "taken: nothing to wait for";
    EXPECT_FALSE(pool.waitForAny(9999, others));
    pool.cancel(others[0]);
    EXPECT_FALSE(pool.waitForAny(others[0], {})) << "cancelled";
}

// No worker makes take() do the decoding, one works through the queue alone, and four let decodes
// overlap and finish out of order.
INSTANTIATE_TEST_SUITE_P(Workers, DecodePoolTest, ::testing::Values(0u, 1u, 4u),
                         [](const auto& info) { return std::to_string(info.param) + "_workers"; });

} // namespace
} // namespace snug
