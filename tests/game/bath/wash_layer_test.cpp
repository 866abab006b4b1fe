// The wash layer as the renderer receives it: snapshot contents, stamps along a stroke, the batching,
// the layering phases and the life of the cream flags.

#include "engine/director.hpp"
#include "engine/texture_cache.hpp"
#include "tests/game/bath/bath_play.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace {

using snug::Vec2;

// These tests read the draw commands that `spy` recorded for the wash layer, not pixels. A
// snapshot clears the layer and starts its record afresh, so spy.runs() shows the last snapshot
// plus the stamps made since.
class BathWashLayerTest : public ::testing::TestWithParam<PetCase>, public BathPlay {
protected:
    void SetUp() override { start(GetParam()); }
    const BathPet& pet() const { return bathRow(GetParam().pet); }

    // The pick retakes the snapshot, so stampCentres() starts empty after it.
    void pickCream1() { tapButton(bath->toolItem(BathScene::Tool::Cream1)); }
    // One stroke of `moves` move events from `from` along +x, `step` units each.
    void stroke(Vec2 from, int moves, float step) {
        play.press(from);
        for (int i = 1; i <= moves; ++i) {
            // Points are measured from the start, not from the previous move, so rounding does not
            // build up. stroke(from, 1, 5) is a single move of 5 units and leaves 5 stamps in
            // cream mode.
            play.moveTo({from.x + step * static_cast<float>(i), from.y});
        }
        play.release();
    }
    // The brush quads drawn into the wash layer since the last snapshot: their centres.
    [[nodiscard]] std::vector<Vec2> stampCentres() {
        std::vector<Vec2> centres;
        for (const snug::RecordingRenderer::Run& run : spy.runs(washHandle())) {
            // One picture name for each quad of the run, in the same order, which lets both be
            // read with one index.
            const std::vector<std::string> shown = pictures.of(run);
            for (std::size_t i = 0; i < run.quads.size(); ++i) {
                // Snapshot sprites and stamps share the same record, and the brush's picture is
                // what tells them apart.
                if (shown[i] != "Accesory_Color_Show.png") {
                    continue;
                }
                const snug::Quad& q = run.quads[i];
                // Corners 0 and 3 lie opposite each other, so the point halfway between them is
                // the quad's centre.
                centres.push_back({(q.corner[0].x + q.corner[3].x) / 2, (q.corner[0].y + q.corner[3].y) / 2});
            }
        }
        return centres;
    }
    // The nodes whose order the layering phases change, together with the background and the hair,
    // which keep the bottom and the top place.
    [[nodiscard]] std::vector<const snug::Node*> phaseSprites() const {
        return {bath->context().background,  bath->context().maskSprite1,     bath->wash().texture(),
                bath->context().petSprite,   bath->context().shortHandSprite, bath->context().maskSprite3,
                bath->context().maskSprite4, bath->context().hairSprite};
    }
};

INSTANTIATE_TEST_SUITE_P(Pets, BathWashLayerTest, ::testing::Values(kDog, kCat), petCaseName);

// --- snapshot ------------------------------------------------------------------------------------

struct SnapshotCase {
    // The two applied flags as the test sets them before the snapshot.
    int cream1Applied;
    int cream2Applied;
    std::vector<const char*> order; // "pet" and the mask numbers stand for the pet's own pictures
};

// An applied cream leaves its own mask out: cream 1 drops mask3 and cream 2 drops mask4. The place
// of the paws changes as well: with cream 1 alone they come after mask4, in the other rows
// straight after the pet.
const SnapshotCase kSnapshots[] = {
    {0, 0, {"bg", "pet", "paws", "mask3", "mask4", "hair"}},
    {1, 0, {"bg", "pet", "mask4", "paws", "hair"}},
    {0, 1, {"bg", "pet", "paws", "mask3", "hair"}},
    {1, 1, {"bg", "pet", "paws", "hair"}},
};

