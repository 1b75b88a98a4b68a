// Scenario fixture of the hours-worked engines: a small installation with one policy, its pay codes, rules
// and applied pay codes, employees in the working table, daily hours given as a short table of hours per
// day, a fixed today, and readers of the balances, history rows and log lines the engines leave.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accruals/engine/AcrlAccrualSteps.h"
#include "accruals/engine/AcrlCalcWindow.h"
#include "accruals/engine/AcrlCalendar.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/TfrmAcrlHoursCalc.h"
#include "accruals/engine/TfrmHoursCalcNoInt.h"
#include "accruals/engine/tests/AcrlTestHost.h"
#include "accruals/engine/tests/FakeCalcWindow.h"
#include "accruals/engine/tests/FakeFrame.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/FormatFloat.h"

namespace accruals::testing {

// History rows ("date user comment old>new") whose old balance differs from the new balance of the row before
// them; "" when the history chains.
inline std::string ChainBreaks(const std::vector<std::string>& rows) {
    std::string breaks, previous;
    for (const std::string& row : rows) {
        const std::string::size_type arrow = row.rfind('>');
        const std::string::size_type blank = row.rfind(' ', arrow);
        const std::string oldHours = row.substr(blank + 1, arrow - blank - 1);
        if (!previous.empty() && oldHours != previous) breaks += row + "; ";
        previous = row.substr(arrow + 1);
    }
    return breaks;
}

struct PayCodeSetup {
    std::string strategy = "START";
    std::string requirements = "ALLOWANY";
    bool forfeitBonus = false;
    int awardDate = 0;
    std::string startType = "HIREDATE";
    std::string strategyInterval;  // PAYStategyInterval: "Hire Date", "Effective Date" or empty
    std::string globCarryOverMMDD;
    int globCarryOverHrs = 0;
};

struct RuleSetup {
    double hoursWorked = 0, hoursAwarded = 8, hoursToQualify = 0, oneTimeBonus = 0;
    double maxCarryOver = 10000, maxBalance = 10000;
    double awardEvery = 1;
    std::string awardInterval = "Months";
    std::string scriptFile = "Interval";
};

class AcrlEngineTest : public AcrlLibTest {
protected:
    static constexpr const char* kPolicy = "HOURLY";

    void SetToday(int day) { clock.SetNow(day + 0.25); }

