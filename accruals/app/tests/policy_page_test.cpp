// The main window's policy page on a demo installation: the tree's levels, pictures, order and pop-up
// enabling; the administrator password; option edits and the recalculation commands; the rule panel per
// rule kind; rule, applied pay-code, pay-code and policy deletes and the copy by dragging through the
// window's commands; screenshots of the page, the rule panel and the password dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "accruals/app/AcrlDateCalendar.h"
#include "accruals/app/AcrlTreePictures.h"
#include "platform/ui/controls/UpDown.h"
#include "accruals/app/TPasswordDlg.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/tests/PolicyFixture.h"
#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlAdminPassword.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/ui/dbcontrols/TDBComboBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBGridColumns.h"
#include "tools/fixture/DemoAccruals.h"

namespace accruals {
namespace {

// Drives the policy page of the accruals frame on a written demo installation. host records the
// frame's log lines, and the responder answers its dialogs and message boxes.
class PolicyPageTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        // The installation is written before the data module exists, so the module opens over its
        // files.
        WritePolicyInstallation();
        dm = std::make_unique<TAccrualDataModule>();
        host = std::make_unique<RecordingHost>(*dm);
        frame = std::make_unique<TfrmAccruals>(*dm);
        // Log lines from the frame go to host, and later tests read them back through host->log.
        frame->SetServices(host.get(), nullptr);
        frame->SetWritable(true);
        frame->nbMain->SetActivePage(frame->pgPolicy);
        // The five employee-master pay-code boxes get an empty item and three codes before the
        // tree loads; tests select among these texts.
        for (ui::TDBComboBox* box : {frame->POLDupePayCode1, frame->POLDupePayCode2, frame->POLDupePayCode3,
                                     frame->POLDupePayCode4, frame->POLDupePayCode5})
            box->addItems({"", "PER", "SIC", "VAC"});
        // Fills tvPolicies, which every node helper below reads from.
        frame->LoadtvPolicy();
    }
    void TearDown() override {
        // Teardown runs in reverse of construction: the frame uses host and the data module, and
        // host uses the data module.
        frame.reset();
        host.reset();
        dm.reset();
    }

    // Linear search of the top-level nodes by text; returns null when no policy has that name.
    QTreeWidgetItem* Policy(const std::string& name) const {
        for (int i = 0; i < frame->tvPolicies->topLevelItemCount(); ++i)
            if (frame->tvPolicies->topLevelItem(i)->text(0).toStdString() == name)
                return frame->tvPolicies->topLevelItem(i);
        return nullptr;
    }
    // Returns null when either the policy or the code is missing, since the loop stops at once on
    // a null parent.
    QTreeWidgetItem* PayCode(const std::string& policy, const std::string& code) const {
        QTreeWidgetItem* parent = Policy(policy);
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->text(0).toStdString() == code) return parent->child(i);
        return nullptr;
    }
    void Select(QTreeWidgetItem* node) {
        // An ASSERT in a void helper ends only the helper, so a missing node skips the selection
        // while the failure is recorded.
        ASSERT_NE(node, nullptr);
        frame->tvPolicies->setCurrentItem(node);
    }
    std::vector<std::string> Texts(QTreeWidgetItem* parent) const {
        std::vector<std::string> texts;
        // A null parent lists the top level, otherwise the node's children, in tree order.
        const int count = parent ? parent->childCount() : frame->tvPolicies->topLevelItemCount();
        for (int i = 0; i < count; ++i)
            texts.push_back((parent ? parent->child(i) : frame->tvPolicies->topLevelItem(i))->text(0).toStdString());
        return texts;
    }
    std::string Field(db::TtbTable& table, const char* field) { return table.FieldByName(field)->AsString(); }
    std::string PolicyField(const std::string& policy, const char* field) {
        db::TtbTable& t = dm->tblAcrlPol;
        // A failed FindKey is recorded, but the field is still read from wherever the cursor
        // stands.
        EXPECT_TRUE(t.FindKey({policy}));
        return Field(t, field);
    }
    std::string PayCodeField(const std::string& policy, const std::string& code, const char* field) {
        db::TtbTable& t = dm->tblAcrlPayCode;
        EXPECT_TRUE(t.FindKey({policy, code}));
        return Field(t, field);
    }
    bool RecalculateEnabled() const {
        // The toolbar button and the menu item must agree; the button's state is returned.
        EXPECT_EQ(frame->btnRecalculate->isEnabled(), frame->RecalculateAccruals1->Enabled());
        return frame->btnRecalculate->isEnabled();
    }

    ui::TGTestResponder responder;
    std::unique_ptr<TAccrualDataModule> dm;
    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<TfrmAccruals> frame;
};

