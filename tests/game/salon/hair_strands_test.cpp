// The strand model on its own: roots, picture names, drawing order, applying and saving the kept hair.

#include "engine/asset_path.hpp"
#include "engine/layer.hpp"
#include "engine/sprite.hpp"
#include "game/common/game_state.hpp"
#include "game/common/hair_strands.hpp"
#include "tests/support/fake_services.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

class SalonHairModel : public ::testing::Test {
protected:
    SalonHairModel() {
        snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
        resetGameState();
    }

    // Both builders in the order every scene calls them.
    HairStrands& build(Pet pet) {
        // Replaces the model of an earlier call, so a reference returned before is dead from here
        // on. The old sprites stay in the layer until the test removes them.
        m_hair = std::make_unique<HairStrands>(pet);
        m_hair->setCharacterShortHair(*m_layer, {1, 1});
        m_hair->setCharacterHair(*m_layer, {1, 1});
        return *m_hair;
    }

    // Declared first, so the engine exists before the layer is created and outlives both the layer
    // and the model.
    snug::testing::EngineFixture engine;
    std::shared_ptr<snug::Layer> m_layer = snug::Layer::create();
    std::unique_ptr<HairStrands> m_hair;
};

struct RootCase {
    Pet pet;
    int strand;
    snug::Vec2 at;
};

TEST(SalonHairRoots, SampleRootsOfEveryArcAndTheCatsWiderOuterEnds) {
    // The samples sit on both sides of the index steps 28/29, 56/57, 75/76 and 85/86, where a
    // shift by one would show. The outer arc runs from x 374 to 648 for the dog (274 wide) and
    // from 355 to 674 for the cat (319 wide).
    const RootCase cases[] = {
        {Pet::Dog, 0, {374, 376}},  {Pet::Dog, 28, {648, 376}}, {Pet::Cat, 0, {355, 377}},
        {Pet::Cat, 28, {674, 372}}, {Pet::Dog, 29, {368, 392}}, {Pet::Cat, 56, {658, 390}},
        {Pet::Dog, 57, {387, 436}}, {Pet::Cat, 75, {620, 450}}, {Pet::Dog, 76, {438, 474}},
        {Pet::Dog, 85, {579, 467}}, {Pet::Cat, 86, {441, 506}}, {Pet::Dog, 94, {607, 480}},
    };
    for (const RootCase& c : cases) {
        EXPECT_EQ(strandRoot(c.pet, c.strand), c.at) << "strand " << c.strand;
    }
}

TEST(SalonHairRoots, DogAndCatShareEveryRootButTheTwoEndsOfTheOuterArc) {
    for (int i = 0; i < kHairStrandCount; ++i) {
        // The two ends must differ, so a cat that falls back to the dog's table fails here too.
        if (i == 0 || i == 28) {
            EXPECT_NE(strandRoot(Pet::Dog, i), strandRoot(Pet::Cat, i)) << i;
        } else {
            EXPECT_EQ(strandRoot(Pet::Dog, i), strandRoot(Pet::Cat, i)) << i;
        }
    }
}

struct PictureCase {
    int style;
    int colour;
    // Matters only for a curly strand of colour 0; the other rows give the same names for either
    // value.
    NaturalCurl natural;
    const char* longPicture; // nullptr: no picture
    const char* shortPicture;
};