TEST_P(BathWashLayerTest, TheSnapshotDrawsItsSpritesInTheOrderTheCreamFlagsGive) {
    for (const SnapshotCase& row : kSnapshots) {
        SCOPED_TRACE(testing::Message()
                     << "cream1Applied " << row.cream1Applied << ", cream2Applied " << row.cream2Applied);
        // The flags are written directly, with no stroke, so each row tests the snapshot's choice
        // of sprites alone.
        bath->context().cream1Applied = row.cream1Applied;
        bath->context().cream2Applied = row.cream2Applied;
        const int clears = spy.clears(washHandle());
        bath->clearTexture();
        // One snapshot makes one clear of the layer, and the tests below count snapshots this way.
        EXPECT_EQ(spy.clears(washHandle()), clears + 1);
        std::vector<std::string> expected;
        for (const char* what : row.order) {
            const std::string w = what;
            // Turns the row's short words into the pictures of the pet under test. A word that
            // matches none of the tests is taken as the hair.
            expected.push_back(w == "bg"      ? "bg_bath_ipad.png"
                               : w == "pet"   ? bath->context().petSprite->textureName()
                               : w == "paws"  ? "short_hand.png"
                               : w == "mask3" ? pet().maskPictures[2]
                               : w == "mask4" ? pet().maskPictures[3]
                                              : "Cat_Dry_Hair_bath_ipad.png");
        }
        EXPECT_EQ(washPictures(), expected);
        for (const snug::RecordingRenderer::Run& run : spy.runs(washHandle())) {
            EXPECT_EQ(run.state.mask, snug::ColorMask{}) << "the snapshot writes every channel";
        }
    }
}

TEST_P(BathWashLayerTest, TheFirstSnapshotIsTakenAtTheBuildWithThePetsFirstPicture) {
    // Nothing is done between start() and this check, so the snapshot can only come from the
    // build. No cream is applied yet, which is why both masks are in it.
    const std::vector<std::string> expected{"bg_bath_ipad.png",    pet().firstPetPicture,
                                            "short_hand.png",      pet().maskPictures[2],
                                            pet().maskPictures[3], "Cat_Dry_Hair_bath_ipad.png"};
    EXPECT_EQ(washPictures(), expected);
}

TEST_P(BathWashLayerTest, TheSnapshotPurgesPicturesNobodyUses) {
    snug::TextureCache& cache = play.director().textureCache();
    (void)cache.addImage("Cat_Wet_Hair_bath_ipad.png"); // no sprite shows it yet
    // Confirms that the picture was really loaded, as otherwise its absence after the snapshot
    // would prove nothing.
    ASSERT_TRUE(cache.contains("Cat_Wet_Hair_bath_ipad.png"));
    bath->clearTexture();
    EXPECT_FALSE(cache.contains("Cat_Wet_Hair_bath_ipad.png")) << "only the cache held it";
    // A sprite still shows the background, so the purge must spare it.
    EXPECT_TRUE(cache.contains("bg_bath_ipad.png"));
}

struct SnapshotMoment {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing and get
    // the scene as their argument.
    void (*act)(BathPlay&);
    // How many times this one action clears the wash layer.
    int snapshots;
};

// The rows run in this order in one scene, each from the state the last one left. The valve row
// therefore closes the water that the first row opened, and both ways cost one snapshot. A cream
// pick takes two.
const SnapshotMoment kSnapshotMoments[] = {
    {"shower on", [](BathPlay& g) { g.tapButton(g.bath->toolItem(BathScene::Tool::Shower)); }, 1},
    {"valve", [](BathPlay& g) { g.play.tap(BathPlay::centreOf(*g.bath->shower().valveSprite)); }, 1},
    {"shampoo", [](BathPlay& g) { g.tapButton(g.bath->toolItem(BathScene::Tool::Shampoo)); }, 1},
    {"cream 1", [](BathPlay& g) { g.tapButton(g.bath->toolItem(BathScene::Tool::Cream1)); }, 2},
    {"cream 2", [](BathPlay& g) { g.tapButton(g.bath->toolItem(BathScene::Tool::Cream2)); }, 2},
    {"towel", [](BathPlay& g) { g.tapButton(g.bath->toolItem(BathScene::Tool::Towel)); }, 0},
    {"tissue", [](BathPlay& g) { g.tapButton(g.bath->toolItem(BathScene::Tool::Tissue)); }, 0},
    {"sound", [](BathPlay& g) { g.tapButton(g.bath->buttons().soundItem); }, 0},
};

TEST_P(BathWashLayerTest, SnapshotsAreRetakenAtTheirMomentsOnly) {
    for (const SnapshotMoment& moment : kSnapshotMoments) {
        SCOPED_TRACE(moment.name);
        const int before = spy.clears(washHandle());
        // The fixture is itself a BathPlay, so it can be handed to the row's action.
        moment.act(*this);
        EXPECT_EQ(spy.clears(washHandle()) - before, moment.snapshots);
    }
}