TEST_F(PolicyPageTest, TreeListsPoliciesWithTheirPayCodesSortedWithPicturesAndNodeMenus) {
    EXPECT_EQ(Texts(nullptr), (std::vector<std::string>{fixture::kPolicyHourly, kLonePolicy, fixture::kPolicyPartTime,
                                                        fixture::kPolicySalaried, kInjectionPolicy}));
    EXPECT_EQ(Texts(Policy(fixture::kPolicyHourly)), (std::vector<std::string>{"SIC", "VAC"}));
    EXPECT_EQ(Texts(Policy(fixture::kPolicySalaried)), (std::vector<std::string>{"PER", "VAC"}));
    // Every pay-code node is a leaf: the tree holds policies and their pay codes only.
    for (int i = 0; i < frame->tvPolicies->topLevelItemCount(); ++i)
        for (int j = 0; j < frame->tvPolicies->topLevelItem(i)->childCount(); ++j)
            EXPECT_EQ(frame->tvPolicies->topLevelItem(i)->child(j)->childCount(), 0) << "two levels only";

    // Pictures: a policy 1 (selected 0), expanded 3 (selected 2); a pay code 5 (selected 4).
    const auto images = [](QTreeWidgetItem* node) {
        // UserRole+1 holds the picture index and UserRole+2 the selected-state one.
        return std::make_pair(node->data(0, Qt::UserRole + 1).toInt(), node->data(0, Qt::UserRole + 2).toInt());
    };
    QTreeWidgetItem* hourly = Policy(fixture::kPolicyHourly);
    EXPECT_EQ(images(hourly), std::make_pair(1, 0));
    EXPECT_EQ(images(PayCode(fixture::kPolicyHourly, "VAC")), std::make_pair(5, 4));
    EXPECT_FALSE(hourly->icon(0).isNull());
    // Expanding swaps the pair to 3/2, and collapsing restores 1/0.
    hourly->setExpanded(true);
    EXPECT_EQ(images(hourly), std::make_pair(3, 2));
    hourly->setExpanded(false);
    EXPECT_EQ(images(hourly), std::make_pair(1, 0));

    // The pop-up's commands follow the node's level each time it opens.
    const auto menu = [this] {
        // OnPopup recomputes the enabling each time, so the two calls can see different
        // selections.
        frame->pmPolicyTree->OnPopup();
        return std::vector<bool>{frame->AddPolicy1->Enabled(), frame->DeletePolicy1->Enabled(),
                                 frame->AddPayCode1->Enabled(), frame->DeletePaycode1->Enabled()};
    };
    Select(hourly);
    EXPECT_EQ(menu(), (std::vector<bool>{true, true, false, false}));
    Select(PayCode(fixture::kPolicyHourly, "SIC"));
    EXPECT_EQ(menu(), (std::vector<bool>{false, false, true, true}));

    // The up-down control: the lower arrow enlarges the tree, the upper one shrinks it.
    frame->udPolicies->DownButton()->click();
    // Down grows the panel to 520 and the tree to 495, 25 pixels less. Up then brings them to 336
    // and 266, so the tree is 70 pixels shorter than the panel.
    EXPECT_EQ(frame->pnlTree->height(), 520);
    EXPECT_EQ(frame->tvPolicies->height(), 495);
    frame->udPolicies->UpButton()->click();
    EXPECT_EQ(frame->pnlTree->height(), 336);
    EXPECT_EQ(frame->tvPolicies->height(), 266);
}

TEST_F(PolicyPageTest, TreePicturesComeFromTheCurrentFolderOrTheBuiltInDrawings) {
    // A pictures folder under the temp root, holding only what the test writes into it.
    const QString folder = QString::fromStdString(root.File("pictures"));
    QDir().mkpath(folder);
    // A picture file of the folder wins, its white made transparent; the others fall back.
    QImage red(32, 16, QImage::Format_RGB32);
    // A red picture with one white corner pixel. After loading, the corner must be fully
    // transparent and the inside still red.
    red.fill(Qt::red);
    red.setPixel(0, 0, qRgb(255, 255, 255));
    ASSERT_TRUE(red.save(folder + "/foldshut.bmp", "BMP"));
    std::vector<bool> fromFiles;
    const std::vector<QPixmap> images = LoadTreePictures(folder.toStdString(), &fromFiles);
    // Four flags, one per picture file, with only the first taken from the folder; the load still
    // yields eight pixmaps.
    EXPECT_EQ(fromFiles, (std::vector<bool>{true, false, false, false}));
    ASSERT_EQ(images.size(), 8u);
    const QImage first = images[0].toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0) << "white is transparent";
    EXPECT_EQ(first.pixel(5, 5), qRgb(255, 0, 0));
    // A file that is not a picture falls back too.
    ASSERT_TRUE(QFile(folder + "/foldshut.bmp").remove());
    // Removing the good file and writing a non-bitmap PAYCODE.BMP leaves no loadable picture, so
    // all four flags are false.
    QFile broken(folder + "/PAYCODE.BMP");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a bitmap");
    broken.close();
    EXPECT_EQ(LoadTreePictures(folder.toStdString(), &fromFiles).size(), 8u);
    EXPECT_EQ(fromFiles, (std::vector<bool>(4, false)));
    // Each name in kTreePictureFiles has a non-empty built-in drawing to fall back on.
    for (const char* name : kTreePictureFiles) EXPECT_FALSE(BuiltInTreePicture(name).isEmpty()) << name;
    // The installation builder puts the program's drawings beside the programs.
    EXPECT_EQ(LoadTreePictures(root.File("drive_c/APPS/HORALIS/PROGRAMS"), &fromFiles).size(), 8u);
    // The folder the installation writer created holds all four files.
    EXPECT_EQ(fromFiles, (std::vector<bool>(4, true)));
}

TEST_F(PolicyPageTest, PasswordOpensThePageForTheRestOfTheRun) {
    const int index = frame->nbMain->indexOf(frame->pgPolicy);
    frame->nbMain->SetTabVisible(index, false);  // as start-up leaves it
    std::string entered;
    bool shot = false;
    // Answers each password dialog: it cancels when entered is empty, otherwise types entered and
    // confirms. The screenshot is taken on the first typed entry only.
    responder.AnswerModalAs<TPasswordDlg>("TPasswordDlg", [&](TPasswordDlg& dialog) {
        EXPECT_EQ(dialog.Caption(), "Password");
        // The field must start empty on every opening, including after a right password was typed.
        EXPECT_TRUE(dialog.Password->text().isEmpty()) << "the field is emptied each time";
        EXPECT_EQ(dialog.Password->echoMode(), QLineEdit::Password);
        if (entered.empty()) return ui::mrCancel;
        dialog.Password->setText(QString::fromStdString(entered));
        if (!shot) {
            ui::SaveScreenshot(dialog, "TPasswordDlg");
            shot = true;
        }
        dialog.OKBtn->click();
        return ui::mrOk;
    });
    entered = "1234";
    // For a wrong entry the box queued here must be shown, and neither the tab's visibility nor
    // the active page may change.
    responder.ExpectBox(ui::mrOk).WithText("This is not the administrator password !");
    frame->PolicyMaintenance1->Click();
    EXPECT_FALSE(frame->nbMain->TabVisible(index)) << "a wrong password leaves the page hidden";
    EXPECT_NE(frame->nbMain->ActivePage(), frame->pgPolicy) << "nor does it bring it to the front";

    entered = "2831";  // the installation's default
    frame->PolicyMaintenance1->Click();
    EXPECT_TRUE(frame->nbMain->TabVisible(index));
    EXPECT_TRUE(frame->PolicyMaintenance1->Enabled());

    // Cancelling after a success does not hide the page again.
    entered.clear();  // cancelled later: the page stays
    frame->PolicyMaintenance1->Click();
    EXPECT_TRUE(frame->nbMain->TabVisible(index));

    // A changed setting is the password from then on.
    SetAdminPassword("secret");
    // The page is hidden again first so the effect of the changed password can be seen; the
    // installation's default is then refused.
    frame->nbMain->SetTabVisible(index, false);
    entered = "2831";
    responder.ExpectBox(ui::mrOk).WithText("This is not the administrator password !");
    frame->PolicyMaintenance1->Click();
    EXPECT_FALSE(frame->nbMain->TabVisible(index));
    entered = "secret";
    frame->PolicyMaintenance1->Click();
    EXPECT_TRUE(frame->nbMain->TabVisible(index));
}

