// The schedule dialogs: the time texts, the name check and the buttons' enabling as tables; both dialogs
// driven through the modal seam on a small installation, with another program reading and writing the
// terminal assignments beside the terminal dialog's transaction.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <filesystem>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/dbcontrols/TDBCheckBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/win/Paths.h"
#include "platform/win/Processes.h"
#include "poller/app/tests/Vm4400Fixture.h"
#include "poller/data/Tdm.h"
#include "poller/schedule/ScheduleRules.h"
#include "poller/schedule/TfrmSchedTerms.h"
#include "poller/schedule/TfrmSchedule.h"

namespace poller::testing {
namespace {

// Minutes turn into "HH:MM" without wrapping at 24 hours, so 1500 gives 25:00. A text is read as
// hours and minutes split at the colon, so "7:5" gives 7 × 60 + 5 = 425. A text with no colon
// counts as minutes: "90" gives 90. A part that is no number counts as 0: "2:x" keeps its 2 hours,
// giving 120, and "x:y" gives 0.
TEST(ScheduleRulesTest, MinutesAndTimeTexts) {
    const std::pair<int, const char*> minutes[] = {{0, "00:00"},   {59, "00:59"},   {60, "01:00"},
                                                   {605, "10:05"}, {1439, "23:59"}, {1500, "25:00"}};
    for (const auto& [value, text] : minutes) EXPECT_EQ(MinutesToHHMM(value), text) << value;
    const std::pair<const char*, int> texts[] = {{"07:30", 450}, {"7:5", 425},    {"90", 90},   {"", 0},
                                                 {"x:y", 0},     {"23:59", 1439}, {"  :  ", 0}, {"2:x", 120}};
    for (const auto& [text, value] : texts) EXPECT_EQ(HHMMToMinutes(text), value) << text;
    // ZeroPad2 only pads on the left to two characters; a longer text such as "123" comes back as
    // it is.
    EXPECT_EQ(ZeroPad2("7"), "07");
    EXPECT_EQ(ZeroPad2("123"), "123");
}

// Names are compared once both sides are trimmed, so the stored "Nightly   " equals a typed
// "Nightly". The row whose id is passed is left out of the check, and id -1 stands for a new row,
// which every stored row can clash with.
TEST(ScheduleRulesTest, NameMustBeGivenAndUniqueWhenTrimmed) {
    const std::vector<TScheduleNameRow> rows = {{1, "Nightly   "}, {2, "Noon"}};
    EXPECT_EQ(CheckScheduleName("Nightly", 1, rows), std::nullopt);  // its own name
    // The typed name's trailing blanks are trimmed before the check and in the message too, which
    // shows 'Noon'.
    EXPECT_EQ(CheckScheduleName("Noon  ", 1, rows),
              "The schedule name 'Noon' is already in use.\nSchedule name must be unique.");
    EXPECT_EQ(CheckScheduleName("Nightly", -1, rows),
              "The schedule name 'Nightly' is already in use.\nSchedule name must be unique.");
    // A name made only of blanks counts as no name at all.
    EXPECT_EQ(CheckScheduleName("   ", 1, rows), "You must enter a schedule name.");
    EXPECT_EQ(CheckScheduleName("Evening", -1, rows), std::nullopt);
}

// Each case is traced through ScheduleButtons and SchedTermsButtons with no dialog involved, so
// the enabling rules are checked on their own.
TEST(ScheduleRulesTest, ButtonsFollowTheStateAndThePermission) {
    struct Case {
        TScheduleState state;
        bool writable;
        int count;
        // add, edit, update, delete, terminals, cancel, options, names
        std::array<bool, 8> enabled;
    };
    // Inactive turns everything off. Browse with no schedules leaves only Add. A read-only Browse
    // keeps only Terminals and the name list. Edit and Insert enable Update, Cancel and the
    // options whatever the permission is, as the Insert row with writable false shows.
    const Case cases[] = {
        {TScheduleState::Inactive, true, 3, {false, false, false, false, false, false, false, false}},
        {TScheduleState::Browse, true, 3, {true, true, false, true, true, false, false, true}},
        {TScheduleState::Browse, true, 0, {true, false, false, false, false, false, false, false}},
        {TScheduleState::Browse, false, 3, {false, false, false, false, true, false, false, true}},
        {TScheduleState::Edit, true, 3, {false, false, true, false, false, true, true, false}},
        {TScheduleState::Insert, false, 0, {false, false, true, false, false, true, true, false}},
    };
    for (const Case& c : cases) {
        const TScheduleButtons b = ScheduleButtons(c.state, c.writable, c.count);
        // The fields are gathered in the same order as the Case comment, so each position in the
        // array names one button.
        const std::array<bool, 8> got = {b.add, b.edit, b.update, b.del, b.terminals, b.cancel, b.options, b.names};
        EXPECT_EQ(got, c.enabled) << static_cast<int>(c.state) << " " << c.writable << " " << c.count;
    }
    // From the cases below: Add needs an available item that is selected; the first "all" needs
    // any available item; Remove needs a selected-list item that is selected; the second "all"
    // needs any selected item. Without write permission every button is off.
    struct TermsCase {
        int available, availableSelected, selected, selectedSelected;
        bool writable;
        std::array<bool, 4> enabled;  // add, all (add), remove, all (remove)
    };
    const TermsCase terms[] = {
        {2, 1, 1, 0, true, {true, true, false, true}},
        {2, 0, 0, 0, true, {false, true, false, false}},
        {0, 0, 3, 2, true, {false, false, true, true}},
        {2, 1, 3, 2, false, {false, false, false, false}},
    };
    for (const TermsCase& c : terms) {
        const TSchedTermsButtons b =
            SchedTermsButtons(c.available, c.availableSelected, c.selected, c.selectedSelected, c.writable);
        EXPECT_EQ((std::array<bool, 4>{b.add, b.addAll, b.remove, b.removeAll}), c.enabled) << c.available;
    }
}

// Later tests find location 1 shown as North with Dock and Front Door, and location 2 as South
// with Gate. The ids written by Assign refer to these.
class ScheduleDialogTest : public Vm4400Test {
protected:
    void SetUp() override {
        Vm4400Test::SetUp();
        AddNorthAndSouth();
    }
    // The data module is released before the application is reset.
    void TearDown() override {
        dm.reset();
        ui::Application().Reset();
    }
    // Only Time1 and Monday are set, so each such schedule shows Monday (chkDays[1]) checked and
    // every other day clear.
    void AddSchedule(int id, const std::string& name, int time1 = 0) {
        Table("BIO_AUTO_SCHEDULE")
            .Integer("Schedule ID", id)
            .Text("Schedule Name", name)
            .Integer("Time1", time1)
            .Text("Monday", "1")
            .Post();
    }
    // One terminal assignment: the schedule id, the location id and the terminal's sequence
    // number.
    void Assign(int schedule, int loc, int seq) {
        Table("BIO_AUTO_SCHDET")
            .Integer("Schedule ID", schedule)
            .Integer("Loc ID", loc)
            .Integer("TermSeqNo", seq)
            .Post();
    }
    // The rows written so far are committed before the data module is created, so it opens tables
    // that already hold them. Every AddSchedule and Assign call must come before Start.
    void Start() {
        Commit();
        dm = std::make_unique<Tdm>();
    }
    // Runs the schedule dialog; the script works it as the user does and closes it.
    ui::TModalResult RunSchedule(std::function<ui::TModalResult(TfrmSchedule&)> script) {
        // The responder runs the script in place of the modal loop, and the script's return value
        // becomes ShowModal's result.
        responder.AnswerModalAs<TfrmSchedule>("TfrmSchedule", std::move(script));
        auto dialog = ui::Create<TfrmSchedule>();
        return dialog->ShowModal();
    }
    // This stands in for the main window's idle update; the done flag is thrown away.
    static void Update(TfrmSchedule& dialog, bool writable = true) {
        bool done = false;
        dialog.UpdateControls(nullptr, writable, done);
    }
    // A click between idle updates, as the user meets the button and what follows it.
    static void Click(TfrmSchedule& dialog, QPushButton* button, bool writable = true) {
        // The button must be enabled by an idle update before it is clicked, as it must be for a
        // user. The update after the click leaves the buttons as the next idle pass would. On
        // failure, ASSERT_TRUE returns from Click only, not from the test.
        Update(dialog, writable);
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        button->click();
        Update(dialog, writable);
    }
    static void Type(QWidget* edit, const QString& text) { QTest::keyClicks(edit, text); }
    // The focus-out is sent straight to the edit; the time edits check their range only when they
    // are left.
    static void Leave(QWidget* edit) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }
    // The rows of a table as another program on the installation counts them.
    static int CountInOtherProgram(const std::string& table) {
        // The child program's exit code is the row count; -1 when the program could not be
        // started.
        auto child = win::Process::Create(win::ProgramStart{POLLER_DB_CHILD, {"count", table}, ""});
        return child ? child->Wait() : -1;
    }
    // This reads through a new table object on the installation's database in its default order,
    // and trims each value, so padded stored names compare as plain text.
    static std::vector<std::string> Rows(const std::string& table, const std::string& field) {
        db::TtbTable t;
        t.SetDatabaseName("Time & Attendance");
        t.SetTableName(table);
        t.Open();
        std::vector<std::string> values;
        for (t.First(); !t.Eof(); t.Next()) values.push_back(rtl::Trim(t.FieldByName(field)->AsString()));
        return values;
    }

