// The setup dialogs over a small installation: driven through their controls and the modal seam, left by
// OK, Cancel and the close box, and grabbed to screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/MonthCalendar.h"
#include "platform/ui/controls/RadioGroup.h"
#include "platform/ui/controls/UpDown.h"
#include "platform/win/PrivateProfile.h"
#include "poller/data/Tdm.h"
#include "poller/dialogs/DialogRoutines.h"
#include "poller/dialogs/TSetupForm.h"
#include "poller/dialogs/TfrmCmiSetup.h"
#include "poller/dialogs/TfrmDelEmpAsgn.h"
#include "poller/dialogs/TfrmLogConfig.h"
#include "poller/dialogs/TfrmRsiAdvSetup.h"
#include "poller/dialogs/TfrmSetTime.h"
#include "poller/dialogs/TfrmSettings.h"
#include "poller/records/TLocation.h"
#include "poller/records/TTerminal.h"
#include "poller/rsi/TRsiSetupDataObj.h"
#include "poller/tests/PollerFixture.h"

namespace poller::testing {
namespace {

namespace fs = std::filesystem;

// Fixture for the setup dialog tests, built on PollerTest. Its helpers load a location with chosen
// terminals, provide the program folder, read back an application name from BIO_TERM2 and type
// text into edits.
class SetupDialogsTest : public PollerTest {
protected:
    // Resets the ui::Application after each test, so dialog state from one test cannot reach the
    // next.
    void TearDown() override { ui::Application().Reset(); }

