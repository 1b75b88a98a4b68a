// The report-properties dialog: wizard and properties modes, the Action page, OK and Exit with their
// questions and errors, hiding, the tabs, the Back button after the first page, the filter library at
// creation, and the buffer handed to the filter editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/Notebook.h"
#include "reports/core/IProperties.h"
#include "reports/wizard/DlgEditProp.h"
#include "reports/wizard/tests/EditPropFixture.h"
#include "shared/UserIdScramble.h"

namespace reports {
namespace {

using testing::Properties;

class DlgEditPropTest : public testing::EditPropTest {
protected:
    void SetUp() override {
        EditPropTest::SetUp();
        Running();
    }
    // A new profile shown in wizard mode and turned to the Action page with Next.
    TDlgEditProp& WizardOnActionPage() {
        TDlgEditProp& d = Dialog();
        d.NewProfile();
        d.Show();
        for (int i = 0; i < TDlgEditProp::pgAction; ++i) d.ButtonNext->click();
        EXPECT_EQ(d.PageManagerPages->PageIndex(), TDlgEditProp::pgAction);
        return d;
    }
    int OpenableProfile(const std::string& name = "") { return Profile(Openable(), "BOSS", name); }
};

TEST_F(DlgEditPropTest, WizardModeAndTheActionPage) {
    TDlgEditProp& d = Dialog();
    d.NewProfile();
    d.Show();
    EXPECT_TRUE(d.WizardMode());
    EXPECT_FALSE(d.TabControlProperties->isVisible());
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    EXPECT_TRUE(d.ButtonNext->isEnabled());
    EXPECT_FALSE(d.ButtonBack->isEnabled());
    d.ButtonNext->click();  // leaving the dates page forward
    EXPECT_TRUE(d.ButtonBack->isEnabled());
    EXPECT_TRUE(d.ButtonBack->isVisible());
    for (int i = 1; i < TDlgEditProp::pgAction; ++i) d.ButtonNext->click();
    ASSERT_EQ(d.NotebookPages->ActivePage(), "Action");
    EXPECT_FALSE(d.ButtonNext->isEnabled());
    EXPECT_EQ(d.ActionIndex(), -1);
    EXPECT_FALSE(d.GroupBoxName->isVisible());
    EXPECT_FALSE(d.ButtonOK->isEnabled());

    // Run only: no name, OK at once.
    d.RadioAction[TDlgEditProp::acRunOnly]->click();
    EXPECT_FALSE(d.GroupBoxName->isVisible());
    EXPECT_TRUE(d.ButtonOK->isEnabled());
    // Save: the name group, and OK once a name is typed.
    for (int action : {TDlgEditProp::acSaveAndRun, TDlgEditProp::acSave}) {
        d.RadioAction[action]->click();
        EXPECT_TRUE(d.GroupBoxName->isVisible());
        EXPECT_EQ(d.EditReportName->text(), "");
        EXPECT_FALSE(d.ButtonOK->isEnabled());
    }
    QTest::keyClicks(d.EditReportName, "Weekly");
    EXPECT_TRUE(d.ButtonOK->isEnabled());
    EXPECT_EQ(d.ProfileName(), "Weekly");
    ui::SaveScreenshot(d, "TDlgEditProp_wizard_action");
    QTest::keyClick(d.EditReportName, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(d.EditReportName, Qt::Key_Delete);
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    d.ButtonBack->click();
    EXPECT_TRUE(d.ButtonNext->isEnabled());

    // Both modes by hand.
    d.SetWizardMode(false);
    EXPECT_TRUE(d.TabControlProperties->isVisible());
    EXPECT_TRUE(d.ButtonOK->isEnabled());
    EXPECT_FALSE(d.ButtonNext->isVisible() || d.ButtonNext->isEnabled());
    EXPECT_FALSE(d.ButtonBack->isVisible() || d.ButtonBack->isEnabled());
    d.SetWizardMode(true);
    EXPECT_FALSE(d.TabControlProperties->isVisible());
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    EXPECT_TRUE(d.ButtonNext->isEnabled() && d.ButtonBack->isEnabled());  // the Sort Order page
}

TEST_F(DlgEditPropTest, PropertiesModeWithItsTabs) {
    TDlgEditProp& d = Dialog();
    d.LoadProfile(OpenableProfile());
    d.Show();
    EXPECT_FALSE(d.WizardMode());
    EXPECT_TRUE(d.TabControlProperties->isVisible());
    EXPECT_EQ(d.TabControlProperties->count(), 9);
    EXPECT_EQ(d.TabControlProperties->tabText(8), "Output Format");
    EXPECT_TRUE(d.ButtonOK->isEnabled());
    EXPECT_FALSE(d.ButtonNext->isVisible());
    for (int tab : {3, 8, 0}) {
        d.TabControlProperties->setCurrentIndex(tab);
        EXPECT_EQ(d.NotebookPages->PageIndex(), tab);
        EXPECT_FALSE(d.ButtonBack->isVisible());  // leaving the dates page in properties mode
    }
    d.TabControlProperties->setCurrentIndex(6);
    ui::SaveScreenshot(d, "TDlgEditProp_properties");

    // Hiding empties the model's lists; id and name stay readable.
    ASSERT_FALSE(d.Model().data.costCenters.empty());
    const int repId = d.ProfileId();
    d.Hide();
    EXPECT_TRUE(d.Model().data.costCenters.empty());
    EXPECT_TRUE(d.Model().data.exceptions.empty());
    EXPECT_TRUE(d.Model().data.infoFields.empty());
    EXPECT_EQ(d.ProfileId(), repId);
}

TEST_F(DlgEditPropTest, OkInPropertiesModeAsksUnlessTheProfileIsTemporary) {
    ui::TGTestResponder responder;
    TDlgEditProp& d = Dialog();
    const int repId = OpenableProfile();
    d.LoadProfile(repId);
    d.Show();
    d.Model().data.title = "Changed";
    responder.ExpectBox(ui::mrNo).WithText("Do you want to save changes?").WithCaption("Confirm your action");
    d.ButtonOKClick();
    EXPECT_EQ(d.ModalResult(), ui::mrNone);
    std::string title;
    EXPECT_FALSE(ReadProperty(*dm, repId, prop::kTitle, title));
    responder.ExpectBox(ui::mrYes).WithText("Do you want to save changes?").WithType(ui::mtConfirmation);
    d.ButtonOKClick();
    EXPECT_EQ(d.ModalResult(), ui::mrOk);
    EXPECT_TRUE(ReadProperty(*dm, repId, prop::kTitle, title));
    EXPECT_EQ(title, "Changed");

    // A temporary profile (a name holding a line feed): no question.
    d.SetModalResult(ui::mrNone);
    const int temporary = OpenableProfile("Run\nonce");
    d.LoadProfile(temporary);
    ASSERT_EQ(d.ProfileName(), "Run\nonce");
    d.Model().data.title = "Run once";
    d.ButtonOKClick();
    EXPECT_EQ(d.ModalResult(), ui::mrOk);
    EXPECT_TRUE(ReadProperty(*dm, temporary, prop::kTitle, title));
    EXPECT_EQ(title, "Run once");
}

TEST_F(DlgEditPropTest, JustRunCreatesATemporaryProfile) {
    ui::TGTestResponder responder;
    TDlgEditProp& d = WizardOnActionPage();
    d.RadioAction[TDlgEditProp::acRunOnly]->click();
    responder.ExpectBox(ui::mrNo).WithText("Do you want to run this profile without saving?");
    d.ButtonOKClick();
    EXPECT_EQ(d.ModalResult(), ui::mrNone);
    EXPECT_EQ(d.ProfileId(), 0);
    responder.ExpectBox(ui::mrYes).WithCaption("Confirm your action");
    d.ButtonOKClick();
    EXPECT_EQ(d.ModalResult(), ui::mrOk);
    const std::string name = "\n" + rtl::DateToStr(rtl::Now()) + " " + rtl::TimeToStr(rtl::Now());
    EXPECT_EQ(d.ProfileName(), name);
    EXPECT_EQ(GetProfileName(*dm, d.ProfileId()), rtl::Trim(name));
    EXPECT_EQ(GetProfileOwner(*dm, d.ProfileId()), "ADMIN");
}

TEST_F(DlgEditPropTest, ATakenOrOverlongNameKeepsTheDialogOpen) {
    CreateProfile(*dm, "Weekly", "ADMIN");
    ui::TGTestResponder responder;
    TDlgEditProp& d = WizardOnActionPage();
    d.RadioAction[TDlgEditProp::acSave]->click();
    QTest::keyClicks(d.EditReportName, "Weekly");
    responder.ExpectBox(ui::mrOk)
        .WithText("Profile name already exists - Try another name")
        .WithCaption("Noncritical run time error")
        .WithType(ui::mtError);
    d.ButtonOK->click();
    EXPECT_EQ(d.ModalResult(), ui::mrNone);
    EXPECT_EQ(d.EditReportName->text(), "");
    EXPECT_EQ(d.focusWidget(), d.EditReportName);
    EXPECT_FALSE(d.ButtonOK->isEnabled());

    // Forty letters of two bytes each, more than the stored name holds: said, nothing saved, the name kept.
    const int profiles = dm->tbTablePROFILE_NAME.RecordCount();
    for (int i = 0; i < 41; ++i)
        QTest::sendKeyEvent(QTest::Click, d.EditReportName, Qt::Key_Eacute, QString(QChar(0xe9)), Qt::NoModifier);
    EXPECT_EQ(d.EditReportName->text(), QString(40, QChar(0xe9)));
    responder.ExpectBox(ui::mrOk)
        .WithText("Profile name is too long - Use at most 40 characters")
        .WithCaption("Noncritical run time error")
        .WithType(ui::mtError);
    d.ButtonOK->click();
    EXPECT_EQ(d.ModalResult(), ui::mrNone);
    EXPECT_EQ(dm->tbTablePROFILE_NAME.RecordCount(), profiles);
    EXPECT_EQ(d.EditReportName->text(), QString(40, QChar(0xe9)));
    QTest::keyClick(d.EditReportName, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(d.EditReportName, Qt::Key_Delete);
    QTest::keyClicks(d.EditReportName, "Weekly 2");
    d.ButtonOK->click();
    EXPECT_EQ(d.ModalResult(), ui::mrOk);
    EXPECT_EQ(FindProfile(*dm, "Weekly 2", "ADMIN"), d.ProfileId());
}

TEST_F(DlgEditPropTest, AFailedSaveIsShownAndLeavesNoProfile) {
    ui::TGTestResponder responder;
    TDlgEditProp& d = WizardOnActionPage();
    d.RadioAction[TDlgEditProp::acSaveAndRun]->click();
    QTest::keyClicks(d.EditReportName, "Broken");
    dm->tbTablePROFILE_SETS.Close();
    responder.ExpectBox(ui::mrOk).WithCaption("Noncritical run time error").WithType(ui::mtError);
    d.ButtonOK->click();
    EXPECT_EQ(d.ModalResult(), ui::mrNone);
    EXPECT_EQ(FindProfile(*dm, "Broken", "ADMIN"), -1);
    EXPECT_EQ(d.ProfileId(), 0);
    dm->tbTablePROFILE_SETS.Open();
    d.ButtonOK->click();
    EXPECT_EQ(d.ModalResult(), ui::mrOk);
    EXPECT_EQ(FindProfile(*dm, "Broken", "ADMIN"), d.ProfileId());

    // Inside another transaction of the database: shown, and that transaction left alone.
    d.SetModalResult(ui::mrNone);
    d.LoadProfile(d.ProfileId());
    db::TtbDatabase& database = dm->tbDatabaseHXCardReport;
    database.StartTransaction();
    const int other = CreateProfile(*dm, "Another's", "BOSS");
    responder.ExpectBox(ui::mrYes).WithText("Do you want to save changes?");
    responder.ExpectBox(ui::mrOk).WithCaption("Noncritical run time error");
    d.ButtonOKClick();
    EXPECT_EQ(d.ModalResult(), ui::mrNone);
    ASSERT_TRUE(database.InTransaction());
    database.Commit();
    EXPECT_EQ(FindProfile(*dm, "Another's", "BOSS"), other);
}

TEST_F(DlgEditPropTest, ExitAsksWithNoAsTheDefault) {
    ui::TGTestResponder responder;
    TDlgEditProp& d = Dialog();
    d.NewProfile();
    d.Show();
    responder.ExpectBox(ui::mrNo).WithText("Do you want to exit without saving this profile?");
    d.ButtonCancel->click();
    EXPECT_EQ(d.ModalResult(), ui::mrNone);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].Box.DefaultButton, ui::mrNo);
    d.LoadProfile(OpenableProfile());
    responder.ExpectBox(ui::mrYes)
        .WithText("Do you want to exit without saving changes?")
        .WithCaption("Confirm your action");
    d.ButtonCancelClick();
    EXPECT_EQ(d.ModalResult(), ui::mrCancel);
}

TEST_F(DlgEditPropTest, TheFilterEditorGetsTheExpressionIn512Characters) {
    TDlgEditProp& d = Dialog();
    d.NewProfile();
    std::string received;
    int size = 0;
    bool confirm = false;
    std::string typed;
    d.SetFilterDialog([&](char* buffer, int bufferSize) {
        received = buffer;
        size = bufferSize;
        EXPECT_EQ(buffer[bufferSize], '\0');  // the 513th byte
        if (confirm) std::strcpy(buffer, typed.c_str());
        return confirm;
    });
    const std::string exact(512, 'a');
    d.Model().data.expression = exact;
    d.EditExpression();
    EXPECT_EQ(size, 512);
    EXPECT_EQ(received, exact);
    EXPECT_EQ(d.Model().data.expression, exact);  // cancelled: unchanged
    d.Model().data.expression = std::string(600, 'b');
    d.EditExpression();
    EXPECT_EQ(received, std::string(512, 'b'));
    EXPECT_EQ(d.Model().data.expression.size(), 600u);
    confirm = true;
    typed = "FIELD1 = 'A'";
    d.EditExpression();
    EXPECT_EQ(d.Model().data.expression, typed);
}

TEST_F(DlgEditPropTest, TheEmployeesPageBindsTheRealLibrary) {
    TDlgEditProp& d = Dialog();
    d.NewProfile();
    d.Show();
    d.PageManagerPages->SetPageIndex(TDlgEditProp::pgEmployees);
    // Bound: the editor's call reaches the library, whose editor is closed as soon as it shows (the
    // library's own modal loop runs on this thread).
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "frmExpression" && widget->isVisible()) {
                poll->stop();
                poll->deleteLater();
                widget->close();
            }
    });
    poll->start(0);
    d.Model().data.expression = "unchanged";
    EXPECT_NO_THROW(d.EditExpression());
    EXPECT_EQ(d.Model().data.expression, "unchanged");
}

TEST_F(DlgEditPropTest, WithoutTheLibraryTheDialogCannotBeCreated) {
    TFilterLibrary::SetLibraryName(root.File("nowhere/libselfilt.so"));
    try {
        Dialog();
        ADD_FAILURE() << "created";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Error during loading library - dll not found");
    }
}

}  // namespace
}  // namespace reports