    ui::TGTestResponder responder;
    std::unique_ptr<Tdm> dm;
};

// Noon is stored at 720 minutes, so the browse view shows 12:00.
TEST_F(ScheduleDialogTest, AddingAScheduleStoresItsTimesDaysAndOptions) {
    AddSchedule(1, "Noon", 720);
    Start();
    RunSchedule([&](TfrmSchedule& d) {
        EXPECT_EQ(d.Caption(), "Polling/Download Schedule");
        Update(d);
        EXPECT_EQ(d.cbxScheduleNames->Text().toStdString(), "Noon");
        EXPECT_EQ(d.txtTime1->Text().toStdString(), "12:00");
        // chkDays runs from Sunday, so index 1 is Monday, which AddSchedule sets.
        EXPECT_TRUE(d.chkDays[1]->isChecked());
        EXPECT_TRUE(d.btnAdd->isEnabled());
        // In Browse the options panel is disabled, matching the options entry of the rules table.
        EXPECT_FALSE(d.pnlOptions->isEnabled());
        ui::SaveScreenshot(d, "vm4400_schedule_browse");

        Click(d, d.btnAdd);
        Update(d);
        EXPECT_TRUE(d.edtScheduleName->isVisible());
        EXPECT_FALSE(d.cbxScheduleNames->isVisible());
        EXPECT_TRUE(d.btnUpdate->isEnabled());
        EXPECT_FALSE(d.btnAdd->isEnabled());
        // A new row has no options: everything clear and "Poll".
        EXPECT_TRUE(d.radPoll->isChecked());
        EXPECT_FALSE(d.chkEmployees->isChecked());
        Type(d.edtScheduleName, "Nightly 2");
        // Indexes 0 and 6 are Sunday and Saturday, checked below as the Sunday and Saturday
        // fields.
        d.chkDays[0]->click();
        d.chkDays[6]->click();
        d.chkTime1Active->click();
        // With all selected, the four digits replace the old time. They show as 23:59 and are
        // stored as 23 × 60 + 59 = 1439.
        d.txtTime1->selectAll();
        Type(d.txtTime1, "2359");
        // Leaving the edit runs the range check; 23:59 is within range, so no box is expected.
        Leave(d.txtTime1);
        d.chkEmployees->click();
        d.chkMessages->click();
        // Download clears Poll, so the options row gets POLL false.
        d.radDownload->click();
        ui::SaveScreenshot(d, "vm4400_schedule_edit");
        Click(d, d.btnUpdate);
        Update(d);
        EXPECT_EQ(d.State(), TScheduleState::Browse);
        // The two schedules are Noon and the new one.
        EXPECT_EQ(d.ScheduleCount(), 2);
        EXPECT_EQ(d.cbxScheduleNames->Text().toStdString(), "Nightly 2");
        EXPECT_FALSE(d.edtScheduleName->isVisible());
        return ui::mrOk;
    });
    db::TtbTable t;
    t.SetDatabaseName("Time & Attendance");
    t.SetTableName("BIO_AUTO_SCHEDULE");
    // The stored row is looked up by name through the name index.
    t.SetIndexName(" 1 - Schedule Name");
    t.Open();
    ASSERT_TRUE(t.FindKey({db::Variant("Nightly 2")}));
    EXPECT_EQ(t.FieldByName("Time1")->AsInteger(), 1439);
    EXPECT_EQ(t.FieldByName("Time1Active")->AsString(), "1");
    EXPECT_EQ(t.FieldByName("Sunday")->AsString(), "1");
    EXPECT_EQ(t.FieldByName("Saturday")->AsString(), "1");
    // The new row never had Monday set, unlike Noon, so its Monday field is anything but "1".
    EXPECT_NE(t.FieldByName("Monday")->AsString(), "1");
    // The options row is found by this id in BIO_AUTO_SCHEDULE2.
    const int id = t.FieldByName("Schedule ID")->AsInteger();
    db::TtbTable o;
    o.SetDatabaseName("Time & Attendance");
    o.SetTableName("BIO_AUTO_SCHEDULE2");
    o.Open();
    ASSERT_TRUE(o.FindKey({db::Variant(id)}));
    EXPECT_TRUE(o.FieldByName("EMPLOYEE")->AsBoolean());
    EXPECT_TRUE(o.FieldByName("MESSAGE")->AsBoolean());
    EXPECT_FALSE(o.FieldByName("RELAY")->AsBoolean());
    EXPECT_FALSE(o.FieldByName("POLL")->AsBoolean());
    EXPECT_FALSE(o.FieldByName("PREVIOUSPUNCH")->AsBoolean());
}

// Blanks and hyphens are refused as keys are pressed; duplicate and empty names are refused only
// at Update.
TEST_F(ScheduleDialogTest, NamesAreCheckedOnEntryAndAtUpdate) {
    AddSchedule(1, "Nightly");
    AddSchedule(2, "Noon");
    Start();
    RunSchedule([&](TfrmSchedule& d) {
        Click(d, d.btnAdd);
        // A blank first, or a "-", is refused as it is typed.
        Type(d.edtScheduleName, " ");
        EXPECT_EQ(d.edtScheduleName->text().trimmed().toStdString(), "");
        // Only the hyphen is refused; "Late" before it stays.
        Type(d.edtScheduleName, "Late-");
        EXPECT_EQ(d.edtScheduleName->text().trimmed().toStdString(), "Late");
        d.edtScheduleName->selectAll();
        d.edtScheduleName->del();
        // Another schedule's name, with other trailing blanks, is refused; the row stays in insert.
        Type(d.edtScheduleName, "Noon  ");
        // The answer is queued before the click that raises the box.
        responder.ExpectBox(ui::mrOk)
            .WithText("The schedule name 'Noon' is already in use.\nSchedule name must be unique.")
            .WithType(ui::mtWarning);
        Click(d, d.btnUpdate);
        // The refused update leaves the new row unposted, so the dialog stays in Insert.
        EXPECT_EQ(d.State(), TScheduleState::Insert);
        d.edtScheduleName->selectAll();
        d.edtScheduleName->del();
        responder.ExpectBox(ui::mrOk).WithText("You must enter a schedule name.");
        Click(d, d.btnUpdate);
        EXPECT_EQ(d.State(), TScheduleState::Insert);
        // Cancel drops the new row; the stored names below show nothing was added.
        Click(d, d.btnCancel);
        EXPECT_EQ(d.State(), TScheduleState::Browse);

        // Editing a schedule and keeping its own name is accepted.
        d.cbxScheduleNames->SetItemIndex(d.cbxScheduleNames->IndexOf("Noon"));
        d.cmbScheduleChange();
        Click(d, d.btnEdit);
        EXPECT_EQ(d.State(), TScheduleState::Edit);
        // In Edit the name cannot be typed, so the check only meets the row's own name and id.
        EXPECT_TRUE(d.edtScheduleName->ReadOnly());
        // Index 3 is Wednesday, which the second Rows check finds set only for Noon.
        d.chkDays[3]->click();
        Click(d, d.btnUpdate);
        EXPECT_EQ(d.State(), TScheduleState::Browse);
        return ui::mrOk;
    });
    EXPECT_EQ(Rows("BIO_AUTO_SCHEDULE", "Schedule Name"), (std::vector<std::string>{"Nightly", "Noon"}));
    // Nightly's Wednesday was never written and reads as empty once trimmed.
    EXPECT_EQ(Rows("BIO_AUTO_SCHEDULE", "Wednesday"), (std::vector<std::string>{"", "1"}));
}

TEST_F(ScheduleDialogTest, ATimeOutOfRangeIsRefusedWhenLeft) {
    AddSchedule(1, "Nightly");
    Start();
    RunSchedule([&](TfrmSchedule& d) {
        Click(d, d.btnEdit);
        d.txtTime2->selectAll();
        // 2400 is 24:00, or 1440 minutes, one past the 23:59 limit.
        Type(d.txtTime2, "2400");
        // The refusal both beeps once and shows the error box; the count is taken before the
        // leave.
        const int beeps = ui::Application().BeepCount();
        responder.ExpectBox(ui::mrOk)
            .WithText("Invalid time.\nPlease enter a time in the range of 00:00 to 23:59")
            .WithType(ui::mtError);
        Leave(d.txtTime2);
        EXPECT_EQ(ui::Application().BeepCount(), beeps + 1);
        Click(d, d.btnCancel);
        return ui::mrOk;
    });
}

// AddSchedule writes no BIO_AUTO_SCHEDULE2 row, so the dialog shows the defaults: Poll chosen and
// every option clear.
TEST_F(ScheduleDialogTest, AScheduleWithoutOptionsGetsItsRowWhenSaved) {
    AddSchedule(1, "Nightly");
    Start();
    RunSchedule([&](TfrmSchedule& d) {
        EXPECT_TRUE(d.radPoll->isChecked());
        for (QCheckBox* box : d.chkOptions) EXPECT_FALSE(box->isChecked());
        Click(d, d.btnEdit);
        d.chkRelaySchedule->click();
        // Update writes the options row for id 1. It gets POLL true because Poll was left chosen.
        Click(d, d.btnUpdate);
        return ui::mrOk;
    });
    db::TtbTable o;
    o.SetDatabaseName("Time & Attendance");
    o.SetTableName("BIO_AUTO_SCHEDULE2");
    o.Open();
    ASSERT_TRUE(o.FindKey({db::Variant(1)}));
    EXPECT_TRUE(o.FieldByName("RELAY")->AsBoolean());
    EXPECT_TRUE(o.FieldByName("POLL")->AsBoolean());
    EXPECT_FALSE(o.FieldByName("PREVIOUSPUNCH")->AsBoolean());
}

// An options row and two assignments on location 1 are added, so the delete must clear all three
// tables.
TEST_F(ScheduleDialogTest, DeleteWaitsUntilTheTerminalsAreRemovedAndCommitted) {
    AddSchedule(1, "Nightly");
    Table("BIO_AUTO_SCHEDULE2").Integer("SEQ_NO", 1).Boolean("POLL", true).Post();
    Assign(1, 1, 1);
    Assign(1, 1, 2);
    Start();
    RunSchedule([&](TfrmSchedule& d) {
        // The first Delete is refused with this box while assignments exist; nothing is removed.
        responder.ExpectBox(ui::mrOk).WithText(
            "The current schedule has terminal assignments.\nYou must first delete the terminal assignments\n"
            "before the schedule can be deleted.");
        Click(d, d.btnDelete);
        // The terminal dialog opens on the current schedule and the first location, with both
        // assigned terminals listed as selected.
        responder.AnswerModalAs<TfrmSchedTerms>("TfrmSchedTerms", [&](TfrmSchedTerms& t) {
            EXPECT_EQ(t.cbxSchedules->Text().toStdString(), "Nightly");
            EXPECT_EQ(t.cbxLocations->Text().toStdString(), "North");
            EXPECT_EQ(t.lstSelected->ItemsText(), (QStringList{"Dock", "Front Door"}));
            EXPECT_EQ(t.lstAvailable->Count(), 0);
            // Click goes through the schedule dialog, whose update is passed on to the open
            // terminal dialog and enables its buttons.
            Click(d, t.btnRemoveAll);
            EXPECT_EQ(t.lstAvailable->ItemsText(), (QStringList{"Dock", "Front Door"}));
            // Ok commits the removal, which the second Delete needs.
            return ui::mrOk;
        });
        Click(d, d.btnTerminals);
        // With no assignments left, Delete asks for confirmation, and Yes removes the schedule and
        // its options row.
        responder.ExpectBox(ui::mrYes).WithText("Are you sure you want to delete the current schedule?");
        Click(d, d.btnDelete);
        Update(d);
        // No schedules remain, so the name list is empty. Browse with a count of 0 leaves Edit and
        // Terminals off.
        EXPECT_EQ(d.ScheduleCount(), 0);
        EXPECT_EQ(d.cbxScheduleNames->Count(), 0);
        EXPECT_FALSE(d.btnEdit->isEnabled());
        EXPECT_FALSE(d.btnTerminals->isEnabled());
        return ui::mrOk;
    });
    EXPECT_TRUE(Rows("BIO_AUTO_SCHEDULE", "Schedule Name").empty());
    EXPECT_TRUE(Rows("BIO_AUTO_SCHEDULE2", "SEQ_NO").empty());
    EXPECT_TRUE(Rows("BIO_AUTO_SCHDET", "Loc ID").empty());
}

// Noon already has one committed assignment, Gate at South, which is the one row another program
// sees at the start.
TEST_F(ScheduleDialogTest, TerminalChangesReachOtherProgramsOnlyWithOk) {
    AddSchedule(1, "Nightly");
    AddSchedule(2, "Noon");
    Assign(2, 2, 3);
    Start();
    RunSchedule([&](TfrmSchedule& d) {
        // Added and cancelled: another program never sees the rows.
        responder.AnswerModalAs<TfrmSchedTerms>("TfrmSchedTerms", [&](TfrmSchedTerms& t) {
            EXPECT_EQ(t.Caption(), "Polling Schedule Terminal Assignments");
            // Nothing is selected yet and Nightly has no assignments, so only Add All is on.
            bool done = false;
            d.UpdateControls(nullptr, true, done);  // passed on to the open terminal dialog
            EXPECT_TRUE(t.btnAddAll->isEnabled());
            EXPECT_FALSE(t.btnAdd->isEnabled());
            EXPECT_FALSE(t.btnRemoveAll->isEnabled());
            t.lstAvailable->SetSelected(t.lstAvailable->IndexOf("Dock"), true);
            d.UpdateControls(nullptr, true, done);
            EXPECT_TRUE(t.btnAdd->isEnabled());
            // Without write permission Add goes off even with Dock selected; Click below updates
            // with permission again.
            d.UpdateControls(nullptr, false, done);
            EXPECT_FALSE(t.btnAdd->isEnabled());
            Click(d, t.btnAdd);
            EXPECT_EQ(t.lstSelected->ItemsText(), (QStringList{"Dock"}));
            ui::SaveScreenshot(t, "vm4400_schedule_terminals");
            // Dock's row sits in the dialog's open transaction, so the other program still counts
            // only Noon's committed row.
            EXPECT_EQ(CountInOtherProgram("BIO_AUTO_SCHDET"), 1);
            // The dialog's transaction holds the table: another program's write waits for the engine's busy
            // time-out and fails.
            auto writer =
                win::Process::Create(win::ProgramStart{POLLER_DB_CHILD, {"append-schdet", "2", "1", "1"}, ""});
            EXPECT_EQ(writer ? writer->Wait() : -1, 101);
            // No keeps the dialog open; Yes rolls back.
            responder.ExpectBox(ui::mrNo).WithText("Are you sure you want to discard all changes?");
            t.SetModalResult(ui::mrNone);
            EXPECT_FALSE(t.DoCloseQuery());
            // This queued Yes answers the close query that follows the script's Cancel, and the
            // added row is rolled back.
            responder.ExpectBox(ui::mrYes).WithText("Are you sure you want to discard all changes?");
            return ui::mrCancel;
        });
        Click(d, d.btnTerminals);
        // Once closed, the terminal dialog is no longer held by the schedule dialog.
        EXPECT_EQ(d.SchedTerms(), nullptr);
        EXPECT_EQ(CountInOtherProgram("BIO_AUTO_SCHDET"), 1);

        // The other schedule and location through the lists; "Ok" commits.
        responder.AnswerModalAs<TfrmSchedTerms>("TfrmSchedTerms", [&](TfrmSchedTerms& t) {
            // The rolled-back row is gone, so Nightly opens with nothing selected.
            EXPECT_EQ(t.lstSelected->Count(), 0);
            t.cbxSchedules->SetItemIndex(t.cbxSchedules->IndexOf("Noon"));
            t.cbxSchedulesChange();
            // Changing the schedule puts the location back to the first one, North.
            EXPECT_EQ(t.cbxLocations->Text().toStdString(), "North");
            t.cbxLocations->SetItemIndex(t.cbxLocations->IndexOf("South"));
            t.cbxLocationsChange();
            EXPECT_EQ(t.lstSelected->ItemsText(), (QStringList{"Gate"}));
            t.cbxSchedules->SetItemIndex(t.cbxSchedules->IndexOf("Nightly"));
            t.cbxSchedulesChange();
            // Both of North's terminals are assigned to Nightly, and Ok commits them: 1 + 2 = 3
            // rows.
            Click(d, t.btnAddAll);
            EXPECT_EQ(t.lstSelected->ItemsText(), (QStringList{"Dock", "Front Door"}));
            return ui::mrOk;
        });
        Click(d, d.btnTerminals);
        EXPECT_EQ(CountInOtherProgram("BIO_AUTO_SCHDET"), 3);
        return ui::mrOk;
    });
}

// With no schedule rows, the terminal dialog already has its transaction open when it is created,
// and ShowModal raises instead of showing.
TEST_F(ScheduleDialogTest, NoScheduleIsACorruptTableAndLeavesNothingHeld) {
    Start();
    auto schedule = ui::Create<TfrmSchedule>();
    {
        auto terms = ui::Create<TfrmSchedTerms>(*schedule);
        EXPECT_TRUE(terms->Work.InTransaction());
        try {
            terms->ShowModal();
            ADD_FAILURE() << "shown without a schedule";
        } catch (const rtl::Exception& error) {
            EXPECT_STREQ(error.what(), "Corrupt schedule table.");
        }
    }
    // The dialog is gone and its transaction with it: another program writes at once.
    auto child = win::Process::Create(win::ProgramStart{POLLER_DB_CHILD, {"append-schdet", "1", "1", "1"}, ""});
    ASSERT_TRUE(child);
    EXPECT_EQ(child->Wait(), 0);
    EXPECT_EQ(Rows("BIO_AUTO_SCHDET", "Loc ID"), (std::vector<std::string>{"1"}));
}

// The schedule table's file is removed after the data module exists but before the dialog opens.
// The open failure is reported in a box, and the dialog opens with no current row.
TEST_F(ScheduleDialogTest, ATableThatCannotBeOpenedIsReportedAndTheDialogStillOpens) {
    Start();
    std::filesystem::remove(win::MapPath(std::string(fixture::kDataDirectory) + "\\f_bioaut.btr"));
    responder.ExpectBox(ui::mrOk).WithText("Failed to open schedule");
    RunSchedule([&](TfrmSchedule& d) {
        Update(d);
        EXPECT_EQ(d.State(), TScheduleState::Inactive);
        for (QPushButton* b : {d.btnAdd, d.btnEdit, d.btnUpdate, d.btnDelete, d.btnTerminals, d.btnCancel})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_EQ(d.cbxScheduleNames->Count(), 0);
        return ui::mrOk;
    });
}

// A name clashing with Nightly is typed, and Download is chosen.
TEST_F(ScheduleDialogTest, ClosingWithYesDuringAnEditSavesWithoutTheNameChecks) {
    AddSchedule(1, "Nightly");
    Start();
    RunSchedule([&](TfrmSchedule& d) {
        Click(d, d.btnAdd);
        Type(d.edtScheduleName, "Nightly");
        d.radDownload->click();
        // Cancel keeps the dialog open.
        responder.ExpectBox(ui::mrCancel).WithText("Would you like to save changes to the current schedule?");
        // Cancel keeps the dialog open.
        EXPECT_FALSE(d.DoCloseQuery());
        // Yes saves the row without the name check, so two Nightly rows are stored, and Download
        // leaves POLL false.
        responder.ExpectBox(ui::mrYes).WithText("Would you like to save changes to the current schedule?");
        return ui::mrOk;
    });
    EXPECT_EQ(Rows("BIO_AUTO_SCHEDULE", "Schedule Name"), (std::vector<std::string>{"Nightly", "Nightly"}));
    EXPECT_EQ(Rows("BIO_AUTO_SCHEDULE2", "POLL"), (std::vector<std::string>{"False"}));
}

}  // namespace
}  // namespace poller::testing