TEST_P(BathWashLayerTest, CreamPicksShowTheirCreamPictureAndStopThePet) {
    pickCream1();
    EXPECT_EQ(bath->context().maskSprite1->textureName(), pet().maskPictures[0]);
    // With no action running, the pet keeps the picture that the snapshot has just copied into the
    // wash layer.
    EXPECT_EQ(bath->context().petSprite->runningActionCount(), 0u);
    EXPECT_TRUE(bath->creamPaintOn());
    // creamIndex counts from 1 while maskPictures counts from 0: cream 1 shows picture 0, cream 2
    // shows picture 1.
    EXPECT_EQ(bath->context().creamIndex, 1);
    tapButton(bath->toolItem(BathScene::Tool::Cream2));
    EXPECT_EQ(bath->context().maskSprite1->textureName(), pet().maskPictures[1]);
    EXPECT_EQ(bath->context().creamIndex, 2);
    tapButton(bath->toolItem(BathScene::Tool::Towel));
    EXPECT_FALSE(bath->creamPaintOn());
    EXPECT_EQ(bath->context().creamIndex, 2) << "the last cream picked";
}

// --- stroke stepping -----------------------------------------------------------------------------

TEST_P(BathWashLayerTest, MovesShorterThanOneUnitAddUpBeforeTheyStamp) {
    pickCream1();
    const Vec2 from = openFloor();
    play.press(from);
    for (int i = 1; i <= 3; ++i) {
        // The distance is always taken from strokeFrom, which stays put until something is
        // stamped. The moves therefore reach 0.3, 0.6 and 0.9 units, and none of them passes 1.
        play.moveTo({from.x + 0.3f * static_cast<float>(i), from.y});
    }
    EXPECT_TRUE(stampCentres().empty()) << "0.9 units from the start";
    EXPECT_EQ(bath->wash().strokeFrom, from);
    EXPECT_EQ(bath->context().cream1Applied, 0);
    play.moveTo({from.x + 1.2f, from.y});
    // 1.2 units hold one whole step, so there is one stamp, and it lies at the start of the
    // stroke.
    ASSERT_EQ(stampCentres().size(), 1u);
    EXPECT_EQ(stampCentres()[0], from);
    // The stroke goes on from the finger, not from the last stamp.
    EXPECT_EQ(bath->wash().strokeFrom, (Vec2{from.x + 1.2f, from.y}));
    EXPECT_EQ(bath->context().cream1Applied, 1);
}

// A stroke belongs to its finger until it lifts or the system takes it away: a second finger paints
// nothing meanwhile, and after a cancel the next finger paints again.
TEST_P(BathWashLayerTest, OnlyTheStrokesFingerPaintsAndACancelFreesTheBath) {
    pickCream1();
    const Vec2 from = openFloor();
    play.press(from);
    // The first finger is still down, so this one, 30 units away, must paint neither here nor on
    // its long move.
    play.press({from.x + 30, from.y}, 1);
    play.moveTo({from.x + 60, from.y}, 1);
    play.release(1);
    EXPECT_TRUE(stampCentres().empty()) << "the second finger painted";

    // The cancel goes straight to the director, which takes touch points in view coordinates,
    // hence the conversion. Finger 0 is never released in this test, so the cancel alone ends its
    // stroke.
    const snug::TouchPoint lost{0, snug::Director::instance().convertToView(from)};
    snug::Director::instance().touchesCancelled({&lost, 1});
    play.press(from, 2);
    // Three units, three stamps: the new finger owns the stroke from its press on.
    play.moveTo({from.x + 3, from.y}, 2);
    EXPECT_EQ(stampCentres().size(), 3u) << "the next finger after a cancel";
    play.release(2);
}

TEST_P(BathWashLayerTest, ExactlyOneUnitIsNotEnough) {
    pickCream1();
    const Vec2 from = openFloor();
    play.press(from);
    // The distance has to be more than 1, so a move of exactly one unit leaves the layer as it
    // was.
    play.moveTo({from.x, from.y + 1});
    EXPECT_TRUE(stampCentres().empty());
}

