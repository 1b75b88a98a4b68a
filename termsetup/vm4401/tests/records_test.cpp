// The settings editor's records on small fixture tables: loading from empty or closed tables, finding
// templates, assignments, employees, terminals and locations, saving templates and messages, and the
// replacement of an employee's terminal assignments (its filter, its quoting and its all-or-nothing write).
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/testing/CommandLineDocs.h"
#include "termsetup/vm4401/HandTempRules.h"
#include "termsetup/vm4401/TEmpTermAssignmentList.h"
#include "termsetup/vm4401/TEmployee.h"
#include "termsetup/vm4401/TEmployeeMessage.h"
#include "termsetup/vm4401/TEmployeeTemplate.h"
#include "termsetup/vm4401/TLocation.h"
#include "termsetup/vm4401/TTerminal.h"
#include "termsetup/vm4401/tests/Vm4401Fixture.h"

namespace termsetup::testing {
namespace {

using Rows = std::vector<std::pair<int, std::string>>;

class SettingsRecordsTest : public Vm4401Test {
protected:
    // Every assignment row, in the order of " 0 - TERM_SEQ_NO+EMPNO".
    static Rows Assignments() {
        auto t = Open("BIO_EMP_TERMASSIGN", " 0 - TERM_SEQ_NO+EMPNO");
        Rows rows;
        for (t->First(); !t->Eof(); t->Next())
            rows.emplace_back(t->FieldByName("TERM_SEQ_NO")->AsInteger(), t->FieldByName("EMPNO")->AsString());
        return rows;
    }
};

// The three inputs are a null pointer, a table object that was never opened, and an opened table
// with no rows. Each record is first given non-default values, so the checks show that a failed
// load resets the fields rather than leaving them as they were.
TEST_F(SettingsRecordsTest, LoadFromDataSetAnswersFalseAndClearsOnAMissingClosedOrEmptyTable) {
    Commit();
    auto empty = Open("BIO_EMP_HNDTMPL", " 0 - EMPNO");
    db::TtbTable closed;
    for (db::TtbTable* table : {static_cast<db::TtbTable*>(nullptr), &closed, empty.get()}) {
        TEmployeeTemplate tmpl;
        tmpl.EMPNO = "X";
        tmpl.AUTHORITY = 3;
        tmpl.Loaded = true;
        EXPECT_FALSE(tmpl.LoadFromDataSet(table));
        EXPECT_EQ(tmpl.EMPNO, "");
        EXPECT_EQ(tmpl.AUTHORITY, 0);
        // Loaded was set to true before the call, so a failed load clears the flag as well as the
        // fields.
        EXPECT_FALSE(tmpl.Loaded);
        TEmployeeMessage message;
        message.LINE1 = "X";
        EXPECT_FALSE(message.LoadFromDataSet(table));
        EXPECT_EQ(message.LINE1, "");
        TEmpTermAssignment assignment;
        assignment.TERM_SEQ_NO = 4;
        EXPECT_FALSE(assignment.LoadFromDataSet(table));
        EXPECT_EQ(assignment.TERM_SEQ_NO, 0);
    }
}

// Locate compares trimmed numbers: " E1 " and "E1  " both land on E1. "E15" and "E9" both miss, so
// the match is on the whole number and not on a prefix.
TEST_F(SettingsRecordsTest, LocateFindsTheTrimmedNumberAndStandsOnItsRow) {
    AddTemplate("E0", 0, 0, 0);
    AddTemplate("E1", 2, 40, 61, 200);
    AddTemplate("E2", 0, 0, 0);
    Commit();
    auto t = Open("BIO_EMP_HNDTMPL", " 0 - EMPNO");
    for (const char* wanted : {" E1 ", "E1", "E1  "}) {
        // Each pass starts with the cursor back on the first row, so a hit shows that Locate moved
        // the cursor to E1.
        t->First();
        ASSERT_TRUE(TEmployeeTemplate::Locate(wanted, t.get())) << wanted;
        TEmployeeTemplate tmpl;
        // LoadFromDataSet reads the current row, so loading right after Locate shows where the
        // cursor stands.
        ASSERT_TRUE(tmpl.LoadFromDataSet(t.get()));
        EXPECT_EQ(tmpl.EMPNO, "E1");
        EXPECT_EQ(tmpl.AUTHORITY, 2);
        EXPECT_EQ(tmpl.REJECTTHRESHOLD, 40);
        EXPECT_EQ(tmpl.TIMEZONE, 61);
        // The fifth AddTemplate argument is a base for the nine DATA fields. Base 200 gives
        // DATA[0] = 201 through DATA[8] = 209, as base 500 gives 501 through 509 in the save test.
        EXPECT_EQ(tmpl.DATA[0], 201);
        EXPECT_EQ(tmpl.DATA[8], 209);
    }
    EXPECT_FALSE(TEmployeeTemplate::Locate("E15", t.get()));
    EXPECT_FALSE(TEmployeeTemplate::Locate("E9", t.get()));
}

TEST_F(SettingsRecordsTest, LoadForEmployeeKeepsTheEmployeesRowsInIndexOrder) {
    AddAssignment(30, "E1");
    AddAssignment(5, "E2");
    AddAssignment(10, "E1");
    AddAssignment(20, "E1");
    Commit();
    auto t = Open("BIO_EMP_TERMASSIGN", " 0 - TERM_SEQ_NO+EMPNO");
    TEmpTermAssignmentList list;
    // LoadForEmployee trims the number and leaves the table on the " 2 - EMPNO" index. E1's rows
    // come back in the order they were added (30, 10, 20), not sorted by sequence number.
    list.LoadForEmployee(" E1", t.get());
    EXPECT_EQ(t->IndexName(), " 2 - EMPNO");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0)->TERM_SEQ_NO, 30);
    EXPECT_EQ(list.Items(1)->TERM_SEQ_NO, 10);
    EXPECT_EQ(list.Items(2)->TERM_SEQ_NO, 20);
    EXPECT_EQ(list.Items(2)->EMPNO, "E1");
    // For an employee with no rows, the list loaded before is emptied rather than kept.
    list.LoadForEmployee("E3", t.get());
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(SettingsRecordsTest, ReplaceForEmployeeReplacesOnlyTheEmployeesRowsAndLeavesItsFilter) {
    AddAssignment(1, "E1");
    AddAssignment(2, "E1");
    AddAssignment(1, "E2");
    AddAssignment(3, "E3");
    Commit();
    auto t = Open("BIO_EMP_TERMASSIGN", " 2 - EMPNO");
    // An empty list only deletes: E1's two rows go, and E2's and E3's rows stay. Afterwards the
    // table is still filtered on the employee it was called for.
    TEmpTermAssignmentList::ReplaceForEmployee("E1", {}, t.get());
    EXPECT_EQ(Assignments(), (Rows{{1, "E2"}, {3, "E3"}}));
    EXPECT_TRUE(t->Filtered());
    EXPECT_EQ(t->Filter(), "EMPNO='E1'");

    // E2 gets {7, 4}. Assignments() reads in TERM_SEQ_NO order and shows 4 before 7, while the
    // employee's own list below keeps 7 then 4.
    TEmpTermAssignmentList::ReplaceForEmployee("E2", {7, 4}, t.get());
    EXPECT_EQ(Assignments(), (Rows{{3, "E3"}, {4, "E2"}, {7, "E2"}}));
    TEmpTermAssignmentList list;
    list.LoadForEmployee("E2", t.get());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->TERM_SEQ_NO, 7);  // appended in the list's order
    EXPECT_EQ(list.Items(1)->TERM_SEQ_NO, 4);
}

