// The CMI application editor's window driven through its controls on small installations: the defaults it
// proposes, reading and writing application files through its menu, the access check, the key groups,
// the About box, typing limits, the start file, and screenshots of its pages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "platform/testing/OrdinaryUser.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/PageControl.h"
#include "shared/about/TfrmAbout.h"
#include "shared/cmi/CmiApplication.h"
#include "shared/cmi/CmiRecordText.h"
#include "shared/cmi/tests/CmiGoldenFiles.h"
#include "termsetup/cmidesk/CmiDeskDefaults.h"
#include "termsetup/cmidesk/TfrmCmiDesk.h"
#include "termsetup/cmidesk/tests/CmiDeskFixture.h"

namespace termsetup::testing {
namespace {

// Fixture for driving the editor's window: each test resets the shared application, builds an
// installation and a form through Open, and answers the form's dialogs and message boxes through
// the responder.
class CmiDeskTest : public testsupport::RootTest {
protected:
    // The application is reset before each test so that no forms or counts left by an earlier test
    // are carried into this one.
    void SetUp() override { ui::Application().Reset(); }
    void TearDown() override {
        // The form is destroyed before the application is reset, the reverse of the order in which
        // SetUp and Open build them.
        form.reset();
        ui::Application().Reset();
    }

    // The installation is built before the form is created because the form proposes its table
    // sizes and main prompt from the database. The default data is one company "ACME" with no
    // employees and no code rows.
    void Open(const CmiDeskData& data = {}, const std::string& fileName = {}) {
        InstallCmiDesk(data);
        form = ui::Create<TfrmCmiDesk>();
        // Set before Show, since the start file is read at the first show; an empty name reads
        // nothing.
        form->SetFileName(fileName);
        form->Show();
        // Makes the form the active window so that setFocus in the tests really moves the keyboard
        // focus, which the access check on leaving edtMainAccess depends on.
        QApplication::setActiveWindow(form.get());
    }
    template <class T>
    T* Control(const char* name) const {
        // Searches the whole tree under the form by object name, so controls inside pages and key
        // groups are found too. A name that is not there records a failure that names it.
        T* control = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Replaces the edit's text key by key, as a user types it.
    static void Type(QLineEdit* edit, const QString& text) {
        // Focus, select-all and Delete empty the edit first; keyClicks then sends one key per
        // character so the edit's own input limits apply, which
        // FieldsRefuseWhatCannotStandInTheFile relies on.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The user chooses the file in the next open or save dialog.
    void AnswerFile(const char* dialogClass, const std::string& path) {
        // Registers an answer for the next modal of that class. The same cast serves both
        // "TOpenDialog" and "TSaveDialog": the path goes into FileName and the dialog returns OK.
        responder.AnswerModal(dialogClass, [path](QObject& dialog) {
            static_cast<ui::TOpenDialog&>(dialog).FileName = path;
            return ui::mrOk;
        });
    }
    // The defaults on an installation without rows.
    static cmi::CmiSettings FormDefaults() {
        // With no employees and no code rows the form proposes 10 employees, 0 supervisors and 5
        // for each code table; see DefaultsComeFromTheDatabase for how the counts raise these.
        cmi::CmiSettings s = cmi::DefaultSettings("ACME");
        s.maxEmps = "10";
        s.maxSuper = "0";
        s.maxJobs = s.maxDepts = s.maxCCs = s.maxPayCodes = "5";
        return s;
    }
    std::vector<std::string> VisibleGroups() const {
        // isHidden rather than isVisible, because a group that is not hidden still reads as
        // invisible while the "Function Keys" page is not the current page.
        std::vector<std::string> shown;
        for (QGroupBox* group : form->tabKeys->findChildren<QGroupBox*>())
            if (!group->isHidden()) shown.push_back(group->objectName().toStdString());
        return shown;
    }

    // Holds the expected message boxes and the modal answers; Boxes(), Modals() and PendingBoxes()
    // report what actually came.
    ui::TGTestResponder responder;
    ui::FormPtr<TfrmCmiDesk> form;
};

TEST_F(CmiDeskTest, DefaultsComeFromTheDatabase) {
    CmiDeskData data;
    // Only the first company row is used. Its first 20 characters, "  ACME Manufacturing", are
    // trimmed to "ACME Manufacturing", and the prompt shows the first 16 of those, "ACME
    // Manufacturi".
    data.company = {"  ACME Manufacturing Company", "OTHER"};
    // Only 1.0 has a non-zero integer part, so one supervisor is proposed; all three rows count as
    // employees.
    data.baseRates = {1.0, 0.5, 0};
    data.jobs = 2;
    data.departments = 1;
    data.payCodes = 3;
    Open(data);

    cmi::CmiSettings expected = cmi::DefaultSettings("ACME Manufacturi");
    // Three employees give 3 + 10 = 13. Two jobs give 2 + 5 = 7, one department 6, no cost centers
    // 5, and three pay codes 8.
    expected.maxEmps = "13";
    expected.maxSuper = "1";
    expected.maxJobs = "7";
    expected.maxDepts = "6";
    expected.maxCCs = "5";
    expected.maxPayCodes = "8";
    EXPECT_EQ(form->Settings(), expected);
    // The name is kept whole; the prompt holds its first 16 characters, and a note beside it says so.
    EXPECT_EQ(form->MainPromptText(), "ACME Manufacturing");  // the whole text of the 20-character field
    EXPECT_EQ(Control<QLabel>("lblMainPrompt")->text(), "ACME Manufacturi");
    EXPECT_FALSE(Control<QLabel>("lblMainPromptNote")->isHidden());
    EXPECT_EQ(Control<QLabel>("lblMainPromptNote")->text(),
              "The company name \"ACME Manufacturing\" is longer than the 16 characters of a prompt: the "
              "terminal shows \"ACME Manufacturi\".");
    // Page 1 is "Function Keys", so the note beside the main prompt appears in the screenshot.
    form->pgcMain->SetActivePageIndex(1);
    ui::SaveScreenshot(*form, "cmidesk_main_prompt_note");
    // At the first show "Main" is chosen and only its group shows; the checks below run on
    // controls in hidden groups as well.
    EXPECT_EQ(form->cbxKeys->Text(), "Main");
    EXPECT_EQ(VisibleGroups(), std::vector<std::string>{"grpMain"});
    EXPECT_FALSE(Control<QCheckBox>("chkMainEnabled")->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>("chkF0Restricted")->isEnabled());
    EXPECT_FALSE(Control<QRadioButton>("radF5P2KBD")->isEnabledTo(form.get()));
    EXPECT_FALSE(Control<QCheckBox>("chkF6P4Validate")->isEnabledTo(form.get()));
    EXPECT_TRUE(Control<QCheckBox>("chkF6P2Validate")->isEnabledTo(form.get()));
}

TEST_F(CmiDeskTest, EmptyTablesProposeTheLeastAndABlankMainPrompt) {
    CmiDeskData data;
    data.company.clear();
    // Without a SYS_CONFIG row the prompt is 16 blanks and the note stays hidden.
    Open(data);
    EXPECT_EQ(form->edtMaxEmps->text(), "10");
    EXPECT_EQ(form->edtMaxSuper->text(), "0");
    EXPECT_EQ(form->edtMaxJobs->text(), "5");
    EXPECT_EQ(form->MainPromptText(), "");
    EXPECT_EQ(Control<QLabel>("lblMainPrompt")->text(), QString(16, ' '));
    EXPECT_TRUE(Control<QLabel>("lblMainPromptNote")->isHidden());
}

// A file holds its own main prompt text: opening it shows that text, and Save As writes it back, whatever the
// company name proposed; New proposes the company name again.
TEST_F(CmiDeskTest, OpeningAFileShowsItsOwnMainPromptText) {
    CmiDeskData data;
    data.company = {"ACME Manufacturing Company"};
    Open(data);
    cmi::CmiSettings other = cmi::DefaultSettings("Other Works");
    const std::string source = root.File("other.CMI");
    cmi::SaveRecords(source, cmi::BuildApplication(other));
    AnswerFile("TOpenDialog", source);
    form->mniOpen->Click();
    // "Other Works" has 11 characters, padded with 5 blanks to the prompt's 16; it fits, so no
    // note.
    EXPECT_EQ(Control<QLabel>("lblMainPrompt")->text(), "Other Works     ");
    EXPECT_TRUE(Control<QLabel>("lblMainPromptNote")->isHidden());
    // The dialog gives "copy" without an extension, and the file is written as "copy.CMI". Equal
    // bytes show that the file's own prompt text is written back, not the company name.
    AnswerFile("TSaveDialog", root.File("copy"));
    form->mniSaveAs->Click();
    EXPECT_EQ(root.ReadFile("copy.CMI"), root.ReadFile("other.CMI"));

    form->mniNew->Click();
    EXPECT_EQ(Control<QLabel>("lblMainPrompt")->text(), "ACME Manufacturi");
    EXPECT_FALSE(Control<QLabel>("lblMainPromptNote")->isHidden());
}

TEST_F(CmiDeskTest, SaveAsWritesTheDefaultsFile) {
    Open();
    const std::string path = root.File("new");
    AnswerFile("TSaveDialog", path);
    form->mniSaveAs->Click();
    // "new" is saved as "new.CMI", and a form left at its proposals writes exactly the golden
    // defaults file.
    EXPECT_EQ(root.ReadFile("new.CMI"), cmi::testing::GoldenBytes("defaults.cmi"));
}

TEST_F(CmiDeskTest, AFailedSaveIsReportedWithTheFileAndTheEditorStays) {
    Open();
    // The folder does not exist, so the write fails; the one box must name the path and the
    // settings must stay as they were.
    const std::string path = root.File("no folder/shop.CMI");
    AnswerFile("TSaveDialog", path);
    responder.ExpectBox(ui::mrOk);
    form->mniSaveAs->Click();
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_NE(responder.Boxes()[0].Box.Text.find(path), std::string::npos) << responder.Boxes()[0].Box.Text;
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Settings(), FormDefaults());
}

TEST_F(CmiDeskTest, SaveAsOverAFileTheUserProtectedIsRefusedAndTheFileStays) {
    Open();
    const std::string folder = root.File("user");
    // The folder belongs to the ordinary user, but the file is made read-only (0444), so the save
    // run under that user is refused by the file's mode.
    testsupport::OrdinaryUser::GiveFolder(folder);
    const std::string path = folder + "/shop.CMI";
    root.WriteFile("user/shop.CMI", "\"kept\"\r\n");
    testsupport::OrdinaryUser::GiveFile(path, 0444);
    AnswerFile("TSaveDialog", path);
    responder.ExpectBox(ui::mrOk);
    {
        // The scope runs the save as the ordinary user and ends that state when it closes.
        testsupport::OrdinaryUser user;
        form->mniSaveAs->Click();
    }
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_NE(responder.Boxes()[0].Box.Text.find("Cannot write " + path + ": Permission denied"), std::string::npos)
        << responder.Boxes()[0].Box.Text;
    EXPECT_EQ(root.ReadFile("user/shop.CMI"), "\"kept\"\r\n");
    EXPECT_TRUE(form->isVisible());

    // Once the user allows writing, the same save replaces the file and keeps its mode.
    testsupport::OrdinaryUser::GiveFile(path, 0640);
    AnswerFile("TSaveDialog", path);
    {
        testsupport::OrdinaryUser user;
        form->mniSaveAs->Click();
    }
    // Still one box: the second save reported nothing.
    EXPECT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(root.ReadFile("user/shop.CMI"), cmi::testing::GoldenBytes("defaults.cmi"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // 0640 is the mode the user set before the save, so replacing the file keeps the existing mode
    // rather than creating a fresh one.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// File > Open on the "Function Keys" page, with another key chosen, the dialog answered and cancelled: "Main"
// stands in the Key box and its group shows, as after New.
TEST_F(CmiDeskTest, OpenChoosesTheMainKeyAgain) {
    Open();
    form->pgcMain->SetActivePageIndex(1);
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "file chosen" : "dialog cancelled");
        form->cbxKeys->setFocus();
        // Two Down keys go from "Main" through "F0" to "F1".
        QTest::keyClick(form->cbxKeys, Qt::Key_Down);
        QTest::keyClick(form->cbxKeys, Qt::Key_Down);
        ASSERT_EQ(form->cbxKeys->Text(), "F1");
        if (chosen)
            AnswerFile("TOpenDialog", cmi::testing::GoldenPath("case_r.cmi"));
        else
            responder.AnswerModal("TOpenDialog", ui::mrCancel);
        form->mniOpen->Click();
        EXPECT_EQ(form->cbxKeys->Text(), "Main");
        EXPECT_EQ(VisibleGroups(), std::vector<std::string>{"grpMain"});
    }
    // The last pass cancelled the dialog, so the access value is the default 0 rather than the 60
    // from case_r.cmi.
    EXPECT_EQ(form->edtMainAccess->text(), "0");  // the cancelled dialog left the defaults
    ui::SaveScreenshot(*form, "cmidesk_keys_after_open");
}

TEST_F(CmiDeskTest, OpenReadsOverTheDefaultsSoARestrictionDoesNotStay) {
    Open();
    AnswerFile("TOpenDialog", cmi::testing::GoldenPath("case_r.cmi"));
    form->mniOpen->Click();
    cmi::CmiSettings expected = cmi::testing::Golden("case_r.cmi").readBack;
    // Sizes of tables the file does not hold keep the form's proposals.
    expected.maxDepts = expected.maxCCs = expected.maxPayCodes = "5";
    EXPECT_EQ(form->Settings(), expected);
    EXPECT_TRUE(Control<QCheckBox>("chkF1Restricted")->isChecked());
    EXPECT_EQ(form->edtMainAccess->text(), "60");

    AnswerFile("TOpenDialog", cmi::testing::GoldenPath("time24.cmi"));
    form->mniOpen->Click();
    // time24.cmi sets no restriction on F1, and the box is cleared, so defaults are applied before
    // each file is read rather than mixed with the file that was open before.
    EXPECT_FALSE(Control<QCheckBox>("chkF1Restricted")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("chkLockin")->isChecked());
    EXPECT_TRUE(form->rad24hour->isChecked());
    EXPECT_FALSE(form->chkDate->isChecked());
    EXPECT_EQ(form->edtMainAccess->text(), "15");

    // A cancelled dialog leaves the defaults.
    responder.AnswerModal("TOpenDialog", ui::mrCancel);
    form->mniOpen->Click();
    // Cancelling the open dialog still puts the defaults back.
    EXPECT_EQ(form->Settings(), FormDefaults());
}

TEST_F(CmiDeskTest, ControlsSetByTheUserComeBackFromTheSavedFile) {
    Open();
    Type(form->edtDwnLabel, "CLK1");
    form->chkDate->click();
    form->rad24hour->click();
    form->radMagstripe->click();
    Type(form->edtJobLen, "12");
    Type(form->edtMaxJobs, "40");
    Type(form->edtMaxEmps, "300");
    Type(form->edtMaxSuper, "4");
    form->chkLockin->click();
    form->supervisor.chkValidate->click();
    Control<QCheckBox>("chkMainValidate")->click();
    Type(form->edtMainAccess, "30");
    for (const char* name : {"chkF1Enabled", "chkF1Restricted", "chkF1P2Validate", "chkF4Enabled", "chkF4P4Validate",
                             "chkF6Enabled", "chkF6P2Validate"})
        Control<QCheckBox>(name)->click();
    Control<QRadioButton>("radF4P2Both")->click();
    Control<QRadioButton>("radF1P1KBD")->click();
    const cmi::CmiSettings typed = form->Settings();
    EXPECT_EQ(typed.jobLen, "12");
    // keys is indexed from F0, so keys[4] is the F4 enabled by chkF4Enabled above.
    EXPECT_TRUE(typed.keys[4].enabled);

    AnswerFile("TSaveDialog", root.File("shop.cmi"));
    form->mniSaveAs->Click();
    form->mniNew->Click();
    EXPECT_EQ(form->Settings(), FormDefaults());
    EXPECT_EQ(form->cbxKeys->Text(), "Main");

    AnswerFile("TOpenDialog", root.File("shop.cmi"));
    form->mniOpen->Click();
    cmi::CmiSettings expected = typed;
    // The 4-character label "CLK1" is read back padded to 5, the length the label field holds.
    expected.dwnLabel = "CLK1 ";
    EXPECT_EQ(form->Settings(), expected);
}

TEST_F(CmiDeskTest, AccessOutsideZeroToSixtyWarnsOnceAndKeepsTheFocus) {
    Open();
    QCheckBox* validate = Control<QCheckBox>("chkMainValidate");
    struct Case {
        QString typed;
        bool warned;
    };
    // Three of the five cases warn: 61 is above the range, and the empty text and "x" are not
    // numbers. 60 and 0 are the range's ends and pass.
    for (const Case& c : std::vector<Case>{{"61", true}, {"", true}, {"x", true}, {"60", false}, {"0", false}}) {
        const int beeps = ui::Application().BeepCount();
        if (c.warned)
            responder.ExpectBox(ui::mrOk)
                .WithText("Please enter a number in the range of 0 to 60")
                .WithType(ui::mtWarning)
                .WithButtons({ui::mrOk});
        Type(form->edtMainAccess, c.typed);
        // Moving the focus away from edtMainAccess runs the check; a warning beeps once and puts
        // the focus back in the edit.
        validate->setFocus();
        // Zero pending means every expected box was shown, and shown only once.
        EXPECT_EQ(responder.PendingBoxes(), 0u) << c.typed.toStdString();
        EXPECT_EQ(ui::Application().BeepCount(), beeps + (c.warned ? 1 : 0)) << c.typed.toStdString();
        EXPECT_EQ(form->edtMainAccess->hasFocus(), c.warned) << c.typed.toStdString();
    }
    EXPECT_EQ(responder.Boxes().size(), 3u);
}

TEST_F(CmiDeskTest, ChoosingAKeyShowsItsGroupOnly) {
    Open();
    const std::vector<std::string> groups{"grpMain", "grpF0", "grpF1", "grpF2", "grpF3", "grpF4", "grpF5", "grpF6"};
    form->pgcMain->SetActivePageIndex(1);
    form->cbxKeys->setFocus();
    for (size_t i = 0; i < groups.size(); ++i) {
        // Each Down moves one place in the order Main, F0 to F6, and only the chosen key's group
        // stays shown.
        if (i > 0) QTest::keyClick(form->cbxKeys, Qt::Key_Down);
        EXPECT_EQ(form->cbxKeys->ItemIndex(), static_cast<int>(i));
        EXPECT_EQ(VisibleGroups(), std::vector<std::string>{groups[i]});
    }
    EXPECT_EQ(Control<QGroupBox>("grpF4")->title(), "F4 - CC/Dept/Job Transfer");
    // Two Up keys from F6 return to F4 for the screenshot.
    QTest::keyClick(form->cbxKeys, Qt::Key_Up);
    QTest::keyClick(form->cbxKeys, Qt::Key_Up);
    ui::SaveScreenshot(*form, "cmidesk_keys_f4");
    form->cbxKeys->SetItemIndex(0);
    // The handler is called directly after SetItemIndex, so the shown group follows the new index.
    form->cbxKeysChange();
    ui::SaveScreenshot(*form, "cmidesk_keys_main");
    form->pgcMain->SetActivePageIndex(0);
    ui::SaveScreenshot(*form, "cmidesk_general");
}

TEST_F(CmiDeskTest, TimeEnablesTheHourChoice) {
    Open();
    // Time starts checked, so the hour choice starts enabled; unchecking Time disables both
    // buttons, and New checks it again.
    EXPECT_TRUE(form->rad12hour->isEnabled());
    form->chkTime->click();
    EXPECT_FALSE(form->rad12hour->isEnabled());
    EXPECT_FALSE(form->rad24hour->isEnabled());
    form->mniNew->Click();
    EXPECT_TRUE(form->rad24hour->isEnabled());
}

TEST_F(CmiDeskTest, FieldsRefuseWhatCannotStandInTheFile) {
    Open();
    // The quote and the tab are dropped and the label stops at 5 characters: "A\"B\tCDEFG" becomes
    // "ABCDE".
    Type(form->edtDwnLabel, "A\"B\tCDEFG");
    EXPECT_EQ(form->edtDwnLabel->text(), "ABCDE");
    // Only digits are taken, so "1a-23" leaves "12" after the two-digit limit; the employee count
    // stops at 5 digits.
    Type(form->edtBadgeLen, "1a-23");
    EXPECT_EQ(form->edtBadgeLen->text(), "12");
    Type(form->edtMaxEmps, "123456");
    EXPECT_EQ(form->edtMaxEmps->text(), "12345");
}

TEST_F(CmiDeskTest, AMissingStartFileIsReportedAndTheDefaultsStay) {
    const std::string missing = root.File("missing.cmi");
    // The box is expected before Open because the start file is read during Show, inside Open.
    responder.ExpectBox(ui::mrOk).WithText("Cannot open file \"" + missing +
                                           "\". The system cannot find the file specified.");
    Open({}, missing);
    EXPECT_EQ(form->Settings(), FormDefaults());
}

TEST_F(CmiDeskTest, StartFileIsReadAtTheFirstShow) {
    Open({}, cmi::testing::GoldenPath("lockin_f2.cmi"));
    EXPECT_TRUE(form->chkLockin->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("chkF2Enabled")->isChecked());
}

TEST_F(CmiDeskTest, AboutBoxAndExit) {
    Open();
    responder.AnswerModalAs<shared::TfrmAbout>("TfrmAbout", [](shared::TfrmAbout& about) {
        EXPECT_EQ(about.Caption(), "About CMI Desk");
        EXPECT_EQ(about.lblVersion->text(), "CMI Desk - Horalis Version 5.20");
        ui::SaveScreenshot(about, "cmidesk_about");
        return ui::mrOk;
    });
    form->mniAbout->Click();
    EXPECT_EQ(responder.Modals().size(), 1u);

    // Writable is false until the application is activated.
    EXPECT_FALSE(form->Writable());
    ui::Application().Activate();
    EXPECT_TRUE(form->Writable());

    form->mniExit->Click();
    // Exit only posts the close request, so the form is still visible until the message queue is
    // processed.
    EXPECT_TRUE(form->isVisible()) << "the close request is posted";
    ui::Application().ProcessMessages();
    EXPECT_FALSE(form->isVisible());
}

TEST(CmiDeskStartTest, OnlyAnExactLFollowedByAFileNamesTheStartFile) {
    struct Case {
        std::vector<std::string> parameters;
        std::string file;
    };
    // Only a first parameter of exactly "L" names the file in the second one. Extra parameters are
    // ignored, a lower-case "l" or a missing file gives nothing, and an "L" in second place is not
    // looked at.
    for (const Case& c : std::vector<Case>{{{"L", "/apps/a.cmi"}, "/apps/a.cmi"},
                                           {{"L", "/apps/a.cmi", "X"}, "/apps/a.cmi"},
                                           {{"l", "/apps/a.cmi"}, ""},
                                           {{"L"}, ""},
                                           {{"P", "L", "/apps/a.cmi"}, ""},
                                           {{}, ""}})
        EXPECT_EQ(StartFile(c.parameters), c.file) << c.parameters.size();
}

}  // namespace
}  // namespace termsetup::testing
