// A console reporter for benchmarks that print ratios measured in one run: it keeps each benchmark's real
// time per iteration, in seconds, so that main can divide one by another after RunSpecifiedBenchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0)
                seconds_.emplace_back(run.benchmark_name(), run.real_accumulated_time / run.iterations);
    }
    // The seconds per iteration of the first benchmark whose name starts with `prefix`; 0 when none ran.
    double Seconds(const std::string& prefix) const {
        for (const auto& [name, seconds] : seconds_)
            if (name.rfind(prefix, 0) == 0) return seconds;
        return 0;
    }

private:
    std::vector<std::pair<std::string, double>> seconds_;
};

}  // namespace testsupport