TEST_F(PolicyPageTest, SelectingNodesSetsTheSelectionPanelsAndCommands) {
    // A policy node gives no pay code, the policy options page, and the pay-code-only commands
    // switched off.
    Select(Policy(fixture::kPolicyHourly));
    EXPECT_EQ(frame->SelectedPolicy(), fixture::kPolicyHourly);
    EXPECT_EQ(frame->SelectedPayCode(), "<NONE SELECTED>");
    EXPECT_EQ(frame->sbPolicy->PanelText(1).toStdString(), "None Selected");
    EXPECT_EQ(frame->nbOptions->currentWidget(), frame->pnlPolicyOptions);
    EXPECT_TRUE(frame->rbPartialHours->isChecked());
    // The never-expires box is checked from the stored termination date.
    EXPECT_TRUE(frame->chkNeverExpires->isChecked()) << "12/31/2099 never expires";
    EXPECT_FALSE(frame->btnDeletePaycode->isEnabled());
    EXPECT_FALSE(frame->PaycodestoDeduct1->Enabled());
    EXPECT_EQ(frame->lvAppliedPaycodes->ItemCount(), 0);
    EXPECT_TRUE(frame->btnSave->isEnabled());
    EXPECT_FALSE(frame->btnEditRule->isEnabled());
    EXPECT_FALSE(frame->InactiveEmployeeInfo1->Enabled());

    // A pay-code node keeps its policy as the selected one and fills both status panels.
    Select(PayCode(fixture::kPolicyHourly, "VAC"));
    EXPECT_EQ(frame->SelectedPolicy(), fixture::kPolicyHourly);
    EXPECT_EQ(frame->SelectedPayCode(), "VAC");
    EXPECT_EQ(frame->sbPolicy->PanelText(0).toStdString(), fixture::kPolicyHourly);
    EXPECT_EQ(frame->sbPolicy->PanelText(1).toStdString(), "VAC");
    EXPECT_EQ(frame->nbOptions->currentWidget(), frame->pnlPaycodeOptions);
    EXPECT_TRUE(frame->btnDeletePaycode->isEnabled());
    EXPECT_TRUE(frame->PaycodestoDeduct1->Enabled());
    EXPECT_TRUE(frame->Paynonusedpaycode1->Enabled());
    // This node has two applied pay codes, the first captioned OT.
    EXPECT_EQ(frame->lvAppliedPaycodes->ItemCount(), 2);
    EXPECT_EQ(frame->lvAppliedPaycodes->Caption(0).toStdString(), "OT");
    EXPECT_TRUE(frame->rbHireDate->isChecked());
    EXPECT_TRUE(frame->rbForAllRules->isChecked());
    EXPECT_FALSE(frame->RuleGlobalCarry1->Enabled()) << "for all rules";
    EXPECT_TRUE(frame->btnEditRule->isEnabled());
    EXPECT_TRUE(frame->AppliedHourstocompute1->Enabled());
    EXPECT_EQ(frame->GlobalCarryOverDateText(), "Hire Date");
    // Called directly so that the carry-over controls are reevaluated for the hire-date choice
    // shown.
    frame->UpdateGlobalCarryOverControls();
    EXPECT_FALSE(frame->dbedtGlobCarryOverMMDD->isEnabled()) << "the combo names the date";
    EXPECT_TRUE(frame->dbcmbGlobalCarryOverDate->isEnabled());

    // The notebook's rules by page.
    frame->nbMain->SetActivePage(frame->pgEmployee);
    // OvcNotebook1Click applies the page rules after the active page is changed by code.
    frame->OvcNotebook1Click();
    EXPECT_TRUE(frame->InactiveEmployeeInfo1->Enabled());
    EXPECT_FALSE(frame->btnSave->isEnabled());
    EXPECT_FALSE(frame->EditpaycodeRule1->Enabled());
    // On the technical page the inactive-employee command is off again.
    frame->nbMain->SetActivePage(frame->pgTechnical);
    frame->OvcNotebook1Click();
    EXPECT_FALSE(frame->InactiveEmployeeInfo1->Enabled());
}

