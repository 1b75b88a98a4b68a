// The main window's technical-support and debugging pages: the toggles that show and hide them, the
// administrator password in front of the tools, the table lists, every listed table opened in both halves of
// the table editor, a row edited through the grid and its navigator, the master link of the balances, and a
// read-only instance (writer flag found at 1) that cannot open the page; a screenshot of the page.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/tests/AcrlDriverFixture.h"
#include "accruals/app/tests/DemoEdits.h"
#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlOptions.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"

namespace accruals {
namespace {

// Each test gets a fresh data module and frame over the checked demo data. Before a click that
// raises a message box, the test tells the responder which box to expect and how to answer it.
class SupportPagesTest : public testing::CheckedDemoTest {
protected:
    void SetUp() override {
        CheckedDemoTest::SetUp();
        dm = std::make_unique<TAccrualDataModule>();
        // The working set is named before the frame is constructed but is left closed here; a test
        // that needs it open opens it itself, as the balances test does.
        dm->tblEmpMaster.SetTableName("EMP_MASTER");
        frame = std::make_unique<TfrmAccruals>(*dm);
    }
    // The frame, built over the module, is destroyed first, in the reverse of construction order.
    void TearDown() override {
        frame.reset();
        dm.reset();
    }

    // A page counts as shown when the page control reports its tab visible; indexOf finds that tab
    // from the page widget.
    bool PageShown(QWidget* page) const { return frame->nbMain->TabVisible(frame->nbMain->indexOf(page)); }
    // The support panel is a stack of widgets: while the password panel is its current widget, the
    // tools are still locked.
    bool PasswordInFront() const { return frame->pnlTechSupport->currentWidget() == frame->pnlPassword; }
    // Shows the support page, brings it to the front and enters the password the tools accept. The
    // ASSERT inside this void helper only returns from the helper, so a caller goes on running
    // even if the tools stayed locked.
    void OpenTools() {
        frame->TechnicalSupport1->Click();
        frame->nbMain->SetActivePage(frame->pgTechnical);
        frame->edtPassword->setText("2831");
        frame->btnPasswordOK->click();
        ASSERT_FALSE(PasswordInFront());
    }
    // Sets the edit text rather than picking an index, and the tests call the matching change
    // handler explicitly after each Choose.
    static void Choose(QComboBox& list, const std::string& table) { list.setEditText(QString::fromStdString(table)); }

