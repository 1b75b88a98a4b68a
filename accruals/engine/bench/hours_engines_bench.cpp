// The two hours-worked engines over a fixture installation: N employees (1,000 by default, or the first
// argument), a year of weekday hours each, one pay code of each engine per employee, recalculated from the
// hire date to today. Prints employees per second of each engine and of the whole recalculation, and the
// target: 1,000 employees x 365 days x 2 pay codes within 30 seconds. A second argument "employee" runs each
// employee inside one transaction (the engines join it) instead of one commit per pay code.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "accruals/engine/AcrlCalcWindow.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/TfrmAcrlHoursCalc.h"
#include "accruals/engine/TfrmHoursCalcNoInt.h"
#include "accruals/engine/tests/AcrlTestHost.h"
#include "accruals/engine/tests/FakeCalcWindow.h"
#include "accruals/engine/tests/FakeFrame.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace {

using namespace accruals;

// Builds the employee number "B" plus five zero-padded digits, so 42 gives "B00042"; larger
// numbers take more digits and still fit the buffer.
std::string EmpNo(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "B%05d", i);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // The employee count comes from the first argument, else 1,000.
    const int employees = argc > 1 ? std::atoi(argv[1]) : 1000;
    // "employee": one transaction per employee around both pay codes (the engines join it), as a driver may
    // hold; otherwise each pay code commits on its own.
    const bool perEmployee = argc > 2 && std::string(argv[2]) == "employee";
    testsupport::TempRoot root;
    // The clock stands a quarter day past first + 365. 2024 has 366 days, so today is 31 December
    // 2024, and each walk ends before it, covering the 365 fixture days first to first + 364.
    const int first = static_cast<int>(rtl::EncodeDate(2024, 1, 1));
    rtl::ManualClock clock(first + 365 + 0.25);
    rtl::ClockOverride clockOverride(clock);

    {
        fixture::InstallationOptions options;
        const fixture::Catalogue& catalogue = fixture::Catalogue::Instance();
        for (const db::TableLayout* table : catalogue.SectionTables("accruals")) options.tables.push_back(*table);
        for (const char* name : {"EMP_MASTER", "USER_DEFINED_FIELDS", "USER_DEFINED_NAMES", "ACCESS_FIELDS", "DLY_HOUR",
                                 "DLY_ADD", "PAY_CODE", "ACCRUAL_DETAIL", "ACCRUAL_PAYCODES"})
            options.tables.push_back(catalogue.Table(name));
        fixture::Installation installation(options);
        // One policy, effective from the first day, so no walk starts before the hire date.
        installation.Table("ACCRUAL_POLICY")
            .Text("POLPolicyName", "HOURLY")
            .Text("POLWorkedType", "HoursWorked")
            .Day("POLEffectiveDate", first)
            .Post();
        int order = 0;
        // VAC goes to the engine with intervals and SIC to the one without. Each has its own
        // single rule, so SIC is the only pay code NoIntervalPayCodes finds with one rule marked
        // "No Interval".
        for (const char* payCode : {"VAC", "SIC"}) {
            const bool noInterval = std::string(payCode) == "SIC";
            installation.Table("ACCRUAL_PAYCODES")
                .Text("POLPolicyName", "HOURLY")
                .Text("PAYPaycode", payCode)
                .Text("PAYRequirements", "ALLOWANY")
                .Text("PAYAwardStrategy", "START")
                .Text("PAYStartingDateType", "HIREDATE")
                .Post();
            // Only REG counts as applied hours for both pay codes. Days booked to VAC or SIC are
            // hours taken, not hours worked.
            installation.Table("ACCRUAL_APPLIED_PAY")
                .Text("APPLPolicyName", "HOURLY")
                .Text("APPLPayCode", payCode)
                .Text("APPLAppliedPayCode", "REG")
                .Post();
            // VAC awards every 2 weeks, with RULEHoursWorked 0 so its one tier is reached from the
            // start. SIC awards once the applied hours since the last system addition reach 80.
            installation.Table("ACCRUAL_POLICY_RULES")
                .Text("POLPolicyName", "HOURLY")
                .Text("POLPaycode", payCode)
                .Text("POLWorkedType", "HoursWorked")
                .Integer("RULECalcInterval", ++order)
                .Number("RULEAwardEvery", noInterval ? 0 : 2)
                .Text("RULEAwardInterval", "Weeks")
                .Number("RULEHoursAwarded", 4)
                .Number("RULEHoursWorked", noInterval ? 80 : 0)
                .Number("RULEHoursToQualify", noInterval ? 0 : 60)
                .Number("RULEMaxCarryOver", 10000)
                .Number("RULEMaxBalance", 200)
                .Text("RULEScriptFile", noInterval ? "No Interval" : "Interval")
                .Post();
        }
        for (int e = 0; e < employees; ++e) {
            const std::string empNo = EmpNo(e);
            // Serial numbers restart at 1 for each employee.
            int serial = 0;  // a small integer: numbered per employee
            installation.Table("ACCRUAL_EMP").Text("EmpNo", empNo).Day("HireDate", first).Post();
            installation.Table("ACCRUAL_EMP_POLICY").Text("EmpNo", empNo).Text("POLPolicyName", "HOURLY").Post();
            // With d = 0 a Monday, d % 7 of 5 or 6 is a weekend day and is skipped, which leaves
            // 261 weekdays. For example, d = 3 (Thursday) is booked to VAC, and d = 4 (Friday) is
            // booked to SIC because 4 % 45 == 4.
            for (int d = 0; d < 365; ++d) {
                const int weekday = d % 7;  // 1 January 2024 is a Monday
                if (weekday >= 5) continue;
                installation.Table("DLY_HOUR")
                    .Text("EmpNo", empNo)
                    .Day("CalcDate", first + d)
                    .Integer("SerialNo", ++serial)
                    .Text("PayCode", d % 40 == 3   ? "VAC"
                                     : d % 45 == 4 ? "SIC"
                                                   : "REG")
                    .Integer("ZoneHour", 480)
                    .Post();
            }
        }
        installation.Commit();
    }

    accruals::testing::AcrlTestHost host;
    AcrlLib lib(host);
    accruals::testing::FakeFrame frame;
    accruals::testing::FakeCalcWindow window;
    AcrlEngineContext context{lib, host, frame, window};
    TfrmAcrlHoursCalc withIntervals(context);
    TfrmHoursCalcNoInt withoutInterval(context);

    // Calculate expects the employee's working-set row and the policy row to be current, so the
    // policy is found once and the loop moves the working set.
    db::TtbTable& working = host.Component(AcrlComponent::tblEmpMaster);
    working.Open();
    db::TtbTable& policies = host.Component(AcrlComponent::tblAcrlPol);
    policies.Open();
    policies.FindKey({"HOURLY"});

    using Clock = std::chrono::steady_clock;
    double secondsWith = 0, secondsWithout = 0;
    // Each employee runs VAC and then SIC. The first engine's time includes opening the history
    // table when it is still closed.
    for (working.First(); !working.Eof(); working.Next()) {
        const std::string empNo = working.FieldByName("EmpNo")->AsString();
        auto t0 = Clock::now();
        db::TtbTable& history = host.Component(AcrlComponent::tblAcrlHist);
        if (!history.Active()) history.Open();
        // In "employee" mode both engines' pay-code transactions join this one, so the commit
        // below covers both pay codes.
        if (perEmployee) history.Database()->StartTransaction();
        // The engine without interval reads the first row of the filtered rules, so the rules are
        // filtered to each pay code just before its calculation.
        lib.FilterPayCodeRules("HOURLY", "VAC");
        withIntervals.SetParams(empNo, "HOURLY", "VAC");
        withIntervals.Calculate();
        auto t1 = Clock::now();
        lib.FilterPayCodeRules("HOURLY", "SIC");
        withoutInterval.SetParams(empNo, "HOURLY", "SIC");
        withoutInterval.Calculate();
        if (perEmployee) history.Database()->Commit();
        auto t2 = Clock::now();
        // t1 splits the employee's time between the two engines.
        secondsWith += std::chrono::duration<double>(t1 - t0).count();
        secondsWithout += std::chrono::duration<double>(t2 - t1).count();
    }
    const double total = secondsWith + secondsWithout;
    std::printf("employees: %d, 365 days, 2 pay codes, one commit per %s\n", employees,
                perEmployee ? "employee" : "pay code");
    std::printf("engine with intervals:    %.2f s, %.1f employees/s\n", secondsWith, employees / secondsWith);
    std::printf("engine without interval:  %.2f s, %.1f employees/s\n", secondsWithout, employees / secondsWithout);
    // The target scales the total to 1,000 employees. For example, 500 employees in 12 s gives 24
    // s per 1,000, which is within 30 and prints "met".
    std::printf("whole recalculation:      %.2f s, %.1f employees/s (target: 1,000 employees within 30 s: %s)\n", total,
                employees / total, total * 1000 / employees <= 30 ? "met" : "missed");
    return 0;
}