    void AddPolicy(int effectiveDate) {
        Table("ACCRUAL_POLICY")
            .Text("POLPolicyName", kPolicy)
            .Text("POLWorkedType", "HoursWorked")
            .Day("POLEffectiveDate", effectiveDate)
            .Day("POLTerminationDate", Day(2099, 12, 31))
            .Post();
    }
    void AddPayCode(const std::string& payCode, const PayCodeSetup& p, bool hoursType = true,
                    const std::vector<std::string>& applied = {"REG"}) {
        Table("ACCRUAL_PAYCODES")
            .Text("POLPolicyName", kPolicy)
            .Text("PAYPaycode", payCode)
            .Text("PAYRequirements", p.requirements)
            .Boolean("PAYForfeitBonus", p.forfeitBonus)
            .Text("PAYAwardStrategy", p.strategy)
            .Day("PAYAwardDate", p.awardDate)
            .Text("PAYStategyInterval", p.strategyInterval)
            .Text("PAYGlobCarryOverMMDD", p.globCarryOverMMDD)
            .Integer("PAYGlobCarryOverHrs", p.globCarryOverHrs)
            .Text("PAYStartingDateType", p.startType)
            .Post();
        Table("ACCRUAL_NEW_FEATURES")
            .Text("POLPolicyName", kPolicy)
            .Text("POLPaycode", payCode)
            .Integer("NEWTypeOfEntry", 1)
            .Boolean("NEWLogFeature1", hoursType)
            .Post();
        for (const std::string& code : applied)
            Table("ACCRUAL_APPLIED_PAY")
                .Text("APPLPolicyName", kPolicy)
                .Text("APPLPayCode", payCode)
                .Text("APPLAppliedPayCode", code)
                .Post();
    }
    void AddRule(const std::string& payCode, const RuleSetup& r) {
        Table("ACCRUAL_POLICY_RULES")
            .Text("POLPolicyName", kPolicy)
            .Text("POLPaycode", payCode)
            .Text("POLWorkedType", "HoursWorked")
            .Integer("RULECalcInterval", ++ruleOrder_)
            .Number("RULEAwardEvery", r.awardEvery)
            .Text("RULEAwardInterval", r.awardInterval)
            .Number("RULEHoursAwarded", r.hoursAwarded)
            .Number("RULEHoursWorked", r.hoursWorked)
            .Number("RULEHoursToQualify", r.hoursToQualify)
            .Number("RULEOneTimeBonus", r.oneTimeBonus)
            .Number("RULEMaxCarryOver", r.maxCarryOver)
            .Number("RULEMaxBalance", r.maxBalance)
            .Text("RULEScriptFile", r.scriptFile)
            .Post();
    }
    // A global carry-over "For Each Rule" of the pay code: its rule `rule` ("40 Hours") carried over on
    // monthDay ("04/15") to at most `limit` hours.
    void AddRuleCarryOver(const std::string& payCode, const std::string& rule, const std::string& monthDay,
                          double limit) {
        Table("ACCRUAL_NEW_FEATURES")
            .Text("POLPolicyName", kPolicy)
            .Text("POLPaycode", payCode)
            .Integer("NEWTypeOfEntry", 2)
            .Boolean("NEWLogFeature2", false)
            .Post();
        Table("ACCRUAL_NEW_FEATURES")
            .Text("POLPolicyName", kPolicy)
            .Text("POLPaycode", payCode)
            .Integer("NEWTypeOfEntry", 2)
            .Boolean("NEWLogFeature2", true)
            .Text("NEWStrFeature1", rule)
            .Text("NEWStrFeature2", "Date")
            .Text("NEWStrFeature3", monthDay)
            .Number("NEWFltFeature1", limit)
            .Post();
    }
    void AddDeductingPayCode(const std::string& payCode, const std::string& taken) {
        Table("ACCRUAL_NEW_FEATURES")
            .Text("POLPolicyName", kPolicy)
            .Text("POLPaycode", payCode)
            .Integer("NEWTypeOfEntry", 4)
            .Text("NEWStrFeature5", taken)
            .Post();
    }
    void AddEmployee(const std::string& empNo, int hireDate) {
        Table("ACCRUAL_EMP").Text("EmpNo", empNo).Text("ShtName", "Emp " + empNo).Day("HireDate", hireDate).Post();
        Table("ACCRUAL_EMP_POLICY")
            .Text("EmpNo", empNo)
            .Text("POLPolicyName", kPolicy)
            .Day("EMPJobDate", hireDate)
            .Post();
    }
    // Hours of consecutive days from `first` (0 writes no row).
    void Hours(const std::string& empNo, const std::string& payCode, int first, const std::vector<double>& hours) {
        for (std::size_t i = 0; i < hours.size(); ++i)
            if (hours[i] != 0) HoursRow(empNo, payCode, first + static_cast<int>(i), hours[i]);
    }
    void HoursRow(const std::string& empNo, const std::string& payCode, int day, double hours) {
        Table("DLY_HOUR")
            .Text("EmpNo", empNo)
            .Day("CalcDate", day)
            .Integer("ShiftMode", 0)
            .Integer("SerialNo", ++serial_)
            .Text("PayCode", payCode)
            .Integer("ZoneCode", 1)
            .Integer("ZoneHour", static_cast<int>(hours * 60 + 0.5))
            .Post();
    }
    void HandEdit(const std::string& empNo, int day, const std::string& payCode, const std::string& comment,
                  double oldHours, double newHours) {
        Table("ACCRUAL_HISTORY")
            .Text("EmpNo", empNo)
            .Day("HISTDate", day)
            .Text("HISTPayCode", payCode)
            .Text("HISTUser", kHistUserEdit)
            .Text("HISTComments", comment)
            .Text("HISTOldHoursAwarded", rtl::FormatFloat("0.00", oldHours))
            .Text("HISTNewHoursAwarded", rtl::FormatFloat("0.00", newHours))
            .Text("HISTOldHoursUnawarde", "0")
            .Text("HISTNewHoursUnawarde", "0")
            .Post();
    }