TEST(SalonHairPictures, NamesByStyleColourAndScene) {
    // Colour 0 is the natural hair with names of its own, 1 to 18 put their number into the name,
    // and 19 and -1 lie just outside and give no picture. In the numbered colours the style
    // changes the long picture but not the short one.
    const PictureCase cases[] = {
        {kStraightStyle, 0, NaturalCurl::Cat, "cat_hair_ipad.png", "cat_shorthair_ipad.png"},
        {kStraightStyle, 0, NaturalCurl::Dog, "cat_hair_ipad.png", "cat_shorthair_ipad.png"},
        {kCurlyStyle, 0, NaturalCurl::Cat, "cat_CurltHair_ipad.png", "cat_shorthair_ipad.png"},
        {kCurlyStyle, 0, NaturalCurl::Dog, "dog_CurltHair_ipad.png", "dog_shorthair_ipad.png"},
        {kStraightStyle, 7, NaturalCurl::Cat, "Character_Hair7_ipad.png", "Short_Hair7_ipad.png"},
        {kCurlyStyle, 1, NaturalCurl::Dog, "Character_CurlyHair1_ipad.png", "Short_Hair1_ipad.png"},
        {kCurlyStyle, 18, NaturalCurl::Cat, "Character_CurlyHair18_ipad.png", "Short_Hair18_ipad.png"},
        // Any non-zero style counts as curly.
        {5, 3, NaturalCurl::Cat, "Character_CurlyHair3_ipad.png", "Short_Hair3_ipad.png"},
        {kStraightStyle, 19, NaturalCurl::Cat, nullptr, nullptr},
        {kCurlyStyle, -1, NaturalCurl::Dog, nullptr, nullptr},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style) + " colour " + std::to_string(c.colour));
        const std::string* longName = longStrandPicture(c.style, c.colour, c.natural);
        const std::string* shortName = shortStrandPicture(c.style, c.colour, c.natural);
        if (c.longPicture) {
            // Asserted rather than expected, because the next line dereferences the pointer.
            ASSERT_NE(longName, nullptr);
            EXPECT_EQ(*longName, c.longPicture);
            ASSERT_NE(shortName, nullptr);
            EXPECT_EQ(*shortName, c.shortPicture);
        } else {
            EXPECT_EQ(longName, nullptr);
            EXPECT_EQ(shortName, nullptr);
        }
    }
}

TEST_F(SalonHairModel, BuildsNaturalUprightStrandsOnTheRootsWithEveryLockOverEveryStub) {
    HairStrands& hair = build(Pet::Cat);
    for (int i = 0; i < kHairStrandCount; ++i) {
        const snug::Sprite& lock = *hair.longStrand(i);
        const snug::Sprite& stub = *hair.shortStrand(i);
        EXPECT_EQ(lock.position(), strandRoot(Pet::Cat, i));
        EXPECT_EQ(stub.position(), strandRoot(Pet::Cat, i));
        // A lock is anchored at the middle of its lower edge, so it turns and stretches from its
        // root; a stub is centred on the root.
        EXPECT_EQ(lock.anchorPoint(), snug::Vec2(0.5f, 0.0f));
        EXPECT_EQ(stub.anchorPoint(), snug::Vec2(0.5f, 0.5f));
        EXPECT_EQ(lock.rotation(), 0.0f);
        EXPECT_EQ(lock.scaleX(), 1.0f);
        EXPECT_EQ(lock.scaleY(), 1.0f);
        EXPECT_EQ(lock.textureName(), "cat_hair_ipad.png");
        EXPECT_EQ(stub.textureName(), "cat_shorthair_ipad.png");
        EXPECT_EQ(lock.zOrder(), 0);
    }

    const auto order = m_layer->childrenInDrawOrder();
    ASSERT_EQ(order.size(), 2u * kHairStrandCount);
    std::vector<snug::Node*> expected;
    // Within stubs and locks alike, strands 86 to 94 are drawn first and 0 to 85 over them. That
    // makes 9 + 86 stubs and 9 + 86 locks, 190 sprites in all.
    for (const int i : {86, 87, 88, 89, 90, 91, 92, 93, 94}) {
        expected.push_back(hair.shortStrand(i));
    }
    for (int i = 0; i < 86; ++i) {
        expected.push_back(hair.shortStrand(i));
    }
    for (const int i : {86, 87, 88, 89, 90, 91, 92, 93, 94}) {
        expected.push_back(hair.longStrand(i));
    }
    for (int i = 0; i < 86; ++i) {
        expected.push_back(hair.longStrand(i));
    }
    EXPECT_EQ(order, expected);
}

TEST_F(SalonHairModel, KeptHairIsShownOnlyWhileTheFlagIsExactlyOne) {
    // 2 and -1 are true as conditions, so a plain truth test of the flag would wrongly show the
    // kept hair.
    for (const int flag : {0, 2, -1}) {
        HairStrands& hair = build(Pet::Dog);
        // Kept values that differ from the natural look in picture, rotation and scale, so any one
        // of them applied by mistake is seen below.
        Dog_Character_HairColor.fill(5);
        Dog_Character_HairRotate.fill(90.0f);
        Dog_Character_HairScaleY.fill(0.3f);
        Dog_Level_Maintain = flag;
        EXPECT_FALSE(hair.applyKept(NaturalCurl::Dog)) << flag;
        EXPECT_EQ(hair.longStrand(3)->textureName(), "cat_hair_ipad.png") << flag;
        EXPECT_EQ(hair.longStrand(3)->rotation(), 0.0f) << flag;
        EXPECT_EQ(hair.longStrand(3)->scaleY(), 1.0f) << flag;
        // Clears this round's sprites before the next build adds a full new set to the same layer.
        m_layer->removeAllChildren();
    }
}

