/*
 * Turns seeded random numbers into input events, each a short list of replay steps. For an event,
 * next() collects the boxes of what the scene shows, makes a weighted choice among the kinds of
 * event the current state allows, and builds steps with points aimed at those boxes. Whether the
 * tour finger is down, where it is and whether the game is in the background carry over between
 * events, so calls must come in play order. The random decisions share one generator, so an added,
 * dropped or swapped draw changes the rest of a seed's run.
 */
#include "tests/reliability/monkey_input.hpp"

#include "engine/layer.hpp"
#include "engine/menu.hpp"
#include "engine/sprite.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace snug::reliability {
namespace {

// Targets are clipped to this window. The literals in anywhere() are the same sizes with a margin
// of 16 (1024 + 16 = 1040, 768 + 16 = 784), so a change here must be made there too.
constexpr float kWindowWidth = 1024;
constexpr float kWindowHeight = 768;

// Percent texts of the shape a host sends, from the usual to the absurd.
// What a host asks for, then the absurd; the full view comes back often, or an absurd squeeze (the view
// flat, or twenty million times its height) would leave the rest of a run with nothing to hit.
constexpr const char* kUsualSqueezes[] = {"100", "100", "100", "90", "80", "85.5", "50"};
constexpr const char* kAbsurdSqueezes[] = {"-80", "-100", "0",      "+60",        "-0",
                                           "150", "1.",   "000070", "2147483648", "99999999999999"};

// The multi-touch fingers, next to the tour's finger 0; the bad events use ids of their own.
constexpr int kFirstGestureFinger = 1;
constexpr int kGestureFingers = 4;
constexpr int kFirstBadFinger = 5;

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

ReplayStep tourStep(TourStep::Kind kind) {
    ReplayStep step;
    step.tour.kind = kind;
    return step;
}

ReplayStep at(TourStep::Kind kind, Vec2 p) {
    ReplayStep step = tourStep(kind);
    step.tour.x = p.x;
    step.tour.y = p.y;
    return step;
}

ReplayStep touchStep(TouchPhase phase, std::vector<Finger> fingers) {
    ReplayStep step;
    step.isTouches = true;
    step.phase = phase;
    step.fingers = std::move(fingers);
    return step;
}

// Walks the tree depth first. `shown` tells whether the node passed in and everything above it is
// visible; that node itself is not added, only what lies below it.
void collect(const Node& node, bool shown, std::vector<Target>& out) {
    for (const auto& child : node.children()) {
        const Node& c = *child;
        const bool childShown = shown && c.isVisible();
        // A menu's items are handled here and the walk goes no deeper, so sprites inside an item
        // are not listed a second time as sprite targets.
        if (const auto* menu = dynamic_cast<const Menu*>(&c)) {
            const bool menuShown = childShown && menu->isEnabled();
            for (const auto& itemNode : menu->children()) {
                const auto* item = dynamic_cast<const MenuItem*>(itemNode.get());
                if (!item || !menuShown || !item->isVisible() || !item->isEnabled()) {
                    continue;
                }
                const Size size = item->contentSize();
                out.push_back(
                    {item->nodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height)), true});
            }
            continue;
        }
        // An invisible sprite is still a hit area, as long as its parents are shown.
        if (shown && dynamic_cast<const Sprite*>(&c)) {
            const Size size = c.contentSize();
            out.push_back({c.nodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height)), false});
        }
        // Passes childShown, not shown: a hidden sprite is a target itself, but what hangs below
        // it is not.
        collect(c, childShown, out);
    }
}

} // namespace

// --- Rng --------------------------------------------------------------------------------------------

std::uint64_t mixSeed(std::uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

Rng::Rng(std::uint64_t seed) {
    // Each word is the mix of the one before. Four zero words would leave the generator stuck at
    // zero; that cannot happen, since mixSeed(0) is not 0 and so two neighbouring words are never
    // both 0.
    for (auto& word : m_s) {
        seed = mixSeed(seed);
        word = seed;
    }
}

std::uint64_t Rng::next() {
    const std::uint64_t result = rotl(m_s[1] * 5, 7) * 9;
    const std::uint64_t t = m_s[1] << 17;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = rotl(m_s[3], 45);
    return result;
}

std::uint64_t Rng::below(std::uint64_t bound) {
    // Rejection keeps every value equally likely; it seldom loops.
    const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % bound);
    std::uint64_t x = next();
    // limit is a multiple of bound, so the accepted numbers spread evenly over the remainders. For
    // a bound of 10 it is 18446744073709551610, and only the six highest numbers are drawn again.
    while (x >= limit) {
        x = next();
    }
    return x % bound;
}