TEST_F(PolicyPageTest, RulePanelShowsEachRuleKind) {
    // One row per rule kind: which grid is shown, its first column title, whether rules can be
    // added, whether the third award choice shows, and the rule count.
    struct Case {
        const char* policy;
        const char* payCode;
        bool timeEmployedGrid;
        const char* firstTitle;
        bool addRule;
        bool thirdChoice;
        int rows;
    };
    const Case cases[] = {
        {fixture::kPolicyHourly, "VAC", false, "Hours worked", true, true, 2},    // with intervals
        {fixture::kPolicyPartTime, "SIC", false, "Award Every", false, true, 1},  // one rule without interval
        {fixture::kPolicySalaried, "VAC", true, "From Time", true, false, 2},     // time employed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.policy) + " " + c.payCode);
        Select(PayCode(c.policy, c.payCode));
        // Only the time-employed case shows gbTimeEmployedRules; the other cases use the
        // hours-worked grid.
        EXPECT_EQ(!frame->gbTimeEmployedRules->isHidden(), c.timeEmployedGrid);
        ui::TDBGrid* grid = c.timeEmployedGrid ? frame->grdTimeEmployedRules : frame->grdHoursWorkedRules;
        EXPECT_FALSE(grid->isHidden());
        EXPECT_EQ(grid->Columns()[0].TitleText().toStdString(), c.firstTitle);
        // IntervalLayout is checked only for the hours-worked grid, where it is true exactly when
        // the first title is Hours worked.
        if (!c.timeEmployedGrid) EXPECT_EQ(frame->IntervalLayout(), std::string(c.firstTitle) == "Hours worked");
        EXPECT_EQ(frame->btnAddRule->isEnabled(), c.addRule);
        EXPECT_EQ(frame->AddpaycodeRule1->Enabled(), c.addRule);
        EXPECT_EQ(!frame->rbAwardOn->isHidden(), c.thirdChoice);
        EXPECT_EQ(!frame->edtLumpSumDate->isHidden(), c.thirdChoice);
        int rows = 0;
        // Counts the rows the rule table exposes for the selected pay code, then rewinds so the
        // grid's first row is current again.
        for (dm->tblAcrlRules.First(); !dm->tblAcrlRules.Eof(); dm->tblAcrlRules.Next()) ++rows;
        dm->tblAcrlRules.First();
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(grid->CellText(0, 0).isEmpty(), false);
    }
    // This check runs right after the time-employed case was shown, and the caption is still
    // unchanged; it changes only at the next selection.
    EXPECT_EQ(frame->rbAwardOn->text(), "On") << "until the first time-employed pay code";
    Select(PayCode(fixture::kPolicyHourly, "SIC"));
    EXPECT_EQ(frame->rbAwardOn->text(), "On ") << "after it";
    Select(PayCode(fixture::kPolicySalaried, "VAC"));

    // The award title follows "Accrual Rule Type of Award" and is stored in the extension row type 1.
    frame->rbPercentOfHours->click();
    EXPECT_EQ(frame->grdTimeEmployedRules->Columns()[3].TitleText().toStdString(), "% of Hours worked");
    EXPECT_EQ(frame->grdHoursWorkedRules->Columns()[2].TitleText().toStdString(), "% of Hours worked");
    // The extension row is matched on policy, pay code and entry type, with NEWLogFeature1 holding
    // "False" after percent of hours was chosen.
    EXPECT_EQ(CountRows("ACCRUAL_NEW_FEATURES", {{"POLPolicyName", "SALARIED STAFF"},
                                                 {"POLPaycode", "VAC"},
                                                 {"NEWTypeOfEntry", "1"},
                                                 {"NEWLogFeature1", "False"}}),
              1);
    // Switching back retitles the fourth time-employed column, with the spacing kept exactly as
    // the title is stored.
    frame->rbHoursToAward->click();
    EXPECT_EQ(frame->grdTimeEmployedRules->Columns()[3].TitleText().toStdString(), " Hours  to be Awarded");

    // A fixed size keeps the screenshot comparable between runs.
    frame->resize(630, 546);
    ui::SaveScreenshot(*frame->gbRules, "TfrmAccruals_rule_panel");
}

TEST_F(PolicyPageTest, OptionEditsPostTheirRowAndDisableRecalculationExceptTheExtensionRowOptions) {
    // Each case names the node to select, an edit made through a control, a check of what the edit
    // posted, and whether the edit must switch recalculation off.
    struct Case {
        const char* name;
        const char* policy;
        const char* payCode;  // null: the policy node
        std::function<void()> edit;
        std::function<void()> check;
        bool disables;
    };
    const std::string lone = kLonePolicy;
    // The last two cases only write the extension row or re-enable controls, so recalculation
    // stays enabled. Every other case posts the policy or pay-code row and switches it off.
    const Case cases[] = {
        {"award units", kLonePolicy, nullptr, [this] { frame->rbWholeDays->click(); },
         [&] { EXPECT_EQ(PolicyField(lone, "POLAwardInUnits"), "WHOLE DAYS"); }, true},
        {"never expires", kLonePolicy, nullptr, [this] { frame->chkNeverExpires->click(); },
         [&] {
             // Checking the box on a policy that expires stores the fixed far date and disables
             // the calendar button.
             EXPECT_EQ(dm->tblAcrlPol.FieldByName("POLTerminationDate")->AsDateTime(), rtl::EncodeDate(2098, 1, 1));
             EXPECT_FALSE(frame->btnTerminationDateCalendar->isEnabled());
         },
         true},
        {"employee-master pay code", kLonePolicy, nullptr,
         [this] {
             // Setting the index alone fires no activation, so the signal is emitted by hand, as a
             // user's choice would emit it.
             frame->POLDupePayCode3->setCurrentIndex(frame->POLDupePayCode3->findText("PER"));
             emit frame->POLDupePayCode3->activated(frame->POLDupePayCode3->currentIndex());
         },
         [&] { EXPECT_EQ(PolicyField(lone, "POLDupePayCode3"), "PER"); }, true},
        {"clear pay codes", fixture::kPolicyHourly, nullptr, [this] { frame->rbClearPaycodes->click(); },
         [&] {
             EXPECT_EQ(PolicyField(fixture::kPolicyHourly, "POLDupePayCode1"), "");
             // Clear pay codes acts as a command: it empties the boxes, and the radio button is
             // unchecked again.
             EXPECT_FALSE(frame->rbClearPaycodes->isChecked());
         },
         true},
        {"awarding strategy", kLonePolicy, "VAC", [this] { frame->rbAwardOn->click(); },
         [&] { EXPECT_EQ(PayCodeField(lone, "VAC", "PAYAwardStrategy"), "DATE"); }, true},
        {"starting date", kLonePolicy, "VAC", [this] { frame->rbEffectiveDate->click(); },
         [&] {
             EXPECT_EQ(PayCodeField(lone, "VAC", "PAYStartingDateType"), "JOBDATE");
             EXPECT_FALSE(frame->btnUserStartDateCalendar->isEnabled());
         },
         true},
        {"requirements", kLonePolicy, "VAC",
         [this] {
             // Relies on the two hours-requirement rows appended before the loop, so item 1
             // exists. The stored value is the item's data, not its text.
             ASSERT_GT(frame->cmbRequirements->count(), 1);
             frame->cmbRequirements->setCurrentIndex(1);
             emit frame->cmbRequirements->activated(1);
         },
         [&] {
             EXPECT_EQ(PayCodeField(lone, "VAC", "PAYRequirements"),
                       frame->cmbRequirements->itemData(1).toString().toStdString());
         },
         true},
        {"rule type of award", kLonePolicy, "VAC", [this] { frame->rbPercentOfHours->click(); },
         [&] {
             EXPECT_EQ(CountRows("ACCRUAL_NEW_FEATURES", {{"POLPolicyName", lone}, {"NEWLogFeature1", "False"}}), 1);
         },
         false},
        {"type of global carry over", kLonePolicy, "VAC", [this] { frame->rbForEachRule->click(); },
         [&] {
             EXPECT_TRUE(frame->RuleGlobalCarry1->Enabled());
             EXPECT_FALSE(frame->dbcmbGlobalCarryOverDate->isEnabled());
         },
         false},
    };
    // The hours-requirement codes are the accrual manager's own rows.
    {
        // Appended before any pay code is selected, so cmbRequirements lists them when a case
        // selects one.
        db::TtbTable& req = dm->tblAcrlHoursReq;
        req.Open();
        for (const char* code : {"ALLOWANY", "MINHOURS"}) {
            req.Append();
            req.FieldByName("HREQCode")->SetAsString(code);
            req.FieldByName("HREQDescription")->SetAsString(std::string("Description ") + code);
            req.Post();
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.payCode ? PayCode(c.policy, c.payCode) : Policy(c.policy));
        // Recalculation is switched on before every edit, so each case sees only its own effect.
        frame->EnableRecalculate(true);
        c.edit();
        c.check();
        EXPECT_EQ(RecalculateEnabled(), !c.disables);
    }
}

