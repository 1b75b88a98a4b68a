// The calculation driver over the whole demo installation (200 employees, a year of hours, the three demo
// policies and so all three engines), as "&Update Accruals To Today" runs it: employees committed in groups.
// Prints the time of the run and employees per second, and the first error an engine raises (the run stops
// there); then the same with the time-employed policy's employees moved to the hours-worked policy, and the
// ratio of the two runs.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "accruals/app/bench/UnattendedRecalc.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/DemoAccruals.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace {

struct Result {
    double seconds = 0;
    int calculated = 0;
    std::string failure;
};

// One run over a fresh demo installation. hoursOnly: the time-employed policy's employees are moved to the
// hours-worked policy first, so that only the two hours-worked engines run.
Result RunOnce(int employees, bool hoursOnly) {
    testsupport::TempRoot root;
    {
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {employees, 365});
    }
    if (hoursOnly) {
        db::TtbTable assigned;
        assigned.SetDatabaseName("Time & Attendance");
        assigned.SetTableName("ACCRUAL_EMP_POLICY");
        assigned.Open();
        for (assigned.First(); !assigned.Eof(); assigned.Next()) {
            if (assigned.FieldByName("POLPolicyName")->AsString() != fixture::kPolicySalaried) continue;
            assigned.Edit();
            assigned.FieldByName("POLPolicyName")->SetAsString(fixture::kPolicyHourly);
            assigned.Post();
        }
        assigned.Close();
    }
    // The day after the demo's last day of hours.
    rtl::ManualClock clock(rtl::EncodeDate(2026, 12, 12) + 0.25);
    rtl::ClockOverride clockOverride(clock);

    Result result;
    accruals::bench::RecalculateUnattended([&result](const std::function<void()>& loop) {
        const auto start = std::chrono::steady_clock::now();
        try {
            loop();
        } catch (const std::exception& error) {
            result.failure = error.what();
        }
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    db::TtbTable previous;
    previous.SetDatabaseName("Time & Attendance");
    previous.SetTableName("ACCRUAL_PREVIOUS");
    previous.Open();
    for (previous.First(); !previous.Eof(); previous.Next()) ++result.calculated;
    previous.Close();
    return result;
}

void Print(const char* what, const Result& r) {
    std::printf("%s: %.2f s, %d employees calculated, %.1f employees/s\n", what, r.seconds, r.calculated,
                r.seconds > 0 ? r.calculated / r.seconds : 0.0);
    if (!r.failure.empty()) std::printf("  the run stopped with an engine error: %s\n", r.failure.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int employees = argc > 1 ? std::atoi(argv[1]) : 200;
    std::printf("demo installation: %d employees, 365 days of hours, employees committed in groups\n", employees);
    const Result all = RunOnce(employees, false);
    Print("all three policies (three engines)", all);
    const Result hours = RunOnce(employees, true);
    Print("hours-worked policies only (two engines)", hours);
    if (all.seconds > 0 && hours.seconds > 0 && all.calculated > 0 && hours.calculated > 0)
        std::printf("time per employee, three engines / two engines: %.2f\n",
                    (all.seconds / all.calculated) / (hours.seconds / hours.calculated));
    return all.failure.empty() && hours.failure.empty() ? 0 : 1;
}