// The width is computed in 64 bits so that the subtraction cannot overflow an int. hi = lo - 1
// would pass a bound of 0 and divide by zero.
int Rng::between(int lo, int hi) {
    return lo + static_cast<int>(below(static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo + 1)));
}

double Rng::unit() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

// --- targets ----------------------------------------------------------------------------------------

std::vector<Target> collectTargets(const Scene* scene) {
    std::vector<Target> all;
    if (!scene) {
        return all;
    }
    collect(*scene, scene->isVisible(), all);
    std::vector<Target> out;
    for (Target t : all) {
        const float minX = std::max(0.0f, t.box.minX());
        const float minY = std::max(0.0f, t.box.minY());
        const float maxX = std::min(kWindowWidth, t.box.maxX());
        const float maxY = std::min(kWindowHeight, t.box.maxY());
        // A box wholly outside turns inside out when clipped: one from x = 1100 to 1200 gets minX
        // 1100 and maxX 1024. A box that only touches the edge passes.
        if (!(minX <= maxX && minY <= maxY)) {
            continue; // parked, or NaN
        }
        t.box = Rect(minX, minY, maxX - minX, maxY - minY);
        out.push_back(t);
    }
    return out;
}

// --- generator --------------------------------------------------------------------------------------

Vec2 InputGenerator::pointIn(const Rect& box) {
    // Draws whole units within the box: 10.3 to 14.8 gives 11, 12, 13 or 14. Between 10.2 and 10.8
    // there is none (11 > 10), so the result is 10.5 and no number is drawn.
    auto axis = [&](float lo, float hi) {
        const float first = std::ceil(lo);
        const float last = std::floor(hi);
        if (first > last) {
            return (lo + hi) / 2; // thinner than a unit: its middle, exactly
        }
        return first + static_cast<float>(m_rng.below(static_cast<std::uint64_t>(last - first) + 1));
    };
    // Braces evaluate from left to right, so x is drawn before y on every compiler; as plain
    // function arguments the order would be open and a seed could play differently.
    return {axis(box.minX(), box.maxX()), axis(box.minY(), box.maxY())};
}

Vec2 InputGenerator::anywhere() {
    // A little beyond the window too: a finger slides off the edge.
    return {static_cast<float>(m_rng.between(-16, 1040)), static_cast<float>(m_rng.between(-16, 784))};
}

Vec2 InputGenerator::aim(const std::vector<Target>& targets) {
    std::vector<const Target*> items;
    std::vector<const Target*> sprites;
    for (const Target& t : targets) {
        (t.menuItem ? items : sprites).push_back(&t);
    }
    const double r = m_rng.unit();
    const std::vector<const Target*>* pool = nullptr;
    // With both kinds present, 45% of aims go to menu items, 45% to sprites and 10% anywhere. If
    // one kind is absent the other takes its share: r = 0.2 without items picks a sprite, r = 0.6
    // without sprites an item.
    if (r < 0.45 && !items.empty()) {
        pool = &items;
    } else if (r < 0.9 && !sprites.empty()) {
        pool = &sprites;
    } else if (!items.empty() && r < 0.9) {
        pool = &items;
    }
    if (!pool) {
        return anywhere();
    }
    const Target& t = *(*pool)[m_rng.below(pool->size())];
    if (m_rng.chance(0.05)) {
        // Just off the edge: the taps that nearly hit.
        const float off = static_cast<float>(m_rng.between(1, 3));
        // Left of the box or beyond its maxY, level with the middle of that side. For a box at the
        // window's edge the point falls outside the window, such as x = -2.
        return m_rng.chance(0.5) ? Vec2{t.box.minX() - off, t.box.midY()}
                                 : Vec2{t.box.midX(), t.box.maxY() + off};
    }
    return pointIn(t.box);
}

