// Dressing the pet from the panel, and the wardrobe coming back (or not) when the scene is built again.
#include "game/common/hair_strands.hpp"
#include "tests/game/dressup/dressup_play.hpp"

namespace dressup_test {
namespace {

using C = DressUpCategory;

// A pet's wardrobe under the names the design gives its values.
struct WardrobeSlots {
    // Pointers to the pet's global values: a test can read what a tap stored, or write a value
    // before a build to see what the scene makes of it.
    int* background;
    int* dress;
    int* sunglass;
    int* toy;
    int* scaf;
    int* shoes;
};

// The picture names a pet's outfit shows, written out as a child would see them listed in the assets.
struct Looks {
    PetCase pet;
    // For the dog this is a picture that no background value gives; for the cat it is the same
    // picture as background 1.
    const char* backgroundAtBuild;
    // Also the dress shown at build, when the stored value is 0.
    const char* dress1;
    const char* dress12;
    const char* dress20;
    // Sunglasses count from 0 to 19, while dresses and backgrounds count from 1 to 20.
    const char* sunglass0;
    const char* sunglass3;
    const char* sunglass19;
    const char* toy0;
    const char* scarf0;
    const char* shoes0;
    const char* naturalCurl; // long strand, style curly, colour 0
    // The short strand that goes with the natural curl.
    const char* naturalCurlStub;
    WardrobeSlots wardrobe;
    int* keptHairFlag;
};

// The initialisers follow the order of the fields. The pets' file names are built differently: the
// dog's sunglasses carry their number at the end, the cat's right after the word.
const Looks kDogLooks{kDog,
                      "dressup_bg_ipad.png",
                      "dog_dress_character_ipad1.png",
                      "dog_dress_character_ipad12.png",
                      "dog_dress_character_ipad20.png",
                      "dog_sunglass_character_ipad0.png",
                      "dog_sunglass_character_ipad3.png",
                      "dog_sunglass_character_ipad19.png",
                      "dog_toy0_character_ipad.png",
                      "dog_scaf0_character_ipad.png",
                      "dog_shoes0_character_ipad.png",
                      "dog_CurltHair_ipad.png",
                      "dog_shorthair_ipad.png",
                      {&dog_dressup_background, &dog_dressup_dress, &dog_dressup_sunglass, &dog_dressup_toy,
                       &dog_dressup_scaf, &dog_dressup_shoes},
                      &Dog_Level_Maintain};
const Looks kCatLooks{kCat,
                      "Background1_character_ipad.jpg",
                      "dress_character_ipad1.png",
                      "dress_character_ipad12.png",
                      "dress_character_ipad20.png",
                      "sunglass0_character_ipad.png",
                      "sunglass3_character_ipad.png",
                      "sunglass19_character_ipad.png",
                      "toy0_character_ipad.png",
                      "scaf0_character_ipad.png",
                      "shoes0_character_ipad.png",
                      "cat_CurltHair_ipad.png",
                      "cat_shorthair_ipad.png",
                      {&cat_dressup_background, &cat_dressup_dress, &cat_dressup_sunglass, &cat_dressup_toy,
                       &cat_dressup_scaf, &cat_dressup_shoes},
                      &Level_Maintain};

std::ostream& operator<<(std::ostream& out, const Looks& looks) {
    return out << looks.pet.name;
}
std::string looksName(const ::testing::TestParamInfo<Looks>& info) {
    return info.param.pet.name;
}

// There is no SetUp here: several tests must write wardrobe values or the hair flag before the
// scene is built, so each one starts or enters the scene itself. The stored values live outside
// the scene and outlast it, which is what makes the restoring testable.
class Wardrobe : public DressUpPlay, public ::testing::WithParamInterface<Looks> {
protected:
    const Looks& looks() const { return GetParam(); }
    void startPet() { start(looks().pet); }
    // Builds the pet's dress-up scene again, as the salon's or the bath's dress-up button does.
    void enterAgain() {
        // Only the scene is replaced; wardrobe values, kept hair and flag stay as they are, and
        // the new scene reads them while it is built.
        play.director().replaceScene(dressUpScene(looks().pet.pet));
        play.frames(1);
    }
    // The background is a parameter because the dog's differs between a plain build and a restored
    // value of 1; the other pictures are the same in both cases.
    void expectBuildPictures(const char* background) {
        DressUpScene& s = scene();
        EXPECT_EQ(s.wardrobe().background->textureName(), background);
        EXPECT_EQ(s.wardrobe().dressSprite->textureName(), looks().dress1);
        EXPECT_EQ(s.wardrobe().sunglassSprite->textureName(), looks().sunglass0);
        EXPECT_EQ(s.wardrobe().toySprite->textureName(), looks().toy0);
        EXPECT_EQ(s.wardrobe().scarfSprite->textureName(), looks().scarf0);
        EXPECT_EQ(s.wardrobe().shoesSprite->textureName(), looks().shoes0);
    }
    // Background 7, sunglasses 3, dress 12, and a hat on top.
    void dressThePet() {
        openCategory(C::Background);
        // Item 6 lies on page 2, so one touch on the down arrow comes first, then slot index 1.
        // Backgrounds count from 1, which makes the value 7. Each tapItem relies on the category
        // having just been opened at page 1.
        tapItem(6);
        openCategory(C::Sunglass);
        // Sunglasses count from 0, so item 3 is also value 3.
        tapItem(3);
        openCategory(C::Dress);
        // Item 11 gives 11 / 5 + 1 = page 3, slot index 1, and dress 12.
        tapItem(11);
        openCategory(C::Hat);
        tapItem(2);
        // Confirms that the hat was placed, so its absence after a rebuild means something.
        ASSERT_EQ(scene().clipArts().clipArtCount, 1);
    }
};

TEST_P(Wardrobe, BuildShowsTheBuildPictures) {
    startPet();
    expectBuildPictures(looks().backgroundAtBuild);
}

TEST_P(Wardrobe, TheEndsOfEachCategoryGiveTheirValues) {
    struct Ends {
        C category;
        int* value;
        int lastValue, firstValue;
        std::string lastPicture, firstPicture;
        // The leading colons name the game's global Wardrobe; without them the name would mean
        // this test fixture. A pointer to member lets one loop check a different sprite in each
        // row.
        snug::Sprite* ::Wardrobe::*sprite;
    };
    const WardrobeSlots& w = looks().wardrobe;
    const Ends table[] = {
        {C::Dress, w.dress, 20, 1, looks().dress20, looks().dress1, &::Wardrobe::dressSprite},
        {C::Sunglass, w.sunglass, 19, 0, looks().sunglass19, looks().sunglass0, &::Wardrobe::sunglassSprite},
        {C::Background, w.background, 20, 1, "Background20_character_ipad.jpg",
         "Background1_character_ipad.jpg", &::Wardrobe::background},
    };
    startPet();
    for (const Ends& ends : table) {
        // Adds the category number to the failures inside the loop, which would otherwise look
        // alike.
        SCOPED_TRACE(static_cast<int>(ends.category));
        openCategory(ends.category);
        // 19 / 5 + 1 = 4, so three touches page down before slot index 4 is touched.
        tapItem(19); // the last item of page 4
        EXPECT_EQ(*ends.value, ends.lastValue);
        EXPECT_EQ((scene().wardrobe().*ends.sprite)->textureName(), ends.lastPicture);
        // The panel still stands on page 4; opening the category again returns it to page 1, where
        // tapItem(0) needs no paging.
        openCategory(ends.category);
        // Clears the sounds of opening, so the single one counted below belongs to the item.
        play.audio().clearCalls();
        tapItem(0); // the first item of page 1
        EXPECT_EQ(*ends.value, ends.firstValue);
        EXPECT_EQ((scene().wardrobe().*ends.sprite)->textureName(), ends.firstPicture);
        EXPECT_EQ(buttonSounds(), 1u);
    }
}

TEST_P(Wardrobe, APictureChangeKeepsTheSpriteWhereItWas) {
    startPet();
    DressUpScene& s = scene();
    // Position and size are copied before the change, so the comparison is not made against the
    // live sprite.
    const snug::Vec2 at = s.wardrobe().dressSprite->position();
    const snug::Size size = s.wardrobe().dressSprite->contentSize();
    openCategory(C::Dress);
    // Item 13 is on page 3 at slot index 3 and stands for dress 14, a picture other than the one
    // at build.
    tapItem(13);
    EXPECT_EQ(s.wardrobe().dressSprite->position(), at);
    EXPECT_EQ(s.wardrobe().dressSprite->contentSize(), size);
}

TEST_P(Wardrobe, ATouchBesideTheItemsPlaysNothingAndChangesNothing) {
    startPet();
    // The hats are left out because while they are open a touch anywhere rings the button sound.
    for (const C category : {C::Sunglass, C::Dress, C::Background}) {
        openCategory(category);
        play.audio().clearCalls();
        play.tap(kEmptySpace);
        // Stricter than counting button sounds: not even a call that stops the effects is allowed.
        EXPECT_TRUE(play.audio().calls().empty());
    }
    expectBuildPictures(looks().backgroundAtBuild);
    // The values of a fresh game: background 1, nothing else worn. The dog still shows its own
    // build picture here, since this scene was not restored from the value.
    EXPECT_EQ(*looks().wardrobe.background, 1);
    EXPECT_EQ(*looks().wardrobe.dress, 0);
    EXPECT_EQ(*looks().wardrobe.sunglass, 0);
}

TEST_P(Wardrobe, TheOutfitAndTheHairSurviveATripThroughTheSalon) {
    startPet();
    dressThePet();
    tapButton(scene().buttons().salonItem);
    ASSERT_EQ(play.layer<DressUpScene>(), nullptr) << "the salon button left the dress-up corner";

    // What the salon's dress-up button leaves behind: the kept hair and its flag.
    const Pet pet = looks().pet.pet;
    KeptHair& kept = petState(pet).hair;
    // Starts from reset hair, then changes strands 5 and 6 by hand; strand 7 stays untouched as
    // the comparison.
    resetKeptHair(pet, {1, 1});
    kept.style[5] = kCurlyStyle;
    // Colour 7 appears in the picture names of both the long strand and its stub, while colour 0
    // on strand 6 selects the pet's natural curl.
    kept.colour[5] = 7;
    kept.rotate[5] = 30;
    kept.scaleY[5] = 1.3f;
    kept.style[6] = kCurlyStyle;
    kept.colour[6] = 0;
    // Has to be set before the scene is built again, as the build decides by it whether to
    // restore.
    kept.flag = 1;
    enterAgain();

    DressUpScene& s = scene();
    EXPECT_EQ(s.wardrobe().background->textureName(), "Background7_character_ipad.jpg");
    EXPECT_EQ(s.wardrobe().sunglassSprite->textureName(), looks().sunglass3);
    EXPECT_EQ(s.wardrobe().dressSprite->textureName(), looks().dress12);
    EXPECT_EQ(s.wardrobe().toySprite->textureName(), looks().toy0);
    EXPECT_EQ(s.wardrobe().scarfSprite->textureName(), looks().scarf0);
    EXPECT_EQ(s.wardrobe().shoesSprite->textureName(), looks().shoes0);
    // Hats are not part of what is restored: the one placed earlier is gone, both from the count
    // and from the scene's children.
    EXPECT_EQ(s.clipArts().clipArtCount, 0);
    EXPECT_EQ(s.getChildByTag(kFirstClipArtTag), nullptr);

    EXPECT_EQ(s.hair().longStrand(5)->textureName(), "Character_CurlyHair7_ipad.png");
    EXPECT_EQ(s.hair().shortStrand(5)->textureName(), "Short_Hair7_ipad.png");
    // Turn and stretch come back along with the picture, not just the style and colour.
    EXPECT_FLOAT_EQ(s.hair().longStrand(5)->rotation(), 30.0f);
    EXPECT_FLOAT_EQ(s.hair().longStrand(5)->scaleY(), 1.3f);
    EXPECT_EQ(s.hair().longStrand(6)->textureName(), looks().naturalCurl);
    EXPECT_EQ(s.hair().shortStrand(6)->textureName(), looks().naturalCurlStub);
    // The untouched strand shows the plain picture, which has the same name for both pets.
    EXPECT_EQ(s.hair().longStrand(7)->textureName(), "cat_hair_ipad.png");
}

TEST_P(Wardrobe, WithoutTheKeptHairFlagTheBuildPicturesShowWhateverTheWardrobeHolds) {
    startPet();
    dressThePet();
    // The way back from a bath: the flag is 0 whenever a bath scene is showing.
    *looks().keptHairFlag = 0;
    enterAgain();
    // The wardrobe still holds background 7, so the build pictures below are due to the flag and
    // not to emptied values.
    ASSERT_EQ(*looks().wardrobe.background, 7);
    expectBuildPictures(looks().backgroundAtBuild);
    // The kept hair is passed over in the same way.
    EXPECT_EQ(scene().hair().longStrand(0)->textureName(), "cat_hair_ipad.png");
}

TEST_P(Wardrobe, AfterABathTheRestoredWardrobeIsTheFreshOne) {
    // The values every bath build leaves: background 1, nothing else worn.
    const WardrobeSlots& w = looks().wardrobe;
    *w.background = 1;
    *w.dress = *w.sunglass = *w.toy = *w.scaf = *w.shoes = 0;
    resetKeptHair(looks().pet.pet, {1, 1});
    *looks().keptHairFlag = 1;
    startPet();
    // Background 1 replaces the dog's boutique picture; the dress keeps its build picture for 0.
    expectBuildPictures("Background1_character_ipad.jpg");
}

TEST_P(Wardrobe, AValueWithoutAPictureKeepsTheBuildPicture) {
    // One stored value that has no picture, with the sprite it belongs to and the picture that
    // must remain.
    struct Stored {
        int* slot;
        int value;
        snug::Sprite* ::Wardrobe::*sprite;
        const char* picture;
    };
    const WardrobeSlots& w = looks().wardrobe;
    // Values from other categories (a dress 20 as sunglasses, a sunglasses 0 as background), past the
    // last item, negative, and toys, scarves and shoes that come only as "none".
    const Stored table[] = {
        {w.background, 0, &::Wardrobe::background, looks().backgroundAtBuild},
        {w.background, 21, &::Wardrobe::background, looks().backgroundAtBuild},
        {w.sunglass, 20, &::Wardrobe::sunglassSprite, looks().sunglass0},
        {w.sunglass, -1, &::Wardrobe::sunglassSprite, looks().sunglass0},
        {w.dress, 0, &::Wardrobe::dressSprite, looks().dress1},
        {w.dress, 21, &::Wardrobe::dressSprite, looks().dress1},
        {w.toy, 1, &::Wardrobe::toySprite, looks().toy0},
        {w.scaf, 5, &::Wardrobe::scarfSprite, looks().scarf0},
        {w.shoes, -3, &::Wardrobe::shoesSprite, looks().shoes0},
    };
    for (const Stored& stored : table) {
        // Clears the value left by the row before, so each row tests one odd value alone. The
        // order counts: reset, store the value, raise the flag, then build.
        resetGameState();
        *stored.slot = stored.value;
        *looks().keptHairFlag = 1;
        // In the first round this also builds the first scene, as the test never calls startPet.
        enterAgain();
        EXPECT_EQ((scene().wardrobe().*stored.sprite)->textureName(), stored.picture)
            << "value " << stored.value;
    }
}

INSTANTIATE_TEST_SUITE_P(DressUp, Wardrobe, ::testing::Values(kDogLooks, kCatLooks), looksName);

} // namespace
} // namespace dressup_test
