// The main window's Relays and Assignments pages on a small installation: schedules and their rows edited
// through the page's controls, the check, the leave questions and the enabling; assignments listed, made
// through the selection dialogs, deleted with the hand-template question and moved through the private
// clipboard; the log configuration and settings menus; and the pages' plain rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <climits>
#include <filesystem>

#include "platform/db/TField.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/RadioGroup.h"
#include "platform/ui/controls/Timer.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"
#include "platform/win/RegIniFile.h"
#include "poller/app/AssignmentsPage.h"
#include "poller/app/RelaysPage.h"
#include "poller/app/TfrmVM4400.h"
#include "poller/app/tests/Vm4400WindowFixture.h"
#include "poller/com/fCom.h"
#include "poller/data/Tdm.h"
#include "poller/dialogs/TfrmDelEmpAsgn.h"
#include "poller/dialogs/TfrmLogConfig.h"
#include "poller/dialogs/TfrmRsiAdvSetup.h"
#include "poller/dialogs/TfrmSettings.h"
#include "poller/records/TLocation.h"
#include "poller/records/TTerminal.h"
#include "poller/rsi/TRsi.h"
#include "poller/rsi/TRsiSetupDataObj.h"
#include "shared/selection/TFRangeBasic.h"
#include "tools/fixture/DemoData.h"

