#pragma once

// The monkey's hands: a seeded generator of input events, each a short list of replay steps. It looks at
// the running scene to aim taps and drags at what is shown there (menu items and sprites), so a random
// walk really moves through the scenes.

#include "engine/geometry.hpp"
#include "tests/reliability/replay.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace snug {
class Scene;
}

namespace snug::reliability {

// xoshiro256** seeded through splitmix64: the same seed gives the same numbers on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    std::uint64_t next();
    // 0 <= n < bound (bound > 0).
    std::uint64_t below(std::uint64_t bound);
    // lo <= n <= hi.
    int between(int lo, int hi);
    // 0 <= x < 1.
    double unit();
    bool chance(double p) { return unit() < p; }

private:
    std::array<std::uint64_t, 4> m_s{};
};

// splitmix64 of a value: mixes a seed and an episode number into an episode's seed.
[[nodiscard]] std::uint64_t mixSeed(std::uint64_t value);

// Something on screen a finger can aim at, as its box in design units (clipped to the window).
struct Target {
    Rect box;
    bool menuItem = false;
};

// The menu items (of shown, enabled menus) and sprites (hit areas included, even invisible ones) of
// the scene whose boxes reach into the window.
[[nodiscard]] std::vector<Target> collectTargets(const Scene* scene);

// What kinds of event the monkey makes, and how often, relative to one another.
struct InputMix {
    double tapTarget = 30;
    double tapAnywhere = 5;
    double dragTargets = 12;
    double dragAnywhere = 3;
    double press = 5;      // the finger goes down and stays for the events that follow
    double multiTouch = 5; // a gesture of two or three fingers
    double badTouches = 1; // events no well-behaved device sends: ends without a start, twice the same id
    double back = 2;
    double frames = 12;
    double longWait = 1.5;
    double squeeze = 1.5;
    double contextLoss = 1;
    double background = 0.7;
    double foreground = 0.3;
    // While the tour finger is down.
    double move = 45;
    double release = 25;
};

// Makes the events. Tour-finger events keep the order a tour requires (press, moves, release), so the
// tour lines of a replay always parse.
class InputGenerator {
public:
    InputGenerator(std::uint64_t seed, InputMix mix = {}) : m_rng(seed), m_mix(mix) {}

    // The steps of the next event, aimed at what `scene` shows.
    [[nodiscard]] std::vector<ReplayStep> next(const Scene* scene);
    // The steps that put a held finger back up, if any.
    [[nodiscard]] std::vector<ReplayStep> finish();

private:
    [[nodiscard]] Vec2 aim(const std::vector<Target>& targets);
    [[nodiscard]] Vec2 anywhere();
    [[nodiscard]] Vec2 pointIn(const Rect& box);
    void multiTouch(const std::vector<Target>& targets, std::vector<ReplayStep>& out);
    void badTouches(const std::vector<Target>& targets, std::vector<ReplayStep>& out);

    Rng m_rng;
    InputMix m_mix;
    bool m_fingerDown = false;
    bool m_background = false;
    Vec2 m_finger;
};

} // namespace snug::reliability
