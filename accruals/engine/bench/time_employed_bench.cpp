// The time-employed engine over a fixture installation: N employees (1,000 by default, or the first argument)
// with ten years of service each, a pay code of three rules by years of service awarded monthly and a day of
// hours taken each month. Runs the whole recalculation three times: from the hire dates (the history empty),
// a month later (each employee resuming at the last award before the previous calculation) and once more
// the same day; prints employees per second of each run and the ratios between them.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "accruals/engine/AcrlCalcWindow.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/TfrmAcrlAdvCalc.h"
#include "accruals/engine/tests/AcrlTestHost.h"
#include "accruals/engine/tests/FakeCalcWindow.h"
#include "accruals/engine/tests/FakeFrame.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace {

using namespace accruals;

std::string EmpNo(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "T%05d", i);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int employees = argc > 1 ? std::atoi(argv[1]) : 1000;
    testsupport::TempRoot root;
    const int first = static_cast<int>(rtl::EncodeDate(2015, 1, 1));
    const int today = static_cast<int>(rtl::EncodeDate(2025, 3, 1));
    rtl::ManualClock clock(today + 0.25);
    rtl::ClockOverride clockOverride(clock);

    {
        fixture::InstallationOptions options;
        const fixture::Catalogue& catalogue = fixture::Catalogue::Instance();
        for (const db::TableLayout* table : catalogue.SectionTables("accruals")) options.tables.push_back(*table);
        for (const char* name : {"EMP_MASTER", "USER_DEFINED_FIELDS", "USER_DEFINED_NAMES", "ACCESS_FIELDS", "DLY_HOUR",
                                 "DLY_ADD", "PAY_CODE", "ACCRUAL_DETAIL", "ACCRUAL_PAYCODES"})
            options.tables.push_back(catalogue.Table(name));
        fixture::Installation installation(options);
        installation.Table("ACCRUAL_POLICY")
            .Text("POLPolicyName", "SENIORITY")
            .Text("POLWorkedType", "AdvancedCalc")
            .Day("POLEffectiveDate", first)
            .Post();
        installation.Table("ACCRUAL_PAYCODES")
            .Text("POLPolicyName", "SENIORITY")
            .Text("PAYPaycode", "VAC")
            .Text("PAYRequirements", "ALLOWANY")
            .Text("PAYAwardStrategy", "START")
            .Text("PAYStartingDateType", "HIREDATE")
            .Text("PAYGlobCarryOverMMDD", "12/31")
            .Integer("PAYGlobCarryOverHrs", 80)
            .Post();
        installation.Table("ACCRUAL_APPLIED_PAY")
            .Text("APPLPolicyName", "SENIORITY")
            .Text("APPLPayCode", "VAC")
            .Text("APPLAppliedPayCode", "REG")
            .Post();
        int order = 0;
        for (const double years : {0.0, 3.0, 7.0})
            installation.Table("ACCRUAL_POLICY_RULES")
                .Text("POLPolicyName", "SENIORITY")
                .Text("POLPaycode", "VAC")
                .Text("POLWorkedType", "AdvancedCalc")
                .Integer("RULECalcInterval", ++order)
                .Number("RULEFromTime", years)
                .Text("RULEFromInterval", years == 0 ? "Months" : "Years")
                .Text("RULEFromDate", "Hire")
                .Number("RULEAwardEvery", 1)
                .Text("RULEAwardInterval", "Months")
                .Text("RULEAwardRule", "User Date")
                .Text("RULERepeat", "No")
                .Number("RULEHoursAwarded", 8 + years)
                .Number("RULEOneTimeBonus", years)
                .Number("RULEMaxCarryOver", 10000)
                .Number("RULEMaxBalance", 200)
                .Text("RULEScriptFile", "Interval")
                .Post();
        for (int e = 0; e < employees; ++e) {
            const std::string empNo = EmpNo(e);
            const int hireDate = first + e % 60;
            installation.Table("ACCRUAL_EMP").Text("EmpNo", empNo).Day("HireDate", hireDate).Post();
            installation.Table("ACCRUAL_EMP_POLICY")
                .Text("EmpNo", empNo)
                .Text("POLPolicyName", "SENIORITY")
                .Day("EMPJobDate", hireDate)
                .Post();
            // A day taken each month, on a day that moves through the month.
            int serial = 0;
            for (int month = 0; month < 12 * 10; ++month)
                installation.Table("DLY_HOUR")
                    .Text("EmpNo", empNo)
                    .Day("CalcDate", hireDate + 20 + month * 30 + e % 7)
                    .Integer("SerialNo", ++serial)
                    .Text("PayCode", "VAC")
                    .Integer("ZoneHour", 480)
                    .Post();
        }
        installation.Commit();
    }

    accruals::testing::AcrlTestHost host;
    AcrlLib lib(host);
    accruals::testing::FakeFrame frame;
    accruals::testing::FakeCalcWindow window;
    AcrlEngineContext context{lib, host, frame, window};
    TfrmAcrlAdvCalc engine(context);

    db::TtbTable& working = host.Component(AcrlComponent::tblEmpMaster);
    working.Open();
    db::TtbTable& policies = host.Component(AcrlComponent::tblAcrlPol);
    policies.Open();
    policies.FindKey({"SENIORITY"});
    db::TtbTable& previous = host.Component(AcrlComponent::tblAcrlPrev);

    // One recalculation of every employee at the clock's today; the calculation date recorded afterwards,
    // as the driver does.
    auto recalculate = [&]() {
        const auto t0 = std::chrono::steady_clock::now();
        for (working.First(); !working.Eof(); working.Next()) {
            const std::string empNo = working.FieldByName("EmpNo")->AsString();
            lib.FilterPayCodeRules("SENIORITY", "VAC");
            engine.SetParams(empNo, "SENIORITY", "VAC");
            engine.Calculate();
            if (!previous.Active()) previous.Open();
            if (previous.IsEmpty()) {
                previous.Append();
                previous.FieldByName("EmpNo")->SetAsString(empNo);
            } else {
                previous.Edit();
            }
            previous.FieldByName("PREVCalcDate")->SetAsDateTime(std::floor(rtl::Date()));
            previous.Post();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };

    const double fromHire = recalculate();
    clock.SetNow(rtl::EncodeDate(2025, 4, 1) + 0.25);
    const double monthLater = recalculate();
    const double sameDay = recalculate();
    // Bonus option 1 (what the engine takes while the installation has no "BONUS" row, as here; the program
    // writes 0 at start-up) walks each pay code twice: once ahead, writing nothing, to find the days of its
    // one-time bonuses. Option 0 walks once.
    db::TtbTable& options = host.Component(AcrlComponent::tbAcrlOptions);
    if (!options.Active()) options.Open();
    options.Append();
    options.FieldByName("OPTName")->SetAsString("BONUS");
    options.FieldByName("OPTValue")->SetAsInteger(0);
    options.Post();
    const double oneWalk = recalculate();
    std::printf("employees: %d, 10 years of service, 3 rules awarded monthly, a day taken each month\n", employees);
    std::printf("from the hire dates:      %.2f s, %.1f employees/s\n", fromHire, employees / fromHire);
    std::printf("a month later (resumed):  %.2f s, %.1f employees/s\n", monthLater, employees / monthLater);
    std::printf("again the same day:       %.2f s, %.1f employees/s\n", sameDay, employees / sameDay);
    std::printf("ratio from hire / resumed: %.1f, from hire / same day: %.1f\n", fromHire / monthLater,
                fromHire / sameDay);
    std::printf("again, bonus option 0:    %.2f s, %.1f employees/s\n", oneWalk, employees / oneWalk);
    std::printf("ratio bonus option 1 (a walk ahead) / option 0: %.2f\n", sameDay / oneWalk);
    return 0;
}
