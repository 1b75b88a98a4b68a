// The recalculation against a raw scan of its input. An installation of N employees (1,000 by default, or the
// first argument), each with 261 weekday rows of hours over a year and the hours-worked policy's two pay codes
// (one of each hours engine). Two sides, each repeated (3 times by default, or the second argument), medians
// printed:
// - the driver: "&Update Accruals To Today" over every employee, as the unattended run makes it (employees
//   committed in groups, logging on), from the same data files each time;
// - the scan: the same rows of DLY_HOUR walked through the data-access layer, one range per employee and pay
//   code, reading the fields the engines read.
// Both sides run on the ordinary disk (the test root's folder) with the page cache warm alike: each repeat
// copies the data files afresh, so both read files the copy has just put in the page cache, and the driver's
// commits sync to the disk. Prints the ratio driver / scan with "met" or "missed" against 10, and the
// driver's time scaled to 1,000 employees against 15 seconds.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accruals/app/bench/BenchFigures.h"
#include "accruals/app/bench/UnattendedRecalc.h"
#include "accruals/app/tests/AcrlDriverFixture.h"
#include "accruals/engine/AcrlCommitGroup.h"
#include "accruals/engine/AcrlLib.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/Installation.h"

namespace {

using accruals::bench::Median;
using accruals::bench::ProcessorSeconds;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kRatioGoal = 10;
constexpr double kSecondsGoal = 15;  // for 1,000 employees
constexpr int kPayCodes = 2;

std::string EmpNo(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "B%05d", i);
    return text;
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// One recalculation of every employee; returns its seconds (the driver's loop only, without the program's
// start) and counts the rows it read.
double DriverRun(int& calculated, double& processor) {
    double seconds = 0;
    accruals::bench::RecalculateUnattended([&](const std::function<void()>& loop) {
        const auto start = Clock::now();
        const double processorStart = ProcessorSeconds();
        loop();
        seconds = Seconds(start);
        processor = ProcessorSeconds() - processorStart;
    });
    calculated = static_cast<int>(accruals::testing::Rows("ACCRUAL_PREVIOUS", {"EmpNo"}).size());
    return seconds;
}

// The raw scan: per employee and pay code, one range of DLY_HOUR read field by field.
double ScanRun(int employees, long long& rows) {
    db::TtbTable daily;
    daily.SetDatabaseName("Time & Attendance");
    daily.SetTableName("DLY_HOUR");
    daily.SetIndexName(" 0 - EmpNo+CalcDate+ShiftMode+SerialNo");
    daily.Open();
    rows = 0;
    long long minutes = 0;
    const auto start = Clock::now();
    for (int e = 0; e < employees; ++e) {
        const std::string empNo = EmpNo(e);
        for (int p = 0; p < kPayCodes; ++p) {
            daily.SetRange({empNo}, {empNo});
            for (daily.First(); !daily.Eof(); daily.Next()) {
                const double day = daily.FieldByName("CalcDate")->AsDateTime();
                const std::string payCode = daily.FieldByName("PayCode")->AsString();
                minutes += daily.FieldByName("ZoneHour")->AsInteger() + (payCode.empty() ? 0 : 1) + (day > 0);
                ++rows;
            }
        }
    }
    const double seconds = Seconds(start);
    daily.Close();
    if (minutes == 0) std::printf("no hours read\n");
    return seconds;
}

// Puts the data folder back as the copy holds it (removed and copied, so that no file keeps an old inode).
void Restore(const fs::path& copy, const fs::path& data) {
    fs::remove_all(data);
    fs::copy(copy, data, fs::copy_options::recursive);
    fs::remove_all(data / "LOGS");
    fs::create_directories(data / "LOGS");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int employees = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int repeats = argc > 2 ? std::max(3, std::atoi(argv[2])) : 3;

    testsupport::TempRoot root;
    const int today = accruals::testing::Serial(2025, 1, 1);  // 365 days of hours before it: 261 weekdays
    rtl::ManualClock clock(today + 0.25);
    rtl::ClockOverride clockOverride(clock);
    {
        std::vector<accruals::testing::DriverEmployee> list;
        for (int e = 0; e < employees; ++e) list.push_back({EmpNo(e), today - 365});
        accruals::testing::DriverSetup setup;
        setup.today = today;
        setup.hourDays = 365;
        accruals::testing::InstallDriverFixture(list, setup);
    }
    const fs::path data = root.File("drive_c/APPS/HORALIS");
    const fs::path copy = root.File("data.copy");
    fs::copy(data, copy, fs::copy_options::recursive);

    std::vector<double> driver, driverProcessor, scan;
    long long rows = 0;
    int calculated = 0;
    for (int r = 0; r < repeats; ++r) {
        Restore(copy, data);
        scan.push_back(ScanRun(employees, rows));
        double processor = 0;
        driver.push_back(DriverRun(calculated, processor));
        driverProcessor.push_back(processor);
    }
    const double driverSeconds = Median(driver), scanSeconds = Median(scan);
    const double ratio = driverSeconds / scanSeconds;
    const double scaled = driverSeconds * 1000 / employees;
    std::printf("data on the ordinary disk at %s; page cache warm for both sides (files copied afresh each repeat)\n",
                data.c_str());
    std::printf("group commit: up to %d employees or %lld ms a group\n", accruals::AcrlCommitGroup::kMaxEmployees,
                static_cast<long long>(accruals::AcrlCommitGroup::kMaxMilliseconds));
    std::printf("employees: %d, %lld rows of hours walked per scan (%d pay codes), %d calculated, %d repeats\n",
                employees, rows, kPayCodes, calculated, repeats);
    std::printf("driver (every employee, as the unattended run): median %.3f s, %.2f ms per employee\n", driverSeconds,
                driverSeconds * 1000 / employees);
    std::printf("  of which processor time (user and system): median %.3f s; the rest waits, mostly on commits\n",
                Median(driverProcessor));
    std::printf("raw scan of the same rows:                      median %.3f s, %.3f ms per employee\n", scanSeconds,
                scanSeconds * 1000 / employees);
    std::printf("ratio driver / scan: %.1f (goal: within %.0f: %s)\n", ratio, kRatioGoal,
                ratio <= kRatioGoal ? "met" : "missed");
    std::printf("driver for 1,000 employees: %.1f s (goal: within %.0f s: %s)\n", scaled, kSecondsGoal,
                scaled <= kSecondsGoal ? "met" : "missed");
    return calculated == employees ? 0 : 1;
}
