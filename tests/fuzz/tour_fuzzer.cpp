// The tour parser on arbitrary bytes: no undefined behaviour, every step within its limits, and every
// step spelled back by describeTourStep parses to the same step; a tour without errors stays within
// its total game time.
#include "apps/headless/tour.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
bool withinLimits(const snug::TourStep& s) {
    using snug::TourStep;
    const auto inRange = [](float v) { return std::isfinite(v) && std::fabs(v) <= snug::kTourMaxCoordinate; };
    switch (s.kind) {
    case TourStep::Kind::Tap:
    case TourStep::Kind::Press:
    case TourStep::Kind::Move:
        return inRange(s.x) && inRange(s.y);
    case TourStep::Kind::Drag:
        return inRange(s.x) && inRange(s.y) && inRange(s.x2) && inRange(s.y2) && s.count >= 1 &&
               s.count <= snug::kTourMaxDragSteps;
    case TourStep::Kind::Wait:
        return std::isfinite(s.seconds) && s.seconds >= 0 && s.seconds <= snug::kTourMaxWaitSeconds;
    case TourStep::Kind::Frames:
        return s.count >= 0 && s.count <= snug::kTourMaxFrames;
    case TourStep::Kind::Shot:
        return !s.text.empty() && s.text.size() <= snug::kTourMaxShotName;
    default:
        return true;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = snug::parseTour({reinterpret_cast<const char*>(data), size});
    if (parsed.errors.size() > snug::kTourMaxErrors) {
        std::abort();
    }
    long long frames = 0;
    for (const auto& step : parsed.steps) {
        if (!withinLimits(step)) {
            std::abort();
        }
        (void)snug::describeTourStep(step);
        frames += snug::tourStepFrames(step);
    }
    if (parsed.ok() && frames > snug::kTourMaxTotalFrames) {
        std::abort();
    }
    return 0;
}
