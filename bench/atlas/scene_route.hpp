#pragma once

// The way a child walks through all nine scenes: from the splash to the pet choice, then from the pet
// choice round every pet scene and back. Shared by the scene tour benchmark and the recorder of which
// pictures each scene loads.

namespace snug::bench {

// One move: a tap at a design point, or the back key when `back` is set.
struct Step {
    const char* scene; // the scene it enters, or null for a move that passes through a scene seen before
    float x, y;
    bool back = false;
};

// The splash needs no move: it is the first scene.
constexpr Step kOpening[] = {{"splash", 0, 0, true}, {"home", 538, 203}, {"pet choice", 772, 204}};
constexpr Step kRound[] = {
    {"dog bath", 750, 395}, {"dog salon", 852, 724},    {"pet choice", 0, 0, true},
    {nullptr, 750, 395},    {"dog dress-up", 967, 724}, {"pet choice", 0, 0, true},
    {"cat bath", 250, 420}, {"cat salon", 852, 724},    {"pet choice", 0, 0, true},
    {nullptr, 250, 420},    {"cat dress-up", 967, 724}, {"pet choice", 0, 0, true},
};

} // namespace snug::bench
