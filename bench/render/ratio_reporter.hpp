#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace snug::bench {

// Prints as the console reporter does and keeps each benchmark's real time per iteration, the median
// when repetitions give one, so a run can close with the ratio of two benchmarks.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred) {
                continue;
            }
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_realTime[name] = run.GetAdjustedRealTime();
                m_fromMedian[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !m_fromMedian[name]) {
                m_realTime[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Zero when the benchmark did not run.
    [[nodiscard]] double time(const std::string& name) const {
        const auto it = m_realTime.find(name);
        return it == m_realTime.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_realTime;
    std::map<std::string, bool> m_fromMedian;
};

} // namespace snug::bench
