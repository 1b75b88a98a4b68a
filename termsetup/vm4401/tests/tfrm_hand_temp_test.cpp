// The settings window as a user drives it: what each template row shows, editing through the menus and
// the tool buttons, the save question before a move, an open and a close, the pick dialog, and the
// commands of a read-only and a writable user.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "platform/db/EDatabaseError.h"
#include "platform/ui/Screenshot.h"
#include "shared/about/TfrmAbout.h"
#include "termsetup/vm4401/HandTempRules.h"
#include "termsetup/vm4401/TfrmSelEmp.h"
#include "termsetup/vm4401/tests/HandTempFormFixture.h"

namespace termsetup::testing {
namespace {

using Strings = std::vector<std::string>;

// Pads a location name to the 20 characters of the location column that each terminal line starts
// with.
std::string Padded(const std::string& location) { return location + std::string(20 - location.size(), ' '); }

TEST_F(HandTempFormTest, EachTemplateRowShowsItsSettingsEmployeeMessageAndTerminals) {
    struct Case {
        const char* empNo;
        int authority, threshold, timeZone;
        int authorityIndex, thresholdIndex;
        bool lockOut;
    };
    // The fields are the stored authority, threshold and timezone, then the expected combo indexes
    // and lock-out box. Index 0 is "Terminal Default" and the thresholds 30 to 250 follow, so
    // index = threshold − 29: 30 gives 1, 100 gives 71, 250 gives 221. 25 is not listed, so it
    // gives -1. Only TIMEZONE 61 checks the lock-out box; 0, 5 and 60 do not.
    const Case cases[] = {
        {"E1", 0, 0, 61, 0, 0, true},   {"E2", 1, 30, 5, 1, 1, false},    {"E3", 2, 250, 0, 2, 221, false},
        {"E4", 3, 25, 0, 3, -1, false}, {"E5", 4, 100, 60, 4, 71, false}, {"E6", 5, 0, 61, 5, 0, true},
    };
    for (const Case& c : cases) AddTemplate(c.empNo, c.authority, c.threshold, c.timeZone);
    AddEmployee("E1", "123", "Smith", "Ann", 1);
    for (const char* empNo : {"E2", "E3", "E4", "E5"}) AddEmployee(empNo, "9", "Last", "First");
    // E6 has no employee master row.
    AddMessage("E1", "HELLO", "THERE", true, false);
    AddLocation(1, "PLANT");
    AddLocation(2, "WAREHOUSE");
    AddTerminal(10, 1, "01", "FRONT");
    AddTerminal(11, 2, "02", "DOCK");
    AddTerminal(12, 9, "03", "NOWHERE");  // its location is gone
    AddTerminal(14, 1, "1", "LOBBY CLOCK");  // a one-character address, as a Kronos clock's
    for (int seqId : {11, 13, 10, 12, 14}) AddAssignment(seqId, "E1");  // terminal 13 is gone
    AddAssignment(10, "E2");
    CreateForm();

    EXPECT_EQ(form->cbxAuthorityLevel->Count(), 6);
    EXPECT_EQ(form->cbxAuthorityLevel->Items(5).toStdString(), "Security");
    // 222 entries: the default entry plus the 221 values from 30 to 250.
    ASSERT_EQ(form->cbxRejectThreshold->Count(), 222);
    EXPECT_EQ(form->cbxRejectThreshold->Items(0).toStdString(), "Terminal Default");
    EXPECT_EQ(form->cbxRejectThreshold->Items(221).toStdString(), "250");

    ASSERT_EQ(Eid(), "E1");
    EXPECT_EQ(form->edtBadge->text().toStdString(), "123");
    EXPECT_EQ(form->edtEmpName->text().toStdString(), "Smith, Ann");
    EXPECT_TRUE(form->chkInactive->isChecked());
    EXPECT_EQ(form->edtLine1->text().toStdString(), "HELLO");
    EXPECT_EQ(form->edtLine2->text().toStdString(), "THERE");
    EXPECT_TRUE(form->chkClearAfterDownload->isChecked());
    EXPECT_FALSE(form->chkDeleteAfterPunch->isChecked());
    // The terminal names line up under their heading, whatever the address's length.
    EXPECT_EQ(Lines(), (Strings{Padded("WAREHOUSE") + "  02      DOCK", Padded("PLANT") + "  01      FRONT",
                                Padded("PLANT") + "  1       LOBBY CLOCK"}));
    // E1's assignments were added as 11, 13, 10, 12, 14. Terminal 13 has no terminal row and
    // terminal 12's location is missing, so both drop out, and the rest keep the order they were
    // added. The address column is eight wide after two spaces: "02" is followed by six spaces,
    // and "1" by seven.
    EXPECT_EQ(form->ListedTerminals(), (std::vector<int>{11, 10, 14}));
    ui::SaveScreenshot(*form, "vm4401_browsing");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.empNo);
        ASSERT_EQ(Eid(), c.empNo);
        EXPECT_EQ(form->cbxAuthorityLevel->ItemIndex(), c.authorityIndex);
        EXPECT_EQ(form->cbxRejectThreshold->ItemIndex(), c.thresholdIndex);
        EXPECT_EQ(form->chkLockOut->isChecked(), c.lockOut);
        if (std::string(c.empNo) != "E1") EXPECT_EQ(form->edtLine1->text().toStdString(), "");
        form->nav->BtnClick(ui::nbNext);
    }
    // E6 without an employee master row: empty employee fields, not E5's.
    EXPECT_EQ(form->edtBadge->text().toStdString(), "");
    EXPECT_EQ(form->edtEmpName->text().toStdString(), "");
    EXPECT_FALSE(form->chkInactive->isChecked());
    // E6 has no assignments, so no terminal lines remain from E5.
    EXPECT_TRUE(Lines().empty());
    form->nav->BtnClick(ui::nbFirst);
    // Back on E2, only its single terminal shows, so the lines are rebuilt for each row rather
    // than added to.
    form->nav->BtnClick(ui::nbNext);
    EXPECT_EQ(Lines(), (Strings{Padded("PLANT") + "  01      FRONT"}));
}