TEST_P(BathWashLayerTest, StampsLieOneUnitApartFromTheStrokeStartToJustBeforeItsEnd) {
    pickCream1();
    const Vec2 from = openFloor();
    // A 3-4-5 triangle: 30 across and 40 up make 50 units, and one step is (0.6, 0.8). The last of
    // the 50 stamps lies at (29.4, 39.2) from the start, one unit short of the end.
    const Vec2 to{from.x + 30, from.y + 40}; // 50 units
    play.press(from);
    play.moveTo(to);
    const std::vector<Vec2> centres = stampCentres();
    ASSERT_EQ(centres.size(), 50u);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        EXPECT_NEAR(centres[i].x, from.x + 0.6f * static_cast<float>(i), 1e-3) << i;
        EXPECT_NEAR(centres[i].y, from.y + 0.8f * static_cast<float>(i), 1e-3) << i;
    }
    // The brush rests at the finger even though the end point itself has no stamp yet.
    EXPECT_EQ(bath->wash().brush()->position(), to);
    EXPECT_EQ(bath->wash().strokeFrom, to);

    // 7.9 units more make 7 stamps, from the last point on.
    const Vec2 further{to.x + 7.9f, to.y};
    play.moveTo(further);
    // Only whole steps count, so 7.9 units add 7 stamps to the 50.
    EXPECT_EQ(stampCentres().size(), 57u);
    // The first new stamp fills the end point the last move left open, so joined moves have
    // neither a gap nor a double stamp. The last one lies 6 units further, 1.9 short of the
    // finger.
    EXPECT_NEAR(stampCentres()[50].x, to.x, 1e-3);
    EXPECT_NEAR(stampCentres()[56].x, to.x + 6, 1e-3);
}

TEST_P(BathWashLayerTest, AMoveEventDrawsAllItsStampsInOneAlphaOnlyDraw) {
    pickCream1();
    const Vec2 from = openFloor();
    play.press(from);
    // Taken after the pick, so the difference below leaves out the draw calls of its snapshots.
    const std::uint64_t before = spy.drawCallsInto(washHandle());
    play.moveTo({from.x + 300, from.y});
    // A fast finger stays cheap: 300 stamps share one draw call instead of needing one each.
    EXPECT_EQ(spy.drawCallsInto(washHandle()) - before, 1u);
    const snug::RecordingRenderer::Run& run = spy.runs(washHandle()).back();
    EXPECT_EQ(run.quads.size(), 300u);
    // Stamps write alpha alone, so the colours of the snapshot stay in the layer under them.
    EXPECT_EQ(run.state.mask, (snug::ColorMask{false, false, false, true}));
    // The brush is a rubber: the new alpha is the old one times (1 - brush alpha). Where the brush
    // is opaque 0 is left, where it is half opaque half is left, and overlapping stamps erase
    // further.
    EXPECT_EQ(run.state.blend,
              (snug::BlendFunc{snug::BlendFactor::Zero, snug::BlendFactor::OneMinusSrcAlpha}));
    // No cream was applied at the pick, so the snapshot holds background, pet, paws, both masks
    // and hair.
    EXPECT_EQ(bath->wash().texture()->recordedQuadCount(), 6u + 300u) << "the snapshot's six and the stamps";
}

TEST_P(BathWashLayerTest, TheSingleStampDrawsOnceAtTheBrush) {
    pickCream1();
    // drawTexture() takes its place from the brush, so the brush is set by hand and no finger is
    // needed.
    bath->wash().brush()->setPosition(400, 300);
    const std::uint64_t before = spy.drawCallsInto(washHandle());
    bath->drawTexture();
    EXPECT_EQ(spy.drawCallsInto(washHandle()) - before, 1u);
    EXPECT_EQ(stampCentres(), (std::vector<Vec2>{{400, 300}}));
    // The single stamp marks the cream as applied just as a stroke does.
    EXPECT_EQ(bath->context().cream1Applied, 1);
}

TEST_P(BathWashLayerTest, OutsideCreamModeStrokesStampNothingButTheBrushFollows) {
    const Vec2 from = openFloor();
    play.press(from);
    // The press alone already moves the brush, with or without cream mode.
    EXPECT_EQ(bath->wash().brush()->position(), from);
    play.moveTo({from.x + 40, from.y});
    play.release();
    EXPECT_TRUE(stampCentres().empty());
    // The press sets the start of the stroke even here. It then stays, because only stamping moves
    // it on.
    EXPECT_EQ(bath->wash().strokeFrom, from) << "no stamping, no step";
}

TEST_P(BathWashLayerTest, ATapStampsNothing) {
    pickCream1();
    // A tap has no move event, and it is the moves that stamp, so the applied flag stays at 0 as
    // well.
    play.tap(openFloor());
    EXPECT_TRUE(stampCentres().empty());
    EXPECT_EQ(bath->context().cream1Applied, 0);
}

