/*
 * Checks AcrlLib against an in-memory AcrlTestHost: first the text and comparison routines that
 * read no table, then the routines over the accrual, history, award, option and daily-hours
 * tables. Each table test calls Install, writes rows through the fixture's Table(...).Post()
 * writers, calls Commit, and usually positions the employee master with Select before calling the
 * library, because the lookups work for the employee standing there. Results are read back from
 * the host's components, from its log of messages and from its record of recalculate-command
 * states.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accruals/engine/AcrlCalendar.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/tests/AcrlTestHost.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"

namespace accruals::testing {
namespace {

// Library calls take TDateTime values built here with rtl::EncodeDate, while the rows are written
// with the fixture's Day values.
TDateTime D(int year, int month, int day) { return rtl::EncodeDate(year, month, day); }

// ---- Routines that touch no table.

TEST(AcrlLibPureTest, PayCodeFilterTexts) {
    // The filter starts as "x" so the empty case shows the output is replaced rather than appended
    // to.
    std::string filter = "x";
    AcrlLib::BuildPayCodeFilter({}, filter);
    EXPECT_EQ(filter, "");
    AcrlLib::BuildPayCodeFilter({"X"}, filter);
    EXPECT_EQ(filter, "( PayCode = 'X')");
    AcrlLib::BuildPayCodeFilter({"X", "Y"}, filter);
    // With two or more codes each term keeps its own parentheses, and the whole OR list is wrapped
    // once more.
    EXPECT_EQ(filter, "( ( PayCode = 'X') OR ( PayCode = 'Y') )");
    AcrlLib::BuildPayCodeFilter({"O'K"}, filter);  // a quote stays inside its literal
    EXPECT_EQ(filter, "( PayCode = 'O''K')");
}

TEST(AcrlLibPureTest, DelimitedFieldsDistinctCodesAndAccessFieldNames) {
    struct Case {
        const char* text;
        int index;
        const char* field;
    };
    // Fields are numbered from 1 and each must end with its delimiter: "A;B" has only one complete
    // field, so index 2 gives empty, as do index 0, an index past the last field and the empty
    // field of ";".
    for (const Case& c : std::vector<Case>{{"A;B;C;", 2, "B"},
                                           {"A;B;C;", 1, "A"},
                                           {"A;B;C;", 3, "C"},
                                           {"A;B;C;", 4, ""},
                                           {"A;B", 2, ""},
                                           {"A;B;C;", 0, ""},
                                           {";", 1, ""}}) {
        // The field starts as "unchanged" so every empty expectation proves the routine overwrites
        // it on failure too.
        std::string field = "unchanged";
        AcrlLib::GetDelimitedField(c.text, ";", c.index, field);
        EXPECT_EQ(field, c.field) << c.text << " " << c.index;
    }
    // Empty codes are skipped, so only a repeated non-empty code ("A" twice) makes the set not
    // distinct, and all empty counts as distinct.
    EXPECT_TRUE(AcrlLib::PayCodesDistinct("A", "", "B", "", ""));
    EXPECT_FALSE(AcrlLib::PayCodesDistinct("A", "B", "A", "", ""));
    EXPECT_TRUE(AcrlLib::PayCodesDistinct("", "", "", "", ""));

    std::string name;
    // Indexes 0 to 3 name fixed columns; 4 to 13 map to Field1 to Field10 (index minus 3), e.g. 13
    // gives Field10.
    AcrlLib::AccessFieldName(0, name);
    EXPECT_EQ(name, "CstCenter");
    AcrlLib::AccessFieldName(3, name);
    EXPECT_EQ(name, "PayClass");
    AcrlLib::AccessFieldName(4, name);
    EXPECT_EQ(name, "Field1");
    AcrlLib::AccessFieldName(13, name);
    EXPECT_EQ(name, "Field10");
    // An index past the table leaves the previous name in place, which is why the expectation
    // still reads Field10.
    AcrlLib::AccessFieldName(14, name);
    EXPECT_EQ(name, "Field10");  // unchanged
}

TEST(AcrlLibPureTest, ConditionOperators) {
    struct Case {
        const char* op;
        double value, limit;
        bool holds;
    };
    // Each case compares value against limit; the empty operator matches nothing and gives false.
    for (const Case& c : std::vector<Case>{{">", 5, 4, true},
                                           {">", 4, 4, false},
                                           {"<", 3, 4, true},
                                           {"=", 4, 4, true},
                                           {"= ", 4, 4, true},  // as the award dialogs store it
                                           {">=", 4, 4, true},
                                           {"<=", 5, 4, false},
                                           {"<>", 5, 4, false},
                                           {"", 4, 4, false}})
        EXPECT_EQ(AcrlLib::HoursConditionHolds(c.op, c.value, c.limit), c.holds) << c.op;
    // Only the time of year counts; 29 February is 1 March in a common year.
    EXPECT_TRUE(AcrlLib::DateConditionHolds(">=", D(2023, 7, 3), D(1990, 7, 3)));
    // 3 July against 3 July is equal once the years are dropped, so ">=" holds and ">" does not.
    EXPECT_FALSE(AcrlLib::DateConditionHolds(">", D(2023, 7, 3), D(1990, 7, 3)));
    // 2023 is a common year, so the 1996 leap day is compared as 1 March and equals 1 March 2023.
    EXPECT_TRUE(AcrlLib::DateConditionHolds("=", D(2023, 3, 1), D(1996, 2, 29)));
    // 2024 is a leap year, so 29 February stays itself and 28 February comes before it.
    EXPECT_TRUE(AcrlLib::DateConditionHolds("<", D(2024, 2, 28), D(1996, 2, 29)));
}

// ---- Routines over tables.

class AcrlLibTablesTest : public AcrlLibTest {
protected:
    // Writes a minimal employee row; the hire date defaults to 0 for tests that never read it.
    void AddWorkingEmployee(const std::string& empNo, int hireDate = 0) {
        Table("ACCRUAL_EMP").Text("EmpNo", empNo).Text("ShtName", "Emp " + empNo).Day("HireDate", hireDate).Post();
    }
    // Both unawarded columns are written as "0", so only the awarded hours carry the changes under
    // test.
    void AddHistory(const std::string& empNo, int date, const std::string& payCode, const std::string& user,
                    const std::string& comment, const std::string& oldHours, const std::string& newHours) {
        Table("ACCRUAL_HISTORY")
            .Text("EmpNo", empNo)
            .Day("HISTDate", date)
            .Text("HISTPayCode", payCode)
            .Text("HISTUser", user)
            .Text("HISTComments", comment)
            .Text("HISTOldHoursAwarded", oldHours)
            .Text("HISTNewHoursAwarded", newHours)
            .Text("HISTOldHoursUnawarde", "0")
            .Text("HISTNewHoursUnawarde", "0")
            .Post();
    }
    // Stands the working table on an employee.
    void Select(const std::string& empNo) {
        // The employee master is opened on first use only; later calls reuse the open table and
        // just move to the key.
        db::TtbTable& employees = host.Component(AcrlComponent::tblEmpMaster);
        if (!employees.Active()) employees.Open();
        // A fatal assertion inside a void helper returns from the helper only, so the test goes on
        // with the cursor wherever it was.
        ASSERT_TRUE(employees.FindKey({empNo}));
    }
    // Walks the component from First to Eof under whatever filter it currently has, so results
    // depend on the filter the library left behind.
    std::vector<std::string> Column(AcrlComponent component, const char* field) {
        db::TtbTable& table = host.Component(component);
        std::vector<std::string> values;
        for (table.First(); !table.Eof(); table.Next()) values.push_back(table.FieldByName(field)->AsString());
        return values;
    }

    // The host is declared before lib so it is constructed first; lib is initialised with a
    // reference to it.
    AcrlTestHost host;
    AcrlLib lib{host};
};

TEST_F(AcrlLibTablesTest, HistoryRowsAreFoundByTheirFixedCommentsAndUsers) {
    Install();
    AddWorkingEmployee("E1");
    AddWorkingEmployee("E2");
    AddHistory("E1", Day(2024, 1, 1), "VAC", kHistSysAdd, "Accrued hours added by system.", "0.00", "10.00");
    AddHistory("E1", Day(2024, 1, 1), "VAC", kHistSysAdd, kGlobalCarryOverComment, "10.00", "8.00");
    AddHistory("E1", Day(2024, 2, 1), "VAC", kHistUserEdit, kManualChangeComment, "8.00", "6.00");
    AddHistory("E1", Day(2024, 3, 1), "VAC", kHistSysSub, "System deducted hours taken by employee.", "6.00", "4.00");
    AddHistory("E1", Day(2024, 3, 1), "SIC", kHistSysAdd, "Accrued hours added by system.", "0.00", "3.00");
    AddHistory("E2", Day(2024, 4, 1), "VAC", kHistSysAdd, kGlobalCarryOverComment, "0.00", "99.00");
    Commit();
    Select("E1");

    // Row 132 gives E1 a carry-over entry on 1 January; the April entry belongs to E2 and is not
    // seen while E1 is selected.
    EXPECT_TRUE(lib.HasGlobalCarryOverEntry("VAC", D(2024, 1, 1)));
    EXPECT_FALSE(lib.HasGlobalCarryOverEntry("VAC", D(2024, 4, 1)));  // another employee's row
    EXPECT_TRUE(lib.HistoryEntryExists("Accrued hours added by system.", "VAC", D(2024, 1, 1)));
    // On 1 March the only row with that comment is for SIC, and the VAC row that day is the
    // deduction, so the VAC lookup fails.
    EXPECT_FALSE(lib.HistoryEntryExists("Accrued hours added by system.", "VAC", D(2024, 3, 1)));
    // The apostrophe must be escaped inside the filter literal for the lookup to simply find
    // nothing.
    EXPECT_FALSE(lib.HistoryEntryExists("It's not there.", "VAC", D(2024, 1, 1)));  // quote in the comment

    // Readers put the previous filter back.
    db::TtbTable& history = host.Component(AcrlComponent::tblAcrlHist);
    // A user filter set before the readers run; the last expectation checks it is restored after
    // they finish.
    history.SetFilter("HISTUser = 'SYSADD'");
    // The latest E1 VAC row is the 1 March deduction written with kHistSysSub, and it is found
    // although the preset filter names only SYSADD rows.
    EXPECT_EQ(DateToText(lib.GetLastHistoryDate("VAC")), "3/1/2024");
    EXPECT_EQ(lib.GetLastHistoryDate("XXX"), 0);
    // The last VAC row on or before 15 February is the 1 February edit whose new hours are 6.00;
    // before the first row the balance is 0.
    EXPECT_DOUBLE_EQ(lib.GetHistoryBalanceAt("VAC", D(2024, 2, 15)), 6);
    EXPECT_DOUBLE_EQ(lib.GetHistoryBalanceAt("VAC", D(2023, 12, 31)), 0);
    EXPECT_EQ(history.Filter(), "HISTUser = 'SYSADD'");

    // The system's rows from a date go, the manual edits stay.
    lib.DeleteSystemHistoryFrom("VAC", D(2024, 1, 1));
    // The filter is cleared so Column lists every row the table shows, not just the SYSADD ones.
    history.SetFilter("");
    EXPECT_EQ(Column(AcrlComponent::tblAcrlHist, "HISTUser"),
              (std::vector<std::string>{"USEREDIT", "SYSADD"}));  // VAC edit, SIC row
}

TEST_F(AcrlLibTablesTest, ReplayUserEditsRebasesChangesAndKeepsBalancesSetByHand) {
    Install();
    AddWorkingEmployee("E1");
    AddHistory("E1", Day(2024, 2, 1), "VAC", kHistSysAdd, "Accrued hours added by system.", "0.00", "50.00");
    AddHistory("E1", Day(2024, 2, 10), "VAC", kHistUserEdit, kManualSetComment, "50.00", "40.00");
    AddHistory("E1", Day(2024, 2, 20), "VAC", kHistUserEdit, kManualChangeComment, "35.00", "30.00");
    AddHistory("E1", Day(2024, 3, 5), "VAC", kHistUserEdit, kManualChangeComment, "30.00", "32.50");
    Commit();
    Select("E1");

    // Replaying from 50: the 10 February set row keeps its new value, 40, and the 20 February
    // change of -5 is re-based onto it, giving 35; the March row is outside the period.
    EXPECT_DOUBLE_EQ(lib.ReplayUserEdits("VAC", 50, D(2024, 2, 1), D(2024, 2, 29)), 35);
    db::TtbTable& history = host.Component(AcrlComponent::tblAcrlHist);
    history.SetFilter("");
    std::vector<std::string> rows;
    for (history.First(); !history.Eof(); history.Next())
        rows.push_back(history.FieldByName("HISTOldHoursAwarded")->AsString() + ">" +
                       history.FieldByName("HISTNewHoursAwarded")->AsString());
    // The change row now reads 40.00>35.00 instead of 35.00>30.00, while the set row and the March
    // row are left as written.
    EXPECT_EQ(rows, (std::vector<std::string>{"0.00>50.00", "50.00>40.00", "40.00>35.00", "30.00>32.50"}));

    // No edit in the period: the balance; a one-day period on the edit's day re-bases it.
    EXPECT_DOUBLE_EQ(lib.ReplayUserEdits("VAC", 12, D(2024, 4, 1), D(2024, 4, 30)), 12);
    // The 5 March change of +2.5 is applied to the given 20, giving 22.5.
    EXPECT_DOUBLE_EQ(lib.ReplayUserEdits("VAC", 20, D(2024, 3, 4), D(2024, 3, 5)), 22.5);
    // Equal dates without an edit that day add the changes of the manual rows standing last up to that day
    // (+2.5, -5 and -10, back to the system's row).
    EXPECT_DOUBLE_EQ(lib.ReplayUserEdits("VAC", 10, D(2024, 3, 10), D(2024, 3, 10)), -2.5);
    // Up to 5 February the latest VAC row is the system's, so no edit is added to the 10.
    EXPECT_DOUBLE_EQ(lib.AddTrailingUserEdits("VAC", 10, D(2024, 2, 5)), 10);  // last row is the system's
}

TEST_F(AcrlLibTablesTest, DeletePrevCalcAndHistoryWithAndWithoutAPreviousCalculation) {
    Install();
    AddWorkingEmployee("E1");
    AddWorkingEmployee("E2");
    AddHistory("E1", Day(2024, 2, 1), "VAC", kHistSysAdd, "x", "0", "1");
    AddHistory("E2", Day(2024, 2, 1), "VAC", kHistSysAdd, "x", "0", "1");
    AddHistory("E2", Day(2024, 2, 2), "VAC", kHistUserEdit, "y", "1", "2");
    Table("ACCRUAL_PREVIOUS").Text("EmpNo", "E1").Day("PREVCalcDate", Day(2024, 2, 1)).Post();
    Commit();

    // E2 has history but no ACCRUAL_PREVIOUS row, and its history is still removed.
    Select("E2");  // never calculated: no previous row, the history still goes
    lib.DeletePrevCalcAndHistory();
    Select("E1");
    lib.DeletePrevCalcAndHistory();
    // A fresh table on the alias has no filter or position from the host, so IsEmpty checks every
    // row of each table, for both employees.
    db::TtbTable all;
    all.SetDatabaseName(fixture::kDatabaseAlias);
    all.SetTableName("ACCRUAL_HISTORY");
    all.Open();
    EXPECT_TRUE(all.IsEmpty());
    all.Close();
    all.SetTableName("ACCRUAL_PREVIOUS");
    all.Open();
    EXPECT_TRUE(all.IsEmpty());
}

// The rule row limits VAC under policy P to a carry-over of 40 and a balance of 80.
TEST_F(AcrlLibTablesTest, LimitsLogTheirReductionAndBalancesStoreAtMostToday) {
    Install();
    Table("ACCRUAL_POLICY_RULES")
        .Text("POLPolicyName", "P")
        .Text("POLPaycode", "VAC")
        .Number("RULEMaxCarryOver", 40)
        .Number("RULEMaxBalance", 80)
        .Post();
    Commit();
    // Filtering to the P/VAC rule comes first so the checks below see that rule's limits.
    lib.FilterPayCodeRules("P", "VAC");

    // Values equal to a limit are not reductions: both checks return false and nothing is logged.
    EXPECT_FALSE(lib.CheckMaxCarryOver("E1", "VAC", 40, D(2024, 1, 1)));
    EXPECT_FALSE(lib.CheckMaxBalance("E1", "VAC", 80, D(2024, 1, 1)));
    EXPECT_TRUE(host.log.empty());
    // 42.5 over 40 and 81 over 80 each return true and add one information line with code 34000.
    EXPECT_TRUE(lib.CheckMaxCarryOver("E1", "VAC", 42.5, D(2024, 1, 1)));
    EXPECT_TRUE(lib.CheckMaxBalance("E1", "VAC", 81, D(2024, 7, 4)));
    ASSERT_EQ(host.log.size(), 2u);
    EXPECT_EQ(host.log[0].kind, 'I');
    EXPECT_EQ(host.log[0].code, 34000);
    // Hours are written without trailing zeros (42.5, 40) and the date as month/day/year.
    EXPECT_EQ(host.log[0].text, "#E1 VAC Maximum carry over exceeded, reduction from 42.5 to 40 on 1/1/2024.");
    EXPECT_EQ(host.log[1].text, "#E1 VAC Maximum balance exceeded, reduction from 81 to 80 on 7/4/2024.");

    lib.SaveAccrualBalance("E1", "VAC", 12.5, D(2024, 1, 31));
    // The second VAC save replaces the first, and its date later than today is stored as today,
    // 6/15/2024.
    lib.SaveAccrualBalance("E1", "VAC", 13, D(2025, 1, 31));  // after today: today
    lib.SaveAccrualBalance("E1", "SIC", 0, D(2024, 2, 1));
    db::TtbTable& detail = host.Component(AcrlComponent::tblMyAcrlDet);
    ASSERT_TRUE(detail.FindKey({"E1", "VAC"}));
    // Hours of 13 are stored as "13.00", while the zero SIC balance below reads back as "0".
    EXPECT_EQ(detail.FieldByName("ADETHours")->AsString(), "13.00");
    EXPECT_EQ(detail.FieldByName("ADETHoursUnawarded")->AsString(), "0");
    EXPECT_EQ(DateToText(detail.FieldByName("ADETDate")->AsDateTime()), "6/15/2024");
    ASSERT_TRUE(detail.FindKey({"E1", "SIC"}));
    EXPECT_EQ(detail.FieldByName("ADETHours")->AsString(), "0");
    EXPECT_EQ(DateToText(detail.FieldByName("ADETDate")->AsDateTime()), "2/1/2024");
    // One detail row per employee and pay code: two saves for VAC and one for SIC leave two rows.
    EXPECT_EQ(detail.RecordCount(), 2);
}

TEST_F(AcrlLibTablesTest, AwardTablesTakeTheFirstMatchingRowByConnector) {
    Install();
    // Hire date 3 July 2010 is what the "Hire Date" award rows compare against.
    AddWorkingEmployee("E1", Day(2010, 7, 3));
    auto award = [&](const char* rule, const char* type, const char* startOp, double beg, const char* endOp, double end,
                     const char* connector, double hours, int startDate = 0, int endDate = 0) {
        Table("ACCRUAL_AWARD_HOURS")
            .Text("AWDPolicy", "P")
            .Text("AWDPayCode", "VAC")
            .Text("AWDRuleIdentifier", rule)
            .Text("AWDRuleType", type)
            .Text("AWDUserDate", "Hire Date")
            .Text("AWDStartDateReq", startOp)
            .Number("AWDBegHoursInterval", beg)
            .Day("AWDStartDate", startDate)
            .Text("AWDEndDateReq", endOp)
            .Number("AWDEndHoursInterval", end)
            .Day("AWDEndDate", endDate)
            .Text("AWDConnector", connector)
            .Number("AWDHoursToAward", hours)
            .Post();
    };
    // Hours rows of rule "40 Hours": AND with a failing start is never checked for its end.
    award("40 Hours", "HoursType", ">", 100, "<", 1000, "AND", 1);
    // Traces: 150 passes row 1 and gets 1; 55 fails row 1's start and passes row 2 (over 50, at
    // most 60) for 2; 5 fails both and meets row 3's OR end (under 10) for 3; 70 fails rows 1 to 3
    // and takes the NONE row, at least 0, for 4.
    award("40 Hours", "HoursType", ">", 50, "<=", 60, "AND", 2);
    award("40 Hours", "HoursType", ">", 500, "<", 10, "OR", 3);
    award("40 Hours", "HoursType", ">=", 0, "<", 0, "NONE", 4);
    // Date rows of rule "1 Years": by the time of year of the hire date (3 July).
    award("1 Years", "DateType", "<", 0, "<", 0, "NONE", 7, Day(2000, 7, 1));
    // Row 5 needs 3 July before 1 July and fails; row 6 needs 3 July between 1 and 3 July
    // inclusive and awards 8.
    award("1 Years", "DateType", ">=", 0, "<=", 0, "AND", 8, Day(2000, 7, 1), Day(2000, 7, 3));
    Commit();
    Select("E1");

    struct Case {
        double quantity;
        double hours;
    };
    for (const Case& c : std::vector<Case>{{150, 1}, {55, 2}, {5, 3}, {70, 4}}) {
        // The rule filter is set again before every lookup, as GetAwardHours works on the rows of
        // that filter.
        lib.FilterRuleAwards("P", "VAC", "40 Hours");
        EXPECT_DOUBLE_EQ(lib.GetAwardHours("E1", "P", "VAC", c.quantity), c.hours) << c.quantity;
    }
    lib.FilterRuleAwards("P", "VAC", "1 Years");
    EXPECT_DOUBLE_EQ(lib.GetAwardHours("E1", "P", "VAC", 0), 8);
    lib.FilterRuleAwards("P", "VAC", "2 Years");
    // A rule with no rows awards 0 hours, and the rule's filter stays on the component afterwards.
    EXPECT_DOUBLE_EQ(lib.GetAwardHours("E1", "P", "VAC", 0), 0);
    EXPECT_EQ(host.Component(AcrlComponent::tblHoursToAward).Filter(),
              " AWDPolicy  = 'P' AND  AWDPayCode = 'VAC' AND  AWDRuleIdentifier = '2 Years'");

    lib.DeleteRuleAwardHours("P", "VAC", "40 Hours");
    // The "1 Years" rows are listed, so the delete did not leave the "2 Years" filter in place.
    EXPECT_EQ(Column(AcrlComponent::tblHoursToAward, "AWDRuleIdentifier"),
              (std::vector<std::string>{"1 Years", "1 Years"}));
    lib.DeletePolicyAwardHours("P");
    EXPECT_TRUE(Column(AcrlComponent::tblHoursToAward, "AWDPolicy").empty());
}

TEST_F(AcrlLibTablesTest, InactiveDaysCountEndMinusStartUpToTheDate) {
    Install();
    Table("ACCRUAL_INACTIVE_EMP")
        .Text("EmpNo", "E1")
        .Day("INAVStartDate", Day(2024, 1, 10))
        .Day("INAVEndDate", Day(2024, 1, 15))
        .Post();
    Table("ACCRUAL_INACTIVE_EMP")
        .Text("EmpNo", "E1")
        .Day("INAVStartDate", Day(2024, 3, 1))
        .Day("INAVEndDate", Day(2024, 3, 10))
        .Post();
    Table("ACCRUAL_INACTIVE_EMP")
        .Text("EmpNo", "E2")
        .Day("INAVStartDate", Day(2024, 2, 1))
        .Day("INAVEndDate", Day(2024, 2, 20))
        .Post();
    Commit();
    struct Case {
        TDateTime date;
        int days;
    };
    // E1 is away 10 to 15 January (5 days) and 1 to 10 March (9 days); a date inside a period
    // counts up to that date, e.g. 5 March gives 5 + 4 = 9, and E2's February rows never count.
    for (const Case& c : std::vector<Case>{{D(2024, 1, 1), 0},
                                           {D(2024, 1, 12), 2},
                                           {D(2024, 2, 25), 5},
                                           {D(2024, 3, 5), 9},
                                           {D(2024, 3, 10), 14},
                                           {D(2024, 3, 20), 14}})
        EXPECT_EQ(lib.GetInactiveDays("E1", c.date), c.days) << DateToText(c.date);
}

TEST_F(AcrlLibTablesTest, ExtensionRowsByEntryType) {
    Install();
    AddWorkingEmployee("E1", Day(2010, 7, 3));
    // Rows are written with the first 15 characters, and the lookups below pass the full name,
    // which the filter at the end shows cut to "Full Time Hourl".
    const std::string longPolicy = "Full Time Hourly Staff";  // 22 characters: stored as 15
    auto feature = [&](const std::string& policy, int type) -> fixture::TableWriter& {
        return Table("ACCRUAL_NEW_FEATURES")
            .Text("POLPolicyName", policy.substr(0, 15))
            .Text("POLPaycode", "VAC")
            .Integer("NEWTypeOfEntry", type);
    };
    feature(longPolicy, 1).Boolean("NEWLogFeature1", false).Post();
    feature(longPolicy, 2).Boolean("NEWLogFeature2", false).Post();
    feature(longPolicy, 2)
        .Text("NEWStrFeature1", "1 Years")
        .Text("NEWStrFeature2", "Date")
        .Text("NEWStrFeature3", "04/01")
        .Post();
    feature(longPolicy, 2).Text("NEWStrFeature1", "2 Years").Text("NEWStrFeature2", "Hire Date").Post();
    feature(longPolicy, 3).Text("NEWStrFeature4", "2 Years").Number("NEWFltFeature2", 120).Post();
    feature(longPolicy, 3).Text("NEWStrFeature4", "ALL").Number("NEWFltFeature2", 80).Post();
    feature(longPolicy, 4).Text("NEWStrFeature5", "VTK").Post();
    feature(longPolicy, 4).Text("NEWStrFeature5", "VT2").Post();
    feature(longPolicy, 5).Text("NEWStrFeature6", "PAY").Number("NEWFltFeature3", 40).Post();
    feature("Other", 1).Boolean("NEWLogFeature1", false).Post();
    Commit();
    Select("E1");

    // 1: type of award; a missing row is created as "Hours to Award", the placeholder never gets one.
    EXPECT_FALSE(lib.GetHoursToAwardType(longPolicy, "VAC", 1));
    EXPECT_TRUE(lib.GetHoursToAwardType(longPolicy, "SIC", 1));
    EXPECT_TRUE(lib.GetHoursToAwardType(longPolicy, kNoneSelected, 1));
    lib.SetHoursToAwardType(longPolicy, "VAC", 1, true);
    EXPECT_TRUE(lib.GetHoursToAwardType(longPolicy, "VAC", 1));
    // 2: global carry-over type and the per-rule dates.
    EXPECT_FALSE(lib.GetGlobalCarryOverType(longPolicy, "VAC", 2));
    EXPECT_TRUE(lib.GetGlobalCarryOverType(longPolicy, "SIC", 2));
    std::string monthDay;
    // A rule with a "Date" entry returns its stored text as written, "04/01".
    lib.GetRuleCarryOverMonthDay("E1", longPolicy, "VAC", monthDay, "1 Years");
    EXPECT_EQ(monthDay, "04/01");
    // A rule set to "Hire Date" takes the employee's hire date as month/day without leading zeros,
    // here "7/3"; an unknown rule gives empty.
    lib.GetRuleCarryOverMonthDay("E1", longPolicy, "VAC", monthDay, "2 Years");
    EXPECT_EQ(monthDay, "7/3");
    lib.GetRuleCarryOverMonthDay("E1", longPolicy, "VAC", monthDay, "9 Years");
    EXPECT_EQ(monthDay, "");
    // 3: hours to qualify, the first row of the rule or "ALL".
    EXPECT_DOUBLE_EQ(lib.GetHoursRequired(longPolicy, "VAC", "2 Years", 5), 120);
    EXPECT_DOUBLE_EQ(lib.GetHoursRequired(longPolicy, "VAC", "1 Years", 5), 80);
    EXPECT_DOUBLE_EQ(lib.GetHoursRequired(longPolicy, "SIC", "1 Years", 5), 5);
    // 4: deducting pay codes, appended.
    std::vector<std::string> codes{"OLD"};
    // The codes are appended after "OLD" in row order, not substituted for the list.
    lib.GetDeductingPayCodes(longPolicy, "VAC", codes);
    EXPECT_EQ(codes, (std::vector<std::string>{"OLD", "VTK", "VT2"}));
    // 5: the paid pay code, or none with 99999.
    std::string paid;
    double maxHours = 0;
    lib.GetPaidPayCode(longPolicy, "VAC", paid, maxHours);
    EXPECT_EQ(paid, "PAY");
    EXPECT_DOUBLE_EQ(maxHours, 40);
    // Without a type-5 row the pay code is cleared and the maximum is set to 99999.
    lib.GetPaidPayCode(longPolicy, "SIC", paid, maxHours);
    EXPECT_EQ(paid, "");
    EXPECT_DOUBLE_EQ(maxHours, 99999);

    // The list filter writes the entry type unquoted; deletes take their rows and clear the filter.
    lib.FilterNewFeatures(longPolicy, "VAC", 4);
    db::TtbTable& features = host.Component(AcrlComponent::tblNewFeatures);
    EXPECT_EQ(features.Filter(), "POLPolicyName = 'Full Time Hourl' AND POLPayCode = 'VAC' AND NEWTypeOfEntry = 4");
    // Deleting the VAC type-4 entries leaves the component with an empty filter.
    lib.DeleteNewFeatureEntries(longPolicy, "VAC", 4);
    EXPECT_EQ(features.Filter(), "");
    // The policy-wide delete of type 3 removes those rows, and the type-4 rows are already gone;
    // "Other" keeps its row.
    lib.DeletePolicyNewFeatures(longPolicy, 3);
    lib.FilterNewFeatures(longPolicy, "VAC", 4);
    EXPECT_TRUE(features.IsEmpty());
    lib.FilterNewFeatures(longPolicy, "VAC", 3);
    EXPECT_TRUE(features.IsEmpty());
    lib.FilterNewFeatures("Other", "VAC", 1);
    EXPECT_FALSE(features.IsEmpty());
}

TEST_F(AcrlLibTablesTest, PolicySetupCheckNamesWhatIsMissing) {
    Install();
    Commit();
    // Each failing step logs one line naming what is missing and records the recalculate command
    // as disabled, so three calls give three lines and three false entries.
    EXPECT_FALSE(lib.CheckPolicySetup());
    Table("ACCRUAL_POLICY").Text("POLPolicyName", "P").Text("POLWorkedType", "HoursWorked").Post();
    Commit();
    EXPECT_FALSE(lib.CheckPolicySetup());
    Table("ACCRUAL_PAYCODES").Text("POLPolicyName", "P").Text("PAYPaycode", "VAC").Post();
    Commit();
    EXPECT_FALSE(lib.CheckPolicySetup());
    ASSERT_EQ(host.log.size(), 3u);
    EXPECT_EQ(host.log[0].text, "There is no Poliy Defined.");
    EXPECT_EQ(host.log[1].text, "There is no Pay Code Defined.");
    EXPECT_EQ(host.log[2].text, "There is no Rule Defined.");
    // The missing-rule message is an error with code 60000.
    EXPECT_EQ(host.log[2].kind, 'E');
    EXPECT_EQ(host.log[2].code, 60000);
    EXPECT_EQ(host.recalculateEnabled, (std::vector<bool>{false, false, false}));

    Table("ACCRUAL_POLICY_RULES")
        .Text("POLPolicyName", "P")
        .Text("POLPaycode", "VAC")
        .Text("RULEScriptFile", "No Interval")
        .Post();
    Commit();
    // With policy, pay code and rule present the check passes and logs nothing more.
    EXPECT_TRUE(lib.CheckPolicySetup());
    EXPECT_EQ(host.log.size(), 3u);
    EXPECT_EQ(lib.GetPolicyType("P"), "HoursWorked");
    EXPECT_EQ(lib.GetPolicyType("Q"), "");
    // VAC's only rule is "No Interval"; a pay code with no rule at all reports true.
    EXPECT_FALSE(lib.PayCodeUsesIntervals("P", "VAC"));
    EXPECT_TRUE(lib.PayCodeUsesIntervals("P", "SIC"));  // no rule
    Table("ACCRUAL_POLICY_RULES")
        .Text("POLPolicyName", "P")
        .Text("POLPaycode", "VAC")
        .Text("RULEScriptFile", "Interval")
        .Post();
    Commit();
    // Once a rule with "Interval" is added the pay code uses intervals, and both rules are
    // counted.
    EXPECT_TRUE(lib.PayCodeUsesIntervals("P", "VAC"));
    EXPECT_EQ(lib.CountRules("P", "VAC"), 2);
}

TEST_F(AcrlLibTablesTest, OptionRowsAndTheirDefaults) {
    Install();
    Table("ACCRUAL_OPTIONS").Text("OPTName", "NONUSEDHOURS").Integer("OPTValue", 0).Post();
    Table("ACCRUAL_OPTIONS").Text("OPTName", "CLIENTSERVER").Integer("OPTValue", 1).Post();
    Commit();
    // No rows for these two options exist, and each reads as 1.
    EXPECT_EQ(lib.GetBonusOption(), 1);
    EXPECT_EQ(lib.GetTimeEmployedOption(), 1);
    EXPECT_TRUE(lib.IsNonUsedHoursOn());

    // Reading the settings flag inserts it with 0 when missing and disables the recalculate
    // command.
    EXPECT_EQ(lib.GetSettingsReady(), 0);  // inserted with 0, commands off
    EXPECT_EQ(host.recalculateEnabled, (std::vector<bool>{false}));
    lib.SetSettingsReady(1);
    EXPECT_EQ(lib.GetSettingsReady(), 1);
    lib.DeleteClientServerOption();
    // The option table is keyed by name, so after the delete FindKey on "CLIENTSERVER" fails.
    EXPECT_FALSE(host.Component(AcrlComponent::tbAcrlOptions).FindKey({"CLIENTSERVER"}));
}

TEST_F(AcrlLibTablesTest, DailyHoursFiltersSumTheEmployeesHoursOfThePayCodes) {
    Install();
    AddWorkingEmployee("E1");
    AddWorkingEmployee("E2");
    int serial = 0;
    auto hours = [&](const char* empNo, int day, const char* payCode, int minutes) {
        Table("DLY_HOUR")
            .Text("EmpNo", empNo)
            .Day("CalcDate", day)
            .Integer("SerialNo", ++serial)
            .Text("PayCode", payCode)
            .Integer("ZoneHour", minutes)
            .Post();
    };
    // ZoneHour is in minutes: E1 has 9 hours of REG and OT on 1 March, 7.5 on 2 March, VAC only on
    // 3 March and 4 REG hours on 4 March; E2's 999 minutes are never included.
    hours("E1", Day(2024, 3, 1), "REG", 480);
    hours("E1", Day(2024, 3, 1), "OT", 60);
    hours("E1", Day(2024, 3, 2), "REG", 450);
    hours("E1", Day(2024, 3, 3), "VAC", 480);
    hours("E1", Day(2024, 3, 4), "REG", 240);
    hours("E2", Day(2024, 3, 1), "REG", 999);
    Commit();
    Select("E1");

    // An empty pay-code list gives false and leaves the filter empty.
    EXPECT_FALSE(lib.FilterDailyHoursUpTo({}, D(2024, 3, 4)));
    EXPECT_EQ(host.Component(AcrlComponent::tblDailyHours).Filter(), "");

    const std::vector<std::string> worked{"REG", "OT"};
    // Up to and including 2 March: 9 + 7.5 = 16.5 hours.
    ASSERT_TRUE(lib.FilterDailyHoursUpTo(worked, D(2024, 3, 2)));
    EXPECT_DOUBLE_EQ(lib.SumDailyHours(), 16.5);
    // Between 2 and 4 March both ends count: 7.5 + 4 = 11.5.
    ASSERT_TRUE(lib.FilterDailyHoursBetween(worked, D(2024, 3, 2), D(2024, 3, 4)));
    EXPECT_DOUBLE_EQ(lib.SumDailyHours(), 11.5);
    // 1 to 4 March covers the 1st to the 3rd; the 3rd has only VAC, so again 16.5.
    ASSERT_TRUE(lib.FilterDailyHoursPeriod(worked, D(2024, 3, 1), D(2024, 3, 4)));
    EXPECT_DOUBLE_EQ(lib.SumDailyHours(), 16.5);  // the end day is not in the period
    ASSERT_TRUE(lib.FilterDailyHoursPeriod(worked, D(2024, 3, 1), D(2024, 3, 2)));
    EXPECT_EQ(host.Component(AcrlComponent::tblDailyHours).Filter(),
              "( CalcDate = '3/1/2024') AND ( ( PayCode = 'REG') OR ( PayCode = 'OT') )");
    EXPECT_DOUBLE_EQ(lib.SumDailyHours(), 9);
    // With equal start and end the one day is included, giving VAC's 480 minutes, 8 hours.
    ASSERT_TRUE(lib.FilterDailyHoursPeriod({"VAC"}, D(2024, 3, 3), D(2024, 3, 3)));
    EXPECT_DOUBLE_EQ(lib.SumDailyHours(), 8);
}

TEST_F(AcrlLibTablesTest, PayNonUsedHoursWritesDailyAdditionsAndReplacesAnEarlierRun) {
    Install();
    Table("ACCRUAL_NEW_FEATURES")
        .Text("POLPolicyName", "P")
        .Text("POLPaycode", "VAC")
        .Integer("NEWTypeOfEntry", 5)
        .Text("NEWStrFeature6", "PAY")
        .Number("NEWFltFeature3", 1000)
        .Post();
    Table("ACCRUAL_NEW_FEATURES")
        .Text("POLPolicyName", "Q")
        .Text("POLPaycode", "VAC")
        .Integer("NEWTypeOfEntry", 5)
        .Text("NEWStrFeature6", "PAY")
        .Number("NEWFltFeature3", 100)
        .Post();
    // Each addition is one hour (60 minutes) on 1 January 2024 with an explicit serial number.
    auto addition = [&](const char* empNo, int serial, const char* payCode, const char* reason) {
        Table("DLY_ADD")
            .Text("EmpNo", empNo)
            .Day("CalcDate", Day(2024, 1, 1))
            .Integer("SerialNo", serial)
            .Text("PayCode", payCode)
            .Integer("AddHour", 60)
            .Text("Reason", reason)
            .Post();
    };
    // A row written before payments named their pay code is replaced; SIC's payment into the same pay code is not.
    addition("E1", 1, "PAY", kNonUsedHoursReason);
    // E1 serial 1 uses the older reason and is replaced; serial 2, SIC's payment into PAY, and the
    // manual row stay.
    addition("E1", 2, "PAY", "ACCRUAL: Pay non-used SIC.");
    addition("E1", 3, "PAY", "Manual addition");
    addition("E2", 7, "PAY", kNonUsedHoursReason);
    Commit();

    auto rows = [&] {
        db::TtbTable& additions = host.Component(AcrlComponent::tbDailyAdd);
        additions.SetFilter("");
        std::vector<std::string> texts;
        for (additions.First(); !additions.Eof(); additions.Next())
            texts.push_back(
                additions.FieldByName("EmpNo")->AsString() + " " + additions.FieldByName("SerialNo")->AsString() + " " +
                additions.FieldByName("PayCode")->AsString() + " " + additions.FieldByName("AddHour")->AsString() +
                " " + additions.FieldByName("ZoneCode")->AsString() + " " +
                additions.FieldByName("Reason")->AsString());
        return texts;
    };

    // 600 hours are within P's maximum of 1000, so all are paid: serial 1 goes and serials 4 and 5
    // hold 32760 + 3240 = 36000 minutes, 600 hours, with zone code 1.
    EXPECT_DOUBLE_EQ(lib.PayNonUsedHours("E1", "P", "VAC", D(2024, 1, 1), 600), 600);
    const std::vector<std::string> expected{"E1 2 PAY 60 0 ACCRUAL: Pay non-used SIC.", "E1 3 PAY 60 0 Manual addition",
                                            "E1 4 PAY 32760 1 ACCRUAL: Pay non-used VAC.",
                                            "E1 5 PAY 3240 1 ACCRUAL: Pay non-used VAC.",
                                            "E2 7 PAY 60 0 ACCRUAL: Pay non-used hours."};
    EXPECT_EQ(rows(), expected);
    // A second run for the same day replaces its own rows.
    EXPECT_DOUBLE_EQ(lib.PayNonUsedHours("E1", "P", "VAC", D(2024, 1, 1), 600), 600);
    EXPECT_EQ(rows(), expected);
    // Cut to the most paid.
    EXPECT_DOUBLE_EQ(lib.PayNonUsedHours("E1", "Q", "VAC", D(2024, 1, 1), 600), 100);
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "E1 2 PAY 60 0 ACCRUAL: Pay non-used SIC.", "E1 3 PAY 60 0 Manual addition",
                          "E1 4 PAY 6000 1 ACCRUAL: Pay non-used VAC.", "E2 7 PAY 60 0 ACCRUAL: Pay non-used hours."}));
    // Without a payment row nothing is paid or deleted.
    EXPECT_DOUBLE_EQ(lib.PayNonUsedHours("E1", "R", "VAC", D(2024, 1, 1), 600), 99999);
    EXPECT_EQ(rows().size(), 4u);
}

TEST_F(AcrlLibTablesTest, ReferenceDatesOfAnEmployee) {
    Install();
    AddWorkingEmployee("E1", Day(2010, 7, 3));
    AddWorkingEmployee("E2", Day(2012, 1, 9));
    Table("ACCRUAL_EMP_POLICY")
        .Text("EmpNo", "E1")
        .Text("POLPolicyName", "P")
        .Day("EMPJobDate", Day(2015, 11, 20))
        .Post();
    auto payCode = [&](const char* code, const char* type, const char* strategy, const char* carryOver) {
        Table("ACCRUAL_PAYCODES")
            .Text("POLPolicyName", "P")
            .Text("PAYPaycode", code)
            .Text("PAYStartingDateType", type)
            .Day("PAYUserStartDate", Day(2020, 5, 1))
            .Text("PAYStategyInterval", strategy)
            .Text("PAYGlobCarryOverMMDD", carryOver)
            .Post();
    };
    payCode("HIR", "HIREDATE", "Hire Date", "");
    payCode("JOB", "JOBDATE", "Effective Date", "");
    payCode("USR", "USERDATE", "", "12/31");
    payCode("ODD", "SOMETHING", "", "");
    Table("ACCRUAL_PREVIOUS").Text("EmpNo", "E2").Day("PREVCalcDate", 0).Post();
    Commit();
    Select("E1");

    // HIREDATE takes the hire date, JOBDATE the employee's job date under the policy, USERDATE the
    // pay code's own start date, and any other type gives 0.
    EXPECT_EQ(DateToText(lib.GetPayCodeStartDate("P", "HIR")), "7/3/2010");
    EXPECT_EQ(DateToText(lib.GetPayCodeStartDate("P", "JOB")), "11/20/2015");
    EXPECT_EQ(DateToText(lib.GetPayCodeStartDate("P", "USR")), "5/1/2020");
    EXPECT_EQ(lib.GetPayCodeStartDate("P", "ODD"), 0);
    // E1 has no previous-calculation row, so the last calculation date falls back to the pay
    // code's start date.
    EXPECT_EQ(DateToText(lib.GetLastCalcDate("P", "HIR")), "7/3/2010");  // never calculated
    EXPECT_EQ(DateToText(lib.GetAwardReferenceDate("E1", "P", "HIR", "Effective Date")), "11/20/2015");
    EXPECT_EQ(DateToText(lib.GetAwardReferenceDate("E1", "P", "USR", "User Date")), "5/1/2020");

    std::string monthDay;
    // The strategy picks the source: "Hire Date" gives 7/3 and "Effective Date" the job date
    // 11/20, while USR has no strategy and returns its stored "12/31".
    lib.GetGlobalCarryOverMonthDay("E1", "P", "HIR", monthDay);
    EXPECT_EQ(monthDay, "7/3");
    lib.GetGlobalCarryOverMonthDay("E1", "P", "JOB", monthDay);
    EXPECT_EQ(monthDay, "11/20");
    lib.GetGlobalCarryOverMonthDay("E1", "P", "USR", monthDay);
    EXPECT_EQ(monthDay, "12/31");
    lib.GetGlobalCarryOverMonthDay("E1", "P", "XXX", monthDay);
    EXPECT_EQ(monthDay, "");

    // E2's previous row has date 0, which reads as today; E2 has no job date under P, so the
    // effective-date lookups give 0 and empty.
    Select("E2");  // a previous calculation row without a date: today
    EXPECT_EQ(DateToText(lib.GetLastCalcDate("P", "HIR")), "6/15/2024");
    EXPECT_EQ(lib.GetAwardReferenceDate("E2", "P", "HIR", "Effective Date"), 0);
    lib.GetGlobalCarryOverMonthDay("E2", "P", "JOB", monthDay);
    EXPECT_EQ(monthDay, "");
}

TEST_F(AcrlLibTablesTest, FixedRowsAndPolicyDeletes) {
    Install();
    for (const char* interval : {"1 Years", "2 Years"})
        Table("ACCRUAL_RULE_REP")
            .Text("POLPolicyName", "P")
            .Text("POLPaycode", "VAC")
            .Text("RULEInterval", interval)
            .Post();
    Table("ACCRUAL_RULE_REP")
        .Text("POLPolicyName", "P")
        .Text("POLPaycode", "SIC")
        .Text("RULEInterval", "1 Years")
        .Post();
    Table("ACCRUAL_RULE_REP")
        .Text("POLPolicyName", "Q")
        .Text("POLPaycode", "VAC")
        .Text("RULEInterval", "1 Years")
        .Post();
    Table("ACCRUAL_POLICY")
        .Text("POLPolicyName", "P")
        .Text("POLDupePayCode1", "VAC")
        .Text("POLDupePayCode3", "SIC")
        .Post();
    Table("ACCRUAL_NO_INTERVAL").Text("EmpNo", "E1").Day("NOIAwardDate", Day(2024, 5, 1)).Post();
    Commit();

    lib.FillHoursRequirements();
    // A second fill leaves the same four rows, so filling does not duplicate them.
    lib.FillHoursRequirements();
    EXPECT_EQ(Column(AcrlComponent::tblAcrlHoursReq, "HREQCode"),
              (std::vector<std::string>{"ALLOVER100", "ALLOW100", "ALLOWANY", "MINHOURS"}));
    EXPECT_EQ(Column(AcrlComponent::tblAcrlHoursReq, "HREQDescription")[2], "Allow accruals up to and over 100%");

    // Only P's VAC "2 Years" row goes; P's SIC row, P's VAC "1 Years" row and Q's row stay.
    lib.DeleteRuleRepeat("P", "VAC", "2 Years");
    EXPECT_EQ(Column(AcrlComponent::tblRuleRepeat, "POLPaycode"), (std::vector<std::string>{"SIC", "VAC", "VAC"}));
    lib.DeleteRuleRepeats("P", "SIC");
    // The pay-code delete removes P's SIC row and the policy delete the rest of P, leaving only Q.
    lib.DeletePolicyRuleRepeats("P");
    EXPECT_EQ(Column(AcrlComponent::tblRuleRepeat, "POLPolicyName"), (std::vector<std::string>{"Q"}));

    // Both duplicate pay-code columns of policy P are blanked.
    lib.ClearDuplicatePayCodes("P");
    EXPECT_EQ(Column(AcrlComponent::tblAcrlPol, "POLDupePayCode1"), (std::vector<std::string>{""}));
    EXPECT_EQ(Column(AcrlComponent::tblAcrlPol, "POLDupePayCode3"), (std::vector<std::string>{""}));

    // Only awards dated after the given date are dropped: 1 May is kept against 1 May and dropped
    // against 30 April.
    lib.DropLaterNoIntervalAward("E1", D(2024, 5, 1));  // not after: stays
    EXPECT_EQ(Column(AcrlComponent::tblNoIntervalHrs, "EmpNo").size(), 1u);
    lib.DropLaterNoIntervalAward("E1", D(2024, 4, 30));
    EXPECT_TRUE(Column(AcrlComponent::tblNoIntervalHrs, "EmpNo").empty());
}

TEST_F(AcrlLibTablesTest, RuleHelpersAppliedAndNonWorkedPayCodes) {
    Install();
    auto rule = [&](const char* policy, const char* payCode, const char* type, double fromTime, const char* interval,
                    double hoursWorked, const char* fromDate) {
        Table("ACCRUAL_POLICY_RULES")
            .Text("POLPolicyName", policy)
            .Text("POLPaycode", payCode)
            .Text("POLWorkedType", type)
            .Number("RULEFromTime", fromTime)
            .Text("RULEFromInterval", interval)
            .Number("RULEHoursWorked", hoursWorked)
            .Text("RULEFromDate", fromDate)
            .Post();
    };
    rule("T", "VAC", "AdvancedCalc", 1, "Years", 0, "Hire");
    rule("T", "VAC", "AdvancedCalc", 2.5, "Months", 0, "Effective");
    rule("H", "SIC", "HoursWorked", 0, "", 40, "");
    // A rule with an empty policy name, which DeleteIncompleteRules is expected to remove.
    rule("", "SIC", "HoursWorked", 0, "", 10, "");  // left by a dialog that was not saved
    Table("ACCRUAL_PAYCODES")
        .Text("POLPolicyName", "H")
        .Text("PAYPaycode", "SIC")
        .Text("PAYStartingDateType", "HIREDATE")
        .Post();
    for (const char* code : {"REG", "OT"})
        Table("ACCRUAL_APPLIED_PAY")
            .Text("APPLPolicyName", "H")
            .Text("APPLPayCode", "SIC")
            .Text("APPLAppliedPayCode", code)
            .Post();
    Table("ACCRUAL_APPLIED_PAY")
        .Text("APPLPolicyName", "T")
        .Text("APPLPayCode", "SIC")
        .Text("APPLAppliedPayCode", "XX")
        .Post();
    int order = 0;
    for (auto [code, type] : std::vector<std::pair<const char*, int>>{{"REG", 0}, {"VAC", 1}, {"SIC", 1}, {"OT", 0}})
        Table("PAY_CODE").Integer("OrderNo", ++order).Text("PayCode", code).Integer("Paytype", type).Post();
    Commit();

    std::vector<std::string> items{"first"};
    // Each call appends: AdvancedCalc rules add from-time and interval (1 Years, 2.5 Months),
    // HoursWorked rules add hours worked (40 Hours).
    lib.FillRuleIntervals("T", "VAC", items);
    lib.FillRuleIntervals("H", "SIC", items);
    EXPECT_EQ(items, (std::vector<std::string>{"first", "1 Years", "2.5 Months", "40 Hours"}));
    EXPECT_EQ(lib.GetPolicyReferenceDates("T"), 2 + 1);
    EXPECT_EQ(lib.GetPolicyReferenceDates("H"), 1);
    // A policy with no rows counts 0.
    EXPECT_EQ(lib.GetPolicyReferenceDates("X"), 0);

    lib.FilterPayCodeRules("T", "VAC");
    // Under the T/VAC filter the 2.5 Months rule is the last one and the 1 Years rule is not.
    EXPECT_TRUE(lib.IsLastRule("Months", 2.5));
    EXPECT_FALSE(lib.IsLastRule("Years", 1));
    db::TtbTable& rules = host.Component(AcrlComponent::tblAcrlRules);
    const std::string filter = rules.Filter();
    // The delete puts back the rule filter that was active before it.
    lib.DeleteIncompleteRules();
    EXPECT_EQ(rules.Filter(), filter);
    EXPECT_EQ(lib.CountRules("", "SIC"), 0);
    EXPECT_EQ(lib.CountRules("H", "SIC"), 1);

    std::vector<std::string> applied{"stale"};
    // The list is replaced, not appended to, and holds only H's SIC rows, with OT before REG
    // although REG was written first.
    lib.GetAppliedPayCodes("H", "SIC", applied);
    EXPECT_EQ(applied, (std::vector<std::string>{"OT", "REG"}));

    std::vector<std::string> nonWorked;
    // Pay codes with Paytype 1 are listed in OrderNo order, VAC then SIC.
    lib.FillNonWorkedPayCodes(nonWorked);
    EXPECT_EQ(nonWorked, (std::vector<std::string>{"VAC", "SIC"}));
}

}  // namespace
}  // namespace accruals::testing
