/*
 * Holds the root table and picture names for a pet's hair, and builds, restores and records the
 * sprites that show it. The root, order and picture lookups use tables that never change once
 * made, while the kept hair lives in the global state reached through petState. A scene builds
 * stubs, then locks, and both walk the same build order so overlapping strands stack alike. After
 * that, applyKept copies the kept arrays onto the sprites, and save copies the locks' transforms
 * back with the caller's styles and colours.
 */
#include "game/common/hair_strands.hpp"

#include "engine/sprite.hpp"

namespace {

using snug::Vec2;

// Five arcs around the top of the head, outermost first: 29, 28, 19, 10 and 9 strands.
constexpr std::array<Vec2, kHairStrandCount> kDogRoots{{
    // arc 1, strands 0 to 28
    {374, 376},
    {355, 394},
    {356, 410},
    {359, 425},
    {361, 441},
    {370, 453},
    {379, 467},
    {387, 481},
    {400, 493},
    {414, 505},
    {428, 517},
    {445, 525},
    {466, 529},
    {484, 531},
    {502, 533},
    {523, 534},
    {541, 532},
    {559, 527},
    {576, 523},
    {592, 515},
    {607, 506},
    {622, 491},
    {634, 476},
    {643, 459},
    {652, 441},
    {660, 424},
    {665, 407},
    {670, 389},
    {648, 376},
    // arc 2, strands 29 to 56
    {368, 392},
    {369, 409},
    {371, 423},
    {372, 436},
    {378, 449},
    {387, 463},
    {395, 476},
    {405, 488},
    {418, 499},
    {431, 509},
    {444, 517},
    {459, 522},
    {476, 524},
    {492, 524},
    {509, 526},
    {524, 525},
    {541, 524},
    {557, 517},
    {572, 512},
    {587, 506},
    {600, 497},
    {613, 487},
    {623, 472},
    {633, 455},
    {643, 438},
    {648, 422},
    {650, 406},
    {658, 390},
    // arc 3, strands 57 to 75
    {387, 436},
    {395, 449},
    {405, 461},
    {414, 472},
    {425, 483},
    {439, 493},
    {454, 501},
    {469, 505},
    {484, 508},
    {500, 507},
    {516, 506},
    {530, 505},
    {548, 502},
    {560, 493},
    {574, 489},
    {586, 482},
    {598, 473},
    {608, 462},
    {620, 450},
    // arc 4, strands 76 to 85
    {438, 474},
    {451, 484},
    {468, 488},
    {483, 489},
    {500, 490},
    {514, 489},
    {533, 484},
    {547, 480},
    {565, 473},
    {579, 467},
    // arc 5, strands 86 to 94
    {441, 506},
    {460, 511},
    {481, 515},
    {501, 516},
    {519, 514},
    {538, 510},
    {562, 504},
    {581, 496},
    {607, 480},
}};

// The cat's head is wider at the ends of the outer arc; everything else is the dog's.
constexpr std::array<Vec2, kHairStrandCount> catRoots() {
    // A copy, so the dog's table stays as it is. Strand 0 moves from x 374 to 355 and strand 28
    // from x 648 to 674, which widens the span between the arc's ends from 274 to 319 units.
    auto roots = kDogRoots;
    roots[0] = {355, 377};
    roots[28] = {674, 372};
    return roots;
}
constexpr std::array<Vec2, kHairStrandCount> kCatRoots = catRoots();

// Puts arc 5 first, so its strands are drawn beneath those of the other arcs. Its 9 strands fill
// positions 0 to 8, then strand 0 lands at position 9 and strand 85 at position 94, so each strand
// appears exactly once.
constexpr std::array<int, kHairStrandCount> buildOrder() {
    std::array<int, kHairStrandCount> order{};
    std::size_t at = 0;
    for (int i = 86; i < kHairStrandCount; ++i) {
        order[at++] = i;
    }
    for (int i = 0; i < 86; ++i) {
        order[at++] = i;
    }
    return order;
}
constexpr std::array<int, kHairStrandCount> kBuildOrder = buildOrder();

// Picture names by colour, index 0 the natural colour.
struct PictureNames {
    // One slot more than the dye count, so a colour is its own index.
    std::array<std::string, kDyeColourCount + 1> straight, curly, curlyDog, shortStub, shortDog;
};

// Built on the first call and kept until the process ends, which is why the lookups below may hand
// out pointers into it.
const PictureNames& names() {
    static const PictureNames table = [] {
        PictureNames t;
        t.straight[0] = "cat_hair_ipad.png";
        t.curly[0] = "cat_CurltHair_ipad.png";
        t.shortStub[0] = "cat_shorthair_ipad.png";
        for (int n = 1; n <= kDyeColourCount; ++n) {
            const auto i = static_cast<std::size_t>(n);
            const std::string number = std::to_string(n);
            t.straight[i] = "Character_Hair" + number + "_ipad.png";
            t.curly[i] = "Character_CurlyHair" + number + "_ipad.png";
            t.shortStub[i] = "Short_Hair" + number + "_ipad.png";
        }
        // Copied only after the loop has filled the dyed names: both pets share colours 1 to 18,
        // and just the natural colour at index 0 differs.
        t.curlyDog = t.curly;
        t.curlyDog[0] = "dog_CurltHair_ipad.png";
        t.shortDog = t.shortStub;
        t.shortDog[0] = "dog_shorthair_ipad.png";
        return t;
    }();
    return table;
}

// Must pass before a colour is cast to an index, since -1 would turn into a huge unsigned value.
bool hasPicture(int colour) {
    return colour >= 0 && colour <= kDyeColourCount;
}

} // namespace