TEST_F(HandTempFormTest, ModifySaveAndCancelThroughTheMenusAndTheToolButtons) {
    AddTemplate("E1", 1, 25, 5, 300);
    AddEmployee("E1", "1", "Smith", "Ann");
    CreateForm();
    EXPECT_TRUE(form->mniModify->Enabled());
    EXPECT_FALSE(form->mniSave->Enabled());
    // Both panels stay disabled while browsing; Modify enables them and swaps which tool buttons
    // are enabled.
    EXPECT_FALSE(form->pnlTermInfo->isEnabled());
    EXPECT_FALSE(form->pnlEmpInfo->isEnabled());

    Choose(form->mniModify);
    EXPECT_TRUE(form->pnlTermInfo->isEnabled());
    EXPECT_TRUE(form->btnSave->isEnabled());
    EXPECT_FALSE(form->btnEdit->isEnabled());
    // Events are processed before the visibility check, so that hiding the navigator has taken
    // effect.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->nav->isVisible());
    EXPECT_FALSE(form->mniNext->Enabled());
    QTest::keyClicks(form->edtLine1, "WELCOME BACK ANN AND MORE");  // cut at 16
    QTest::keyClicks(form->edtLine2, "SEE HR");
    QTest::mouseClick(form->chkDeleteAfterPunch, Qt::LeftButton);
    ui::SaveScreenshot(*form, "vm4401_editing");

    // Threshold 25 is no entry of the list: the save is refused and the row stays in edit.
    responder.ExpectBox(ui::mrOk).WithText("Invalid Reject Threshold.");
    form->btnSave->click();
    EXPECT_TRUE(form->mniSave->Enabled());
    // Template and Message read the stored rows. "none" stands for no message row at all, so the
    // refused save inserted nothing.
    EXPECT_EQ(Template("E1"), (TemplateRow{1, 25, 5}));
    EXPECT_EQ(Message("E1"), "none");

    form->cbxRejectThreshold->SetItemIndex(form->cbxRejectThreshold->IndexOf("30"));
    Choose(form->mniSave);
    EXPECT_FALSE(form->mniSave->Enabled());
    EXPECT_TRUE(form->mniModify->Enabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->nav->isVisible());
    EXPECT_EQ(Template("E1"), (TemplateRow{1, 30, 0}));  // TIMEZONE 5 is not a lock-out: written as 0
    // The message reads as LINE1|LINE2|clear flag|delete flag. The click on Delete After Punch
    // gives the final 1.
    EXPECT_EQ(Message("E1"), "WELCOME BACK ANN|SEE HR|0|1");

    // A second save edits the message row.
    form->btnEdit->click();
    form->edtLine2->clear();
    QTest::keyClicks(form->edtLine2, "BYE");
    // A checked lock-out box stores TIMEZONE 61, and authority index 5 stores authority 5.
    form->chkLockOut->setChecked(true);
    form->cbxAuthorityLevel->SetItemIndex(5);
    form->btnSave->click();
    EXPECT_EQ(Template("E1"), (TemplateRow{5, 30, 61}));
    EXPECT_EQ(Message("E1"), "WELCOME BACK ANN|BYE|0|1");
    // One message row: the second save edited the row that the first save inserted.
    EXPECT_EQ(MessageCount(), 1);

    // Cancel, from the menu and from the button, puts the stored values back.
    for (int way = 0; way < 2; ++way) {
        Choose(form->mniModify);
        form->cbxAuthorityLevel->SetItemIndex(0);
        form->edtLine1->clear();
        if (way == 0)
            Choose(form->mniCancel);
        else
            form->btnCancel->click();
        EXPECT_EQ(form->cbxAuthorityLevel->ItemIndex(), 5);
        EXPECT_EQ(form->edtLine1->text().toStdString(), "WELCOME BACK ANN");
        EXPECT_FALSE(form->mniCancel->Enabled());
    }
    EXPECT_EQ(Template("E1"), (TemplateRow{5, 30, 61}));
    auto t = Open("BIO_EMP_HNDTMPL", " 0 - EMPNO");
    // The DATA fields still hold 301 through 309 after both saves and both cancels.
    EXPECT_EQ(t->FieldByName("DATA1")->AsInteger(), 301);
    EXPECT_EQ(t->FieldByName("DATA9")->AsInteger(), 309);
}

