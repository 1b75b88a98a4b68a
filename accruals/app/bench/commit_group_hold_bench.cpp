// How long the recalculation's commit groups hold their write locks on a database server: the demo
// installation (200 employees by default, or the first argument; a year of hours) laid out on a server, and
// "&Update Accruals To Today" run over it as the unattended run makes it. Prints the number of groups, the
// median, 95th percentile and longest time a group held its locks (from its start to the end of its commit),
// against the goal of 1 s at the 95th percentile.
//
// Needs a server: the libpq service named by HORALIS_BENCH_SERVICE (default "horalis_test", as the tests'
// private server: `scripts/test-server start build/btrieve-server` and PGSERVICEFILE pointing at its
// pg_service.conf). Works in a schema of its own, dropped at the end.
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "accruals/app/bench/UnattendedRecalc.h"
#include "accruals/engine/AcrlCommitGroup.h"
#include "accruals/engine/AcrlLib.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/BenchServer.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace {

int64_t Percentile(const std::vector<int64_t>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t at = static_cast<size_t>(p * (sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int employees = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const std::string service = testsupport::BenchService();
    const std::string schema = "bench_" + std::to_string(::getpid());

    testsupport::TempRoot root;
    int status = 0;
    try {
        fixture::InstallationOptions options;
        options.server = "service=" + service + " schema=" + schema;
        options.fillBeforeMove = true;
        const auto start = std::chrono::steady_clock::now();
        {
            fixture::Installation installation(options);
            fixture::WriteDemoData(installation, {employees, 365});
            installation.MoveToServer();
        }
        std::printf("demo installation of %d employees on the server in %.1f s\n", employees,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

        // The day after the demo's last day of hours.
        rtl::ManualClock clock(rtl::EncodeDate(2026, 12, 12) + 0.25);
        rtl::ClockOverride clockOverride(clock);
        std::vector<int64_t> holds;
        accruals::AcrlCommitGroup::ObserveHolds([&holds](int64_t milliseconds) { holds.push_back(milliseconds); });
        double seconds = 0;
        accruals::bench::RecalculateUnattended([&seconds](const std::function<void()>& loop) {
            const auto run = std::chrono::steady_clock::now();
            loop();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - run).count();
        });
        accruals::AcrlCommitGroup::ObserveHolds({});

        std::sort(holds.begin(), holds.end());
        const int64_t p95 = Percentile(holds, 0.95);
        const auto past = std::count_if(holds.begin(), holds.end(),
                                        [](int64_t ms) { return ms > accruals::AcrlCommitGroup::kMaxMilliseconds; });
        std::printf(
            "recalculation in %.1f s, %zu commit groups (%lld held their locks past %lld ms); write locks "
            "held: median %lld ms, 95th percentile %lld ms, longest %lld ms (goal: 95th percentile within "
            "1000 ms): %s\n",
            seconds, holds.size(), static_cast<long long>(past),
            static_cast<long long>(accruals::AcrlCommitGroup::kMaxMilliseconds),
            static_cast<long long>(Percentile(holds, 0.5)), static_cast<long long>(p95),
            static_cast<long long>(holds.empty() ? 0 : holds.back()), !holds.empty() && p95 <= 1000 ? "met" : "missed");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "commit_group_hold_bench: %s\n", e.what());
        status = 1;
    }
    testsupport::DropBenchSchema(service, schema);
    return status;
}
