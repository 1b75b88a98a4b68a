// The employee day over the demo company: every employee (200 by default, or the first argument), 31 days,
// both shifts, loaded and evaluated with every exception enabled, and in the same run the raw range reads of
// the same daily and schedule rows through the data-access layer. Prints evaluations per second and the
// ratio of the evaluation's time to the raw reads', against a target of at most 3.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "reports/core/DataModule.h"
#include "reports/core/tests/DemoMonth.h"
#include "tools/fixture/DemoModel.h"

int main(int argc, char** argv) {
    const int employees = argc > 1 ? std::atoi(argv[1]) : 200;
    testsupport::TempRoot root;
    reports::testing::DemoSession demo(employees, 31);
    for (const std::string& error : demo.errors) std::fprintf(stderr, "%s\n", error.c_str());
    if (!demo.errors.empty()) return 1;
    reports::TDM& dm = *demo.dm;
    const rtl::TDateTime last = demo.last;
    const auto numbers = reports::testing::EmployeeNumbers(dm);

    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    // Warm both paths once over a few employees, so that neither pays for opening the files first.
    reports::testing::ReadMonthRows(dm, {numbers.begin(), numbers.begin() + std::min<size_t>(5, numbers.size())},
                                    last - 30, last);

    auto start = Clock::now();
    const int rows = reports::testing::ReadMonthRows(dm, numbers, last - 30, last);
    const double raw = seconds(Clock::now() - start);
    start = Clock::now();
    const reports::testing::MonthCounts counts = reports::testing::EvaluateMonth(dm, numbers, last - 30, last);
    const double evaluation = seconds(Clock::now() - start);

    const double ratio = evaluation / raw;
    std::printf("employees %zu, shifts evaluated %d, punches %d, exceptions %d, corrections %d\n", numbers.size(),
                counts.evaluations, counts.punches, counts.exceptions, counts.corrections);
    std::printf("raw range reads: %d rows in %.3f s\n", rows, raw);
    std::printf("evaluation: %.3f s, %.0f evaluations per second\n", evaluation, counts.evaluations / evaluation);
    std::printf("ratio to the raw reads: %.2f (target at most 3: %s)\n", ratio, ratio <= 3 ? "met" : "missed");
    return 0;
}