TEST_F(PolicyPageTest, ShowingAPayCodeStoresTheStrategyItShowsAndAMissingRowDisablesThePanels) {
    db::TtbTable& pay = dm->tblAcrlPayCode;
    ASSERT_TRUE(pay.FindKey({kLonePolicy, "SIC"}));
    pay.Edit();
    // Stores a strategy that matches none of the radio buttons.
    pay.FieldByName("PAYAwardStrategy")->SetAsString("LATER");
    pay.Post();
    Select(PayCode(kLonePolicy, "VAC"));  // "START"
    ASSERT_TRUE(frame->rbAwardStart->isChecked());
    // Showing the pay code checks the end choice and writes that choice back into the row.
    Select(PayCode(kLonePolicy, "SIC"));
    EXPECT_TRUE(frame->rbAwardEnd->isChecked());
    EXPECT_EQ(PayCodeField(kLonePolicy, "SIC", "PAYAwardStrategy"), "END") << "the choice shown is stored again";

    // A node whose row has gone: the message, and both panels stay disabled.
    auto* orphan = new QTreeWidgetItem(Policy(kLonePolicy), {"PER"});
    // The child node is added by hand with no pay-code row behind it; the tree owns it once it has
    // a parent.
    responder.ExpectBox(ui::mrOk).WithText("There was an unexpected error finding the policy record.");
    // Selecting the orphan node raises the queued error box and leaves both option panels
    // disabled.
    Select(orphan);
    EXPECT_FALSE(frame->rgStartingDate->isEnabled());
    EXPECT_FALSE(frame->gbHoursWorkedRules->isEnabled());
    EXPECT_FALSE(frame->btnDeleteRule->isEnabled()) << "the rules shown are another pay code's";
    EXPECT_FALSE(frame->btnSave->isEnabled());
}

TEST_F(PolicyPageTest, ADuplicateEmployeeMasterPayCodeIsRefusedAndEmptied) {
    Select(Policy(fixture::kPolicyHourly));  // VAC and SIC in the first two boxes
    ASSERT_EQ(frame->POLDupePayCode1->currentText().toStdString(), "VAC");
    responder.ExpectBox(ui::mrOk).WithText("Duplication paycode not allowed.").WithType(ui::mtError);
    // Box 4 takes the code already held in box 1, and the activation is emitted by hand as in the
    // option edits.
    frame->POLDupePayCode4->setCurrentIndex(frame->POLDupePayCode4->findText("VAC"));
    emit frame->POLDupePayCode4->activated(frame->POLDupePayCode4->currentIndex());
    // The refused choice is emptied both in the box and in the stored field.
    EXPECT_EQ(frame->POLDupePayCode4->currentText().toStdString(), "");
    EXPECT_EQ(PolicyField(fixture::kPolicyHourly, "POLDupePayCode4"), "");
}

TEST_F(PolicyPageTest, NeverExpiresUncheckedSetsTheTerminationDateToNow) {
    // The clock stands at noon of a fixed day, half a day past midnight.
    rtl::ManualClock clock(rtl::EncodeDate(2026, 3, 4) + 0.5);
    rtl::ClockOverride override(clock);
    // Reads the stored date of the given policy, moving tblAcrlPol's cursor to that row.
    const auto termination = [this](const char* policy) {
        EXPECT_TRUE(dm->tblAcrlPol.FindKey({policy}));
        return dm->tblAcrlPol.FieldByName("POLTerminationDate")->AsDateTime();
    };
    // Shown on a policy that ends 12/31/2099: checked, the date left as it is.
    Select(Policy(fixture::kPolicySalaried));
    ASSERT_TRUE(frame->chkNeverExpires->isChecked());
    EXPECT_EQ(termination(fixture::kPolicySalaried), rtl::EncodeDate(2099, 12, 31));
    // The page index of the stack holding edtNever: 1 shows "Never" over the date, 0 shows the
    // date.
    EXPECT_EQ(frame->edtNever->parentWidget()->property("currentIndex").toInt(), 1) << "\"Never\" lies over the date";

    frame->chkNeverExpires->click();  // unchecked: today (the field holds the day)
    // The half-day fraction is dropped, so the field equals the bare day.
    EXPECT_EQ(termination(fixture::kPolicySalaried), rtl::EncodeDate(2026, 3, 4));
    EXPECT_TRUE(frame->btnTerminationDateCalendar->isEnabled());
    EXPECT_EQ(frame->edtNever->parentWidget()->property("currentIndex").toInt(), 0);
    frame->chkNeverExpires->click();  // checked again: 01/01/2098
    EXPECT_EQ(termination(fixture::kPolicySalaried), rtl::EncodeDate(2098, 1, 1));
    EXPECT_FALSE(frame->btnTerminationDateCalendar->isEnabled());
}