namespace poller::testing {
namespace {

// Window tests over the small installation with ADMIN writable. The helpers post rows that
// CreateForm then commits, so they run before it unless a test commits again itself.
class RelaysPageTest : public Vm4400WindowTest {
protected:
    void SetUp() override {
        Vm4400WindowTest::SetUp();
        // Posts the VM4400 rights row for level 1 as writable; tests that need a read-only user
        // change this row later through SetRights and Activate.
        SetReadOnly(false);
    }
    void AddSchedule(int id, const std::string& name) {
        Table("BIO_RELAY_SCHED").Integer("SCHED_ID", id).Text("SCHED_NAME", name).Post();
    }
    // One schedule row holds the duration plus the Monday and Tuesday times; the other weekdays
    // stay empty.
    void AddRow(int schedId, int dur, const std::string& mon, const std::string& tue = "") {
        Table("BIO_RELAY_DET")
            .Integer("SCHED_ID", schedId)
            .Integer("DUR", dur)
            .Text("MON", mon)
            .Text("TUE", tue)
            .Post();
    }
    void AddEmployee(const std::string& empNo, const std::string& last, int actInact = 0) {
        // The badge is the number zero-padded to nine characters, so "100" gives "000000100".
        // Every employee shares the codes C1, D1, J1 and W, and an ActInact of 1 marks an inactive
        // employee.
        Table("EMP_MASTER")
            .Text("EmpNo", empNo)
            .Text("BagId", std::string(9 - empNo.size(), '0') + empNo)
            .Text("LstName", last)
            .Text("FstName", "F" + empNo)
            .Integer("ActInact", actInact)
            .Text("CstCenter", "C1")
            .Text("DptNo", "D1")
            .Text("JobClass", "J1")
            .Text("PayClass", "W")
            .Post();
    }
    void Assign(int seqId, const std::string& empNo) {
        // Writes the link as given, with no check that the terminal or employee exists;
        // AssignmentsTest relies on this for employee 999.
        Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", seqId).Text("EMPNO", empNo).Post();
    }
    // Rows of a table as another client of the database sees them.
    static int CountRows(const std::string& tableName) {
        // A second database handle on the same alias, so the count shows what another client sees.
        // A row the window has posted inside its open transaction is not counted until that
        // transaction commits.
        db::TtbDatabase other;
        other.SetDatabaseName("OTHER");
        other.SetAliasName("Time & Attendance");
        db::TtbTable t;
        t.SetDatabaseName("OTHER");
        t.SetTableName(tableName);
        t.Open();
        return t.RecordCount();
    }
    // The grid's in-place editor (opened by typing into the grid).
    QLineEdit* Editor() { return form->grdRelayDet->findChild<QLineEdit*>(); }
    // F2 opens the editor on the chosen data column. Selecting all and deleting first makes the
    // typed text replace the cell's content rather than add to it.
    void TypeIntoGrid(int dataCol, const QString& text) {
        form->grdRelayDet->SetSelectedIndex(dataCol);
        QTest::keyClick(form->grdRelayDet, Qt::Key_F2);
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
    }
    // The first eight cells of a visible row, joined by |. For example, "3||08:00|10:15||||" is
    // DUR 3, an empty second column, Monday 08:00, Tuesday 10:15 and four empty columns.
    std::string GridRow(int visibleRow) {
        std::string row;
        for (int c = 0; c < 8; ++c) row += (c ? "|" : "") + form->grdRelayDet->CellText(visibleRow, c).toStdString();
        return row;
    }
};

// --- Relays page ---

TEST_F(RelaysPageTest, ScheduleSaveRefusesAnEmptyOrRepeatedNameAndDeleteTakesTheRows) {
    // Two schedules exist, and only Night, ID 2, has rows.
    AddSchedule(1, "Day");
    AddSchedule(2, "Night");
    AddRow(2, 3, "08:00");
    AddRow(2, 3, "12:00");
    CreateForm(pgRelays);
    EXPECT_EQ(form->btnNew->Hint(), "New");
    form->OnNewClick();
    Idle();
    // Each expected box is registered before the call that shows it. An empty name is refused
    // before uniqueness is checked.
    responder.ExpectBox(ui::mrOk).WithText("Relay schedule name required.").WithType(ui::mtWarning);
    EXPECT_FALSE(form->SaveRelaySchedule());
    QTest::keyClicks(form->edtRelayName, "Day");
    responder.ExpectBox(ui::mrOk).WithText("Relay schedule name must be unique.").WithType(ui::mtWarning);
    EXPECT_FALSE(form->SaveRelaySchedule());
    EXPECT_EQ(dm->tblRelays.State(), db::TDataSetState::dsInsert);
    // A refused save leaves the new schedule in insert, so typing goes on in the same record: "2"
    // after "Day" makes the unique "Day2".
    QTest::keyClicks(form->edtRelayName, "2");
    EXPECT_TRUE(form->SaveRelaySchedule());
    EXPECT_EQ(CountRows("BIO_RELAY_SCHED"), 3);

    // Deleting "Night" takes its two rows with it.
    dm->tblRelays.First();
    // The table's second record is Night, so the delete question names it.
    dm->tblRelays.Next();
    responder.ExpectBox(ui::mrNo).WithText(
        "Relay Schedule: Night\nAre you sure you want to delete this record,\nall schedule data will be deleted as "
        "well? ");
    // Answering No keeps the schedule. Yes removes it together with both of its rows, which leaves
    // no detail rows because Day had none.
    form->OnDeleteClick();
    EXPECT_EQ(CountRows("BIO_RELAY_SCHED"), 3);
    responder.ExpectBox(ui::mrYes);
    form->OnDeleteClick();
    EXPECT_EQ(CountRows("BIO_RELAY_SCHED"), 2);
    EXPECT_EQ(CountRows("BIO_RELAY_DET"), 0);
}

TEST_F(RelaysPageTest, RowEditsRunInATransactionThatSaveCommitsAndCancelRollsBack) {
    AddSchedule(1, "Day");
    AddRow(1, 3, "08:00");
    CreateForm(pgRelays);
    form->grdRelayDet->resize(500, 200);
    // Outside a row edit the grid does not take typing; the resize gives the cells room for the
    // editor.
    EXPECT_FALSE(form->grdRelayDet->Options() & ui::dgEditing);

    // New: a row with DUR 1, inside a transaction; the other client still reads one row.
    Idle();
    // New opens the transaction and inserts a row whose DUR starts at 1.
    form->btnNewSchedItem->click();
    EXPECT_TRUE(form->RelayRowEditing());
    EXPECT_TRUE(dm->dbsTandA.InTransaction());
    EXPECT_EQ(dm->tblRelayDet.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(dm->tblRelayDet.FieldByName("DUR")->AsInteger(), 1);
    TypeIntoGrid(2, "9:30");  // Monday
    QTest::keyClick(Editor(), Qt::Key_Return);
    // The post stays inside the transaction, so the other client still counts only the original
    // row.
    dm->tblRelayDet.Post();
    EXPECT_EQ(CountRows("BIO_RELAY_DET"), 1);
    Idle();
    EXPECT_FALSE(form->btnNew->isEnabled());
    EXPECT_FALSE(form->btnNewSchedItem->isEnabled());
    EXPECT_TRUE(form->btnSaveSchedItem->isEnabled());
    // While a row is edited, the schedule's New, the row's New and the name panel are off, and
    // only the row's Save is on among these.
    EXPECT_FALSE(form->pnlRelayName->isEnabled());
    ui::SaveScreenshot(*form, "vm4400_relays_row_edit");
    Idle();
    // Cancel rolls the transaction back, so the window's own table drops the inserted row too.
    form->btnCancelSchedItem->click();
    EXPECT_FALSE(dm->dbsTandA.InTransaction());
    EXPECT_FALSE(form->RelayRowEditing());
    EXPECT_EQ(dm->tblRelayDet.RecordCount(), 1);
    EXPECT_EQ(CountRows("BIO_RELAY_DET"), 1);

    // Edit, then Save: committed, and the check runs and reports.
    Idle();
    form->btnEditSchedItem->click();
    EXPECT_TRUE(dm->dbsTandA.InTransaction());
    TypeIntoGrid(3, "10:15");  // Tuesday
    QTest::keyClick(Editor(), Qt::Key_Return);
    // Save commits and then runs the schedule check, whose report the responder expects before the
    // click.
    responder.ExpectBox(ui::mrOk).WithText("Schedule formatted correctly!").WithType(ui::mtInformation);
    Idle();
    form->btnSaveSchedItem->click();
    EXPECT_FALSE(dm->dbsTandA.InTransaction());
    EXPECT_FALSE(form->grdRelayDet->Options() & ui::dgEditing);
    // The edit changed the existing row: Tuesday 10:15 joins Monday 08:00, and the row count stays
    // 1.
    EXPECT_EQ(GridRow(0), "3||08:00|10:15||||");
    EXPECT_EQ(CountRows("BIO_RELAY_DET"), 1);

    // Erase asks first.
    Idle();
    responder.ExpectBox(ui::mrNo).WithText("Are you sure you want to delete the current record?");
    Idle();
    // Answered No, the erase leaves the row. Answered Yes, it removes the row, and the other
    // client sees it gone at once.
    form->btnDeleteSchedItem->click();
    EXPECT_EQ(CountRows("BIO_RELAY_DET"), 1);
    Idle();
    responder.ExpectBox(ui::mrYes).WithText("Are you sure you want to delete the current record?");
    Idle();
    form->btnDeleteSchedItem->click();
    EXPECT_EQ(CountRows("BIO_RELAY_DET"), 0);
}

// The row edit keeps its transaction open while the user types: another client's write to the rows fails
// with status 85 (another program's after the engine's busy time-out) until the edit ends.
TEST_F(RelaysPageTest, ARowEditHoldsTheRowsSoAnotherProgramsWriteFailsWithStatus85) {
    AddSchedule(1, "Day");
    AddRow(1, 3, "08:00");
    CreateForm(pgRelays);
    form->grdRelayDet->resize(500, 200);
    Idle();
    form->btnEditSchedItem->click();
    TypeIntoGrid(2, "9:00");
    QTest::keyClick(Editor(), Qt::Key_Return);
    dm->tblRelayDet.Post();  // still inside the row's transaction
    db::TtbDatabase other;
    other.SetDatabaseName("OTHER");
    other.SetAliasName("Time & Attendance");
    db::TtbTable rows;
    rows.SetDatabaseName("OTHER");
    rows.SetTableName("BIO_RELAY_DET");
    rows.Open();
    // Appends a row for schedule 1 through the other client; the first attempt must throw while
    // the window's transaction holds the rows.
    const auto write = [&] {
        rows.Append();
        rows.FieldByName("SCHED_ID")->SetAsInteger(1);
        rows.FieldByName("DUR")->SetAsInteger(2);
        rows.Post();
    };
    try {
        write();
        ADD_FAILURE() << "the write went through while the row edit held the table";
    } catch (const rtl::Exception& error) {
        // rfind at position 0 checks that the message starts with the status text, whatever
        // follows it.
        EXPECT_EQ(error.Message().rfind("Btrieve Status 85", 0), 0u) << error.Message();
        // Cancel drops the failed append so the same lambda can append again later.
        rows.Cancel();
    }
    Idle();
    // Cancelling rolls back the row edit and frees the rows. The retry then succeeds, leaving the
    // original row and the appended one.
    form->btnCancelSchedItem->click();
    EXPECT_NO_THROW(write());
    EXPECT_EQ(CountRows("BIO_RELAY_DET"), 2);
}

TEST_F(RelaysPageTest, TheGridRefusesWhatTheMasksRefuse) {
    AddSchedule(1, "Day");
    CreateForm(pgRelays);
    form->grdRelayDet->resize(500, 200);
    Idle();
    form->btnNewSchedItem->click();
    // The duration mask refuses the second 3, so only "3" stays in the editor.
    TypeIntoGrid(0, "33");  // DUR: the second 3 is refused
    EXPECT_EQ(Editor()->text(), "3");
    QTest::keyClick(Editor(), Qt::Key_Return);
    TypeIntoGrid(2, "24");  // Monday: "24" can lead to no time of day
    EXPECT_EQ(Editor()->text(), "2");
    QTest::keyClick(Editor(), Qt::Key_Return);  // "2" is no whole time: the cell keeps its editor
    EXPECT_TRUE(form->grdRelayDet->EditorOpen());
    Editor()->clear();
    QTest::keyClick(Editor(), Qt::Key_Return);  // an empty weekday is accepted
    EXPECT_FALSE(form->grdRelayDet->EditorOpen());
    TypeIntoGrid(3, "7:05");
    QTest::keyClick(Editor(), Qt::Key_Return);
    responder.ExpectBox(ui::mrOk).WithText("Schedule formatted correctly!");
    Idle();
    form->btnSaveSchedItem->click();
    // The saved row has DUR 3, Monday left empty and Tuesday 7:05.
    EXPECT_EQ(GridRow(0), "3|||7:05||||");
}

TEST_F(RelaysPageTest, TheCheckHighlightsOnlyTheRepeatedRowAndSavesAPendingRowFirst) {
    AddSchedule(1, "Day");
    AddRow(1, 3, "08:00");
    AddRow(1, 3, "12:00");
    AddRow(1, 4, "08:00");  // Monday 08:00 again
    CreateForm(pgRelays);
    form->grdRelayDet->resize(500, 200);
    responder.ExpectBox(ui::mrOk).WithText("Your schedule contains errors").WithType(ui::mtWarning);
    // The indicator button runs the check. Rows one and three both hold Monday 08:00, and only the
    // later of the two is marked.
    form->grdRelayDet->IndicatorButton()->click();
    ui::TBookmarkList& selected = form->grdRelayDet->SelectedRows();
    ASSERT_EQ(selected.Count(), 1);
    dm->tblRelayDet.First();
    EXPECT_FALSE(selected.CurrentRowSelected());
    dm->tblRelayDet.Next();
    EXPECT_FALSE(selected.CurrentRowSelected());
    dm->tblRelayDet.Next();
    EXPECT_TRUE(selected.CurrentRowSelected());
    // Finding the error leaves no filter on the table.
    EXPECT_TRUE(dm->tblRelayDet.Filter().empty());
    ui::SaveScreenshot(*form, "vm4400_relays");

    // A check while a row is edited saves the row first, then checks it.
    Idle();
    // The current record is still the third row, so setting its Monday to 9:00 removes the repeat.
    // The check then saves the pending row, ends the transaction, passes and clears the marks.
    form->btnEditSchedItemClick();
    TypeIntoGrid(2, "9:00");
    QTest::keyClick(Editor(), Qt::Key_Return);
    responder.ExpectBox(ui::mrOk).WithText("Schedule formatted correctly!");
    form->btnRdCheckClick();
    EXPECT_FALSE(form->RelayRowEditing());
    EXPECT_FALSE(dm->dbsTandA.InTransaction());
    EXPECT_EQ(selected.Count(), 0);
}

TEST_F(RelaysPageTest, LeavingThePageAsksAboutTheScheduleAndTheRow) {
    AddSchedule(1, "Day");
    AddRow(1, 3, "08:00");
    CreateForm(pgRelays);
    // The schedule row: Cancel stays, No cancels the row, Yes saves it.
    form->OnEditClick();
    Idle();
    QTest::keyClicks(form->edtRelayName, "time");
    // Answering Cancel keeps the page, so the call returns false.
    responder.ExpectBox(ui::mrCancel).WithText("Would you like to save the changes to the current record?");
    EXPECT_FALSE(form->ConfirmLeaveRelaySchedule());
    // Answering No drops the typed "time", returns the table to browse and allows leaving.
    responder.ExpectBox(ui::mrNo);
    EXPECT_TRUE(form->ConfirmLeaveRelaySchedule());
    EXPECT_EQ(dm->tblRelays.State(), db::TDataSetState::dsBrowse);
    form->OnEditClick();
    Idle();
    // Typing appends to "Day", so answering Yes saves "Day2".
    QTest::keyClicks(form->edtRelayName, "2");
    responder.ExpectBox(ui::mrYes);
    EXPECT_TRUE(form->ConfirmLeaveRelaySchedule());
    dm->tblRelays.First();
    EXPECT_EQ(dm->tblRelays.FieldByName("SCHED_NAME")->AsString(), "Day2");

    // A row: No rolls it back; Yes saves it, and a failing save says so and keeps the page.
    form->btnEditSchedItemClick();
    TypeIntoGrid(2, "9:00");
    QTest::keyClick(Editor(), Qt::Key_Return);
    // Answering No rolls the row back to Monday 08:00.
    responder.ExpectBox(ui::mrNo);
    EXPECT_TRUE(form->ConfirmLeaveRelayRow());
    EXPECT_EQ(GridRow(0), "3||08:00|||||");
    form->btnEditSchedItemClick();
    TypeIntoGrid(2, "1");  // incomplete: the post fails
    responder.ExpectBox(ui::mrYes);
    // A failed save shows the database error, refuses the leave and keeps the row edit open.
    responder.ExpectBox(ui::mrOk)
        .WithText("A database error has occured in module fvm4400, procedure OnSaveRelayDetail")
        .WithType(ui::mtError);
    EXPECT_FALSE(form->ConfirmLeaveRelayRow());
    EXPECT_TRUE(form->RelayRowEditing());
    // The editor is still open on Monday, so clearing it and typing 11:00 gives a whole time that
    // saves on Yes and passes the check.
    Editor()->clear();
    QTest::keyClicks(Editor(), "11:00");
    responder.ExpectBox(ui::mrYes);
    responder.ExpectBox(ui::mrOk).WithText("Schedule formatted correctly!");
    EXPECT_TRUE(form->ConfirmLeaveRelayRow());
    EXPECT_EQ(GridRow(0), "3||11:00|||||");
    // Page changes ask through both.
    bool allow = false;
    // Nothing is pending now, so the page change asks no question and allows the move.
    form->OnPageChange(allow);
    EXPECT_TRUE(allow);
}

TEST_F(RelaysPageTest, RelaysEnablingFollowsTheStateAndTheRights) {
    AddSchedule(1, "Day");
    CreateForm(pgRelays);
    // Browsing with a schedule and no rows.
    EXPECT_TRUE(form->btnNew->isEnabled());
    EXPECT_TRUE(form->btnEdit->isEnabled());
    EXPECT_FALSE(form->btnSave->isEnabled());
    EXPECT_FALSE(form->pnlRelayName->isEnabled());
    EXPECT_TRUE(form->btnNewSchedItem->isEnabled());
    EXPECT_FALSE(form->btnEditSchedItem->isEnabled());
    EXPECT_FALSE(form->btnDeleteSchedItem->isEnabled());
    // Editing the schedule.
    form->OnEditClick();
    Idle();
    EXPECT_TRUE(form->btnSave->isEnabled());
    EXPECT_TRUE(form->pnlRelayName->isEnabled());
    EXPECT_FALSE(form->btnNewSchedItem->isEnabled());
    EXPECT_FALSE(form->navRelayDet->isEnabled());
    // Editing the schedule turns off the row commands, the navigator and the Modify menu.
    EXPECT_FALSE(form->mniModify->Enabled());
    form->OnCancelClick();
    // A read-only user: no New, Edit, Delete or Erase; the check stays.
    SetRights(true);
    Activate();
    Idle();
    for (QWidget* w :
         std::initializer_list<QWidget*>{form->btnNew, form->btnEdit, form->btnDelete, form->btnNewSchedItem,
                                         form->btnEditSchedItem, form->btnDeleteSchedItem})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The indicator button, which runs the check, stays enabled for a read-only user.
    EXPECT_TRUE(form->grdRelayDet->IndicatorButton()->isEnabled());

    struct Case {
        TRelaysInput in;
        bool recNew, recEdit, namePanel, rowNew, rowEdit, rowSave, navigator;
    };
    // Case one sets the first flag, which leaves only row Save on among the checked flags. Case
    // two clears the last two flags: schedule New and the navigator stay on, while Edit and the
    // row commands go off. Insert turns on only the name panel, and Closed turns all of these off.
    const Case cases[] = {
        {{true, TTableState::Browse, true, true, true}, false, false, false, false, false, true, false},
        {{false, TTableState::Browse, true, false, false}, true, false, false, false, false, false, true},
        {{false, TTableState::Browse, true, true, true}, true, true, false, true, true, false, true},
        {{false, TTableState::Insert, true, true, true}, false, false, true, false, false, false, false},
        {{false, TTableState::Closed, true, true, true}, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const TRelaysEnabling e = RelaysEnabling(c.in);
        // Apply is on in every case.
        EXPECT_TRUE(e.apply);
        EXPECT_EQ(e.recNew, c.recNew);
        EXPECT_EQ(e.recEdit, c.recEdit);
        EXPECT_EQ(e.namePanel, c.namePanel);
        EXPECT_EQ(e.rowNew, c.rowNew);
        EXPECT_EQ(e.rowEdit, c.rowEdit);
        EXPECT_EQ(e.rowSave, c.rowSave);
        EXPECT_EQ(e.navigator, c.navigator);
    }
}

// --- Assignments page ---

class AssignmentsTest : public RelaysPageTest {
protected:
    // ADMIN's department D1 and the codes C1, J1 and W are the ones every employee carries. Front
    // Door holds 100 and 200, Dock holds 200, 300, 400 and 999, and Gate holds nobody.
    void SetUp() override {
        RelaysPageTest::SetUp();
        // The codes the range dialog offers the login user.
        Table("ACCESS_DEPT").Text("UserID", shared::ToAngou("ADMIN")).Text("Dept", "D1").Post();
        Table("DEPARTMENT").Text("DeptNo", "D1").Text("DeptDescrip", "Plant").Post();
        Table("CST_CENTER").Text("CostCenter", "C1").Text("CostDescrip", "Main").Post();
        Table("JOB_CLASS").Text("JobClass", "J1").Text("JobDescrip", "Operator").Post();
        Table("PAY_CLASS").Text("PayClass", "W").Text("PayDescrip", "Weekly").Post();
        AddLocation(1, "North", 7);
        AddTerminal(1, 1, "01", "Front Door");
        AddTerminal(2, 1, "02", "Dock");
        AddLocation(2, "South", 3);
        AddTerminal(3, 2, "05", "Gate");
        AddEmployee("100", "Able");
        AddEmployee("200", "Baker");
        AddEmployee("300", "Cole");
        AddEmployee("400", "Dunn", 1);  // inactive
        Assign(1, "100");
        Assign(1, "200");
        Assign(2, "200");
        Assign(2, "300");
        Assign(2, "400");
        Assign(2, "999");  // no such employee
    }
    std::vector<std::string> Employees() {
        std::vector<std::string> lines;
        for (int i = 0; i < form->lstEmployee->Count(); ++i) lines.push_back(form->lstEmployee->Items(i).toStdString());
        return lines;
    }
    // Calls the list's click handler after selecting, so the employee list is rebuilt for the new
    // selection.
    void SelectTerminals(std::initializer_list<int> rows) {
        form->lstLocTerm->clearSelection();
        for (int r : rows) form->lstLocTerm->SetSelected(r, true);
        form->lstLocTermClick();
    }
    void SelectEmployees(std::initializer_list<int> rows) {
        form->lstEmployee->clearSelection();
        for (int r : rows) form->lstEmployee->SetSelected(r, true);
    }
    // Reads through the window's database name and scans the whole table; each comparison adds 1
    // or 0 to the count.
    static int AssignmentCount(int seqId) {
        db::TtbTable t;
        t.SetDatabaseName("Time & Attendance");
        t.SetTableName("BIO_EMP_TERMASSIGN");
        t.Open();
        int count = 0;
        for (t.First(); !t.Eof(); t.Next()) count += t.FieldByName("TERM_SEQ_NO")->AsInteger() == seqId;
        return count;
    }
    void AddTemplate(const std::string& empNo) { Table("BIO_EMP_HNDTMPL").Text("EMPNO", empNo).Post(); }
    static bool HasTemplate(const std::string& empNo) { return Tdm::Instance()->HandTemplateExists(empNo); }
};

TEST_F(AssignmentsTest, ListsTerminalsAndTheEmployeesOfTheSelection) {
    CreateForm(pgAssignments);
    // Each terminal line holds location, terminal number and name in fixed columns. ItemData holds
    // the terminal's sequence number, so row 1 (Dock) gives 2.
    ASSERT_EQ(form->lstLocTerm->Count(), 3);
    EXPECT_EQ(form->lstLocTerm->Items(0).toStdString(), "North                 01      Front Door");
    EXPECT_EQ(form->lstLocTerm->Items(2).toStdString(), "South                 05      Gate");
    EXPECT_EQ(form->lstLocTerm->ItemData(1), 2);
    EXPECT_EQ(form->btnNew->Hint(), "New Assignment");
    SelectTerminals({1});
    // Dock's employees are listed in number order. 400 is inactive and shows the same not-found
    // line as 999, which has no master row.
    EXPECT_EQ(Employees(),
              (std::vector<std::string>{"       200 000000200 Baker, F200", "       300 000000300 Cole, F300",
                                        "       400           NOT FOUND IN EMPLOYEE MASTER",
                                        "       999           NOT FOUND IN EMPLOYEE MASTER"}));
    // Both North terminals: only the employee assigned to each.
    SelectTerminals({0, 1});
    EXPECT_EQ(Employees(), (std::vector<std::string>{"       200 000000200 Baker, F200"}));
    SelectTerminals({});
    EXPECT_TRUE(Employees().empty());
    SelectTerminals({1});
    // After the name label's click, Baker is still first and 999's line is last.
    form->lblEmpNameClick();
    EXPECT_EQ(Employees().front(), "       200 000000200 Baker, F200");
    EXPECT_EQ(Employees().back(), "       999           NOT FOUND IN EMPLOYEE MASTER");
    ui::SaveScreenshot(*form, "vm4400_assignments");
}

TEST_F(AssignmentsTest, NewAssignsTheRangesChoiceAndPasteAddsNothingTwice) {
    CreateForm(pgAssignments);
    SelectTerminals({2});  // Gate has nobody
    // The range dialog is answered while it is modal, with the notebook disabled meanwhile.
    // Pressing OK unchanged assigns the three active employees and skips the inactive 400.
    responder.AnswerModalAs<selection::basic::TFRange>("TFRange", [&](selection::basic::TFRange& range) {
        EXPECT_FALSE(form->nbk->isEnabled());
        range.OK->click();
        return ui::mrNone;
    });
    form->OnNewClick();
    // The notebook is enabled again once the dialog closes.
    EXPECT_TRUE(form->nbk->isEnabled());
    EXPECT_EQ(AssignmentCount(3), 3);  // the three active employees
    // Cancel assigns nothing.
    responder.AnswerModal("TFRange", ui::mrCancel);
    SelectTerminals({0});
    form->OnNewClick();
    EXPECT_EQ(AssignmentCount(1), 2);
    // Copy from Front Door (100, 200), paste onto Dock (holds 200): only 100 is added.
    SelectEmployees({0, 1});
    Idle();
    form->mniCopyClick();
    SelectTerminals({1});
    form->mniPasteClick();
    // Dock goes from 4 to 5 because 200 is already there. Copy leaves Front Door's rows in place,
    // so its count stays 2.
    EXPECT_EQ(AssignmentCount(2), 5);
    EXPECT_EQ(AssignmentCount(1), 2);
}

TEST_F(AssignmentsTest, DeleteAsksAboutTheAssignmentsAndTheHandTemplates) {
    AddTemplate("200");
    AddTemplate("300");
    AddTemplate("100");
    CreateForm(pgAssignments);
    // No at the list: nothing goes.
    SelectTerminals({1});
    // Dock's list is in number order, so rows 0 and 1 are 200 and 300.
    SelectEmployees({0, 1});
    std::vector<std::string> shown;
    // The lambda records only whether the dialog's terminal list had any text: one element when it
    // did, none when it was empty.
    responder.AnswerModalAs<TfrmDelEmpAsgn>("TfrmDelEmpAsgn", [&](TfrmDelEmpAsgn& dialog) {
        shown = dialog.lstLocTerm->ItemsText().join("\n").toStdString() == "" ? std::vector<std::string>{}
                                                                              : std::vector<std::string>{"x"};
        return ui::mrNo;
    });
    form->OnDeleteClick();
    EXPECT_EQ(AssignmentCount(2), 4);
    EXPECT_EQ(shown.size(), 1u);
    // Yes: Baker keeps Front Door (no question); Cole loses his last one, and Yes deletes his template.
    responder.AnswerModal("TfrmDelEmpAsgn", ui::mrYes);
    responder.ExpectBox(ui::mrYes).WithText(
        "Employee:        300 000000300 Cole, F300\nThis employee has no more terminal assignments.\nWould you "
        "like to delete the hand template from the database?");
    form->OnDeleteClick();
    // Dock goes from 4 to 2. Baker still has Front Door, so there is no template question for him,
    // and Cole's Yes deletes his template.
    EXPECT_EQ(AssignmentCount(2), 2);
    EXPECT_TRUE(HasTemplate("200"));
    EXPECT_FALSE(HasTemplate("300"));
    // All answers once for the rest; Cancel ends the whole delete.
    SelectTerminals({0});
    SelectEmployees({0, 1});
    // Cancel at the first template question ends the delete. Able's last assignment is already
    // gone and his template stays, while Baker's row is not touched.
    responder.ExpectBox(ui::mrCancel);
    form->OnDeleteClick();
    EXPECT_EQ(AssignmentCount(1), 1);  // Able's went before the question; Baker's stays
    EXPECT_TRUE(HasTemplate("100"));
    SelectTerminals({0});
    SelectEmployees({0, 1});  // Able went already; Baker's last assignment goes now
    // Able is assigned to Front Door again and committed, so both selected rows can go in one
    // delete.
    Assign(1, "100");
    Commit();
    SelectTerminals({0});
    SelectEmployees({0, 1});
    responder.ExpectBox(ui::mrAll);  // one answer for both
    form->OnDeleteClick();
    // Both rows go, and because each was that employee's last, both templates go with them.
    EXPECT_EQ(AssignmentCount(1), 0);
    EXPECT_FALSE(HasTemplate("100"));
    EXPECT_FALSE(HasTemplate("200"));
    // Cut never asks and keeps the numbers for a paste.
    SelectTerminals({1});
    SelectEmployees({0});
    // Dock now holds 400 and 999, so row 0 is 400. Cut removes it without a question and keeps it
    // for the paste onto Gate.
    form->mniCutClick();
    EXPECT_EQ(AssignmentCount(2), 1);
    SelectTerminals({2});
    form->mniPasteClick();
    EXPECT_EQ(AssignmentCount(3), 1);
}

TEST_F(AssignmentsTest, ButtonsAndMenusFollowTheSelectionAndTheRights) {
    CreateForm(pgAssignments);
    // No terminal is selected yet, and the menu item for the page already shown is off.
    EXPECT_FALSE(form->btnNew->isEnabled());
    EXPECT_FALSE(form->mniPages[pgAssignments]->Enabled());
    SelectTerminals({1});
    Idle();
    EXPECT_TRUE(form->btnNew->isEnabled());
    EXPECT_FALSE(form->btnDelete->isEnabled());
    // With a terminal selected but no employees, New and Select All are on, Delete is off, and
    // Paste waits for a copy.
    EXPECT_TRUE(form->mniSelectAll->Enabled());
    EXPECT_FALSE(form->mniPaste->Enabled());
    form->mniSelectAllClick();
    // Select All takes all four of Dock's lines, the not-found ones included.
    EXPECT_EQ(form->lstEmployee->SelCount(), 4);
    Idle();
    EXPECT_TRUE(form->btnDelete->isEnabled());
    EXPECT_TRUE(form->mniCut->Enabled());
    // Item 1 of the pop-up is its Copy; Modify stays off on this page.
    EXPECT_TRUE(form->mnuEdit.Items().Items(1)->Enabled());  // the pop-up's Copy
    EXPECT_FALSE(form->mniModify->Enabled());
    form->mniCopyClick();
    Idle();
    EXPECT_TRUE(form->mniPaste->Enabled());
    // Read-only: selecting and sorting stay, nothing that writes.
    SetRights(true);
    Activate();
    Idle();
    // For a read-only user, every command that writes or uses the clipboard is off, while Select
    // All and the badge label stay enabled.
    for (ui::MenuItem* item : {form->mniNew, form->mniRecDelete, form->mniCut, form->mniCopy, form->mniPaste})
        EXPECT_FALSE(item->Enabled()) << item->Caption().toStdString();
    EXPECT_FALSE(form->btnNew->isEnabled());
    EXPECT_TRUE(form->mniSelectAll->Enabled());
    EXPECT_TRUE(form->lblBadgeNo->isEnabled());
}

TEST(AssignmentsRulesTest, LinesParseAndSortByTheirColumns) {
    // The terminal number is zero-padded to two digits, so "7" gives "07". Each part sits in its
    // fixed column, which lets the parser read it back.
    const std::string line = LocTermLine("North Plant", "7", "Front Door");
    EXPECT_EQ(line, "North Plant           07      Front Door");
    const TLocTermParts parts = ParseLocTermLine(line);
    EXPECT_EQ(parts.locationName, "North Plant");
    EXPECT_EQ(parts.termNo, "07");
    EXPECT_EQ(parts.termName, "Front Door");
    // A location name of the full 20 characters still parses.
    const TLocTermParts full = ParseLocTermLine(LocTermLine("ABCDEFGHIJKLMNOPQRST", "12", "X Y"));
    EXPECT_EQ(full.locationName, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(full.termNo, "12");
    EXPECT_EQ(full.termName, "X Y");

    // Columns are 1-based and inclusive: 1 to 10 hold the right-aligned number, 12 to 20 the
    // badge, and 22 onwards the name.
    const std::vector<std::string> lines = {"        30 000000009 adams, A", "         4 000000001 Zed, Z",
                                            "       200 000000005 baker, B"};
    // The padded numbers in text order: fewer leading blanks sort later.
    EXPECT_EQ(SortListByColumn(lines, 1, 10), (std::vector<std::string>{lines[1], lines[0], lines[2]}));
    // Sorted by badge, the order is 000000001, 000000005, 000000009.
    EXPECT_EQ(SortListByColumn(lines, 12, 20), (std::vector<std::string>{lines[1], lines[2], lines[0]}));
    // Sorted by name, with an end of INT_MAX / 2 that reaches past any line, the order is adams,
    // baker, Zed. Letter case is ignored, since plain byte order would put Zed first.
    EXPECT_EQ(SortListByColumn(lines, 22, INT_MAX / 2), (std::vector<std::string>{lines[0], lines[2], lines[1]}));
    // The not-found line keeps the number's column and leaves the badge column blank.
    EXPECT_EQ(NotFoundEmployeeLine("999"), "       999           NOT FOUND IN EMPLOYEE MASTER");

    // With the first flag cleared, no command that writes is on, but Select All is.
    const TAssignmentsEnabling readOnly = AssignmentsEnabling({false, true, true, true, true});
    EXPECT_FALSE(readOnly.recNew || readOnly.recDelete || readOnly.cut || readOnly.copy || readOnly.paste);
    EXPECT_TRUE(readOnly.selectAll);
}

// --- Advanced Setup from the Terminals page ---

// Remembers the status of each information dialog of the communications dialog as it is shown.
class InfoWatcher : public QObject {
public:
    // One entry for each dialog shown: the texts of labels lbl4 down to lbl1, joined with no
    // separator.
    std::vector<std::string> shown;

protected:
    // Installed on the application, the filter sees every object's Show event. It only records,
    // returning false so each event is delivered as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* com = dynamic_cast<TfrmCom*>(watched); com && com->Operation() == 9)
                shown.push_back(com->lbl4->text().toStdString() + com->lbl3->text().toStdString() +
                                com->lbl2->text().toStdString() + com->lbl1->text().toStdString());
        return false;
    }
};

TEST_F(RelaysPageTest, AdvancedSetupConfirmedRunsTheSetupOnTheHandReader) {
    RegisterHandPunchDriver();
    // The communications dialog's seconds pass on a test clock.
    rtl::ManualClock clock{rtl::EncodeDate(2001, 3, 5) + rtl::EncodeTime(14, 7, 32, 0), 0};
    rtl::ClockOverride useClock{clock};
    // Timers follow the test clock while this test runs. The Reset object switches that off when
    // the test body ends, even after a failed ASSERT.
    ui::Timer::SetDrivenByClock(true);
    struct Reset {
        ~Reset() { ui::Timer::SetDrivenByClock(false); }
    } reset;
    // A hand reader at address 1 on Com1 of the stand-in library's simulated lines.
    std::filesystem::create_directories(root.File("rsisim/com1/reader-1"));
    // The reader's directory and configuration are in place before the window opens.
    root.WriteFile("rsisim/config", "sleep skip\n");
    AddLocation(1, "Gate", 7);
    AddTerminal(1, 1, "1", "Reader 1");
    CreateForm(pgTerminals);
    form->lstTermList->SetSelected(0, true);
    // The setup dialog gets a lock-open time of 9 and then OK; the check at the end reads that 9
    // back from the stored terminal.
    responder.AnswerModalAs<TfrmRsiAdvSetup>("TfrmRsiAdvSetup", [](TfrmRsiAdvSetup& dialog) {
        dialog.edtLockOpen->setText("9");
        dialog.btnOk->click();
        return ui::mrNone;
    });
    InfoWatcher watcher;
    // The watcher is installed only around the click, so it records only the information dialogs
    // of this setup run.
    qApp->installEventFilter(&watcher);
    form->btnAdvancedClick();
    qApp->removeEventFilter(&watcher);
    const std::string log = form->mmoPoll->toPlainText().toStdString();
    EXPECT_NE(log.find("SUCCESSULLY DOWNLOADED SETUP DATA"), std::string::npos) << log;
    ASSERT_FALSE(watcher.shown.empty());
    EXPECT_NE(watcher.shown.back().find("Communications have finished."), std::string::npos) << watcher.shown.back();
    // Reloads location 1 and its terminals from the tables. It then copies the first terminal's
    // setup data into a record taken from a fresh setup object and reads LockTime, which must be
    // the 9 entered.
    TLocation stored;
    ASSERT_TRUE(stored.FindByLocId(1));
    stored.LoadTerminals();
    TRsiSetupDataObj setup;
    TRsiSetupRecord record = setup.Record();
    stored.Terminals(0).GetSetupData(record);
    setup.SetRecord(record);
    EXPECT_EQ(setup.Number(TRsiNumber::LockTime), 9);
}

// --- demo data ---

class RelaysAssignmentsDemoTest : public Vm4400DemoTest {};

TEST_F(RelaysAssignmentsDemoTest, RelaysAndAssignmentsPagesWithDemoData) {
    OpenDemoForm(pgRelays);
    bool done = false;
    // The demo's schedule shows four rows, and its check passes.
    EXPECT_EQ(form->grdRelayDet->VisibleRowCount(), 4);
    responder.ExpectBox(ui::mrOk).WithText("Schedule formatted correctly!");
    form->grdRelayDet->IndicatorButton()->click();
    ui::SaveScreenshot(*form, "vm4400_relays_demo");
    // The page is switched as the user would switch it, and an idle pass then fills the page's
    // lists.
    form->nbk->SelectPageByUser(pgAssignments);
    ui::Application().OnIdle(done);
    ASSERT_EQ(form->lstLocTerm->Count(), 6);  // every terminal of the demo's locations
    form->lstLocTerm->SetSelected(0, true);
    ui::Application().OnIdle(done);
    // Selecting the first terminal and running an idle pass fill the employee list.
    EXPECT_GT(form->lstEmployee->Count(), 0);
    ui::SaveScreenshot(*form, "vm4400_assignments_demo");
}

// --- the Options menu ---

TEST_F(RelaysPageTest, LogFileAndSettingsMenusRoundTripThroughTheRegistry) {
    CreateForm(pgPolling);
    // With nothing stored yet, the dialog shows save option 1 with auto save on. The answer
    // switches to option 0, clears auto save and presses OK.
    responder.AnswerModalAs<TfrmLogConfig>("TfrmLogConfig", [](TfrmLogConfig& dialog) {
        EXPECT_EQ(dialog.rgpSaveOption->ItemIndex(), 1);
        EXPECT_TRUE(dialog.chkAutoSave->isChecked());
        dialog.rgpSaveOption->Button(0)->click();
        dialog.chkAutoSave->click();
        dialog.btnOk->click();
        return ui::mrNone;
    });
    form->mniLogFile->OnClick(*form->mniLogFile);
    win::TRegIniFile settings(kSettingsKey);
    // The read defaults are the opposite of the expected values, so passing reads prove that the
    // dialog wrote them.
    EXPECT_EQ(settings.ReadInteger("Log File", "Save Option", 1), 0);
    EXPECT_FALSE(settings.ReadBool("Log File", "Auto Save", true));
    // The poll page's button opens the same dialog on the stored values, and Cancel leaves them as
    // they are.
    responder.AnswerModalAs<TfrmLogConfig>("TfrmLogConfig", [](TfrmLogConfig& dialog) {
        EXPECT_EQ(dialog.rgpSaveOption->ItemIndex(), 0);
        EXPECT_FALSE(dialog.chkAutoSave->isChecked());
        return ui::mrCancel;
    });
    form->btnPollLogConfig->click();

    responder.AnswerModalAs<TfrmSettings>("TfrmSettings", [](TfrmSettings& dialog) {
        EXPECT_FALSE(dialog.chkRawMessages->isChecked());
        dialog.chkRawMessages->click();
        dialog.btnOk->click();
        return ui::mrNone;
    });
    form->mniSettings->OnClick(*form->mniSettings);
    // The settings dialog writes its checkbox to the registry, and the window's LogRawMessages
    // follows at once.
    EXPECT_TRUE(settings.ReadBool("Misc", "Log Raw Messages", false));
    EXPECT_TRUE(form->LogRawMessages());
}

}  // namespace
}  // namespace poller::testing
