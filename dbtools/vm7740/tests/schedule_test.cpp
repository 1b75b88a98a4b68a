// The backup schedule editor over a small Backup_Schedule table, driven through its controls.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DialogsFixture.h"
#include "dbtools/vm7740/TfrmSchedule.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/dbcontrols/TDBCheckBox.h"

namespace vm7740test {
namespace {

using vm7740::TfrmSchedule;

// The column order of Schedules(); indexes 5 to 11 are the day flags from Sunday to Saturday,
// which AddSchedule fills by position.
const Names kFields = {"Schedule Name", "Time1",   "Time1Active", "Time2",    "Time2Active", "Sunday",
                       "Monday",        "Tuesday", "Wednesday",   "Thursday", "Friday",      "Saturday"};

// Fixture for the schedule editor: two schedules and a backup location are stored first, then the
// form is created over them.
class ScheduleTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // Times are minutes after midnight: 1410 shows as 23:30 and 540 as 09:00, as the tests
        // read them back.
        AddSchedule("Nightly", 1410, 1, 0, 0, {0, 1, 1, 1, 1, 1, 0});
        AddSchedule("Weekend", 540, 1, 1080, 1, {0, 0, 0, 0, 0, 0, 1});
        // The form shows this location in txtBackupLocation, and the closing test checks that it
        // is written back here.
        win::TIniFile("HORALIS.INI").WriteString("Scheduled Backup", "BackupLocation", "C:\\BACKUPS");
        // Created after the rows and the INI entry are stored, since the form reads them.
        form = ui::Create<TfrmSchedule>();
    }
    void TearDown() override {
        // The form is destroyed before the base teardown runs.
        form.reset();
        DialogsTest::TearDown();
    }
    static void AddSchedule(const std::string& name, int t1, int a1, int t2, int a2, const std::vector<int>& days) {
        Values values = {
            {"Schedule Name", name}, {"Time1", t1}, {"Time1Active", a1}, {"Time2", t2}, {"Time2Active", a2}};
        // The days vector needs seven flags starting at Sunday; a shorter vector would be indexed
        // past its end.
        for (int d = 0; d < 7; ++d) values.push_back({kFields[5 + d], days[d]});
        Add("Backup_Schedule", values);
    }
    // Each row is read as "Name|Time1|Time1Active|Time2|Time2Active|Sunday…Saturday".
    static Names Schedules() { return Rows("Backup_Schedule", kFields); }
    // Trailing underscore keeps this helper apart from the Names type; it lists the combo box's
    // items in the order they appear.
    static Names Names_(const TfrmSchedule& f) {
        Names names;
        for (int i = 0; i < f.cmbSchedule->Count(); ++i) names.push_back(f.cmbSchedule->Items(i).toStdString());
        return names;
    }
    // Browsing: the name combo is shown instead of the name edit, Add, Edit and Delete are
    // enabled, and Update is disabled.
    static bool Browsing(const TfrmSchedule& f) {
        return f.cmbSchedule->isVisible() && !f.txtScheduleName->isVisible() && f.btnAdd->isEnabled() &&
               f.btnEdit->isEnabled() && f.btnDelete->isEnabled() && !f.btnUpdate->isEnabled();
    }
    // Runs the editor modally; the steps work it and the window closes when they are done.
    void Run(const std::function<void(TfrmSchedule&)>& steps) {
        // The steps are captured by copy and run once the form named TfrmSchedule is modal;
        // returning mrCancel then ends the modal run.
        responder.AnswerModalAs<TfrmSchedule>("TfrmSchedule", [steps](TfrmSchedule& f) {
            steps(f);
            return ui::mrCancel;
        });
        // Blocks until the answer above returns, so every step has run once this returns.
        form->ShowModal();
    }
    static void TypeTime(ui::PictureEdit* edit, const QString& keys) {
        edit->setFocus();
        // Typing starts at the first place of the time mask: "0615" reads as 06:15, which is
        // stored as 375.
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, keys);
    }

    ui::TGTestResponder responder;
    ui::FormPtr<TfrmSchedule> form;
};