// --- layering phases -----------------------------------------------------------------------------

TEST_P(BathWashLayerTest, LayeringPhasesAfterBuildRestingAndPainting) {
    const auto* bg = bath->context().background;
    const auto* cream = bath->context().maskSprite1;
    const auto* wash = bath->wash().texture();
    const auto* body = bath->context().petSprite;
    const auto* paws = bath->context().shortHandSprite;
    const auto* mask3 = bath->context().maskSprite3;
    const auto* mask4 = bath->context().maskSprite4;
    const auto* hair = bath->context().hairSprite;
    using Order = std::vector<const snug::Node*>;

    EXPECT_EQ(drawOrder(phaseSprites()), (Order{bg, cream, wash, body, paws, mask3, mask4, hair}))
        << "after build";

    // The pick brings the resting order: the paws go below the cream, and the body comes to lie
    // above the wash layer.
    pickCream1();
    EXPECT_EQ(drawOrder(phaseSprites()), (Order{bg, paws, cream, wash, body, mask3, mask4, hair}))
        << "resting";
    EXPECT_EQ(wash->zOrder(), 1);
    EXPECT_EQ(body->zOrder(), 2);

    // The first stamp brings the painting order. The wash layer, which carries a copy of the pet,
    // goes above the body and the cream, so the holes rubbed into it let the cream show through.
    stroke(openFloor(), 1, 5);
    EXPECT_EQ(drawOrder(phaseSprites()), (Order{bg, paws, body, cream, mask3, mask4, wash, hair}))
        << "painting";
    EXPECT_EQ(wash->zOrder(), 3);

    // The next stroke in the same phase keeps it; a pick goes back to resting.
    stroke(openFloor(), 3, 5);
    EXPECT_EQ(drawOrder(phaseSprites()), (Order{bg, paws, body, cream, mask3, mask4, wash, hair}));
    tapButton(bath->toolItem(BathScene::Tool::Cream2));
    // Picking another cream puts the resting order back, so the phase has to change again at the
    // next stamp and not just once for each cream mode.
    EXPECT_EQ(drawOrder(phaseSprites()), (Order{bg, paws, cream, wash, body, mask3, mask4, hair}));
    stroke(openFloor(), 1, 5);
    EXPECT_EQ(drawOrder(phaseSprites()), (Order{bg, paws, body, cream, mask3, mask4, wash, hair}))
        << "painting again after the pick, within the cream mode";
}

TEST_P(BathWashLayerTest, APickWithAStrokeHeldPaintsInThePaintingPhaseAgain) {
    pickCream1();
    const Vec2 from = openFloor();
    play.press(from);
    play.moveTo({from.x + 5, from.y});
    // Called directly because the stroking finger must stay down during the pick.
    bath->Cream2_Action(); // a second finger on the cream 2 button
    play.moveTo({from.x + 10, from.y});
    // The pick had put the layers back to rest, with wash at 1 and body at 2. The next move must
    // bring the painting order even though no new press came before it.
    EXPECT_EQ(bath->wash().texture()->zOrder(), 3);
    EXPECT_EQ(bath->context().petSprite->zOrder(), 1);
}

TEST_P(BathWashLayerTest, AFadingMaskKeepsItsPlaceWhileTheOthersRest) {
    pickCream1();
    stroke(openFloor(), 1, 5);
    // This tap only marks cream 1 as rinsed. The fade of its mask waits for the next time the
    // layers are put to rest, which the second tap below causes.
    tapButton(bath->toolItem(BathScene::Tool::Shower)); // rinsed, fades at the next rest
    ASSERT_EQ(bath->context().cream1Rinsed, 1);
    ASSERT_EQ(bath->context().maskSprite3->opacity(), 255) << "no fade before Menu_Position runs again";
    const auto* mask3 = bath->context().maskSprite3;
    tapButton(bath->toolItem(BathScene::Tool::Shower));
    // The fading mask is passed over when the others are placed again, so it keeps its z of 2.
    EXPECT_EQ(mask3->zOrder(), 2);
    // Left behind by the re-layered pet, which now draws above it.
    const auto order = drawOrder({bath->context().petSprite, mask3, bath->context().maskSprite4});
    EXPECT_EQ(order, (std::vector<const snug::Node*>{mask3, bath->context().petSprite,
                                                     bath->context().maskSprite4}));
    // Half way through the fade. By 0.55 s in all it has ended.
    play.wait(0.25);
    EXPECT_GT(mask3->opacity(), 0);
    EXPECT_LT(mask3->opacity(), 255);
    play.wait(0.3);
    EXPECT_EQ(mask3->opacity(), 0);
    // Cream 2 was never applied, so its mask is not rinsed and does not fade.
    EXPECT_EQ(bath->context().maskSprite4->opacity(), 255);
}