TEST_F(HandTempFormTest, TheSaveQuestionBeforeAMoveAndOnClose) {
    AddTemplate("E1", 1, 0, 0);
    AddTemplate("E2", 2, 0, 0);
    CreateForm();
    Choose(form->mniModify);
    form->cbxAuthorityLevel->SetItemIndex(4);
    // Index -1, no selection, is refused like a threshold that is not in the list.
    form->cbxRejectThreshold->SetItemIndex(-1);

    // Yes with an invalid choice: the error, and the edit stays where it was.
    responder.ExpectBox(ui::mrYes)
        .WithText("Would you like to save the changes to the current record?")
        .WithType(ui::mtConfirmation);
    responder.ExpectBox(ui::mrOk).WithText("Invalid Reject Threshold.");
    // The handler is called directly because the Browse menu items are disabled during an edit.
    form->mniNextClick();
    EXPECT_EQ(Eid(), "E1");
    EXPECT_TRUE(form->mniSave->Enabled());

    // Cancel on close keeps the window open and the edit.
    responder.ExpectBox(ui::mrCancel).WithText("Would you like to save the changes to the current record?");
    form->Close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->mniSave->Enabled());

    // No discards the edit and moves.
    // (The Browse items are disabled while editing; the handlers ask all the same.)
    EXPECT_FALSE(form->mniNext->Enabled());
    responder.ExpectBox(ui::mrNo).WithText("Would you like to save the changes to the current record?");
    form->mniNextClick();
    EXPECT_EQ(Eid(), "E2");
    // No discarded E1's edit, so its stored row keeps authority 1.
    EXPECT_EQ(Template("E1"), (TemplateRow{1, 0, 0}));

    // Yes with valid choices saves before the move.
    Choose(form->mniModify);
    form->cbxAuthorityLevel->SetItemIndex(3);
    responder.ExpectBox(ui::mrYes).WithText("Would you like to save the changes to the current record?");
    // Yes stores E2's authority 3 before the move to the first row.
    form->mniFirstClick();
    EXPECT_EQ(Eid(), "E1");
    EXPECT_EQ(Template("E2"), (TemplateRow{3, 0, 0}));

    // Not editing: no question, the window closes.
    Choose(form->mniExit);
    // With no edit pending, Exit shows no question.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(HandTempFormTest, OpenPicksAnEmployeeAndComesBackWhenItHasNoTemplate) {
    AddTemplate("E1", 1, 0, 0);
    AddTemplate("E3", 3, 0, 0);
    AddEmployee("E1", "1", "Smith", "Ann");
    AddEmployee("E2", "2", "Brown", "Bob");
    AddEmployee("E3", "3", "Clark", "Cid");
    CreateForm();
    form->nav->BtnClick(ui::nbLast);
    ASSERT_EQ(Eid(), "E3");

    auto pick = [&](int line) {
        responder.AnswerModalAs<TfrmSelEmp>("TfrmSelEmp", [line](TfrmSelEmp& dlg) {
            dlg.ListBox1->SetItemIndex(line);
            dlg.Button1->click();
            return ui::mrNone;
        });
    };
    pick(1);  // E2: no template
    responder.ExpectBox(ui::mrOk).WithText("No template found for employee number E2").WithType(ui::mtWarning);
    // Open with E2 gives the warning and stays on E3 with E3's settings.
    Choose(form->mniOpen);
    EXPECT_EQ(Eid(), "E3");
    EXPECT_EQ(form->cbxAuthorityLevel->ItemIndex(), 3);

    pick(0);
    form->btnOpen->click();
    EXPECT_EQ(Eid(), "E1");
    EXPECT_EQ(form->edtEmpName->text().toStdString(), "Smith, Ann");
    EXPECT_TRUE(form->mniNext->Enabled());

    // Cancel in the pick dialog changes nothing.
    responder.AnswerModal("TfrmSelEmp", ui::mrCancel);
    // The queued answer cancels the pick dialog, so the window stays on E1.
    form->btnOpen->click();
    EXPECT_EQ(Eid(), "E1");
}