    ui::TGTestResponder responder;
    std::unique_ptr<TAccrualDataModule> dm;
    std::unique_ptr<TfrmAccruals> frame;
};

// Both hide items start invisible, disabled and checked, matching the hidden pages. Three clicks
// on the support command show, hide and show the page again, and the debugging page never follows.
TEST_F(SupportPagesTest, TechnicalSupportTogglesItsPageAndTheDebuggingPageStaysHidden) {
    EXPECT_FALSE(PageShown(frame->pgTechnical));
    EXPECT_FALSE(PageShown(frame->pgDebugging));
    for (ui::MenuItem* item : {frame->HideTechSupportPage1, frame->HideDebuggingPage1}) {
        EXPECT_FALSE(item->Visible());
        EXPECT_FALSE(item->Enabled());
        EXPECT_TRUE(item->Checked());
    }
    frame->TechnicalSupport1->Click();
    EXPECT_TRUE(PageShown(frame->pgTechnical));
    EXPECT_FALSE(frame->HideTechSupportPage1->Checked());
    frame->TechnicalSupport1->Click();
    EXPECT_FALSE(PageShown(frame->pgTechnical));
    frame->TechnicalSupport1->Click();
    EXPECT_TRUE(PageShown(frame->pgTechnical));
    EXPECT_FALSE(PageShown(frame->pgDebugging));
}

TEST_F(SupportPagesTest, TheToolsOpenOnlyForTheAdministratorPasswordAndEachSelectionAsksAgain) {
    frame->TechnicalSupport1->Click();
    frame->nbMain->SetActivePage(frame->pgTechnical);
    EXPECT_TRUE(PasswordInFront());

    frame->edtPassword->setText("1234");
    ui::SaveScreenshot(*frame, "TfrmAccruals_TechnicalSupport_Password");
    // The wrong password must raise exactly this box, answered with OK; the typed text stays in
    // the edit afterwards.
    responder.ExpectBox(ui::mrOk).WithText("This is not the administrator password !");
    frame->btnPasswordOK->click();
    EXPECT_TRUE(PasswordInFront());
    EXPECT_EQ(frame->edtPassword->text(), "1234");

    frame->edtPassword->setText("2831");
    frame->btnPasswordOK->click();
    EXPECT_FALSE(PasswordInFront());
    // An accepted password clears the edit, so the next prompt starts empty.
    EXPECT_EQ(frame->edtPassword->text(), "");
    // The second tools page is brought forward only for the screenshot.
    frame->nbTools->SetActivePageIndex(1);
    ui::SaveScreenshot(*frame, "TfrmAccruals_TechnicalSupport_Zipfile");

    // Leaving the page and coming back locks the tools again, so every visit to the page asks for
    // the password.
    frame->nbMain->SetActivePage(frame->pgEmployee);
    frame->nbMain->SetActivePage(frame->pgTechnical);
    EXPECT_TRUE(PasswordInFront());
}

// Both lists are compared in order. The order is alphabetical without regard to case, which is why
// "sch_rptsel" sits between PAY_CODE and USER_DEFINED_FIELDS.
TEST_F(SupportPagesTest, EveryListedTableOpensInBothHalves) {
    frame->LoadTechSupportComboBoxes();
    std::vector<std::string> listed;
    for (int i = 0; i < frame->cbMaster->count(); ++i) listed.push_back(frame->cbMaster->itemText(i).toStdString());
    const std::vector<std::string> expected = {"ACCESS_FIELDS",
                                               "ACCRUAL_APPLIED_PAY",
                                               "ACCRUAL_AWARD_HOURS",
                                               "ACCRUAL_DETAIL",
                                               "ACCRUAL_EMP_POLICY",
                                               "ACCRUAL_HISTORY",
                                               "ACCRUAL_HOURS_REQ",
                                               "ACCRUAL_INACTIVE_EMP",
                                               "ACCRUAL_INTERVAL",
                                               "ACCRUAL_NEW_FEATURES",
                                               "ACCRUAL_NO_INTERVAL",
                                               "ACCRUAL_OPTIONS",
                                               "ACCRUAL_PAYCODES",
                                               "ACCRUAL_POLICY",
                                               "ACCRUAL_POLICY_RULES",
                                               "ACCRUAL_PREVIOUS",
                                               "ACCRUAL_RULE_REP",
                                               "ACCRUAL_SCHEDULE",
                                               "DLY_ADD",
                                               "DLY_HOUR",
                                               "EMP_MASTER",
                                               "PAY_CODE",
                                               "sch_rptsel",
                                               "USER_DEFINED_FIELDS"};
    EXPECT_EQ(listed, expected);
    // Both boxes list the same number of tables, and neither has a selection right after loading.
    EXPECT_EQ(frame->cbDetail->count(), frame->cbMaster->count());
    EXPECT_EQ(frame->cbMaster->currentText(), "");
    EXPECT_EQ(frame->cbDetail->currentText(), "");

    // Each table is chosen for both halves at once, so master and detail may show the same table.
    // Each grid must then hold an active data set of that name, and each navigator must drive its
    // own grid's data source.
    for (const std::string& table : listed) {
        SCOPED_TRACE(table);
        Choose(*frame->cbMaster, table);
        frame->cbMasterChange();
        Choose(*frame->cbDetail, table);
        frame->cbDetailChange();
        for (ui::TDBGrid* grid : {frame->grdMaster, frame->grdDetail}) {
            ASSERT_NE(grid->DataSet(), nullptr);
            EXPECT_EQ(grid->DataSet()->TableName(), table);
            EXPECT_TRUE(grid->DataSet()->Active());
        }
        EXPECT_EQ(frame->navMaster->DataSource(), frame->grdMaster->DataSource());
        EXPECT_EQ(frame->navDetail->DataSource(), frame->grdDetail->DataSource());
    }
    // A table without a data source on the module is shown through one made for it, the same each time.
    Choose(*frame->cbMaster, "USER_DEFINED_FIELDS");
    frame->cbMasterChange();
    // The loop ended on USER_DEFINED_FIELDS, so the detail half still shows it. Choosing it again
    // for the master gives the module's own set, and both grids share one data source.
    EXPECT_EQ(frame->grdMaster->DataSet(), &dm->tblUsrDefinedFields);
    EXPECT_EQ(frame->grdMaster->DataSource(), frame->grdDetail->DataSource());
}

// The detail grid shows ACCRUAL_DETAIL tied to the employee master: after moving to the first
// employee, every visible row's first column must hold that employee's EmpNo.
TEST_F(SupportPagesTest, TheBalancesShowTheCurrentEmployeeOnlyAndARowIsEditedThroughTheGrid) {
    OpenTools();
    dm->tblEmpMaster.Open();  // the working set, open since start-up
    frame->LoadTechSupportComboBoxes();
    Choose(*frame->cbMaster, "EMP_MASTER");
    frame->cbMasterChange();
    Choose(*frame->cbDetail, "ACCRUAL_DETAIL");
    frame->cbDetailChange();
    ASSERT_EQ(frame->grdDetail->DataSet(), &dm->tblAcrlDet);
    dm->tblEmpMaster.First();
    const std::string empNo = dm->tblEmpMaster.FieldByName("EmpNo")->AsString();
    ASSERT_GT(frame->grdDetail->VisibleRowCount(), 0);
    for (int row = 0; row < frame->grdDetail->VisibleRowCount(); ++row)
        EXPECT_EQ(frame->grdDetail->CellText(row, 0).toStdString(), empNo);

    // The settings row of the options, edited in the upper grid and posted with the navigator.
    Choose(*frame->cbMaster, "ACCRUAL_OPTIONS");
    frame->cbMasterChange();
    db::TtbTable& options = dm->tbAcrlOptions;
    // FindKey moves the options set to the SETTINGS_READY row, which becomes the upper grid's
    // current row for the edit below.
    ASSERT_TRUE(options.FindKey({"SETTINGS_READY"}));
    // The frame is shown so that the grid has a size and can take focus and key events.
    frame->show();
    frame->grdMaster->VisibleRowCount();
    frame->grdMaster->SetSelectedIndex(1);  // OPTValue
    frame->grdMaster->setFocus();
    // F2 opens the grid's inline line editor, found as a child widget. The stored "1" is selected
    // with Ctrl+A and replaced by "0", and Return leaves the record in edit state, which enables
    // Post.
    QTest::keyClick(frame->grdMaster, Qt::Key_F2);
    auto* editor = frame->grdMaster->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "1");
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "0");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(frame->navMaster->ButtonEnabled(ui::nbPost));
    frame->navMaster->BtnClick(ui::nbPost);
    ui::SaveScreenshot(*frame, "TfrmAccruals_TechnicalSupport");

