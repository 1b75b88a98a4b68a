// The employee list's hours and balances over a fixture installation of 2,000 employees with a year of
// daily hours each and 10,000 accrual balances, each against the data layer's plain walk of the same rows
// in the same run: LoadHours reads each employee's rows of the current week through the hours index
// (target: at most 3 times the plain walk); LoadBenefitBalances reads every balance row once and gives each
// employee the rows of its number (target: at most 3 times the plain walk of ACCRUAL_DETAIL).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/BenchmarkRatios.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/StringUtils.h"
#include "platform/testing/TempRoot.h"
#include "poller/records/TEmployeeList.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace {

// 2,000 employees with 365 rows each give 730,000 DLY_HOUR rows; the 10,000 balances give each
// employee five.
constexpr int kEmployees = 2000;
constexpr int kDays = 365;
constexpr int kBalances = 10000;
// Hours rows cycle through the pay codes by day (day 4 takes index 1, "OT"); balance rows take the
// benefit codes in blocks of kEmployees rows.
const char* const kPayCodes[] = {"REG", "OT", "MSC"};
const char* const kBenefitCodes[] = {"VAC", "SCK", "PER", "FLT", "BRV"};

// Zero-padded to five digits: 7 gives "P00007"; BuildInstallation writes this text and
// RawHoursWalk searches for it.
std::string EmpNo(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "P%05d", i);
    return text;
}

// Day serial of the first hours row; main sets it before BuildInstallation, which derives PayStart
// and every CalcDate from it.
int firstDay = 0;

// Creates the six listed tables from the fixture catalogue, then posts rows; every employee is in
// pay class WK, whose period starts on firstDay.
void BuildInstallation() {
    fixture::InstallationOptions options;
    const fixture::Catalogue& catalogue = fixture::Catalogue::Instance();
    for (const char* name : {"EMP_MASTER", "PAY_CLASS", "PAY_CODE", "DLY_HOUR", "ACCRUAL_PAYCODES", "ACCRUAL_DETAIL"})
        options.tables.push_back(catalogue.Table(name));
    fixture::Installation installation(options);
    installation.Table("PAY_CLASS").Text("PayClass", "WK").Integer("PayPeriod", 0).Day("PayStart", firstDay).Post();
    int order = 0;
    for (const char* code : kPayCodes)
        installation.Table("PAY_CODE").Integer("OrderNo", ++order).Text("PayCode", code).Text("HourType", code).Post();
    for (const char* code : kBenefitCodes)
        installation.Table("ACCRUAL_PAYCODES").Text("POLPolicyName", "HOURLY").Text("PAYPaycode", code).Post();
    fixture::TableWriter& employees = installation.Table("EMP_MASTER");
    fixture::TableWriter& hours = installation.Table("DLY_HOUR");
    // Each employee row is followed by its 365 daily rows of 480 ZoneHour each.
    for (int e = 0; e < kEmployees; ++e) {
        employees.Text("EmpNo", EmpNo(e)).Text("PayClass", "WK").Text("LstName", "Name").Post();
        for (int d = 0; d < kDays; ++d)
            hours.Text("EmpNo", EmpNo(e))
                .Day("CalcDate", firstDay + d)
                .Text("PayCode", kPayCodes[d % 3])
                .Integer("ZoneHour", 480)
                .Post();
    }
    fixture::TableWriter& balances = installation.Table("ACCRUAL_DETAIL");
    // Balance b goes to employee b mod 2000 with code index b / 2000 (0 to 4): b = 2001 gives
    // P00001, "SCK" and "61.25", as 2001 mod 97 is 61.
    for (int b = 0; b < kBalances; ++b)
        balances.Text("EmpNo", EmpNo(b % kEmployees))
            .Text("ADETPaycode", kBenefitCodes[b / kEmployees % 5])
            .Text("ADETHours", std::to_string(b % 97) + ".25")
            .Post();
}

// An empty index name sets no index; the caller owns the returned table.
db::TtbTable* OpenTable(const char* name, const char* index) {
    auto* table = new db::TtbTable;
    table->SetDatabaseName("Time & Attendance");
    table->SetTableName(name);
    if (*index) table->SetIndexName(index);
    table->Open();
    return table;
}

void LoadHours(benchmark::State& state) {
    poller::TEmployeeList list;
    list.Load();
    // The list is loaded once before the timed loop, so only LoadHours is measured.
    for (auto _ : state) list.LoadHours(nullptr);
    state.counters["employees"] = list.Count();
}