std::vector<ReplayStep> InputGenerator::next(const Scene* scene) {
    using Kind = TourStep::Kind;
    const std::vector<Target> targets = collectTargets(scene);
    std::vector<ReplayStep> out;

    // Tried before the weighted choice, so a stay in the background lasts 2.5 events on average at
    // most. Other events may come in between.
    if (m_background && m_rng.chance(0.4)) {
        m_background = false;
        out.push_back(tourStep(Kind::Foreground));
        return out;
    }

    enum class Pick {
        TapTarget,
        TapAnywhere,
        DragTargets,
        DragAnywhere,
        Press,
        Move,
        Release,
        MultiTouch,
        BadTouches,
        Back,
        Frames,
        LongWait,
        Squeeze,
        ContextLoss,
        Background,
        Foreground,
    };
    struct Choice {
        Pick pick;
        double weight;
    };
    std::vector<Choice> choices;
    const InputMix& m = m_mix;
    // With the finger down no tap, drag or second press is offered, as the tour needs a release
    // first. In the foreground the default weights add up to 84 here, so each event has a chance
    // of 25 in 84 to release it.
    if (m_fingerDown) {
        choices = {{Pick::Move, m.move},
                   {Pick::Release, m.release},
                   {Pick::MultiTouch, m.multiTouch / 2},
                   {Pick::Back, m.back},
                   {Pick::Frames, m.frames / 2},
                   {Pick::Squeeze, m.squeeze},
                   {Pick::ContextLoss, m.contextLoss}};
    } else {
        choices = {{Pick::TapTarget, m.tapTarget},
                   {Pick::TapAnywhere, m.tapAnywhere},
                   {Pick::DragTargets, m.dragTargets},
                   {Pick::DragAnywhere, m.dragAnywhere},
                   {Pick::Press, m.press},
                   {Pick::MultiTouch, m.multiTouch},
                   {Pick::BadTouches, m.badTouches},
                   {Pick::Back, m.back},
                   {Pick::Frames, m.frames},
                   {Pick::LongWait, m.longWait},
                   {Pick::Squeeze, m.squeeze},
                   {Pick::ContextLoss, m.contextLoss}};
    }
    if (!m_background) {
        choices.push_back({Pick::Background, m.background});
    }
    // Offered in the foreground as well, so the game also meets a return that no background came
    // before.
    choices.push_back({Pick::Foreground, m.foreground});

    double total = 0;
    for (const Choice& c : choices) {
        total += c.weight;
    }
    double r = m_rng.unit() * total;
    Pick pick = choices.back().pick;
    for (const Choice& c : choices) {
        // r walks along the weights: with the finger up and the default mix, r = 33 is past
        // TapTarget's 30, leaves 3, and falls within TapAnywhere's 5. If rounding carries r past
        // the last weight, the last choice stands.
        if (r < c.weight) {
            pick = c.pick;
            break;
        }
        r -= c.weight;
    }

    switch (pick) {
    case Pick::TapTarget:
        out.push_back(at(Kind::Tap, aim(targets)));
        break;
    case Pick::TapAnywhere:
        out.push_back(at(Kind::Tap, anywhere()));
        break;
    case Pick::DragTargets:
    case Pick::DragAnywhere: {
        const bool aimed = pick == Pick::DragTargets;
        const Vec2 from = aimed ? aim(targets) : anywhere();
        const Vec2 to = aimed ? aim(targets) : anywhere();
        ReplayStep step = at(Kind::Drag, from);
        step.tour.x2 = to.x;
        step.tour.y2 = to.y;
        step.tour.count = m_rng.between(2, 24);
        out.push_back(step);
        break;
    }
    case Pick::Press:
        m_finger = aim(targets);
        m_fingerDown = true;
        out.push_back(at(Kind::Press, m_finger));
        break;
    case Pick::Move:
        if (m_rng.chance(0.6)) {
            m_finger = aim(targets);
        } else {
            // A small slide from the last point. It is not clipped, so repeated slides may carry
            // the finger out of the window.
            m_finger = m_finger + Vec2{static_cast<float>(m_rng.between(-15, 15)),
                                       static_cast<float>(m_rng.between(-15, 15))};
        }
        out.push_back(at(Kind::Move, m_finger));
        break;
    case Pick::Release:
        m_fingerDown = false;
        out.push_back(tourStep(Kind::Release));
        break;
    case Pick::MultiTouch:
        multiTouch(targets, out);
        break;
    case Pick::BadTouches:
        badTouches(targets, out);
        break;
    case Pick::Back:
        out.push_back(tourStep(Kind::Back));
        break;
    case Pick::Frames:
    case Pick::LongWait: {
        ReplayStep step = tourStep(Kind::Frames);
        step.tour.count = pick == Pick::Frames ? m_rng.between(1, 12) : m_rng.between(30, 200);
        out.push_back(step);
        break;
    }
    case Pick::Squeeze: {
        ReplayStep step = tourStep(Kind::Squeeze);
        // Three of the seven usual texts are 100, so 0.7 * 3/7 = 30% of squeezes bring the full
        // view back.
        step.tour.text = m_rng.chance(0.7) ? kUsualSqueezes[m_rng.below(std::size(kUsualSqueezes))]
                                           : kAbsurdSqueezes[m_rng.below(std::size(kAbsurdSqueezes))];
        out.push_back(step);
        break;
    }
    case Pick::ContextLoss:
        out.push_back(tourStep(Kind::ContextLoss));
        break;
    case Pick::Background:
        m_background = true;
        out.push_back(tourStep(Kind::Background));
        break;
    case Pick::Foreground:
        m_background = false;
        out.push_back(tourStep(Kind::Foreground));
        break;
    }
    return out;
}