    // Runs one pay code of an employee as the driver does: the employee and policy current, the rules
    // filtered to the pay code.
    template <class Engine>
    void Run(Engine& engine, const std::string& empNo, const std::string& payCode) {
        db::TtbTable& employees = host.Component(AcrlComponent::tblEmpMaster);
        if (!employees.Active()) employees.Open();
        ASSERT_TRUE(employees.FindKey({empNo}));
        db::TtbTable& policies = host.Component(AcrlComponent::tblAcrlPol);
        if (!policies.Active()) policies.Open();
        ASSERT_TRUE(policies.FindKey({kPolicy}));
        lib.FilterPayCodeRules(kPolicy, payCode);
        engine.SetParams(empNo, kPolicy, payCode);
        engine.Calculate();
    }
    void RunInt(const std::string& empNo, const std::string& payCode) { Run(hoursCalc, empNo, payCode); }
    // Each call is a run of its own unless sameRun (the driver's next pay code of the employee).
    void RunNoInt(const std::string& empNo, const std::string& payCode, bool sameRun = false) {
        if (!sameRun) ++window.run;
        Run(noIntCalc, empNo, payCode);
    }

    // ADETHours of the employee's pay code ("" when there is no row).
    std::string Balance(const std::string& empNo, const std::string& payCode) {
        db::TtbTable& detail = host.Component(AcrlComponent::tblMyAcrlDet);
        if (!detail.Active()) detail.Open();
        detail.SetFilter("");
        return detail.FindKey({empNo, payCode}) ? detail.FieldByName("ADETHours")->AsString() : "";
    }
    // The employee's history rows of a pay code: "m/d/yyyy USER comment old>new".
    std::vector<std::string> History(const std::string& empNo, const std::string& payCode, bool unawarded = false) {
        db::TtbTable history;
        history.SetDatabaseName(fixture::kDatabaseAlias);
        history.SetTableName("ACCRUAL_HISTORY");
        history.SetIndexName(" 2 - EmpNo+HISTDate+HISTPayCode");
        history.Open();
        std::vector<std::string> rows;
        for (history.First(); !history.Eof(); history.Next()) {
            auto f = [&](const char* name) { return history.FieldByName(name)->AsString(); };
            if (f("EmpNo") != empNo || f("HISTPayCode") != payCode) continue;
            std::string row = DateToText(history.FieldByName("HISTDate")->AsDateTime()) + " " + f("HISTUser") + " " +
                              f("HISTComments") + " " + f("HISTOldHoursAwarded") + ">" + f("HISTNewHoursAwarded");
            if (unawarded) row += " u" + f("HISTOldHoursUnawarde") + ">" + f("HISTNewHoursUnawarde");
            rows.push_back(row);
        }
        return rows;
    }
    // Log lines as "I13200 text", those whose text contains `part`.
    std::vector<std::string> Logged(const std::string& part = "") {
        std::vector<std::string> lines;
        for (const LogEntry& e : host.log) {
            if (e.text.find(part) == std::string::npos) continue;
            char code[16];
            std::snprintf(code, sizeof code, "%c%05d ", e.kind, e.code);
            lines.push_back(code + e.text);
        }
        return lines;
    }

    AcrlTestHost host;
    AcrlLib lib{host};
    FakeFrame frame;
    FakeCalcWindow window;
    AcrlEngineContext context{lib, host, frame, window};
    TfrmAcrlHoursCalc hoursCalc{context};
    TfrmHoursCalcNoInt noIntCalc{context};

private:
    int ruleOrder_ = 0;
    int serial_ = 0;
};

// Mondays to Sundays: a week of hours reads as one line in the tests.
inline std::vector<double> Repeat(const std::vector<double>& week, int times) {
    std::vector<double> hours;
    for (int i = 0; i < times; ++i) hours.insert(hours.end(), week.begin(), week.end());
    return hours;
}

}  // namespace accruals::testing