TEST_F(ScheduleTest, BrowsingShowsTheRowsAndAddingRefusesAnExactDuplicateName) {
    Run([&](TfrmSchedule& f) {
        EXPECT_EQ(f.Caption(), "Schedule Backup");
        EXPECT_EQ(Names_(f), (Names{"Nightly", "Weekend"}));
        EXPECT_EQ(f.cmbSchedule->Text(), "Nightly");
        EXPECT_TRUE(Browsing(f));
        // 1410 minutes is shown as 23:30, and Time2 of 0 as 00:00.
        EXPECT_EQ(f.txtTime1->Text(), "23:30");
        EXPECT_EQ(f.txtTime2->Text(), "00:00");
        EXPECT_TRUE(f.chkTime1Active->isChecked());
        EXPECT_FALSE(f.chkDays[0]->isChecked());
        EXPECT_TRUE(f.chkDays[1]->isChecked());
        EXPECT_EQ(f.txtBackupLocation->text(), "C:\\BACKUPS");
        // The button captions keep their trailing spaces.
        EXPECT_EQ(f.btnAdd->text(), "&Add       ");
        EXPECT_EQ(f.btnClose->text(), "&Close   ");
        ui::SaveScreenshot(f, "vm7740_TfrmSchedule_browsing");
        // Choosing a name shows its row; the boxes refuse a click while browsing.
        f.cmbSchedule->setFocus();
        QTest::keyClick(f.cmbSchedule, Qt::Key_Down);
        EXPECT_EQ(f.cmbSchedule->Text(), "Weekend");
        EXPECT_EQ(f.txtTime1->Text(), "09:00");
        EXPECT_EQ(f.txtTime2->Text(), "18:00");
        // While browsing the day boxes refuse a click: Sunday stays unchecked.
        Click(f.chkDays[0]);
        EXPECT_FALSE(f.chkDays[0]->isChecked());

        Click(f.btnAdd);
        EXPECT_FALSE(f.cmbSchedule->isVisible());
        EXPECT_TRUE(f.txtScheduleName->isVisible());
        EXPECT_FALSE(f.txtScheduleName->isReadOnly());
        EXPECT_TRUE(f.btnUpdate->isEnabled());
        EXPECT_FALSE(f.btnAdd->isEnabled() || f.btnEdit->isEnabled() || f.btnDelete->isEnabled());
        QTest::keyClicks(f.txtScheduleName, "Nightly");
        // The refusal must beep exactly once on top of the box.
        const int beeps = ui::Application().BeepCount();
        responder.ExpectBox(ui::mrOk).WithText("ERROR: You cannot have two schedules with the same name!");
        Click(f.btnUpdate);
        EXPECT_EQ(ui::Application().BeepCount(), beeps + 1);
        EXPECT_TRUE(f.txtScheduleName->isVisible()) << "still adding after the box";
        EXPECT_TRUE(f.btnUpdate->isEnabled());
        EXPECT_EQ(f.txtScheduleName->Text().trimmed(), "Nightly");
        ui::SaveScreenshot(f, "vm7740_TfrmSchedule_adding");

        // The same name in other letters is a new schedule.
        f.txtScheduleName->setCursorPosition(0);
        // A lowercase n typed at the first place turns the name into "nightly", which counts as a
        // new name.
        QTest::keyClick(f.txtScheduleName, Qt::Key_N);
        TypeTime(f.txtTime1, "0615");
        // "2400" is stored as 1440 minutes; Time1Active starts unchecked for a new row, so one
        // click sets it to 1.
        TypeTime(f.txtTime2, "2400");
        Click(f.chkTime1Active);
        Click(f.chkDays[0]);
        Click(f.chkDays[6]);
        Click(f.btnUpdate);
        EXPECT_TRUE(Browsing(f));
        EXPECT_EQ(Names_(f), (Names{"Nightly", "Weekend", "nightly"}));
        EXPECT_EQ(f.cmbSchedule->Text(), "nightly");
    });
    EXPECT_EQ(Schedules(), (Names{"Nightly|1410|1|0|0|0|1|1|1|1|1|0", "Weekend|540|1|1080|1|0|0|0|0|0|0|1",
                                  "nightly|375|1|1440|0|1|0|0|0|0|0|1"}));
}

