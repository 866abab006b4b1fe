/*
 * Plays parsed steps on a headless host and keeps account of the screenshots they leave on disk.
 * playTourStep maps each step to host calls and hands shots to a callback here, which writes the
 * PNG, measures it and checks the budget. The first failure ends the run, and the outcome still
 * lists the shots kept until then.
 */
#include "apps/headless/tour_player.hpp"

#include "apps/headless/headless_host.hpp"
#include "apps/headless/tour_step.hpp"

#include <map>
#include <system_error>

namespace snug {

TourOutcome playTour(HeadlessHost& host, const std::vector<TourStep>& steps,
                     const std::filesystem::path& outDir, std::FILE* progress, std::uintmax_t diskBudget) {
    TourOutcome outcome;
    // What each shot file takes now: a shot of an earlier name replaces that file, so only the growth
    // counts against the budget.
    std::map<std::filesystem::path, std::uintmax_t> sizes;
    std::string budgetError;
    for (const TourStep& step : steps) {
        if (progress) {
            std::fprintf(progress, "tour: line %d: %s\n", step.line, describeTourStep(step).c_str());
            // Flushed before the step runs, so if the process dies inside it, the last line shown
            // names that step.
            std::fflush(progress);
        }
        auto shot = [&](const TourStep& shotStep) {
            if (!host.drawsPixels()) {
                ++outcome.skippedShots;
                if (progress) {
                    std::fprintf(progress,
                                 "tour: line %d: shot %s skipped: the null renderer draws no pixels\n",
                                 shotStep.line, shotStep.text.c_str());
                }
                // A skipped shot counts as success, so the same tour plays to its end without
                // pixels.
                return true;
            }
            const std::filesystem::path path = outDir / (shotStep.text + ".png");
            if (!host.screenshot(path.string())) {
                return false;
            }
            const auto earlier = sizes.find(path);
            const std::uintmax_t replaced = earlier == sizes.end() ? 0 : earlier->second;
            std::error_code error;
            const std::uintmax_t bytes = std::filesystem::file_size(path, error);
            // shotBytes still includes the replaced file, so the subtraction cannot go below zero.
            // With a budget of 1000, 800 bytes used and a 300-byte shot rewritten at 400, the
            // total is 900 and the shot stays.
            if (error || outcome.shotBytes - replaced + bytes > diskBudget) {
                // The file is gone either way (the earlier shot of that name was overwritten).
                std::filesystem::remove(path, error);
                // The earlier shot of this name is gone too, so its size and its entries in the
                // list are withdrawn.
                if (earlier != sizes.end()) {
                    sizes.erase(earlier);
                    outcome.shotBytes -= replaced;
                    std::erase(outcome.shots, path);
                }
                budgetError = "shot " + shotStep.text + " would take the shots past their disk budget of " +
                              std::to_string(diskBudget) + " bytes; it was not kept";
                return false;
            }
            outcome.shotBytes = outcome.shotBytes - replaced + bytes;
            outcome.shots.push_back(path);
            sizes[path] = bytes;
            return true;
        };
        if (!playTourStep(host, step, shot)) {
            outcome.ok = false;
            // budgetError is set only by the shot callback; when it is empty the failure came from
            // the host, which holds the reason.
            outcome.error = "line " + std::to_string(step.line) + ": " +
                            (budgetError.empty() ? host.lastError() : budgetError);
            return outcome;
        }
    }
    return outcome;
}

} // namespace snug
