// Report runs over a small installation: the rows of a day (punch lines, schedule texts, exceptions,
// labour, reasons, audit, employee and configuration rows), and the run's outcomes (cancel, an error in the
// middle, a first date after the last, print-only-with-exceptions without chosen exceptions, a run inside
// another transaction of the database).
#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DayNumbers.h"
#include "platform/rtl/FormatDateTime.h"
#include "reports/core/IProperties.h"
#include "reports/core/TCUtils.h"
#include "reports/core/tests/RunFixture.h"

namespace reports {
namespace {

using testing::Properties;
using Strings = std::vector<std::string>;

std::string Text(int minutes) { return TimeToText(MinutesToTime(minutes)); }

class ReportRunTest : public testing::RunTest {
protected:
    rtl::ManualClock clock{rtl::EncodeDate(2026, 6, 13) + rtl::EncodeTime(9, 30, 0, 0)};
    rtl::ClockOverride useClock{clock};

    std::string DayNumber(rtl::TDateTime date) const { return std::to_string(rtl::DateTimeToDayNumber(date)); }

    // Runs a profile; the error's text or "".
    std::string Run(int repId, TReport* into = nullptr) {
        std::unique_ptr<TReport> own;
        TReport& r = into ? *into : *(own = std::make_unique<TReport>(Running()));
        try {
            if (!r.Loaded()) EXPECT_TRUE(r.Load(repId));
            r.Run();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }
    std::string DateText(rtl::TDateTime date) const { return rtl::DateToStr(date); }
    TDM& M() { return *dm; }
};

TEST_F(ReportRunTest, TheRowsOfADay) {
    Member("1001");
    Member("1002");  // nothing on the day: an employee row only
    Member("1003");  // a schedule from the day before
    Member("1004");  // an open schedule
    emp = "1001";
    // Shift 0: nine punches (the second edited, a reason on the first), two hours entries, three additions.
    for (int i = 0; i < 9; ++i) Punch(i + 1, 480 + 60 * i, "", 0, i == 1 ? 1 : 0, i == 0 ? "Doctor" : "");
    Table("DLY_HOUR")
        .Text("EmpNo", emp)
        .Day("CalcDate", static_cast<int>(day))
        .Integer("ShiftMode", 0)
        .Integer("SerialNo", 1)
        .Text("PayCode", "REG")
        .Integer("ZoneHour", 480)
        .Integer("ZoneCode", 2)
        .Text("CostCenter", "C1")
        .Text("Department", "D1")
        .Text("JobClass", "J1")
        .Number("ZoneWage", 120.5)
        .Post();
    Hours(2, "HOL", 60, 0, 15.25);
    const auto addition = [&](int serial, int type, int hours, double dollars, const char* payCode,
                              const char* reason) {
        Table("DLY_ADD")
            .Text("EmpNo", emp)
            .Day("CalcDate", static_cast<int>(day))
            .Integer("ShiftMode", 0)
            .Integer("SerialNo", serial)
            .Integer("Addtype", type)
            .Integer("AddHour", hours)
            .Number("AddDoll", dollars)
            .Text("PayCode", payCode)
            .Text("Reason", reason)
            .Post();
    };
    addition(1, 0, 90, 0, "HOL", "Holiday");
    addition(2, 1, 0, 25, "", "Bonus");
    addition(3, 0, 0, 0, "", "Sick");
    // Shift 1: a night schedule ending the next day and no punch.
    Individual("REG", 1320, 360, 0, {}, 1, 0, 2);
    // A correction of the day made two days later.
    Table("AUDIT_TRAIL")
        .Day("OprDate", static_cast<int>(day + 2))
        .Integer("OprTime", 615)
        .Text("UserId", "BOSS")
        .Day("TargetDate", static_cast<int>(day))
        .Text("EmpNo", "1001")
        .Text("CorrectCode", "20")
        .Text("SourData", "8.00")
        .Text("DestData", "7.50")
        .Post();
    emp = "1003";
    Table("SCH_INDIVIDUAL")
        .Text("EmpNo", emp)
        .Day("SchDate", static_cast<int>(day))
        .Integer("ShiftMode", 0)
        .Text("PayCode", "REG")
        .Integer("StdStartMode", 0)
        .Integer("StdStartTime", 1380)
        .Integer("StdEndMode", 1)
        .Integer("StdEndTime", 420)
        .Post();
    emp = "1004";
    Individual("REG", -1, -1, 0);

    Properties p = BaseProfile();
    p[prop::kSections] = {"4", "2", "0", "5", "1"};
    p[prop::kExceptions] = {"1", "18"};
    p[prop::kInformationFields] = {"1", "3"};
    p[prop::kSortCount] = {"1"};
    p[prop::SortField(1)] = {"3"};
    for (int part = 1; part <= 4; ++part) p[prop::SortFieldOption(1, part)] = {part == 2 || part == 3 ? "1" : "0"};
    p[prop::kLabourCount] = {"2"};
    p[prop::LabourField(1)] = {"25"};
    p[prop::LabourField(2)] = {"24"};
    const int repId = Profile(p);
    ASSERT_EQ(Run(repId), "");

    const Strings punchFields = {"EmpNo",     "IONo",     "Schedule", "Punch1In", "Punch2Out", "Punch3In",
                                 "Punch4Out", "Punch1Ed", "Punch2Ed", "Hours",    "Dollars"};
    EXPECT_EQ(
        Rows(M().tbTableRPT_TIMECARD_DAILY, repId, punchFields),
        (Strings{"1001|1|None|" + Text(480) + "|" + Text(540) + "|" + Text(600) + "|" + Text(660) + "|0|1|540|135.75",
                 "1001|2||" + Text(720) + "|" + Text(780) + "|" + Text(840) + "|" + Text(900) + "|0|0|0|0",
                 "1001|3||" + Text(960) + "||||0|0|0|0", "1001|1|" + Text(1320) + "-" + Text(360) + " nxt|||||0|0|0|0",
                 "1003|1|" + Text(1380) + " prv-" + Text(420) + "|||||0|0|0|0", "1004|1|Open|||||0|0|0|0"}));
    EXPECT_EQ(Text(1320), "10:00p");  // the short time format of the suite
    // Exceptions on line 1 only: the chosen ones found (the scheduled shifts without punches are absences),
    // the others never set.
    EXPECT_EQ(
        Rows(M().tbTableRPT_TIMECARD_DAILY, repId, {"EmpNo", "IONo", "E1", "E2", "E18"}),
        (Strings{"1001|1|0|0|0", "1001|2|0|0|0", "1001|3|0|0|0", "1001|1|1|0|0", "1003|1|1|0|0", "1004|1|1|0|0"}));
    EXPECT_EQ(Rows(M().tbTableRPT_TIMECARD_LD, repId,
                   {"EmpNo", "Date", "CstCenter", "DptNo", "JobClass", "PayCode", "ZoneCode", "Hours", "Dollars"}),
              (Strings{"1001|" + DateText(day) + "|C1|D1|J1|REG|2|480|120.5",
                       "1001|" + DateText(day) + "||||HOL|0|60|15.25"}));
    EXPECT_EQ(Rows(M().tbTableRPT_TIMECARD_REASON, repId, {"EmpNo", "Category", "Time", "Dollars", "Info", "Reason"}),
              (Strings{"1001|1|90|0|Pay code: HOL|Holiday", "1001|2|0|25||Bonus", "1001|1|0|0|Pay code: Absence|Sick",
                       "1001|3|0|0|" + Text(480) + " - " + Text(540) + "|Doctor"}));
    EXPECT_EQ(Rows(M().tbTableRPT_TIMECARD_EMPL, repId, {"EmpNo"}), (Strings{"1001", "1002", "1003", "1004"}));
    EXPECT_EQ(
        Rows(M().tbTableRPT_TIMECARD_AUDIT, repId,
             {"EditDate", "EditTime", "EditorId", "EmpNo", "TargetDate", "Category", "DataCode", "Before", "After"}),
        Strings{DateText(day + 2) + "|" + Text(615) + "|BOSS|1001|" + DateText(day) + "|2|5|8.00|7.50"});
    EXPECT_EQ(Rows(M().tbTableRPT_TIMECARD_CONFIG, repId,
                   {"RptCstCenter",  "RptDpt",      "RptJobClass", "RptUDF1",       "Group1",    "TotalGroup1",
                    "PageBreak1",    "Group2",      "TotalGroup2", "Group3",        "LDField1",  "LDField2",
                    "LDField3",      "LDField6",    "SectPunches", "SectSignature", "SectAudit", "SectLabourDistr",
                    "SectException", "SectReasons", "ShowDollars", "ShowHours",     "FirstDate", "LastDate"}),
              Strings{"1|0|1|0|3|1|1|-1|0|-1|25|24|-1|-1|1|0|1|1|1|1|1|1|" + DateText(day) + "|" + DateText(day)});
}

// The configuration row flags a chosen field by its own code, whatever its display name: a user-defined
// field without a name is flagged when chosen, and one named like a fixed field flags only itself.
TEST_F(ReportRunTest, TheConfigurationRowFlagsEachChosenFieldByItsCode) {
    Member("1001");
    Table("USER_DEFINED_NAMES").Text("Field2", "Department").Text("Field3", "Shoe size").Post();
    const struct {
        Strings chosen;
        std::string flags;  // RptDpt, RptUDF1 (no name), RptUDF2 ("Department"), RptUDF3
    } cases[] = {
        {{"14"}, "0|1|0|0"},
        {{"15"}, "0|0|1|0"},
        {{"2"}, "1|0|0|0"},
        {{"2", "14", "15", "16"}, "1|1|1|1"},
    };
    for (const auto& c : cases) {
        Properties p = BaseProfile();
        p[prop::kInformationFields] = c.chosen;
        const int repId = Profile(p);
        ASSERT_EQ(Run(repId), "");
        EXPECT_EQ(Rows(M().tbTableRPT_TIMECARD_CONFIG, repId, {"RptDpt", "RptUDF1", "RptUDF2", "RptUDF3"}),
                  Strings{c.flags})
            << c.chosen.front();
    }
}

TEST_F(ReportRunTest, AdditionsWhoseValuesTheFormatHidesKeepTheirKind) {
    Member("1001");
    emp = "1001";
    Punch(1, 480);
    Table("DLY_ADD")
        .Text("EmpNo", emp)
        .Day("CalcDate", static_cast<int>(day))
        .Integer("SerialNo", 1)
        .Integer("AddHour", 90)
        .Text("PayCode", "HOL")
        .Text("Reason", "Holiday")
        .Post();
    Table("DLY_ADD")
        .Text("EmpNo", emp)
        .Day("CalcDate", static_cast<int>(day))
        .Integer("SerialNo", 2)
        .Integer("Addtype", 1)
        .Number("AddDoll", 25)
        .Text("Reason", "Bonus")
        .Post();
    const struct {
        const char* format;
        Strings rows;
    } cases[] = {{"0", {"1|0|0||", "2|0|25||Bonus"}}, {"1", {"1|90|0|Pay code: HOL|Holiday", "2|0|0||"}}};
    for (const auto& c : cases) {
        Properties p = BaseProfile();
        p[prop::kSections] = {"5"};
        p[prop::kTotalFormat] = {c.format};
        const int repId = Profile(p);
        ASSERT_EQ(Run(repId), "");
        EXPECT_EQ(Rows(M().tbTableRPT_TIMECARD_REASON, repId, {"Category", "Time", "Dollars", "Info", "Reason"}),
                  c.rows)
            << c.format;
        EXPECT_EQ(Count(M().tbTableRPT_TIMECARD_DAILY, repId), 0);
    }
}

class ReportOutcomeTest : public ReportRunTest {
protected:
    void SetUp() override {
        ReportRunTest::SetUp();
        // Four employees with a punch on each of three days.
        for (const char* no : {"1001", "1002", "1003", "1004"}) {
            Member(no);
            emp = no;
            for (int d = 0; d < 3; ++d) Punch(1, 480, "", 0, 0, "", day + d);
        }
    }
    Properties ThreeDays() const {
        Properties p = BaseProfile();
        p[prop::kIntervalLast] = {DayNumber(day + 2)};
        return p;
    }
    std::string Days(int repId) {
        std::string days;
        for (const std::string& row : Rows(M().tbTableRPT_TIMECARD_DAILY, repId, {"EmpNo", "Date"}))
            days += (days.empty() ? "" : " ") + row;
        return days;
    }
};

TEST_F(ReportOutcomeTest, ACancelDuringTheThirdEmployeeKeepsWhatWasWritten) {
    const int repId = Profile(ThreeDays());
    TReport r(Running());
    std::string calls;
    r.SetOnEmployee([&](TReport&, const std::string& no) { calls += "E" + no + " "; });
    r.SetOnDay([&](TReport& report, rtl::TDateTime date) {
        calls += "d" + std::to_string(static_cast<int>(date - day)) + " ";
        if (report.Day().EmployeeNumber() == "1003" && date == day + 1) report.Cancel();
    });
    r.SetOnBeforeRun([&](TReport&) { calls += "before "; });
    r.SetOnAfterRun([&](TReport&) { calls += "after"; });
    ASSERT_EQ(Run(repId, &r), "");
    EXPECT_EQ(calls, "before E1001 d0 d1 d2 E1002 d0 d1 d2 E1003 d0 d1 after");
    EXPECT_TRUE(r.Finished());
    EXPECT_FALSE(M().tbDatabaseHXCardReport.InTransaction());
    EXPECT_EQ(Rows(M().tbTableRPT_TIMECARD_EMPL, repId, {"EmpNo"}), (Strings{"1001", "1002"}));
    const std::string d0 = DateText(day), d1 = DateText(day + 1), d2 = DateText(day + 2);
    EXPECT_EQ(Days(repId), "1001|" + d0 + " 1001|" + d1 + " 1001|" + d2 + " 1002|" + d0 + " 1002|" + d1 + " 1002|" +
                               d2 + " 1003|" + d0 + " 1003|" + d1);
    EXPECT_EQ(Count(M().tbTableRPT_TIMECARD_CONFIG, repId), 0);
}

TEST_F(ReportOutcomeTest, AnErrorInTheMiddleRollsBackToThePreviousRunsRows) {
    Table("EMP_MASTER").Text("EmpNo", "1002X").Text("CstCenter", "C1").Text("PayClass", "X").Post();
    const int repId = Profile(ThreeDays());
    const int other = Profile(BaseProfile());
    ASSERT_EQ(Run(repId), "");
    ASSERT_EQ(Run(other), "");
    const std::string before = Days(repId);
    ASSERT_EQ(Count(M().tbTableRPT_TIMECARD_EMPL, repId), 4);

    // The employee of an unknown pay class, added by number, stops the second run after 1001 and 1002.
    WriteProperty(M(), repId, prop::kEmployeesAdded, "1002X");
    TReport r(Running());
    bool after = false;
    r.SetOnAfterRun([&](TReport&) {
        after = true;
        EXPECT_FALSE(M().tbDatabaseHXCardReport.InTransaction());
    });
    EXPECT_EQ(Run(repId, &r), "Undefined pay class: X");
    EXPECT_TRUE(after);
    EXPECT_FALSE(r.Finished());
    EXPECT_EQ(Days(repId), before);
    EXPECT_EQ(Count(M().tbTableRPT_TIMECARD_EMPL, repId), 4);
    EXPECT_EQ(Count(M().tbTableRPT_TIMECARD_CONFIG, repId), 1);
    EXPECT_EQ(Count(M().tbTableRPT_TIMECARD_EMPL, other), 4);
}

TEST_F(ReportOutcomeTest, AFirstDateAfterTheLastEvaluatesTheFirstDayOnce) {
    Properties p = BaseProfile();
    p[prop::kIntervalFirst] = {DayNumber(day + 2)};
    p[prop::kIntervalLast] = {DayNumber(day)};
    const int repId = Profile(p);
    ASSERT_EQ(Run(repId), "");
    const std::string d2 = DateText(day + 2);
    EXPECT_EQ(Days(repId), "1001|" + d2 + " 1002|" + d2 + " 1003|" + d2 + " 1004|" + d2);
    EXPECT_EQ(Rows(M().tbTableRPT_TIMECARD_CONFIG, repId, {"FirstDate", "LastDate"}),
              Strings{d2 + "|" + DateText(day)});
}

TEST_F(ReportOutcomeTest, PrintOnlyWithExceptionsAndNoneChosenWritesNoDayRows) {
    emp = "1001";
    Hours(1, "REG", 480);
    Table("DLY_ADD")
        .Text("EmpNo", emp)
        .Day("CalcDate", static_cast<int>(day))
        .Integer("SerialNo", 1)
        .Integer("AddHour", 90)
        .Text("PayCode", "HOL")
        .Text("Reason", "Holiday")
        .Post();
    Properties p = BaseProfile();
    p[prop::kSections] = {"4", "0", "5"};
    p[prop::kOnlyWithExceptions] = {"1"};
    const int repId = Profile(p);
    ASSERT_EQ(Run(repId), "");
    EXPECT_EQ(Count(M().tbTableRPT_TIMECARD_DAILY, repId), 0);
    EXPECT_EQ(Count(M().tbTableRPT_TIMECARD_LD, repId), 0);
    EXPECT_EQ(Count(M().tbTableRPT_TIMECARD_REASON, repId), 0);
    EXPECT_EQ(Count(M().tbTableRPT_TIMECARD_EMPL, repId), 4);
    EXPECT_EQ(Count(M().tbTableRPT_TIMECARD_CONFIG, repId), 1);
}

TEST_F(ReportOutcomeTest, ARunInsideAnotherTransactionFailsAndLeavesItWhole) {
    const int repId = Profile(ThreeDays());
    ASSERT_EQ(Run(repId), "");
    const std::string before = Days(repId);
    db::TtbDatabase& database = M().tbDatabaseHXCardReport;
    database.StartTransaction();
    WriteProperty(M(), repId, prop::kTitle, "Written by another");
    TReport r(Running());
    ASSERT_TRUE(r.Load(repId));
    const std::string error = Run(repId, &r);
    EXPECT_NE(error.find("Btrieve Status"), std::string::npos) << error;
    EXPECT_FALSE(r.Finished());
    ASSERT_TRUE(database.InTransaction());
    EXPECT_EQ(Days(repId), before);
    database.Commit();
    std::string title;
    EXPECT_TRUE(ReadProperty(M(), repId, prop::kTitle, title));
    EXPECT_EQ(title, "Written by another");
    EXPECT_EQ(Days(repId), before);
}

}  // namespace
}  // namespace reports
