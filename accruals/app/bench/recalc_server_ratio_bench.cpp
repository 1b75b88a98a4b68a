// The accrual recalculation of the demo installation (200 employees, a year of hours) with its data directory on
// a database server against the same installation on files, in one run: each recalculated twice (the first run
// calculates every employee's year, the second finds little to do), as the unattended RECALC runs them.
// Prints each time, the server's time as a multiple of the files', and the statements the engine sent to the
// server per employee (each one round trip). A local server answers in microseconds; over a network every
// round trip costs more, so the server's figure is printed once more with 0.5 ms added each way of each round
// trip (estimated from the count of statements: this machine has no network delay to measure with).
//
// Needs a server: the libpq service "horalis_test" of the tests' private server (`scripts/test-server start
// build/btrieve-server`, then PGSERVICEFILE=build/btrieve-server/pg_service.conf). Each installation lives in a
// temporary root; the server's installation in a schema of its own.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "accruals/app/bench/UnattendedRecalc.h"
#include "platform/btrieve/ServerConnection.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace {

constexpr double kDelayEachWay = 0.0005;  // seconds

struct Run {
    double seconds = 0;
    uint64_t statements = 0;
    std::string failure;
};

Run Recalculate() {
    // The day after the demo's last day of hours.
    rtl::ManualClock clock(rtl::EncodeDate(2026, 12, 12) + 0.25);
    rtl::ClockOverride clockOverride(clock);
    Run run;
    accruals::bench::RecalculateUnattended([&run](const std::function<void()>& loop) {
        const uint64_t before = btrieve::ServerConnection::RoundTrips();
        const auto start = std::chrono::steady_clock::now();
        try {
            loop();
        } catch (const std::exception& error) {
            run.failure = error.what();
        }
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.statements = btrieve::ServerConnection::RoundTrips() - before;
    });
    return run;
}

// Two recalculations of a fresh demo installation, on files or on the test server.
std::pair<Run, Run> Installation(int employees, bool server) {
    testsupport::TempRoot root;
    {
        fixture::InstallationOptions options;
        if (server) options.server = fixture::TestServerSetting(root.Path());
        fixture::Installation installation(options);
        fixture::WriteDemoData(installation, {employees, 365});
    }
    Run first = Recalculate();
    Run second = Recalculate();
    return {first, second};
}

void Print(const char* what, const Run& files, const Run& server, int employees) {
    std::printf("%s: files %.2f s, server %.2f s, server / files %.1fx; %.0f statements per employee\n", what,
                files.seconds, server.seconds, files.seconds > 0 ? server.seconds / files.seconds : 0.0,
                static_cast<double>(server.statements) / employees);
    const double delayed = server.seconds + server.statements * 2 * kDelayEachWay;
    std::printf("  with 0.5 ms each way (estimated: %llu round trips x 1 ms): server %.1f s, server / files %.1fx\n",
                static_cast<unsigned long long>(server.statements), delayed,
                files.seconds > 0 ? delayed / files.seconds : 0.0);
    for (const Run* r : {&files, &server})
        if (!r->failure.empty()) std::printf("  the run stopped with an error: %s\n", r->failure.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    if (!std::getenv("PGSERVICEFILE")) {
        std::fprintf(stderr, "needs PGSERVICEFILE naming the test server's pg_service.conf (scripts/test-server)\n");
        return 2;
    }
    const int employees = argc > 1 ? std::atoi(argv[1]) : 200;
    std::printf("demo installation: %d employees, 365 days of hours; files, then a local server\n", employees);
    const auto [filesFirst, filesSecond] = Installation(employees, false);
    const auto [serverFirst, serverSecond] = Installation(employees, true);
    Print("first recalculation", filesFirst, serverFirst, employees);
    Print("second recalculation", filesSecond, serverSecond, employees);
    const bool failed = !filesFirst.failure.empty() || !filesSecond.failure.empty() || !serverFirst.failure.empty() ||
                        !serverSecond.failure.empty();
    return failed ? 1 : 0;
}