TEST_F(PolicyPageTest, CalendarButtonsBindTheDateCalendarToThePolicyAndPayCodeDates) {
    Select(Policy(kLonePolicy));
    // Each calendar button binds pnlCalendar to one field of one table, and a later button rebinds
    // it.
    frame->btnStartDateCalendar->click();
    EXPECT_EQ(frame->pnlCalendar->BoundField(), "POLEffectiveDate");
    EXPECT_EQ(frame->pnlCalendar->BoundTable(), &dm->tblAcrlPol);
    frame->btnTerminationDateCalendar->click();
    EXPECT_EQ(frame->pnlCalendar->BoundField(), "POLTerminationDate");

    Select(PayCode(kLonePolicy, "VAC"));  // a user-defined starting date
    ASSERT_TRUE(frame->btnUserStartDateCalendar->isEnabled());
    // The clock is set only after the selection, just before the button whose empty date takes
    // today.
    rtl::ManualClock clock(rtl::EncodeDate(2026, 3, 7) + 0.25);
    rtl::ClockOverride override(clock);
    frame->btnUserStartDateCalendar->click();  // an empty date takes today
    EXPECT_EQ(frame->pnlCalendar->BoundField(), "PAYUserStartDate");
    EXPECT_EQ(frame->pnlCalendar->BoundTable(), &dm->tblAcrlPayCode);
    // EndChoice writes the bound field with the clock's fraction dropped, and the frame logs the
    // change through host.
    frame->pnlCalendar->EndChoice();
    EXPECT_EQ(dm->tblAcrlPayCode.FieldByName("PAYUserStartDate")->AsDateTime(), rtl::EncodeDate(2026, 3, 7));
    ASSERT_FALSE(host->log.empty());
    EXPECT_EQ(host->log.back(), "I43000 Policy LONE STAFF User Defined Starting Date changed to 3/7/2026");
}

TEST_F(PolicyPageTest, CommandsAskForTheRightSelection) {
    // Each command is tried on the wrong kind of node, and the box queued just before it must be
    // the one shown.
    Select(PayCode(fixture::kPolicyHourly, "VAC"));
    responder.ExpectBox(ui::mrOk)
        .WithText("You must first select a policy before adding a paycodes to it.")
        .WithType(ui::mtError);
    frame->btnAddPaycode->click();
    Select(Policy(fixture::kPolicyHourly));
    responder.ExpectBox(ui::mrOk)
        .WithText("You must first select a paycode before adding applied paycodes to it.")
        .WithType(ui::mtError);
    frame->btnAddAppliedPaycode->click();
    responder.ExpectBox(ui::mrOk)
        .WithText("You must first select a policy and paycode before you can add a rule to the paycode.")
        .WithType(ui::mtError);
    frame->AddRuleClick();
    responder.ExpectBox(ui::mrOk).WithText("You have not selected a paycode to delete.");
    // Nothing is selected in the applied list yet, so the delete refuses.
    frame->btnDeleteAppliedPaycode->click();
    // The save refuses a termination before the start.
    const rtl::TDateTime effective = dm->tblAcrlPol.FieldByName("POLEffectiveDate")->AsDateTime();
    // The edit is made on the policy row directly, so only the save's own check stands between the
    // bad date and the table.
    dm->tblAcrlPol.Edit();
    dm->tblAcrlPol.FieldByName("POLTerminationDate")->SetAsDateTime(effective - 1);
    responder.ExpectBox(ui::mrOk).WithText("The effective date must be earlier than the expiration date.");
    frame->btnSave->click();
    // Cancel discards the refused change before equal dates are tried.
    dm->tblAcrlPol.Cancel();
    // Equal dates are accepted.
    dm->tblAcrlPol.Edit();
    dm->tblAcrlPol.FieldByName("POLTerminationDate")->SetAsDateTime(effective);
    frame->btnSave->click();
    // Browse state after the click means the row was posted.
    EXPECT_EQ(dm->tblAcrlPol.State(), db::TDataSetState::dsBrowse);
}

TEST_F(PolicyPageTest, DeletingARuleAsksAndRemovesItsRowsAndThePayCodesExtensionRowsOfTypesOneToFour) {
    Select(PayCode(fixture::kPolicySalaried, "VAC"));
    // The current rule is the one the delete acts on.
    ASSERT_EQ(frame->CurrentRuleIdentifier(), "3 Months");
    responder.ExpectBox(ui::mrNo).WithText("Are you sure you want to delete this accrual rule?");
    // Answering No leaves both rules in place.
    frame->btnDeleteRule->click();
    EXPECT_EQ(CountRows("ACCRUAL_POLICY_RULES", {{"POLPolicyName", "SALARIED STAFF"}, {"POLPaycode", "VAC"}}), 2);
    responder.ExpectBox(ui::mrYes).WithText("Are you sure you want to delete this accrual rule?");
    frame->btnDeleteRule->click();
    EXPECT_EQ(CountRows("ACCRUAL_POLICY_RULES", {{"POLPolicyName", "SALARIED STAFF"}, {"POLPaycode", "VAC"}}), 1);
    EXPECT_EQ(CountRows("ACCRUAL_NEW_FEATURES", {{"POLPolicyName", "SALARIED STAFF"}, {"POLPaycode", "VAC"}}), 0)
        << "types 2, 3 and 4 of the pay code went with another rule";
    // The rule-repeat table keeps one row for the policy.
    EXPECT_EQ(CountRows("ACCRUAL_RULE_REP", {{"POLPolicyName", "SALARIED STAFF"}}), 1);

    // The award table of the remaining rule is restricted to it.
    frame->FilterRuleAwardHours();
    // After the delete the cursor is on the remaining rule, which the filter names together with
    // its policy and pay code.
    EXPECT_EQ(dm->tblHoursToAward.Filter(),
              " AWDPolicy  = 'SALARIED STAFF' AND  AWDPayCode = 'VAC' AND  AWDRuleIdentifier = '5 Years'");
}

