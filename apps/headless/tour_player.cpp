/*
 * Plays the parsed steps on the host in order, announcing each one before it starts, collects the
 * paths of the written shots, and stops at the first step that fails with its line number and the
 * host's last error.
 */
#include "apps/headless/tour_player.hpp"

#include "apps/headless/headless_host.hpp"
#include "apps/headless/tour_step.hpp"

namespace snug {

TourOutcome playTour(HeadlessHost& host, const std::vector<TourStep>& steps,
                     const std::filesystem::path& outDir, std::FILE* progress) {
    TourOutcome outcome;
    for (const TourStep& step : steps) {
        if (progress) {
            std::fprintf(progress, "tour: line %d: %s\n", step.line, describeTourStep(step).c_str());
            std::fflush(progress);
        }
        // A shot the null renderer cannot draw is counted and reported as success, so the tour
        // goes on; only a failed screenshot returns false and ends it.
        auto shot = [&](const TourStep& shotStep) {
            if (!host.drawsPixels()) {
                ++outcome.skippedShots;
                if (progress) {
                    std::fprintf(progress,
                                 "tour: line %d: shot %s skipped: the null renderer draws no pixels\n",
                                 shotStep.line, shotStep.text.c_str());
                }
                return true;
            }
            const std::filesystem::path path = outDir / (shotStep.text + ".png");
            if (!host.screenshot(path.string())) {
                return false;
            }
            outcome.shots.push_back(path);
            return true;
        };
        if (!playTourStep(host, step, shot)) {
            outcome.ok = false;
            outcome.error = "line " + std::to_string(step.line) + ": " + host.lastError();
            return outcome;
        }
    }
    return outcome;
}

} // namespace snug