void InputGenerator::multiTouch(const std::vector<Target>& targets, std::vector<ReplayStep>& out) {
    const int count = m_rng.between(2, 3);
    // Keeps the ids within 1 to 4: two fingers start at 1, 2 or 3, three fingers at 1 or 2.
    const int firstId = kFirstGestureFinger + static_cast<int>(m_rng.below(kGestureFingers - count + 1));
    std::vector<Finger> fingers;
    for (int i = 0; i < count; ++i) {
        fingers.push_back({firstId + i, aim(targets)});
    }
    out.push_back(touchStep(TouchPhase::Began, fingers));
    const int moves = m_rng.between(0, 6);
    for (int k = 0; k < moves; ++k) {
        for (Finger& f : fingers) {
            f.at = m_rng.chance(0.3) ? aim(targets)
                                     : f.at + Vec2{static_cast<float>(m_rng.between(-40, 40)),
                                                   static_cast<float>(m_rng.between(-40, 40))};
        }
        out.push_back(touchStep(TouchPhase::Moved, fingers));
    }
    const double how = m_rng.unit();
    // The fingers go up together (75%), one event each (15%), or are cancelled (10%). Each way
    // ends every finger, so a gesture leaves nothing held and needs no state between events.
    if (how < 0.75) {
        out.push_back(touchStep(TouchPhase::Ended, fingers));
    } else if (how < 0.9) {
        for (const Finger& f : fingers) {
            out.push_back(touchStep(TouchPhase::Ended, {f}));
        }
    } else {
        out.push_back(touchStep(TouchPhase::Cancelled, fingers));
    }
}

void InputGenerator::badTouches(const std::vector<Target>& targets, std::vector<ReplayStep>& out) {
    // Ids 5 to 8, apart from the tour's and the gestures' fingers. The forms below that start a
    // finger also end it within the event, so no bad id stays down.
    const int id = kFirstBadFinger + static_cast<int>(m_rng.below(4));
    const Vec2 p = aim(targets);
    switch (m_rng.below(7)) {
    case 0: // an end that never began
        out.push_back(touchStep(TouchPhase::Ended, {{id, p}}));
        break;
    case 1: // a move that never began
        out.push_back(touchStep(TouchPhase::Moved, {{id, p}}));
        break;
    case 2: // one id twice in one event
        out.push_back(touchStep(TouchPhase::Began, {{id, p}, {id, aim(targets)}}));
        out.push_back(touchStep(TouchPhase::Ended, {{id, p}}));
        break;
    case 3: // a second start without an end
        out.push_back(touchStep(TouchPhase::Began, {{id, p}}));
        out.push_back(touchStep(TouchPhase::Began, {{id, aim(targets)}}));
        out.push_back(touchStep(TouchPhase::Ended, {{id, p}}));
        break;
    case 4: // an event without fingers
        out.push_back(touchStep(TouchPhase::Began, {}));
        out.push_back(touchStep(TouchPhase::Ended, {}));
        break;
    case 5: // far outside the window
        out.push_back(touchStep(TouchPhase::Began, {{id, {-5000, 99999}}}));
        out.push_back(touchStep(TouchPhase::Moved, {{id, p}}));
        out.push_back(touchStep(TouchPhase::Ended, {{id, p}}));
        break;
    default: // a cancel that never began
        out.push_back(touchStep(TouchPhase::Cancelled, {{id, p}}));
        break;
    }
}

// For the end of an episode, so that its tour does not stop with the finger down. A second call
// returns nothing, and the background state is left as it is.
std::vector<ReplayStep> InputGenerator::finish() {
    std::vector<ReplayStep> out;
    if (m_fingerDown) {
        m_fingerDown = false;
        out.push_back(tourStep(TourStep::Kind::Release));
    }
    return out;
}

} // namespace snug::reliability