    // A location with its terminals loaded, the given ones selected.
    std::unique_ptr<TLocation> LoadLocation(int locId, std::initializer_list<int> selected) {
        auto location = std::make_unique<TLocation>();
        // EXPECT rather than ASSERT, so a missing location fails the test but the caller still
        // receives an object.
        EXPECT_TRUE(location->FindByLocId(locId));
        location->LoadTerminals();
        for (int seqId : selected) location->SelectTerminalBySeqId(seqId, true);
        return location;
    }
    // Creates the folder under the test root on each call; create_directories does nothing when it
    // already exists. The trailing slash lets callers append file names directly.
    std::string ProgramDir() {
        const std::string dir = root.File("programs") + "/";
        fs::create_directories(dir);
        return dir;
    }
    static std::string Term2AppName(int seqId) {
        db::TtbTable t;
        t.SetDatabaseName("Time & Attendance");
        t.SetTableName("BIO_TERM2");
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("SEQ_ID")->AsInteger() == seqId) return t.FieldByName("APP_NAME")->AsString();
        return "<none>";
    }
    // Types key by key after clearing, so the edit's input rules act on each key as they would for
    // a user; the "9a8" case below relies on this.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
};

// --- Advanced Setup ---

TEST_F(SetupDialogsTest, AdvancedSetupRefusesInTheCheckOrder) {
    AddLocation(1, "North", 7);
    AddTerminal(1, 1, "01", "Front");
    Open();
    auto location = LoadLocation(1, {1});
    // One refusal case: a trace name, the change made in the dialog, the expected warning text,
    // and a pointer to the edit that should receive focus (null when the test does not check
    // focus).
    struct Case {
        const char* name;
        std::function<void(TfrmRsiAdvSetup&)> change;
        std::string warning;
        QLineEdit* TfrmRsiAdvSetup::*focus;
    };
    // Each case runs in a fresh execution of the dialog, so changes never accumulate. The first
    // and last cases make two fields bad at once and expect the warning of the field checked
    // earlier: the empty password before the duplicate, and access tries before id length.
    const std::vector<Case> cases = {
        {"empty special before a duplicate",
         [](TfrmRsiAdvSetup& f) {
             Type(f.edtSpecial, "");
             Type(f.edtSetup, "1");
         },
         "Password is required.", &TfrmRsiAdvSetup::edtSpecial},
        {"duplicate", [](TfrmRsiAdvSetup& f) { Type(f.edtManage, f.edtService->text()); },
         "Each password must be unique.", nullptr},
        {"threshold 29", [](TfrmRsiAdvSetup& f) { Type(f.edtThreshold, "29"); },
         "Please enter an number between 30 and 250.", &TfrmRsiAdvSetup::edtThreshold},
        {"threshold 251", [](TfrmRsiAdvSetup& f) { Type(f.edtThreshold, "251"); },
         "Please enter an number between 30 and 250.", &TfrmRsiAdvSetup::edtThreshold},
        {"threshold empty", [](TfrmRsiAdvSetup& f) { Type(f.edtThreshold, ""); },
         "Please enter an number between 30 and 250.", &TfrmRsiAdvSetup::edtThreshold},
        {"door switch above 20000", [](TfrmRsiAdvSetup& f) { Type(f.edtDoorSwitch, "20001"); },
         "Please enter an number between 0 and 20000.", &TfrmRsiAdvSetup::edtDoorSwitch},
        {"access tries before id length",
         [](TfrmRsiAdvSetup& f) {
             Type(f.edtAccessTries, "0");
             Type(f.edtIdLen, "12");
         },
         "Please enter an number between 1 and 250.", &TfrmRsiAdvSetup::edtAccessTries},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected box is registered before Execute because it appears during the OK click
        // inside the modal callback; it is answered with OK.
        responder.ExpectBox(ui::mrOk).WithText(c.warning).WithType(ui::mtWarning);
        responder.AnswerModalAs<TfrmRsiAdvSetup>("TfrmRsiAdvSetup", [&](TfrmRsiAdvSetup& f) {
            c.change(f);
            f.btnOk->click();
            // The warning keeps the dialog open.
            EXPECT_EQ(f.ModalResult(), ui::mrNone);
            // Checks, through the member pointer, that the refusal moved focus to the offending
            // edit.
            if (c.focus) EXPECT_EQ(f.focusWidget(), f.*c.focus);
            // The refused OK leaves the dialog open, so the callback ends it with Cancel, and that
            // becomes Execute's result.
            return ui::mrCancel;
        });
        EXPECT_EQ(TfrmRsiAdvSetup::Execute(*location, ProgramDir()), ui::mrCancel);
    }
}

TEST_F(SetupDialogsTest, AdvancedSetupAcceptsTheThresholdBoundsAndStepsWithinRange) {
    AddLocation(1, "North", 7);
    AddTerminal(1, 1, "01", "Front");
    Open();
    auto location = LoadLocation(1, {1});
    // Both bounds of the 30 to 250 range must be accepted and stored unchanged.
    for (const char* threshold : {"30", "250"}) {
        responder.AnswerModalAs<TfrmRsiAdvSetup>("TfrmRsiAdvSetup", [&](TfrmRsiAdvSetup& f) {
            Type(f.edtThreshold, threshold);
            f.btnOk->click();
            // Returning mrNone leaves the OK click's own result, so Execute returns mrOk.
            return ui::mrNone;
        });
        EXPECT_EQ(TfrmRsiAdvSetup::Execute(*location, ProgramDir()), ui::mrOk) << threshold;
        // Starts from a default record and lets the stored setup data fill it. The location is
        // re-read from the table, so the check covers what was stored and not the in-memory
        // object.
        TRsiSetupDataObj stored;
        TRsiSetupRecord record = stored.Record();
        TLocation reread;
        reread.FindByLocId(1);
        reread.LoadTerminals();
        reread.Terminals(0).GetSetupData(record);
        stored.SetRecord(record);
        EXPECT_EQ(stored.Number(TRsiNumber::RejectThreshold), std::atoi(threshold));
    }
    // The arrows stop at the bounds and leave other edits alone.
    responder.AnswerModalAs<TfrmRsiAdvSetup>("TfrmRsiAdvSetup", [&](TfrmRsiAdvSetup& f) {
        // Worked: 249 up gives 250, and a second up stays at 250. An id length of 1 stepped down
        // stays 1.
        Type(f.edtThreshold, "249");
        f.udThreshold->OnClick(true);
        f.udThreshold->OnClick(true);
        EXPECT_EQ(f.edtThreshold->text(), "250");
        Type(f.edtIdLen, "1");
        f.udIdLen->OnClick(false);
        EXPECT_EQ(f.edtIdLen->text(), "1");
        return ui::mrCancel;
    });
    // The result is not checked; only the expectations inside the callback matter here.
    TfrmRsiAdvSetup::Execute(*location, ProgramDir());
}

TEST_F(SetupDialogsTest, AdvancedSetupForThreeTerminalsWritesOneRecordAndApplicationToAll) {
    AddLocation(1, "North", 7);
    for (int i = 1; i <= 3; ++i) AddTerminal(i, 1, "0" + std::to_string(i), "T" + std::to_string(i));
    Open();
    const std::string dir = ProgramDir();
    // Two menu files with different letter cases and one non-menu file. The combo is expected to
    // hold three entries: the empty entry plus the two menu files, with skip.txt left out.
    std::ofstream(dir + "MENU.HPM") << "x";
    std::ofstream(dir + "other.hpm") << "x";
    std::ofstream(dir + "skip.txt") << "x";
    auto location = LoadLocation(1, {1, 2, 3});
    responder.AnswerModalAs<TfrmRsiAdvSetup>("TfrmRsiAdvSetup", [&](TfrmRsiAdvSetup& f) {
        // Defaults, no application chosen; the menu files listed after the empty entry, any letter case.
        EXPECT_EQ(f.edtThreshold->text(), "125");
        EXPECT_EQ(f.edtDoorSwitch->text(), "10");
        EXPECT_TRUE(f.chkBeeper->isChecked());
        EXPECT_FALSE(f.chk12Hour->isChecked());
        EXPECT_EQ(f.cbxApp->ItemIndex(), -1);
        EXPECT_EQ(f.cbxApp->Count(), 3);
        EXPECT_EQ(f.cbxApp->Items(0), "");
        EXPECT_TRUE(f.grpApp->isEnabled());
        for (QLineEdit* e : {f.edtService, f.edtSetup, f.edtManage, f.edtEnroll, f.edtSpecial}) {
            EXPECT_EQ(e->echoMode(), QLineEdit::Password);
            EXPECT_EQ(e->maxLength(), 10);
        }
        f.edtService->clear();
        QTest::keyClicks(f.edtService, "9a8");  // the letter is refused
        EXPECT_EQ(f.edtService->text(), "98");
        // Checking this box on top of the defaults is what makes every terminal store punch mode 2
        // below.
        f.chkDept->setChecked(true);
        f.cbxApp->SetItemIndex(f.cbxApp->IndexOf("other.hpm"));
        // Saved before OK, so the image shows the filled form.
        ui::SaveScreenshot(f, "poller_rsi_adv_setup");
        f.btnOk->click();
        return ui::mrNone;
    });
    // ASSERT, so the read-back does not run after a failed dialog.
    ASSERT_EQ(TfrmRsiAdvSetup::Execute(*location, dir), ui::mrOk);
    TLocation reread;
    reread.FindByLocId(1);
    reread.LoadTerminals();
    // Sequence ids 1 to 3 follow terminal order, so terminal i is row i + 1. All three must carry
    // the same record and the same application.
    for (int i = 0; i < 3; ++i) {
        TRsiSetupDataObj stored;
        TRsiSetupRecord record = stored.Record();
        reread.Terminals(i).GetSetupData(record);
        stored.SetRecord(record);
        EXPECT_EQ(stored.Password(TRsiPassword::Service), "98");
        EXPECT_EQ(stored.PunchMode(), 2);
        EXPECT_EQ(stored.Number(TRsiNumber::ShuntTime), 10);
        EXPECT_EQ(Term2AppName(i + 1), "other.hpm");
    }
}

TEST_F(SetupDialogsTest, AdvancedSetupShowsOneTerminalAndDisablesTheApplicationOfTheBaseModel) {
    AddLocation(1, "Base", 0);
    AddTerminal(1, 1, "01", "Front");
    Open();
    auto location = LoadLocation(1, {1});
    // Stored settings come back in the controls.
    {
        // Stores a record straight into the terminal, then reloads the location, so the dialog has
        // to read these values back from the table.
        TRsiSetupDataObj setup;
        setup.SetPunchMode(3);
        setup.SetNumberText(TRsiNumber::LockTime, "7");
        setup.SetFlag(TRsiFlag::TamperAlarm, true);
        location->Terminals(0).StoreSetupData(setup.Record());
    }
    location = LoadLocation(1, {1});
    responder.AnswerModalAs<TfrmRsiAdvSetup>("TfrmRsiAdvSetup", [&](TfrmRsiAdvSetup& f) {
        EXPECT_FALSE(f.grpApp->isEnabled());
        EXPECT_TRUE(f.chkExplicit->isChecked());
        EXPECT_TRUE(f.chkDept->isChecked());
        EXPECT_TRUE(f.chkTamper->isChecked());
        EXPECT_EQ(f.edtLockOpen->text(), "7");
        EXPECT_EQ(f.cbxApp->ItemIndex(), 0);  // no application: the empty entry
        bool done = false;
        // With a setup dialog open, the call returns true. Passing false disables the passwords
        // and OK while Cancel stays enabled.
        EXPECT_TRUE(UpdateOpenSetupDialog(nullptr, false, done));
        EXPECT_FALSE(f.grpPasswords->isEnabled());
        EXPECT_FALSE(f.btnOk->isEnabled());
        EXPECT_TRUE(f.btnCancel->isEnabled());
        // The close box counts as Cancel, as Execute's result below shows.
        f.close();  // the close box
        return ui::mrNone;
    });
    EXPECT_EQ(TfrmRsiAdvSetup::Execute(*location, ProgramDir()), ui::mrCancel);
    bool done = false;
    // Returns false once no setup dialog is open.
    EXPECT_FALSE(UpdateOpenSetupDialog(nullptr, true, done));
}

// --- Set Time ---

TEST_F(SetupDialogsTest, SetTimeShowsTheGroupsByTerminalType) {
    AddLocation(1, "Clock", 3);
    AddLocation(2, "Cmi", 4);
    AddLocation(3, "Hand", 7);
    Open();
    // A fixed day at noon (half a day past its start), so the system date and time labels can be
    // compared exactly.
    rtl::ManualClock clock(rtl::EncodeDate(2026, 3, 14) + 0.5);
    rtl::ClockOverride over(clock);
    auto kronos = LoadLocation(1, {});
    // "Ahead" false is shown as direction item 1; the next test picks item 1 and reads back false.
    kronos->SetKronosDstAhead(false);
    responder.AnswerModalAs<TfrmSetTime>("TfrmSetTime", [&](TfrmSetTime& f) {
        // The layout depends on the location: the kronos location shows a single start group with
        // the direction choice, the cmi location hides the whole DST group, and the hand location
        // shows start and end groups without a direction.
        EXPECT_EQ(f.grpStart->title(), "DST Changes On");
        EXPECT_TRUE(f.grpEnd->isHidden());
        EXPECT_FALSE(f.rgpDirection->isHidden());
        EXPECT_EQ(f.rgpDirection->ItemIndex(), 1);
        EXPECT_EQ(f.lblSystemDate->text(), "2026-03-14");
        EXPECT_EQ(f.lblSystemTime->text(), "12:00:00");
        ui::SaveScreenshot(f, "poller_set_time_kronos");
        return ui::mrCancel;
    });
    TfrmSetTime::Execute(*kronos);
    auto cmi = LoadLocation(2, {});
    responder.AnswerModalAs<TfrmSetTime>("TfrmSetTime", [&](TfrmSetTime& f) {
        EXPECT_TRUE(f.grpDST->isHidden());
        ui::SaveScreenshot(f, "poller_set_time_cmi");
        return ui::mrCancel;
    });
    TfrmSetTime::Execute(*cmi);
    auto hand = LoadLocation(3, {});
    responder.AnswerModalAs<TfrmSetTime>("TfrmSetTime", [&](TfrmSetTime& f) {
        EXPECT_FALSE(f.grpEnd->isHidden());
        EXPECT_TRUE(f.rgpDirection->isHidden());
        ui::SaveScreenshot(f, "poller_set_time");
        return ui::mrCancel;
    });
    TfrmSetTime::Execute(*hand);
}

TEST_F(SetupDialogsTest, SetTimeStepsToSundaysAndOkChangesOnlyTheLocationObject) {
    AddLocation(1, "Clock", 2);
    Open();
    auto location = LoadLocation(1, {});
    location->SetDstStartDate(rtl::EncodeDate(2026, 3, 8));
    location->SetDstEndDate(rtl::EncodeDate(2026, 9, 27));
    location->SetDstEnabled(false);
    responder.AnswerModalAs<TfrmSetTime>("TfrmSetTime", [&](TfrmSetTime& f) {
        // Stepping by month lands on a Sunday: the first one for the start date and the last one
        // for the end date. Stepping back gives the month's first Sunday, not the day the start
        // began on.
        f.udStartDST->UpButton()->click();  // March to April: its first Sunday
        EXPECT_EQ(f.calStart->Date(), rtl::EncodeDate(2026, 4, 5));
        f.udStartDST->DownButton()->click();  // back to March: its first Sunday
        EXPECT_EQ(f.calStart->Date(), rtl::EncodeDate(2026, 3, 1));
        f.udEndDST->UpButton()->click();  // September to October: its last Sunday
        EXPECT_EQ(f.calEnd->Date(), rtl::EncodeDate(2026, 10, 25));
        f.chkDST->setChecked(true);
        f.rgpDirection->SetItemIndex(1);
        // Only the time of day counts: three hours is 3/24 of a day, and the date part is dropped,
        // as DstStartTime below shows.
        f.dtpStartTime->SetTime(rtl::EncodeDate(2001, 1, 1) + 3.0 / 24);
        f.btnOk->click();
        return ui::mrNone;
    });
    ASSERT_EQ(TfrmSetTime::Execute(*location), ui::mrOk);
    EXPECT_TRUE(location->DstEnabled());
    EXPECT_FALSE(location->KronosDstAhead());
    EXPECT_EQ(location->DstStartDate(), rtl::EncodeDate(2026, 3, 1));
    EXPECT_EQ(location->DstEndDate(), rtl::EncodeDate(2026, 10, 25));
    EXPECT_NEAR(location->DstStartTime(), 3.0 / 24, 1e-6);
    // The table keeps the old values until the caller saves.
    TLocation stored;
    stored.FindByLocId(1);
    EXPECT_FALSE(stored.DstEnabled());
    // Cancel leaves the object alone.
    responder.AnswerModalAs<TfrmSetTime>("TfrmSetTime", [&](TfrmSetTime& f) {
        f.chkDST->setChecked(false);
        f.btnCancel->click();
        return ui::mrNone;
    });
    EXPECT_EQ(TfrmSetTime::Execute(*location), ui::mrCancel);
    EXPECT_TRUE(location->DstEnabled());
}

// --- CMI Setup ---

TEST_F(SetupDialogsTest, CmiSetupMarksSupervisorsAndDownloadsTheFile) {
    AddLocation(1, "Cmi", 4);
    AddTerminal(1, 1, "01", "A");
    AddTerminal(2, 1, "02", "B");
    AddEmployee("100", "100", "Able");
    AddEmployee("200", "200", "Baker");
    AddEmployee("300", "300", "Cole", 0, 1);
    AddEmployee("400", "400", "Dunn", 1);  // inactive: listed on neither side
    Open();
    const std::string dir = ProgramDir();
    std::ofstream(dir + "B.CMI") << "x";
    std::ofstream(dir + "a.cmi") << "x";
    auto location = LoadLocation(1, {1, 2});
    // One character per EMP_MASTER row in table order: "1" when BaseRate is nonzero, which is
    // where the supervisor mark is stored. "0110", for example, marks the second and third rows.
    const auto supervisors = [] {
        db::TtbTable t;
        t.SetDatabaseName("Time & Attendance");
        t.SetTableName("EMP_MASTER");
        t.Open();
        std::string marks;
        for (t.First(); !t.Eof(); t.Next()) marks += t.FieldByName("BaseRate")->AsFloat() != 0 ? "1" : "0";
        return marks;
    };
    responder.AnswerModalAs<TfrmCmiSetup>("TfrmCmiSetup", [&](TfrmCmiSetup& f) {
        // Both .cmi files are listed whatever their letter case. Two employees appear on the left
        // and Cole alone as a supervisor, with Dunn absent from both lists.
        EXPECT_EQ(f.cbxApp->ItemIndex(), -1);
        EXPECT_EQ(f.cbxApp->Count(), 2);
        EXPECT_EQ(f.lstEmps->Count(), 2);
        EXPECT_EQ(f.lstSupers->Count(), 1);
        bool done = false;
        // Refreshes the buttons: with nothing selected and no file chosen, Add and Download stay
        // off while Add All is on.
        UpdateOpenSetupDialog(nullptr, true, done);
        EXPECT_FALSE(f.btnDownload->isEnabled());
        EXPECT_FALSE(f.btnAdd->isEnabled());
        EXPECT_TRUE(f.btnAddAll->isEnabled());
        f.lstEmps->SetSelected(1, true);  // Baker
        UpdateOpenSetupDialog(nullptr, true, done);
        f.btnAdd->click();
        EXPECT_EQ(supervisors(), "0110");
        EXPECT_EQ(f.lstSupers->Count(), 2);
        f.btnRemoveAll->click();
        EXPECT_EQ(supervisors(), "0000");
        EXPECT_EQ(f.lstSupers->Count(), 0);
        // Add All marks every listed employee; the inactive fourth row stays 0.
        f.btnAddAll->click();
        EXPECT_EQ(supervisors(), "1110");
        f.lstSupers->SetSelected(0, true);
        UpdateOpenSetupDialog(nullptr, true, done);
        // Removing the selected supervisor clears that employee's mark and returns them to the
        // employee list.
        f.btnRemove->click();
        EXPECT_EQ(supervisors(), "0110");
        EXPECT_EQ(f.lstEmps->Count(), 1);
        ui::SaveScreenshot(f, "poller_cmi_setup");
        f.cbxApp->SetItemIndex(f.cbxApp->IndexOf("B.CMI"));
        // Passing false disables Download and the file combo even with a file chosen; passing true
        // enables Download again.
        UpdateOpenSetupDialog(nullptr, false, done);
        EXPECT_FALSE(f.btnDownload->isEnabled());
        EXPECT_FALSE(f.cbxApp->isEnabled());
        UpdateOpenSetupDialog(nullptr, true, done);
        EXPECT_TRUE(f.btnDownload->isEnabled());
        // Download closes the dialog with OK and writes the chosen file name to both selected
        // terminals' BIO_TERM2 rows.
        f.btnDownload->click();
        return ui::mrNone;
    });
    ASSERT_EQ(TfrmCmiSetup::Execute(*location, dir, "/nonexistent"), ui::mrOk);
    EXPECT_EQ(Term2AppName(1), "B.CMI");
    EXPECT_EQ(Term2AppName(2), "B.CMI");
    // One terminal: its file is selected when listed.
    auto one = LoadLocation(1, {2});
    responder.AnswerModalAs<TfrmCmiSetup>("TfrmCmiSetup", [&](TfrmCmiSetup& f) {
        EXPECT_EQ(f.cbxApp->Text(), "B.CMI");
        return ui::mrCancel;
    });
    TfrmCmiSetup::Execute(*one, dir, "/nonexistent");
}

TEST_F(SetupDialogsTest, CmiDeskRunsTheEditorAndListsItsNewFile) {
    AddLocation(1, "Cmi", 4);
    AddTerminal(1, 1, "01", "A");
    Open();
    const std::string dir = ProgramDir();
    std::ofstream(dir + "a.cmi") << "x";
    // The child program writes its arguments to the first path and creates the second file, which
    // stands for a file saved in the editor.
    const std::string record = root.File("cmidesk.txt");
    setenv("CMIDESK_RECORD", record.c_str(), 1);
    setenv("CMIDESK_WRITE", (dir + "new.cmi").c_str(), 1);
    auto location = LoadLocation(1, {1});
    responder.AnswerModalAs<TfrmCmiSetup>("TfrmCmiSetup", [&](TfrmCmiSetup& f) {
        // No file: no arguments.
        f.btnCMIDesk->click();
        EXPECT_EQ(root.ReadFile("cmidesk.txt"), "ran\n");
        // The file the editor wrote is listed once it returns, and the selection stays empty.
        EXPECT_EQ(f.cbxApp->Count(), 2);  // the file it wrote is listed
        EXPECT_EQ(f.cbxApp->ItemIndex(), -1);
        EXPECT_TRUE(f.btnCMIDesk->isEnabled());
        // A file: "L" and its path in the program folder; the selection comes back.
        unsetenv("CMIDESK_WRITE");
        f.cbxApp->SetItemIndex(f.cbxApp->IndexOf("a.cmi"));
        f.btnCMIDesk->click();
        EXPECT_EQ(root.ReadFile("cmidesk.txt"), "ran\nL\n" + dir + "a.cmi\n");
        EXPECT_EQ(f.cbxApp->Text(), "a.cmi");
        return ui::mrCancel;
    });
    TfrmCmiSetup::Execute(*location, dir, CMIDESK_CHILD);
    // Unset so later tests do not inherit the recording.
    unsetenv("CMIDESK_RECORD");
    // A program that cannot start: the error and Cancel.
    responder.ExpectBox(ui::mrOk).WithText("Unable to launch /nonexistent/CmiDesk.Exe").WithType(ui::mtError);
    responder.AnswerModalAs<TfrmCmiSetup>("TfrmCmiSetup", [&](TfrmCmiSetup& f) {
        f.btnCMIDesk->click();
        EXPECT_EQ(f.ModalResult(), ui::mrCancel);
        return ui::mrNone;
    });
    EXPECT_EQ(TfrmCmiSetup::Execute(*location, dir, "/nonexistent/CmiDesk.Exe"), ui::mrCancel);
}

// --- the small ones ---

TEST_F(SetupDialogsTest, DeleteAssignmentsAnswersYesOrNoWithNoByDefault) {
    Open();
    // Fixed-width lines given unsorted; the list sorts them, so the "North" line comes first.
    const std::vector<std::string> lines = {"South                 05      Gate",
                                            "North                 01      Front"};
    responder.AnswerModalAs<TfrmDelEmpAsgn>("TfrmDelEmpAsgn", [&](TfrmDelEmpAsgn& f) {
        EXPECT_EQ(f.lstLocTerm->Items(0).toStdString(), lines[1]);  // sorted
        EXPECT_TRUE(f.btnNo->isDefault());
        // Tabbing into the list hands focus to No, keeping the safe answer under the keyboard.
        QFocusEvent enter(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(f.lstLocTerm, &enter);
        EXPECT_EQ(f.focusWidget(), f.btnNo);
        ui::SaveScreenshot(f, "poller_del_emp_asgn");
        f.btnYes->click();
        return ui::mrNone;
    });
    EXPECT_EQ(TfrmDelEmpAsgn::Execute(lines), ui::mrYes);
    // Three other ways out, No, Escape and the close box, must each give mrNo.
    for (auto leave : std::vector<std::function<void(TfrmDelEmpAsgn&)>>{
             [](TfrmDelEmpAsgn& f) { f.btnNo->click(); },
             [](TfrmDelEmpAsgn& f) { QTest::keyClick(&f, Qt::Key_Escape); }, [](TfrmDelEmpAsgn& f) { f.close(); }}) {
        responder.AnswerModalAs<TfrmDelEmpAsgn>("TfrmDelEmpAsgn", [&](TfrmDelEmpAsgn& f) {
            leave(f);
            return ui::mrNone;
        });
        EXPECT_EQ(TfrmDelEmpAsgn::Execute(lines), ui::mrNo);
    }
}

TEST_F(SetupDialogsTest, SettingsAndLogConfigHandBackTheirValuesOnlyOnOk) {
    Open();
    // In-out value: Execute changes it only when the dialog ends with OK.
    bool raw = false;
    responder.AnswerModalAs<TfrmSettings>("TfrmSettings", [&](TfrmSettings& f) {
        EXPECT_FALSE(f.chkRawMessages->isChecked());
        bool done = false;
        // Passing false disables the logging group.
        UpdateOpenSetupDialog(nullptr, false, done);
        EXPECT_FALSE(f.grpLogging->isEnabled());
        UpdateOpenSetupDialog(nullptr, true, done);
        f.chkRawMessages->click();
        ui::SaveScreenshot(f, "poller_settings");
        f.btnOk->click();
        return ui::mrNone;
    });
    EXPECT_EQ(TfrmSettings::Execute(raw), ui::mrOk);
    EXPECT_TRUE(raw);
    responder.AnswerModalAs<TfrmSettings>("TfrmSettings", [&](TfrmSettings& f) {
        f.chkRawMessages->click();
        f.btnCancel->click();
        return ui::mrNone;
    });
    // The toggle before Cancel is discarded, so the value stays true.
    EXPECT_EQ(TfrmSettings::Execute(raw), ui::mrCancel);
    EXPECT_TRUE(raw);

    int option = 0;
    bool autoSave = false;
    responder.AnswerModalAs<TfrmLogConfig>("TfrmLogConfig", [&](TfrmLogConfig& f) {
        EXPECT_EQ(f.rgpSaveOption->ItemIndex(), 0);
        EXPECT_FALSE(f.chkAutoSave->isChecked());
        f.rgpSaveOption->Button(1)->click();
        f.chkAutoSave->click();
        ui::SaveScreenshot(f, "poller_log_config");
        f.btnOk->click();
        return ui::mrNone;
    });
    EXPECT_EQ(TfrmLogConfig::Execute(option, autoSave), ui::mrOk);
    EXPECT_EQ(option, 1);
    EXPECT_TRUE(autoSave);
    responder.AnswerModalAs<TfrmLogConfig>("TfrmLogConfig", [&](TfrmLogConfig& f) {
        // The choice made before the close box is discarded, so option keeps 1.
        f.rgpSaveOption->Button(0)->click();
        f.close();
        return ui::mrNone;
    });
    EXPECT_EQ(TfrmLogConfig::Execute(option, autoSave), ui::mrCancel);
    EXPECT_EQ(option, 1);
}

TEST(DialogRoutinesTest, PasswordAndRangeChecks) {
    // A blank of one space counts as empty, and the result is a zero-based index: 2 is the third
    // password.
    EXPECT_EQ(FirstEmptyPassword({"1", "2", " ", "", "5"}), 2);
    EXPECT_EQ(FirstEmptyPassword({"1", "2", "3", "4", "5"}), -1);
    // Passwords are compared after trimming, so " 1" repeats "1", while "12" is distinct.
    EXPECT_TRUE(PasswordsRepeat({"1", "2", "3", "4", " 1"}));
    EXPECT_FALSE(PasswordsRepeat({"1", "2", "3", "4", "12"}));
    // Both bounds are inclusive; empty text and text with a non-digit fail.
    EXPECT_TRUE(InRangeText("30", 30, 250));
    EXPECT_TRUE(InRangeText("250", 30, 250));
    EXPECT_FALSE(InRangeText("29", 30, 250));
    EXPECT_FALSE(InRangeText("", 30, 250));
    EXPECT_FALSE(InRangeText("1x", 0, 20000));
}

}  // namespace
}  // namespace poller::testing