// The first call leaves the table filtered on E1, yet the second call still finds and deletes E2's
// rows, so each call sets its own filter.
TEST_F(SettingsRecordsTest, ReplaceForEmployeeTwiceOnOneTableDeletesTheRowsOfBoth) {
    AddAssignment(1, "E1");
    AddAssignment(2, "E2");
    AddAssignment(3, "E2");
    AddAssignment(4, "E3");
    Commit();
    auto t = Open("BIO_EMP_TERMASSIGN", " 2 - EMPNO");
    TEmpTermAssignmentList::ReplaceForEmployee("E1", {}, t.get());
    TEmpTermAssignmentList::ReplaceForEmployee("E2", {}, t.get());
    EXPECT_EQ(Assignments(), (Rows{{4, "E3"}}));
}

TEST_F(SettingsRecordsTest, ReplaceForEmployeeWithAQuoteInTheNumberTouchesOnlyItsOwnRows) {
    // The number holds single quotes. The filter must match it literally, so only this number's
    // row is replaced and E1 and E3 stay.
    const std::string odd = "' OR ''='";
    AddAssignment(1, "E1");
    AddAssignment(2, odd);
    AddAssignment(3, "E3");
    Commit();
    auto t = Open("BIO_EMP_TERMASSIGN", " 2 - EMPNO");
    TEmpTermAssignmentList::ReplaceForEmployee(odd, {9}, t.get());
    EXPECT_EQ(Assignments(), (Rows{{1, "E1"}, {3, "E3"}, {9, odd}}));
}