// Another workstation (a process of its own) writes the employee's row while the window edits the employee.
// Its exit status: 0 when the row was written.
int OtherWorkstation(const QStringList& arguments) {
    QProcess other;
    other.start(QCoreApplication::applicationDirPath() + "/vm4401_other_workstation", arguments);
    // Waits up to 60 seconds; on timeout the process is killed and -1 is returned.
    if (!other.waitForFinished(60000)) {
        other.kill();
        other.waitForFinished();
        return -1;
    }
    const QByteArray errors = other.readAllStandardError();
    // Any text on standard error fails the test, even when the exit status is 0.
    if (!errors.isEmpty()) ADD_FAILURE() << errors.toStdString();
    // A crash counts as -1 rather than as its exit code.
    return other.exitStatus() == QProcess::NormalExit ? other.exitCode() : -1;
}

// The box after a save refused for another workstation's change, naming the settings the user changed.
std::string RefusedText(int status, const std::string& file, const std::string& changed) {
    // The expected box text starts with the engine error's text for the status and the file's
    // path. The fixed explanation follows, with the changed settings' names in the parentheses.
    return std::string(db::EBtrieveError(status, file).what()) +
           ".\n\nAnother workstation changed this employee's settings while you edited them: nothing was saved.\n"
           "The window now shows the settings as stored, with your own changes on top (" +
           changed + "). Save stores your changes; Cancel keeps the stored settings.";
}