// --- cream flags ---------------------------------------------------------------------------------

TEST_P(BathWashLayerTest, CreamFlagsLiveAsTheirTableSays) {
    pickCream1();
    EXPECT_EQ(bath->context().cream1Applied, 0) << "the pick alone applies nothing";
    stroke(openFloor(), 1, 5);
    EXPECT_EQ(bath->context().cream1Applied, 1);
    // The first flag has to outlive this pick, so that the new snapshot still leaves out the mask
    // of cream 1.
    tapButton(bath->toolItem(BathScene::Tool::Cream2));
    EXPECT_EQ(bath->context().cream1Applied, 1) << "cream picks keep the applied flags";
    stroke(openFloor(), 1, 5);
    EXPECT_EQ(bath->context().cream2Applied, 1);

    // The shower marks as rinsed just those creams whose applied flag is set, here both.
    tapButton(bath->toolItem(BathScene::Tool::Shower));
    EXPECT_EQ(bath->context().cream1Rinsed, 1);
    EXPECT_EQ(bath->context().cream2Rinsed, 1);
    tapButton(bath->toolItem(BathScene::Tool::Shampoo));
    // The sums check both flags at once: 0 means that neither is applied, 2 that both are rinsed.
    EXPECT_EQ(bath->context().cream1Applied + bath->context().cream2Applied, 0);
    EXPECT_EQ(bath->context().cream1Rinsed + bath->context().cream2Rinsed, 2)
        << "rinsed stays for the scene's life";

    // The towel and the tissue clear the applied flag too. Each round strokes again first, so that
    // there is a flag to clear.
    for (snug::MenuItemImage* clearing :
         {bath->toolItem(BathScene::Tool::Towel), bath->toolItem(BathScene::Tool::Tissue)}) {
        pickCream1();
        stroke(openFloor(), 1, 5);
        ASSERT_EQ(bath->context().cream1Applied, 1);
        tapButton(clearing);
        EXPECT_EQ(bath->context().cream1Applied, 0);
    }
}

TEST_P(BathWashLayerTest, AShowerAfterTheTowelPickRinsesNothing) {
    pickCream1();
    stroke(openFloor(), 1, 5);
    // The towel pick clears the applied flag, so the shower finds no cream to mark as rinsed.
    tapButton(bath->toolItem(BathScene::Tool::Towel));
    tapButton(bath->toolItem(BathScene::Tool::Shower));
    // Two taps are needed for a fair check, because a fade would start only at the second one.
    tapButton(bath->toolItem(BathScene::Tool::Shower));
    EXPECT_EQ(bath->context().cream1Rinsed, 0);
    // Longer than a fade takes, so a mask that was going to vanish would have done so by now.
    play.wait(0.6);
    EXPECT_EQ(bath->context().maskSprite3->opacity(), 255);
}

TEST_P(BathWashLayerTest, PickingCream1AgainRetakesTheSnapshotWithoutItsMask) {
    pickCream1();
    stroke(openFloor(), 1, 5);
    // A repeated pick keeps cream1Applied at 1, so the new snapshot follows the row {1, 0} of the
    // table: no mask3, and the paws after mask4.
    pickCream1();
    const std::vector<std::string> expected{"bg_bath_ipad.png", bath->context().petSprite->textureName(),
                                            pet().maskPictures[3], "short_hand.png",
                                            "Cat_Dry_Hair_bath_ipad.png"};
    // The whole list is compared, so a stamp left over from the stroke would fail here too.
    EXPECT_EQ(washPictures(), expected);
}

TEST_P(BathWashLayerTest, TheTowelPickKeepsTheHolesUntilTheDrying) {
    pickCream1();
    // A single move of 40 units, so 40 stamps.
    stroke(openFloor(), 1, 40);
    const std::size_t holes = stampCentres().size();
    ASSERT_EQ(holes, 40u);
    tapButton(bath->toolItem(BathScene::Tool::Towel));
    // The towel pick takes no snapshot, so the stamps stay in the layer. They go when the drying
    // takes one.
    EXPECT_EQ(stampCentres().size(), holes);
}

} // namespace
