#pragma once

#include "apps/headless/tour.hpp"

namespace snug {

// Carries out one tour step on any host that offers a player's moves: press, move, release, backKey,
// wait, frames, squeeze, enterBackground, enterForeground and loseContext. A shot is handed to
// `shot(step)`. Returns false when the shot or the context loss failed; the step's kind says which.
template <class Host, class Shot> bool playTourStep(Host& host, const TourStep& step, Shot&& shot) {
    using Kind = TourStep::Kind;
    switch (step.kind) {
    case Kind::Tap:
        host.press({step.x, step.y});
        host.release();
        return true;
    case Kind::Press:
        host.press({step.x, step.y});
        return true;
    case Kind::Move:
        host.move({step.x, step.y});
        return true;
    case Kind::Release:
        host.release();
        return true;
    case Kind::Drag:
        host.press({step.x, step.y});
        for (int i = 1; i <= step.count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(step.count);
            host.move({step.x + (step.x2 - step.x) * t, step.y + (step.y2 - step.y) * t});
        }
        host.release();
        return true;
    case Kind::Back:
        host.backKey();
        return true;
    case Kind::Wait:
        host.wait(step.seconds);
        return true;
    case Kind::Frames:
        host.frames(step.count);
        return true;
    case Kind::Shot:
        return shot(step);
    case Kind::Squeeze:
        host.squeeze(step.text);
        return true;
    case Kind::Background:
        host.enterBackground();
        return true;
    case Kind::Foreground:
        host.enterForeground();
        return true;
    case Kind::ContextLoss:
        return host.loseContext();
    }
    return true;
}

} // namespace snug