TEST_F(SalonHairModel, AppliesPicturesRotationAndScalesOfThePetsOwnArrays) {
    HairStrands& hair = build(Pet::Cat);
    // Only strand 10 gets values, and its rotation and two scales all differ, so swapped arrays
    // would be noticed.
    Character_HairStyle[10] = kCurlyStyle;
    Character_HairColor[10] = 4;
    Character_HairRotate[10] = 135.0f;
    Character_HairScaleX[10] = 0.75f;
    Character_HairScaleY[10] = 0.3f;
    // The dog's arrays are not the cat's.
    Dog_Character_HairColor.fill(9);
    Level_Maintain = 1;

    ASSERT_TRUE(hair.applyKept(NaturalCurl::Cat));
    EXPECT_EQ(hair.longStrand(10)->textureName(), "Character_CurlyHair4_ipad.png");
    EXPECT_EQ(hair.shortStrand(10)->textureName(), "Short_Hair4_ipad.png");
    EXPECT_EQ(hair.longStrand(10)->rotation(), 135.0f);
    EXPECT_EQ(hair.longStrand(10)->scaleX(), 0.75f);
    EXPECT_EQ(hair.longStrand(10)->scaleY(), 0.3f);
    // Every other strand takes the arrays' zeros: straight, natural, upright, and scale 0 as written.
    EXPECT_EQ(hair.longStrand(11)->textureName(), "cat_hair_ipad.png");
    EXPECT_EQ(hair.longStrand(11)->scaleY(), 0.0f);
}

TEST_F(SalonHairModel, NaturalCurlShowsTheCatPicturesInTheSalonAndTheDogPicturesInTheDogsDressUp) {
    Dog_Character_HairStyle[0] = kCurlyStyle;
    Dog_Character_HairColor[0] = 0;
    Dog_Character_HairScaleY.fill(1.0f);
    Dog_Level_Maintain = 1;

    HairStrands& salon = build(Pet::Dog);
    // Both halves use the same pet and the same kept arrays; the NaturalCurl argument alone
    // decides which curl pictures appear.
    ASSERT_TRUE(salon.applyKept(NaturalCurl::Cat));
    EXPECT_EQ(salon.longStrand(0)->textureName(), "cat_CurltHair_ipad.png");
    EXPECT_EQ(salon.shortStrand(0)->textureName(), "cat_shorthair_ipad.png");

    // The salon's sprites go first, and the build below replaces its model, so `salon` must not be
    // used any more.
    m_layer->removeAllChildren();
    HairStrands& dressup = build(Pet::Dog);
    ASSERT_TRUE(dressup.applyKept(NaturalCurl::Dog));
    EXPECT_EQ(dressup.longStrand(0)->textureName(), "dog_CurltHair_ipad.png");
    EXPECT_EQ(dressup.shortStrand(0)->textureName(), "dog_shorthair_ipad.png");
    // A straight natural strand is the same in both.
    EXPECT_EQ(dressup.longStrand(1)->textureName(), "cat_hair_ipad.png");
    EXPECT_EQ(dressup.shortStrand(1)->textureName(), "cat_shorthair_ipad.png");
}