TEST_F(PolicyPageTest, DoubleClickOnHoursToAwardEditsOrOpensTheRulesAwardTable) {
    db::TtbTable& rules = dm->tblAcrlRules;
    db::TtbTable& awards = dm->tblHoursToAward;
    // 6.67 hours: the rule is edited; the award rows are not restricted.
    Select(PayCode(fixture::kPolicySalaried, "VAC"));
    // The cancel answer is queued first, so the edit dialog opened by the double-click closes at
    // once.
    responder.AnswerModal("TfrmEditRule", ui::mrCancel);
    frame->RuleGridDblClick("RULEHoursAwarded");
    // Either the award table is closed or it carries no filter.
    EXPECT_FALSE(awards.Active() && awards.Filtered());
    // 0 hours: the award table, restricted to that rule.
    Select(PayCode(kLonePolicy, "VAC"));
    // Last makes the hours-worked rule current, since the double-click acts on the current rule.
    rules.Last();
    ASSERT_EQ(frame->CurrentRuleIdentifier(), "40 Hours") << "an hours-worked rule";
    responder.AnswerModal("TfrmAcrlAward", ui::mrCancel);
    frame->RuleGridDblClick("RULEHoursAwarded");
    // Modals keeps every dialog opened in the test, in order.
    ASSERT_EQ(responder.Modals().size(), 2u);
    EXPECT_EQ(responder.Modals()[0].ClassName, "TfrmEditRule");
    EXPECT_EQ(responder.Modals()[1].ClassName, "TfrmAcrlAward");
    EXPECT_EQ(awards.Filter(),
              " AWDPolicy  = 'LONE STAFF' AND  AWDPayCode = 'VAC' AND  AWDRuleIdentifier = '40 Hours'");
    EXPECT_TRUE(awards.Filtered());
    // The rule table is left browsing after the award dialog closes.
    EXPECT_EQ(rules.State(), db::TDataSetState::dsBrowse);
}

TEST_F(PolicyPageTest, EachCommandOpensItsDialog) {
    const std::vector<std::pair<std::function<void()>, std::string>> payCodeCommands = {
        {[&] { frame->AddAppliedPayCode1->Click(); }, "TdlgAddPayCode"},
        {[&] { frame->PaycodestoDeduct1->Click(); }, "TfrmDeductPaycode"},
        {[&] { frame->Paynonusedpaycode1->Click(); }, "TfrmPaidPaycode"},
        {[&] { frame->RuleGlobalCarry1->Click(); }, "TfrmRuleGlobalCarryOver"},
        {[&] { frame->AppliedHourstocompute1->Click(); }, "TfrmAcrlHoursToQualify"},
        {[&] { frame->btnAddRule->click(); }, "TfrmAddRule"},
    };
    // The node is reselected before each command so each one starts from the same node, and the
    // answer is queued before the command opens its dialog.
    for (const auto& [command, dialog] : payCodeCommands) {
        Select(PayCode(kLonePolicy, "VAC"));
        const std::size_t before = responder.Modals().size();
        responder.AnswerModal(dialog, ui::mrCancel);
        command();
        // Each command must open exactly one new modal, with the expected name.
        ASSERT_EQ(responder.Modals().size(), before + 1) << dialog;
        EXPECT_EQ(responder.Modals().back().ClassName, dialog);
    }
    // Adding a pay code and adding a policy both start from a policy node.
    Select(Policy(kLonePolicy));
    responder.AnswerModal("TfrmAddPayCode", ui::mrCancel);
    frame->btnAddPaycode->click();
    EXPECT_EQ(responder.Modals().back().ClassName, "TfrmAddPayCode");
    responder.AnswerModal("TdlgAddPolicyPaycode", ui::mrCancel);
    frame->btnAddPolicy->click();
    EXPECT_EQ(responder.Modals().back().ClassName, "TdlgAddPolicyPaycode");
}

TEST_F(PolicyPageTest, DeletingAnAppliedPayCodeAndAPayCodeThroughTheWindow) {
    Select(PayCode(kLonePolicy, "VAC"));
    // Selecting the first applied pay code lets the delete act on it.
    frame->lvAppliedPaycodes->SetItemIndex(0);
    frame->btnDeleteAppliedPaycode->click();  // no confirmation
    EXPECT_EQ(CountRows("ACCRUAL_APPLIED_PAY", {{"APPLPolicyName", kLonePolicy}, {"APPLPayCode", "VAC"}}), 1);
    EXPECT_EQ(frame->lvAppliedPaycodes->ItemCount(), 1);

    // Counts taken just before the pay-code delete, per table and policy.
    const RowCounts before = CountPolicyRows();
    frame->btnDeletePaycode->click();  // no confirmation
    RowCounts expected = before;
    const std::string lone = kLonePolicy;
    // Expected removals for the deleted pay code: its row, two rules, the remaining applied pay
    // code, one repeat, one award row and five extension rows.
    expected["ACCRUAL_PAYCODES"][lone] -= 1;
    expected["ACCRUAL_POLICY_RULES"][lone] -= 2;
    expected["ACCRUAL_APPLIED_PAY"][lone] -= 1;
    expected["ACCRUAL_RULE_REP"][lone] -= 1;
    expected["ACCRUAL_AWARD_HOURS"][lone] -= 1;
    expected["ACCRUAL_NEW_FEATURES"][lone] -= 5;
    // Policies whose count falls to zero are erased, with erase returning the next iterator, so a
    // table left with no row for the policy has no entry to compare.
    for (auto& [table, counts] : expected)
        for (auto it = counts.begin(); it != counts.end();) it = it->second == 0 ? counts.erase(it) : ++it;
    EXPECT_EQ(CountPolicyRows(), expected);
    // The tree is rebuilt, leaving SIC alone under the policy.
    EXPECT_EQ(Texts(Policy(kLonePolicy)), std::vector<std::string>{"SIC"}) << "the tree is reloaded";
}