// A save the engine refuses because another workstation changed (status 80) or inserted (status 5) one of
// the employee's rows meanwhile stores neither row: the window says so and stays in edit; Cancel (or No to the save
// question) writes nothing and shows the stored rows, and the next employee shows its own message.
TEST_F(HandTempFormTest, ASaveRefusedForAnotherWorkstationsChangeStoresNeitherRow) {
    // Each employee gets a template with authority 1 and threshold 30 and one assignment to
    // terminal 10. E3 has no message row, so the other workstation's message write inserts one,
    // and the window's own insert is then refused with status 5.
    for (const char* empNo : {"E1", "E2", "E3", "E4"}) {
        AddEmployee(empNo, "1", "Last", empNo);
        AddTemplate(empNo, 1, 30, 0);
        AddAssignment(10, empNo);
    }
    AddLocation(1, "PLANT");
    AddTerminal(10, 1, "01", "FRONT");
    AddMessage("E1", "E1 OLD", "E1 TWO");
    AddMessage("E2", "E2 OLD", "E2 TWO");
    AddMessage("E4", "E4 OWN", "");
    CreateForm();
    // The paths are captured once for the expected texts, because the status names the file the
    // refused row belongs to.
    const std::string messages = form->tblBIO_EMP_MESSAGE.FilePath();
    const std::string templates = form->tblBIO_EMP_HNDTMPL.FilePath();

    enum Leave { CancelButton, CancelMenu, OpenAnother };
    const struct {
        const char* empNo;
        QStringList other;  // what the other workstation writes
        int status;
        const std::string& file;
        TemplateRow storedTemplate;
        std::string storedMessage;
        Leave leave;
    } cases[] = {
        {"E1", {"message", "E1", "E1 THEIRS"}, 80, messages, {1, 30, 0}, "E1 THEIRS|E1 TWO|0|0", CancelButton},
        {"E2", {"template", "E2", "4"}, 80, templates, {4, 30, 0}, "E2 OLD|E2 TWO|0|0", CancelMenu},
        {"E3", {"message", "E3", "E3 THEIRS"}, 5, messages, {1, 30, 0}, "E3 THEIRS||0|0", OpenAnother},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.empNo);
        ASSERT_EQ(Eid(), c.empNo);
        Choose(form->mniModify);
        form->cbxAuthorityLevel->SetItemIndex(5);
        form->edtLine1->clear();
        QTest::keyClicks(form->edtLine1, "MINE");
        // The other process has finished writing before Save is clicked, so the refusal is
        // certain.
        ASSERT_EQ(OtherWorkstation(c.other), 0);

        responder.ExpectBox(ui::mrOk).WithText(RefusedText(c.status, c.file, "Authority Level, Line 1"));
        form->btnSave->click();
        // Only the other workstation's write is stored. For E2, the stored authority is its 4, not
        // the user's 5.
        EXPECT_EQ(Template(c.empNo), c.storedTemplate);
        EXPECT_EQ(Message(c.empNo), c.storedMessage);
        EXPECT_TRUE(form->mniCancel->Enabled()) << "still editing";
        EXPECT_EQ(form->edtLine1->text().toStdString(), "MINE");
        EXPECT_EQ(Lines().size(), 1u);
        if (c.leave == CancelButton) ui::SaveScreenshot(*form, "vm4401_save_refused");

        if (c.leave == OpenAnother) {
            responder.AnswerModalAs<TfrmSelEmp>("TfrmSelEmp", [](TfrmSelEmp& dlg) {
                dlg.ListBox1->SetItemIndex(3);
                dlg.Button1->click();
                return ui::mrNone;
            });
            responder.ExpectBox(ui::mrNo).WithText("Would you like to save the changes to the current record?");
            form->btnOpen->click();
            EXPECT_EQ(Eid(), "E4");
            EXPECT_EQ(form->edtLine1->text().toStdString(), "E4 OWN");
            EXPECT_EQ(Message("E4"), "E4 OWN||0|0");
            form->nav->BtnClick(ui::nbPrior);
            // Prior goes back to E3, so the checks after leaving run on the employee that was
            // edited.
            ASSERT_EQ(Eid(), c.empNo);
        } else {
            if (c.leave == CancelButton)
                form->btnCancel->click();
            else
                Choose(form->mniCancel);
        }
        EXPECT_FALSE(form->mniCancel->Enabled());
        EXPECT_EQ(Template(c.empNo), c.storedTemplate) << "nothing written by leaving";
        EXPECT_EQ(Message(c.empNo), c.storedMessage);
        // Authority levels 0 to 5 sit at combo indexes 0 to 5, so the index equals the stored
        // authority.
        EXPECT_EQ(form->cbxAuthorityLevel->ItemIndex(), c.storedTemplate.authority);
        EXPECT_EQ(form->edtLine1->text().toStdString(), c.storedMessage.substr(0, c.storedMessage.find('|')));
        EXPECT_EQ(Lines().size(), 1u);
        form->nav->BtnClick(ui::nbNext);
    }
    // E1, E2 and E4 had rows, and the other workstation inserted E3's, so four rows means the
    // window inserted none.
    EXPECT_EQ(MessageCount(), 4);

    // A save after the other workstation is done goes through whole.
    form->nav->BtnClick(ui::nbFirst);
    Choose(form->mniModify);
    form->edtLine1->clear();
    QTest::keyClicks(form->edtLine1, "MINE");
    form->cbxAuthorityLevel->SetItemIndex(5);
    form->btnSave->click();
    EXPECT_EQ(Template("E1"), (TemplateRow{5, 30, 0}));
    EXPECT_EQ(Message("E1"), "MINE|E1 TWO|0|0");
}