TEST_F(SettingsRecordsTest, AReplacementRefusedHalfWayLeavesTheEmployeesAssignments) {
    AddAssignment(1, "E1");
    AddAssignment(2, "E1");
    AddAssignment(3, "E2");
    Commit();
    const Rows before = Assignments();
    auto t = Open("BIO_EMP_TERMASSIGN", " 2 - EMPNO");
    int posts = 0;
    // The hook throws on the second Post: the row for 5 is posted, and the row for 6 is refused.
    t->BeforePost = [&](db::TtbTable&) {
        if (++posts == 2) throw rtl::Exception("refused");
    };
    // The exception reaches the caller. The table is back in browse, and every row matches the
    // snapshot, so the deletes and the first append are undone too.
    EXPECT_THROW(TEmpTermAssignmentList::ReplaceForEmployee("E1", {5, 6}, t.get()), rtl::Exception);
    EXPECT_EQ(t->State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(Assignments(), before);
}

// Save writes only AUTHORITY, REJECTTHRESHOLD and TIMEZONE. The in-memory changes to EMPNO and
// DATA must not reach the row.
TEST_F(SettingsRecordsTest, TemplateSaveWritesTheThreeSettingsOnly) {
    AddTemplate("E1", 1, 0, 0, 500);
    Commit();
    auto t = Open("BIO_EMP_HNDTMPL", " 0 - EMPNO");
    TEmployeeTemplate tmpl;
    ASSERT_TRUE(tmpl.LoadFromDataSet(t.get()));
    tmpl.EMPNO = "CHANGED";
    tmpl.DATA.fill(-1);
    tmpl.AUTHORITY = 5;
    tmpl.REJECTTHRESHOLD = 250;
    tmpl.TIMEZONE = 61;
    // The caller puts the table into edit before Save.
    t->Edit();
    ASSERT_TRUE(tmpl.Save(t.get()));

    // A second opened table reads what was stored, not the first table's buffer.
    auto check = Open("BIO_EMP_HNDTMPL", " 0 - EMPNO");
    TEmployeeTemplate saved;
    ASSERT_TRUE(saved.LoadFromDataSet(check.get()));
    EXPECT_EQ(saved.EMPNO, "E1");
    for (int i = 0; i < 9; ++i) EXPECT_EQ(saved.DATA[static_cast<size_t>(i)], 501 + i);
    EXPECT_EQ(saved.AUTHORITY, 5);
    EXPECT_EQ(saved.REJECTTHRESHOLD, 250);
    EXPECT_EQ(saved.TIMEZONE, 61);

    auto empty = Open("BIO_EMP_MESSAGE", " 0 - EMPNO");
    // Save answers false on a table with no rows and on a null table.
    EXPECT_FALSE(tmpl.Save(empty.get()));
    EXPECT_FALSE(tmpl.Save(nullptr));
}

TEST_F(SettingsRecordsTest, MessageSaveInsertsForAnotherEmployeesRowAndEditsItsOwn) {
    AddMessage("E1", "HELLO", "WORLD", true, false);
    Commit();
    auto t = Open("BIO_EMP_MESSAGE", " 0 - EMPNO");
    TEmployeeMessage message;
    // The miss answers false and clears the fields. Save must then insert a row for E2 rather than
    // overwrite E1's row, where the cursor still stands.
    EXPECT_FALSE(message.FindByEmpNo("E2", t.get()));  // stands on E1's row
    EXPECT_EQ(message.LINE1, "");
    message.EMPNO = "E2";
    message.LINE1 = "NEW";
    message.DELETE_AFTER_SWIPE = true;
    ASSERT_TRUE(message.Save(t.get()));

    // The padded number finds E1. This Save edits that row in place, so the check below counts two
    // rows, not three.
    ASSERT_TRUE(message.FindByEmpNo(" E1 ", t.get()));
    EXPECT_EQ(message.LINE2, "WORLD");
    EXPECT_TRUE(message.CLEAR_LINES);
    message.LINE1 = "CHANGED";
    ASSERT_TRUE(message.Save(t.get()));

    auto check = Open("BIO_EMP_MESSAGE", " 0 - EMPNO");
    EXPECT_EQ(check->RecordCount(), 2);
    TEmployeeMessage e1, e2;
    ASSERT_TRUE(e1.FindByEmpNo("E1", check.get()));
    EXPECT_EQ(e1.LINE1, "CHANGED");
    ASSERT_TRUE(e2.FindByEmpNo("E2", check.get()));
    EXPECT_EQ(e2.LINE1, "NEW");
    EXPECT_TRUE(e2.DELETE_AFTER_SWIPE);
}

// On a miss, the employee lookup leaves the record as it was. The terminal and location lookups
// reset theirs: SEQ_ID becomes 0 and LOCATION becomes empty.
TEST_F(SettingsRecordsTest, EmployeeTerminalAndLocationLookups) {
    AddEmployee("E1", "123", "Smith", "Ann", 1);
    AddEmployee("E2", "7", "Jones", "Bob");
    AddLocation(4, "PLANT");
    AddTerminal(9, 4, "02", "FRONT DOOR");
    Commit();
    auto emp = Open("EMP_MASTER", " 0 - EmpNo");
    TEmployee employee;
    ASSERT_TRUE(employee.FindByEmpNo(" E1", emp.get()));
    EXPECT_EQ(employee.BagId, "123");
    EXPECT_EQ(employee.LstName, "Smith");
    EXPECT_EQ(employee.ActInact, 1);
    // Fields holds the row's other columns by name. "D1" was never passed to AddEmployee, so it
    // comes from the fixture.
    EXPECT_EQ(employee.Fields.at("DptNo"), "D1");
    EXPECT_FALSE(employee.FindByEmpNo("E3", emp.get()));
    EXPECT_EQ(employee.EmpNo, "E1");  // a miss leaves the record as it was

    auto term = Open("BIO_TERMINAL", " 3 - LOC_ID+TERM_NAME");
    TTerminal terminal;
    ASSERT_TRUE(terminal.FindBySeqId(9, term.get()));
    EXPECT_EQ(terminal.TERM_ADDR, "02");
    EXPECT_EQ(terminal.TERM_NAME, "FRONT DOOR");
    EXPECT_EQ(terminal.LOC_ID, 4);
    EXPECT_FALSE(terminal.FindBySeqId(8, term.get()));
    EXPECT_EQ(terminal.SEQ_ID, 0);

    auto loc = Open("BIO_SYS_CONFIG", " 1 - LOCATION");
    TLocation location;
    ASSERT_TRUE(location.FindByLocId(4, loc.get()));
    EXPECT_EQ(location.LOCATION, "PLANT");
    EXPECT_FALSE(location.FindByLocId(5, loc.get()));
    EXPECT_EQ(location.LOCATION, "");
}

// The program's page and the README show the command lines the program takes, as it takes them.
TEST(Vm4401CommandLinesTest, TheDocsShowEachCommandLineItTakes) {
    // The command-line forms that HandTempCommandLines reports must each appear in vm4401.md.
    testsupport::ExpectCommandLinesDocumented("VM4401", termsetup::HandTempCommandLines().Forms(), "vm4401.md");
}

}  // namespace
}  // namespace termsetup::testing