TEST_F(PolicyPageTest, DeletingAPolicyAsksRefusesWithEmployeesAndRemovesEverythingElse) {
    // With no node selected, the delete refuses before asking anything.
    responder.ExpectBox(ui::mrOk).WithText("You have not selected a policy to delete.").WithType(ui::mtError);
    frame->btnDeletePolicy->click();

    const std::string question =
        "Deleting this policy will permanently remove it.\r\nThis will erase all of its settings and accrual "
        "rules.\r\n\r\nAre you absolutely sure you want to delete this policy?";
    Select(Policy(fixture::kPolicyHourly));
    const RowCounts before = CountPolicyRows();
    // Yes is answered first, then the employee check refuses, and no count changes.
    responder.ExpectBox(ui::mrYes).WithText(question);
    responder.ExpectBox(ui::mrOk)
        .WithText(
            "There are still some employees that belong to this policy.\r\nYou can not delete the policy while "
            "there are still \r\nemployees in the policy.")
        .WithType(ui::mtError);
    frame->btnDeletePolicy->click();
    EXPECT_EQ(CountPolicyRows(), before) << "refused before anything is deleted";

    // This policy has no employees, so the No answer is the only thing stopping the delete.
    Select(Policy(kInjectionPolicy));
    responder.ExpectBox(ui::mrNo).WithText(question);
    frame->btnDeletePolicy->click();
    EXPECT_EQ(CountPolicyRows(), before);

    responder.ExpectBox(ui::mrYes).WithText(question);
    frame->btnDeletePolicy->click();
    RowCounts expected = before;
    // The successful delete removes the policy's entries from every counted table except
    // ACCRUAL_EMP_POLICY.
    for (auto& [table, counts] : expected)
        if (table != "ACCRUAL_EMP_POLICY") counts.erase(kInjectionPolicy);
    EXPECT_EQ(CountPolicyRows(), expected);
    EXPECT_EQ(Policy(kInjectionPolicy), nullptr);
    ASSERT_FALSE(host->log.empty());
    EXPECT_EQ(host->log.back(), "I40000 Policy deleted.");
    // Eleven log lines in all, the last being the end line.
    EXPECT_EQ(host->log.size(), 11u) << "one line per applied pay code, rule, pay code and policy row, then the end";
    EXPECT_TRUE(frame->gbPolicyDates->isEnabled());
}

TEST_F(PolicyPageTest, DraggingAPayCodeCopiesItAfterConfirmation) {
    // A policy cannot be the dragged node, whatever the target.
    responder.ExpectBox(ui::mrOk).WithText("Policies can not be dragged and dropped.");
    frame->tvPoliciesDragDrop(Policy(kLonePolicy), Policy(fixture::kPolicyPartTime));
    // A target that already has the code is refused without the copy question.
    responder.ExpectBox(ui::mrOk).WithText("Accrual Policy \"SALARIED STAFF\" already has a paycode named \"VAC\"");
    frame->tvPoliciesDragDrop(PayCode(fixture::kPolicyHourly, "VAC"), Policy(fixture::kPolicySalaried));

    const RowCounts before = CountPolicyRows();
    const std::string question =
        "Are you sure you want to copy the paycode VAC from the LONE STAFF policy to the PART TIME STAFF policy? ";
    // The question is matched exactly, trailing space included.
    responder.ExpectBox(ui::mrNo).WithText(question);
    frame->tvPoliciesDragDrop(PayCode(kLonePolicy, "VAC"), Policy(fixture::kPolicyPartTime));
    EXPECT_EQ(CountPolicyRows(), before);

    responder.ExpectBox(ui::mrYes).WithText(question);
    frame->tvPoliciesDragDrop(PayCode(kLonePolicy, "VAC"), Policy(fixture::kPolicyPartTime));
    // The copy target becomes the drop policy, and the tree shows the new node.
    EXPECT_EQ(frame->GetCopyTarget(), fixture::kPolicyPartTime);
    EXPECT_NE(PayCode(fixture::kPolicyPartTime, "VAC"), nullptr);
    RowCounts expected = before;
    const std::string target = fixture::kPolicyPartTime;
    // Only the pay-code row, its two rules and its two applied pay codes are copied.
    expected["ACCRUAL_PAYCODES"][target] += 1;
    expected["ACCRUAL_POLICY_RULES"][target] += 2;
    expected["ACCRUAL_APPLIED_PAY"][target] += 2;
    EXPECT_EQ(CountPolicyRows(), expected) << "without rule repeats, award rows and extension rows";
}

TEST_F(PolicyPageTest, PolicyPageScreenshotWithADemoPolicyExpanded) {
    // Two policies are expanded so the shot shows pay-code nodes under them.
    Policy(fixture::kPolicySalaried)->setExpanded(true);
    Policy(fixture::kPolicyHourly)->setExpanded(true);
    Select(PayCode(fixture::kPolicyHourly, "VAC"));
    // The fixed size keeps every later screenshot at the same size.
    frame->resize(630, 546);
    ui::SaveScreenshot(*frame, "TfrmAccruals_policy_page");
    Select(PayCode(fixture::kPolicyPartTime, "SIC"));
    ui::SaveScreenshot(*frame->gbRules, "TfrmAccruals_rule_panel_no_interval");
    // Selecting a policy node brings up its options page for the next shot.
    Select(Policy(fixture::kPolicySalaried));
    ui::SaveScreenshot(*frame, "TfrmAccruals_policy_options");
    Select(PayCode(fixture::kPolicySalaried, "VAC"));
    ui::SaveScreenshot(*frame, "TfrmAccruals_policy_time_employed");
}

}  // namespace
}  // namespace accruals
