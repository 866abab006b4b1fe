#pragma once

// What the dress-up corner's parts share: the layer they put their sprites on, the pet's row and where
// the finger is.

#include "engine/geometry.hpp"

namespace snug {
class Node;
class Sprite;
} // namespace snug

struct DressUpPet;

// The four categories of the left column, in the order of their panel item arrays.
enum class DressUpCategory { Hat, Sunglass, Dress, Background };

struct DressUpContext {
    // `layer` and `row` outlive the context.
    DressUpContext(snug::Node& layer, const DressUpPet& row) : layer(layer), pet(row) {}
    DressUpContext(const DressUpContext&) = delete;
    DressUpContext& operator=(const DressUpContext&) = delete;

    // A new sprite of `picture` at `at`, added to the layer after every child so far.
    snug::Sprite* add(const char* picture, snug::Vec2 at);
    // Whether the finger is on `node` (never on none).
    [[nodiscard]] bool touched(const snug::Node* node) const;
    // The button sound, after every other effect stops.
    static void playButtonSound();

    snug::Node& layer;
    const DressUpPet& pet;
    snug::Vec2 touchPoint;
};
