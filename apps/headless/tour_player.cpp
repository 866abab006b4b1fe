#include "apps/headless/tour_player.hpp"

#include "apps/headless/headless_host.hpp"

namespace snug {

TourOutcome playTour(HeadlessHost& host, const std::vector<TourStep>& steps,
                     const std::filesystem::path& outDir, std::FILE* progress) {
    using Kind = TourStep::Kind;
    TourOutcome outcome;
    for (const TourStep& step : steps) {
        if (progress) {
            std::fprintf(progress, "tour: line %d: %s\n", step.line, describeTourStep(step).c_str());
            std::fflush(progress);
        }
        switch (step.kind) {
        case Kind::Tap:
            host.press({step.x, step.y});
            host.release();
            break;
        case Kind::Press:
            host.press({step.x, step.y});
            break;
        case Kind::Move:
            host.move({step.x, step.y});
            break;
        case Kind::Release:
            host.release();
            break;
        case Kind::Drag:
            host.press({step.x, step.y});
            for (int i = 1; i <= step.count; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(step.count);
                host.move({step.x + (step.x2 - step.x) * t, step.y + (step.y2 - step.y) * t});
            }
            host.release();
            break;
        case Kind::Back:
            host.backKey();
            break;
        case Kind::Wait:
            host.wait(step.seconds);
            break;
        case Kind::Frames:
            host.frames(step.count);
            break;
        case Kind::Shot: {
            if (!host.drawsPixels()) {
                ++outcome.skippedShots;
                if (progress) {
                    std::fprintf(progress,
                                 "tour: line %d: shot %s skipped: the null renderer draws no pixels\n",
                                 step.line, step.text.c_str());
                }
                break;
            }
            const std::filesystem::path path = outDir / (step.text + ".png");
            if (!host.screenshot(path.string())) {
                outcome.ok = false;
                outcome.error = "line " + std::to_string(step.line) + ": " + host.lastError();
                return outcome;
            }
            outcome.shots.push_back(path);
            break;
        }
        case Kind::Squeeze:
            host.squeeze(step.text);
            break;
        case Kind::Background:
            host.enterBackground();
            break;
        case Kind::Foreground:
            host.enterForeground();
            break;
        case Kind::ContextLoss:
            if (!host.loseContext()) {
                outcome.ok = false;
                outcome.error = "line " + std::to_string(step.line) + ": " + host.lastError();
                return outcome;
            }
            break;
        }
    }
    return outcome;
}

} // namespace snug