void resetKeptHair(Pet pet, snug::Vec2 spriteScale) {
    KeptHair& kept = petState(pet).hair;
    kept.style.fill(kStraightStyle);
    kept.colour.fill(0);
    kept.rotate.fill(0.0f);
    kept.scaleX.fill(spriteScale.x);
    kept.scaleY.fill(spriteScale.y);
}

snug::Vec2 strandRoot(Pet pet, int strand) {
    const auto& roots = pet == Pet::Dog ? kDogRoots : kCatRoots;
    // at() throws on a strand outside 0 to 94; a negative one becomes a huge index and throws too.
    return roots.at(static_cast<std::size_t>(strand));
}

const std::array<int, kHairStrandCount>& strandBuildOrder() {
    return kBuildOrder;
}

const std::string* longStrandPicture(int style, int colour, NaturalCurl natural) {
    if (!hasPicture(colour)) {
        return nullptr;
    }
    const PictureNames& t = names();
    // Straight hair ignores the natural curl. Style 1 with colour 0 gives the dog's own picture
    // for NaturalCurl::Dog, while style 1 with colour 5 gives "Character_CurlyHair5_ipad.png" for
    // either.
    const auto& family = style == kStraightStyle       ? t.straight
                         : natural == NaturalCurl::Dog ? t.curlyDog
                                                       : t.curly;
    return &family[static_cast<std::size_t>(colour)];
}

const std::string* shortStrandPicture(int style, int colour, NaturalCurl natural) {
    if (!hasPicture(colour)) {
        return nullptr;
    }
    const PictureNames& t = names();
    const bool dogCurl = natural == NaturalCurl::Dog && style != kStraightStyle;
    return &(dogCurl ? t.shortDog : t.shortStub)[static_cast<std::size_t>(colour)];
}

// --- HairStrands ------------------------------------------------------------------------------------

void HairStrands::setCharacterShortHair(snug::Node& layer, snug::Vec2 spriteScale) {
    for (const int i : kBuildOrder) {
        auto stub = snug::Sprite::create(names().shortStub[0]);
        // The array keeps a bare pointer; the layer's child list is what keeps the sprite alive
        // after this iteration.
        m_short[static_cast<std::size_t>(i)] = stub.get();
        stub->setPosition(root(i));
        stub->setScaleX(spriteScale.x);
        stub->setScaleY(spriteScale.y);
        layer.addChild(stub);
    }
}

void HairStrands::setCharacterHair(snug::Node& layer, snug::Vec2 spriteScale) {
    for (const int i : kBuildOrder) {
        auto lock = snug::Sprite::create(names().straight[0]);
        m_long[static_cast<std::size_t>(i)] = lock.get();
        // The lock grows upwards from its root at rotation 0.
        lock->setAnchorPoint({0.5f, 0.0f});
        lock->setRotation(0.0f);
        // With the anchor on the root, later rotation and scaling pivot there, so the lock's foot
        // stays planted.
        lock->setPosition(root(i));
        lock->setScaleX(spriteScale.x);
        lock->setScaleY(spriteScale.y);
        layer.addChild(lock);
    }
}

// Both builders must have run before this, because the loop uses every sprite pointer unchecked.
bool HairStrands::applyKept(NaturalCurl natural) {
    const KeptHair& kept = petState(m_pet).hair;
    if (kept.flag != 1) {
        return false;
    }
    for (int i = 0; i < kHairStrandCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        setLongPicture(i, kept.style[at], kept.colour[at], natural);
        setShortPicture(i, kept.style[at], kept.colour[at], natural);
        // Only the lock takes the kept rotation and scales; the stub keeps its position and scale
        // from the build.
        snug::Sprite* lock = longStrand(i);
        lock->setRotation(kept.rotate[at]);
        lock->setScaleX(kept.scaleX[at]);
        lock->setScaleY(kept.scaleY[at]);
    }
    return true;
}

// Style and colour come from the caller, and the transforms are read off the locks, so
// setCharacterHair must have run first. It is const because it changes the global state and not
// this object.
void HairStrands::save(const HairInts& style, const HairInts& colour) const {
    KeptHair& kept = petState(m_pet).hair;
    for (std::size_t i = 0; i < kHairStrandCount; ++i) {
        kept.style[i] = style[i];
        kept.colour[i] = colour[i];
        kept.rotate[i] = m_long[i]->rotation();
        kept.scaleX[i] = m_long[i]->scaleX();
        kept.scaleY[i] = m_long[i]->scaleY();
    }
    // Only now: a reader that sees the flag set must find all five arrays written.
    kept.flag = 1;
}

void HairStrands::setLongPicture(int strand, int style, int colour, NaturalCurl natural) {
    // A colour such as 19 yields nullptr, so the sprite is not touched.
    if (const std::string* picture = longStrandPicture(style, colour, natural)) {
        longStrand(strand)->setTexture(*picture);
    }
}

void HairStrands::setShortPicture(int strand, int style, int colour, NaturalCurl natural) {
    if (const std::string* picture = shortStrandPicture(style, colour, natural)) {
        shortStrand(strand)->setTexture(*picture);
    }
}