// The same rows through the same index: each employee's rows from the week's start to the employee's last.
void RawHoursWalk(benchmark::State& state) {
    std::unique_ptr<db::TtbTable> hours(
        OpenTable("DLY_HOUR", "10 - EmpNo+CalcDate+PayCode+CostCenter+Department+JobClass"));
    // Sunday of the current week, with DayOfWeek 1 as Sunday: on the clock's day, firstDay + 363,
    // it gives firstDay + 357.
    const double weekStart = rtl::Date() - rtl::DayOfWeek(rtl::Date()) + 1;
    int64_t minutes = 0;
    for (auto _ : state) {
        for (int e = 0; e < kEmployees; ++e) {
            const std::string empNo = EmpNo(e);
            // Positions at the first key at or after the employee and week start; the walk then
            // reads days 357 to 364, eight rows per employee.
            hours->FindNearest({empNo, weekStart, "", "", "", ""});
            for (; !hours->Eof(); hours->Next()) {
                // The first row of another employee ends this employee's walk.
                if (rtl::Trim(hours->FieldByName("EmpNo")->AsString()) != empNo) break;
                if (hours->FieldByName("CalcDate")->AsDateTime() >= weekStart &&
                    !hours->FieldByName("PayCode")->AsString().empty())
                    minutes += hours->FieldByName("ZoneHour")->AsInteger();
            }
        }
    }
    // The sum is handed to DoNotOptimize so the reads cannot be dropped as unused.
    benchmark::DoNotOptimize(minutes);
}

void LoadBenefitBalances(benchmark::State& state) {
    poller::TEmployeeList list;
    list.Load();
    std::vector<std::string> codes;
    // An empty code list is passed on each run; Load stays outside the timing.
    for (auto _ : state) list.LoadBenefitBalances(codes);
}

void RawBalanceWalk(benchmark::State& state) {
    std::unique_ptr<db::TtbTable> details(OpenTable("ACCRUAL_DETAIL", " 0 - EmpNo"));
    size_t characters = 0;
    // Each run walks every balance row from the first; the lengths are summed only to give the
    // reads a used result.
    for (auto _ : state)
        for (details->First(); !details->Eof(); details->Next())
            characters += details->FieldByName("EmpNo")->AsString().size() +
                          details->FieldByName("ADETPaycode")->AsString().size() +
                          details->FieldByName("ADETHours")->AsString().size();
    benchmark::DoNotOptimize(characters);
}


}  // namespace

int main(int argc, char** argv) {
    testsupport::TempRoot root;
    // firstDay is set before BuildInstallation, and the clock override is in place before any
    // benchmark runs, since RawHoursWalk takes its week from the current date.
    firstDay = static_cast<int>(rtl::EncodeDate(2026, 1, 4));  // a Sunday
    // 363 days after a Sunday is a Saturday (51 weeks and 6 days); the .5 puts the clock at
    // midday.
    rtl::ManualClock clock(firstDay + kDays - 2 + 0.5);        // the last Saturday: a whole week of hours
    rtl::ClockOverride useClock(clock);
    std::printf("Building %d employees x %d days of hours and %d balances...\n", kEmployees, kDays, kBalances);
    BuildInstallation();

    // Every benchmark runs exactly three iterations, so each ratio compares the same number of
    // runs.
    benchmark::RegisterBenchmark("LoadHours", LoadHours)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("RawHoursWalk", RawHoursWalk)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("LoadBenefitBalances", LoadBenefitBalances)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("RawBalanceWalk", RawBalanceWalk)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    testsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double hours = reporter.Seconds("LoadHours"), rawHours = reporter.Seconds("RawHoursWalk");
    // A ratio is skipped when either time is not positive; 0.9 s against 0.4 s gives 2.25, which
    // meets the target.
    if (hours > 0 && rawHours > 0) {
        const double ratio = hours / rawHours;
        std::printf("LoadHours / raw walk of the same rows = %.2f (target at most 3.00: %s)\n", ratio,
                    ratio <= 3.0 ? "met" : "missed");
    }
    const double balances = reporter.Seconds("LoadBenefitBalances"), rawBalances = reporter.Seconds("RawBalanceWalk");
    if (balances > 0 && rawBalances > 0) {
        const double ratio = balances / rawBalances;
        std::printf("LoadBenefitBalances / raw walk of ACCRUAL_DETAIL = %.2f (target at most 3.00: %s)\n", ratio,
                    ratio <= 3.0 ? "met" : "missed");
    }
    benchmark::Shutdown();
    // The exit code is 0 whether or not a target is met; the ratios are only printed.
    return 0;
}