    // A separate raw table, indexed on " 1 - OPTName" as written, checks that the posted value
    // reached storage and was not only changed in the frame's buffer.
    auto stored = testing::OpenRaw("ACCRUAL_OPTIONS");
    stored->SetIndexName(" 1 - OPTName");
    ASSERT_TRUE(stored->FindKey({"SETTINGS_READY"}));
    EXPECT_EQ(stored->FieldByName("OPTValue")->AsInteger(), 0);
}

TEST_F(SupportPagesTest, AnInstanceThatFoundTheWriterFlagSetIsReadOnlyAndCannotOpenTheSupportPage) {
    // Another live writer holds the flag, so LoadOptions finds it set and reports false through
    // its callback. The frame is then marked read-only and the support command is disabled, so the
    // click changes nothing.
    testing::LiveWriterElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.options.WriterHolder());
    AcrlOptions options(dm->tbAcrlOptions);
    options.LoadOptions(
        false, [] { return false; }, [this](bool writable) { frame->SetWritable(writable); });
    EXPECT_FALSE(options.WriterHolder());
    EXPECT_TRUE(frame->IsReadOnlyCaption());
    EXPECT_FALSE(frame->TechnicalSupport1->Enabled());
    frame->TechnicalSupport1->Click();
    EXPECT_FALSE(PageShown(frame->pgTechnical));
}

}  // namespace
}  // namespace accruals