// After a refused save the window shows the rows as the other workstation left them with only this user's
// changes on top, and says which; Save again then stores the user's changes and keeps the other's.
TEST_F(HandTempFormTest, SavingAgainAfterARefusalKeepsTheOtherWorkstationsChange) {
    for (const char* empNo : {"E1", "E2"}) {
        AddEmployee(empNo, "1", "Last", empNo);
        AddTemplate(empNo, 1, 30, 0);
    }
    AddMessage("E1", "E1 OLD", "E1 TWO");
    AddMessage("E2", "E2 OLD", "E2 TWO");
    CreateForm();
    const struct {
        const char* empNo;
        std::function<void()> type;  // what the user changes, as a user does
        const char* changed;
        QStringList other;  // what the other workstation writes meanwhile
        int status;
        int shownAuthority;  // the panel after the refusal
        const char* shownLine1;
        const char* shownLine2;
        TemplateRow storedTemplate;  // after the second save
        const char* storedMessage;
    } cases[] = {
        {"E1",
         [&] {
             form->edtLine2->selectAll();
             QTest::keyClicks(form->edtLine2, "MINE");
         },
         "Line 2",
         {"template", "E1", "5"},
         80,
         5,
         "E1 OLD",
         "MINE",
         {5, 30, 0},
         "E1 OLD|MINE|0|0"},
        {"E2",
         [&] {
             form->cbxAuthorityLevel->setFocus();
             QTest::keyClick(form->cbxAuthorityLevel, Qt::Key_Down);
         },
         "Authority Level",
         {"message", "E2", "E2 THEIRS"},
         80,
         2,
         "E2 THEIRS",
         "E2 TWO",
         {2, 30, 0},
         "E2 THEIRS|E2 TWO|0|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.empNo);
        ASSERT_EQ(Eid(), c.empNo);
        Choose(form->mniModify);
        c.type();
        ASSERT_EQ(OtherWorkstation(c.other), 0);
        const std::string& file =
            c.other.front() == "message" ? form->tblBIO_EMP_MESSAGE.FilePath() : form->tblBIO_EMP_HNDTMPL.FilePath();
        responder.ExpectBox(ui::mrOk).WithText(RefusedText(c.status, file, c.changed));
        form->btnSave->click();
        // Only the one refusal box appeared; no further box is left queued.
        EXPECT_EQ(responder.PendingBoxes(), 0u);
        EXPECT_TRUE(form->mniSave->Enabled()) << "still editing";
        EXPECT_EQ(form->cbxAuthorityLevel->ItemIndex(), c.shownAuthority);
        EXPECT_EQ(form->edtLine1->text().toStdString(), c.shownLine1);
        EXPECT_EQ(form->edtLine2->text().toStdString(), c.shownLine2);

        // The second Save shows no box and stores the merged rows.
        form->btnSave->click();
        EXPECT_FALSE(form->mniSave->Enabled()) << "saved";
        EXPECT_EQ(Template(c.empNo), c.storedTemplate);
        EXPECT_EQ(Message(c.empNo), c.storedMessage);
        form->nav->BtnClick(ui::nbNext);
    }
}

// With no row, there is nothing to modify or move through, yet Global stays enabled.
TEST_F(HandTempFormTest, AnEmptyTemplateTableOpensWithModifyDisabled) {
    CreateForm();
    EXPECT_EQ(Eid(), "");
    EXPECT_FALSE(form->mniModify->Enabled());
    EXPECT_FALSE(form->btnEdit->isEnabled());
    EXPECT_TRUE(form->mniGlobal->Enabled());
    EXPECT_FALSE(form->mniNext->Enabled());
}

TEST_F(HandTempFormTest, ReadOnlyRightsAtEveryActivation) {
    AddTemplate("E1", 1, 0, 0);
    AddTemplate("E2", 2, 0, 0);
    Commit();
    // Rights are set before the window is created, so the first activation already applies them.
    SetReadOnly(true);
    CreateForm();
    EXPECT_EQ(form->Caption(), "Employee Terminal Info (Read Only)");
    for (ui::MenuItem* item : {form->mniModify, form->mniSave, form->mniCancel, form->mniGlobal, form->mniFirst,
                               form->mniPrevious, form->mniNext, form->mniLast})
        EXPECT_FALSE(item->Enabled()) << item->Caption().toStdString();
    for (QWidget* button : {static_cast<QWidget*>(form->btnEdit), static_cast<QWidget*>(form->btnSave),
                            static_cast<QWidget*>(form->btnCancel), static_cast<QWidget*>(form->btnGlobal)})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    ui::SaveScreenshot(*form, "vm4401_read_only");
    // The navigator still moves.
    EXPECT_TRUE(form->nav->ButtonEnabled(ui::nbNext));
    form->nav->BtnClick(ui::nbNext);
    EXPECT_EQ(Eid(), "E2");

    // Three rounds of toggling rights: each activation applies them again, and the caption neither
    // keeps nor repeats the "(Read Only)" suffix.
    for (int round = 0; round < 3; ++round) {
        SetReadOnly(false);
        Activate();
        EXPECT_EQ(form->Caption(), "Employee Terminal Info");
        EXPECT_TRUE(form->mniModify->Enabled());
        EXPECT_TRUE(form->mniFirst->Enabled());
        SetReadOnly(true);
        Activate();
        EXPECT_EQ(form->Caption(), "Employee Terminal Info (Read Only)");
    }
}

TEST_F(HandTempFormTest, TheAboutBoxShowsTheSuiteVersion) {
    CreateForm();
    // The answer checks the box's caption and version label, then returns mrOk to close it.
    responder.AnswerModalAs<shared::TfrmAbout>("TfrmAbout", [](shared::TfrmAbout& box) {
        EXPECT_EQ(box.Caption(), "About Employee Termina Info");
        EXPECT_EQ(box.lblVersion->text().toStdString(), "VM4401 Horalis Version 5.20");
        return ui::mrOk;
    });
    EXPECT_EQ(form->mniAbout->Caption().toStdString(), "&About Empoyee Terminal Info");
    Choose(form->mniAbout);
}

TEST(HandTempRulesTest, CaptionForRights) {
    struct Case {
        const char* caption;
        bool writable;
        const char* expected;
    };
    const Case cases[] = {{"Employee Terminal Info", false, "Employee Terminal Info (Read Only)"},
                          {"Employee Terminal Info (Read Only)", false, "Employee Terminal Info (Read Only)"},
                          {"Employee Terminal Info (Read Only)", true, "Employee Terminal Info"},
                          {"Employee Terminal Info", true, "Employee Terminal Info"},
                          {"A (x) (Read Only)", true, "A (x)"}};
    // CaptionForRights adds "(Read Only)" at most once and removes only a trailing one when
    // writable. "A (x) (Read Only)" keeps its "(x)".
    for (const Case& c : cases) EXPECT_EQ(CaptionForRights(c.caption, c.writable), c.expected) << c.caption;
}

class SelEmpDialogTest : public Vm4401Test {
protected:
    // Resets the application object after each test of this fixture.
    void TearDown() override { ui::Application().Reset(); }
    static Strings Items(const TfrmSelEmp& dlg) {
        Strings items;
        for (int i = 0; i < dlg.ListBox1->Count(); ++i) items.push_back(dlg.ListBox1->Items(i).toStdString());
        return items;
    }
    ui::TGTestResponder responder;
};

TEST_F(SelEmpDialogTest, LinesLabelsOrderAndChoice) {
    AddEmployee("E1", "123", "Smith", "Ann");
    AddEmployee("E2", "45", "Adams", "Zoe", 1);
    AddEmployee("E3", "7", "Moore", "Bea");
    Commit();
    // Each dialog line has fixed columns. The badge is zero-padded to nine digits, so "123" shows
    // as "000000123".
    EXPECT_EQ(EmployeeLine("E1", "123", "Smith", "Ann"), "E1         000000123 Smith                Ann            ");

    auto dlg = ui::Create<TfrmSelEmp>();
    responder.AnswerModalAs<TfrmSelEmp>("TfrmSelEmp", [&](TfrmSelEmp& d) {
        EXPECT_TRUE(d.Label1->font().bold());
        EXPECT_EQ(Items(d),
                  (Strings{EmployeeLine("E1", "123", "Smith", "Ann"), EmployeeLine("E2", "45", "Adams", "Zoe"),
                           EmployeeLine("E3", "7", "Moore", "Bea")}));
        ui::SaveScreenshot(d, "vm4401_select_employee");
        struct Click {
            QLabel* label;
            Strings order;
        };
        // Each header label sorts by its own column. Label3 sorts by last name (Adams, Moore,
        // Smith, so E2, E3, E1), and Label4 by first name (Ann, Bea, Zoe, so E1, E3, E2). Only the
        // clicked label turns bold.
        const Click clicks[] = {{d.Label3, {"E2", "E3", "E1"}},
                                {d.Label4, {"E1", "E3", "E2"}},
                                {d.Label2, {"E1", "E2", "E3"}},  // badges as stored: "123" < "45" < "7"
                                {d.Label1, {"E1", "E2", "E3"}}};
        for (const Click& click : clicks) {
            QTest::mouseClick(click.label, Qt::LeftButton);
            for (QLabel* label : {d.Label1, d.Label2, d.Label3, d.Label4})
                EXPECT_EQ(label->font().bold(), label == click.label) << label->text().toStdString();
            Strings order;
            for (const std::string& item : Items(d)) order.push_back(item.substr(0, 2));
            EXPECT_EQ(order, click.order) << click.label->text().toStdString();
        }
        EXPECT_EQ(d.SelectedEmpNo(), "");
        d.Button1->click();  // no choice: the warning, the dialog stays
        EXPECT_EQ(d.ModalResult(), ui::mrNone);
        d.ListBox1->SetItemIndex(2);
        d.ListBox1DblClick();
        return ui::mrNone;
    });
    // The warning is queued before ShowModal, because the empty Button1 click happens inside the
    // modal answer.
    responder.ExpectBox(ui::mrOk).WithText("Must select an employee").WithType(ui::mtWarning);
    EXPECT_EQ(dlg->ShowModal(), ui::mrOk);
    EXPECT_EQ(dlg->SelectedEmpNo(), "E3");
}

}  // namespace
}  // namespace termsetup::testing