TEST_F(SalonHairModel, ColourWithoutPictureKeepsThePicturesButStillTakesRotationAndScales) {
    HairStrands& hair = build(Pet::Dog);
    // 19 is one past the last colour with a picture, -3 lies below the range and 1000 far above
    // it. All three rounds share one build.
    for (const int colour : {19, -3, 1000}) {
        Dog_Character_HairStyle[7] = kCurlyStyle;
        Dog_Character_HairColor[7] = colour;
        // The angle depends on the colour (64, 42, then 1045), so a value left from the round
        // before cannot pass for a new one.
        Dog_Character_HairRotate[7] = 45.0f + static_cast<float>(colour);
        Dog_Character_HairScaleX[7] = 0.5f;
        Dog_Character_HairScaleY[7] = 1.2f;
        Dog_Level_Maintain = 1;
        ASSERT_TRUE(hair.applyKept(NaturalCurl::Dog));
        // The strand was also set to curly, yet it keeps the straight picture from the build:
        // without a picture for the colour, the style has no effect either.
        EXPECT_EQ(hair.longStrand(7)->textureName(), "cat_hair_ipad.png") << colour;
        EXPECT_EQ(hair.shortStrand(7)->textureName(), "cat_shorthair_ipad.png") << colour;
        EXPECT_EQ(hair.longStrand(7)->rotation(), 45.0f + static_cast<float>(colour));
        EXPECT_EQ(hair.longStrand(7)->scaleX(), 0.5f);
        EXPECT_EQ(hair.longStrand(7)->scaleY(), 1.2f);
    }
}

TEST_F(SalonHairModel, SaveWritesTheWorkingStateAndTheSpritesThenSetsTheFlag) {
    HairStrands& hair = build(Pet::Dog);
    // save() takes style and colour from these arrays and reads rotation and scales from the long
    // sprites, so the two kinds of state are prepared separately.
    HairInts style{}, colour{};
    style[20] = kCurlyStyle;
    colour[20] = 12;
    hair.longStrand(20)->setRotation(-30.5f);
    hair.longStrand(20)->setScaleY(0.3f);
    Character_HairColor.fill(-7); // the cat's state must not move

    hair.save(style, colour);
    EXPECT_EQ(Dog_Level_Maintain, 1);
    // Each pet has its own flag; saving the dog's hair must not make the cat's count as kept.
    EXPECT_EQ(Level_Maintain, 0);
    EXPECT_EQ(Dog_Character_HairStyle[20], kCurlyStyle);
    EXPECT_EQ(Dog_Character_HairColor[20], 12);
    EXPECT_EQ(Dog_Character_HairRotate[20], -30.5f);
    EXPECT_EQ(Dog_Character_HairScaleX[20], 1.0f);
    EXPECT_EQ(Dog_Character_HairScaleY[20], 0.3f);
    // Strand 21 was left alone, so its saved scale is the 1.0 from the build and not the array's
    // initial 0.
    EXPECT_EQ(Dog_Character_HairScaleY[21], 1.0f);
    EXPECT_EQ(Character_HairColor[20], -7);

    // What was saved comes back on a fresh build.
    m_layer->removeAllChildren();
    HairStrands& again = build(Pet::Dog);
    // Strand 20 has colour 12, not the natural 0, so the NaturalCurl given here does not influence
    // its picture.
    ASSERT_TRUE(again.applyKept(NaturalCurl::Cat));
    EXPECT_EQ(again.longStrand(20)->textureName(), "Character_CurlyHair12_ipad.png");
    EXPECT_EQ(again.longStrand(20)->rotation(), -30.5f);
    EXPECT_EQ(again.longStrand(20)->scaleY(), 0.3f);
}

TEST_F(SalonHairModel, BathResetLeavesStraightNaturalUprightHairAtTheSpriteScaleAndKeepsTheFlag) {
    Level_Maintain = 1;
    Character_HairColor.fill(3);
    Character_HairStyle.fill(1);
    Character_HairRotate.fill(12.0f);
    // The second argument ends up in both scale arrays. Zeros there would not do: applyKept takes
    // scales as written, and with the flag still 1 the next scene would show strands of size 0.
    resetKeptHair(Pet::Cat, {1, 1});
    // The flag stays up, so the next applyKept does apply these values, which look like hair never
    // touched.
    EXPECT_EQ(Level_Maintain, 1);
    for (std::size_t i = 0; i < kHairStrandCount; ++i) {
        EXPECT_EQ(Character_HairStyle[i], 0);
        EXPECT_EQ(Character_HairColor[i], 0);
        EXPECT_EQ(Character_HairRotate[i], 0.0f);
        EXPECT_EQ(Character_HairScaleX[i], 1.0f);
        EXPECT_EQ(Character_HairScaleY[i], 1.0f);
    }
}

} // namespace