// An unknown name brings up "Invalid schedule", then the edit works on the first row; a failed
// post leaves the row in edit.
TEST_F(ScheduleTest, EditTakesTheFirstRowForAnUnknownNameAndKeepsABadTimeInEdit) {
    Run([&](TfrmSchedule& f) {
        f.cmbSchedule->lineEdit()->selectAll();
        QTest::keyClicks(f.cmbSchedule->lineEdit(), "Zzz");
        responder.ExpectBox(ui::mrOk).WithText("Invalid schedule");
        Click(f.btnEdit);
        EXPECT_EQ(f.cmbSchedule->Text(), "Nightly");
        EXPECT_EQ(f.txtScheduleName->Text().trimmed(), "Nightly");
        EXPECT_TRUE(f.txtScheduleName->isReadOnly());
        EXPECT_TRUE(f.btnUpdate->isEnabled());
        EXPECT_FALSE(f.btnAdd->isEnabled() || f.btnEdit->isEnabled() || f.btnDelete->isEnabled());
        EXPECT_EQ(f.txtTime1->Text(), "23:30");
        // Letters do not fit the time's places: the hours stay blank and the post fails on converting them.
        f.txtTime1->Clear();
        TypeTime(f.txtTime1, "ab:10");
        // Monday is cleared and Saturday set, as the final row's day flags show.
        Click(f.chkDays[1]);
        Click(f.chkDays[6]);
        responder.ExpectBox(ui::mrOk);
        Click(f.btnUpdate);
        ASSERT_FALSE(responder.Boxes().empty());
        EXPECT_NE(responder.Boxes().back().Box.Text.find("is not a valid integer value"), std::string::npos);
        EXPECT_EQ(f.tblSchedule->State(), db::TDataSetState::dsEdit) << "the row stays in edit";
        EXPECT_TRUE(f.btnUpdate->isEnabled());
        f.txtTime1->Clear();
        // 09:30 is stored as 570.
        TypeTime(f.txtTime1, "0930");
        Click(f.btnUpdate);
        EXPECT_TRUE(Browsing(f));
        EXPECT_EQ(f.cmbSchedule->Text(), "Nightly");
    });
    EXPECT_EQ(Schedules(), (Names{"Nightly|570|1|0|0|0|0|1|1|1|1|1", "Weekend|540|1|1080|1|0|0|0|0|0|0|1"}));
}

TEST_F(ScheduleTest, DeleteAsksAndRefillsTheNames) {
    Run([&](TfrmSchedule& f) {
        responder.ExpectBox(ui::mrNo)
            .WithText("Are you sure you want to delete the current schedule?")
            .WithType(ui::mtWarning)
            .WithButtons({ui::mrYes, ui::mrNo});
        // Answering No deletes nothing; both names remain.
        Click(f.btnDelete);
        EXPECT_EQ(Names_(f).size(), 2u);
        responder.ExpectBox(ui::mrYes);
        Click(f.btnDelete);
        EXPECT_EQ(Names_(f), Names{"Weekend"});
        EXPECT_EQ(f.cmbSchedule->Text(), "Weekend");
        EXPECT_EQ(f.txtTime1->Text(), "09:00");
        // After the delete, the table is read-only again, as it is while browsing.
        EXPECT_TRUE(f.tblSchedule->ReadOnly());
    });
    EXPECT_EQ(Schedules(), Names{"Weekend|540|1|1080|1|0|0|0|0|0|0|1"});
}

// The browse dialog's answer is set up before the form opens.
TEST_F(ScheduleTest, ClosingDuringAnAddAsksAndSavesTheLocationEitherWay) {
    std::filesystem::create_directories(win::MapPath("C:\\NIGHTLY"));
    AnswerFolder(responder, "C:\\NIGHTLY");
    Run([&](TfrmSchedule& f) {
        Click(f.btnBrowse);
        EXPECT_EQ(f.txtBackupLocation->text(), "C:\\NIGHTLY");
        Click(f.btnAdd);
        QTest::keyClicks(f.txtScheduleName, "Monthly");
        responder.ExpectBox(ui::mrNo)
            .WithText("All edits to the current schedule will be lost.")
            .WithType(ui::mtWarning);
        // Answered No, the close is refused and the insert stays open, but the location was
        // already written to the INI.
        EXPECT_FALSE(f.DoCloseQuery());
        EXPECT_TRUE(f.InModalRun());
        EXPECT_EQ(Ini("HORALIS.INI", "Scheduled Backup", "BackupLocation"), "C:\\NIGHTLY") << "written anyway";
        EXPECT_EQ(f.tblSchedule->State(), db::TDataSetState::dsInsert);
        Type(f.txtBackupLocation, "C:\\BACKUPS\\AUTO");
        responder.ExpectBox(ui::mrYes).WithText("All edits to the current schedule will be lost.");
        // Answered Yes, the form closes, the inserted row is cancelled and the retyped location is
        // saved.
        Click(f.btnClose);
    });
    EXPECT_EQ(Ini("HORALIS.INI", "Scheduled Backup", "BackupLocation"), "C:\\BACKUPS\\AUTO");
    EXPECT_EQ(Schedules().size(), 2u) << "the added row was cancelled";
    // Shown again: browsing from the first row, the location read back.
    Run([&](TfrmSchedule& f) {
        EXPECT_TRUE(Browsing(f));
        EXPECT_EQ(f.cmbSchedule->Text(), "Nightly");
        EXPECT_EQ(f.txtBackupLocation->text(), "C:\\BACKUPS\\AUTO");
    });
}

}  // namespace
}  // namespace vm7740test
