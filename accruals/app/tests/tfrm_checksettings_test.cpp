// The settings checker's window over the main window and the program's log: the boxes and the list of points
// to check, a run's status panel in its three colours with the recalculation commands following the verdict,
// the "CHECK" log file, "View &Log", and the main window's "&Check Accrual Settings"; screenshots.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrlLogs.h"
#include "accruals/app/TfrmChecksettings.h"
#include "accruals/app/tests/DemoEdits.h"
#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlModuleHost.h"
#include "accruals/engine/AcrlOptions.h"
#include "platform/db/FilterQuote.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/Colors.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/win/Paths.h"

namespace accruals {
namespace {

// The main window with the program's log, options and library host over the checked demo.
class CheckerWindowTest : public testing::CheckedDemoTest {
protected:
    // The objects are built in dependency order: the host takes the data module, the main window,
    // the log window's writer and the options, and the main window then gets the host and the log
    // window.
    void SetUp() override {
        CheckedDemoTest::SetUp();
        dm = std::make_unique<TAccrualDataModule>();
        dm->tblEmpMaster.SetTableName("EMP_MASTER");
        frame = std::make_unique<TfrmAccruals>(*dm);
        frame->SetAccrualDataFolder(fixture::kDataDirectory);
        logs = std::make_unique<TfrmAcrlLogs>(fixture::kDataDirectory, &dm->tbAcrlOptions);
        logs->SetLogPrefix("ACRL");
        options = std::make_unique<AcrlOptions>(dm->tbAcrlOptions);
        host = std::make_unique<AcrlModuleHost>(*dm, *frame, logs->Writer(), *options);
        frame->SetServices(host.get(), logs.get());
    }
    // Resetting in reverse order of creation destroys the host before the objects it refers to.
    void TearDown() override {
        host.reset();
        options.reset();
        logs.reset();
        frame.reset();
        dm.reset();
    }

    ui::FormPtr<TfrmChecksettings> CreateChecker() { return ui::Create<TfrmChecksettings>(*host, *logs); }

    // The button and the menu command must agree. The button's state is what is returned.
    bool RecalculateEnabled() const {
        EXPECT_EQ(frame->btnRecalculate->isEnabled(), frame->RecalculateAccruals1->Enabled());
        return frame->btnRecalculate->isEnabled();
    }
    static QColor StatusColour(const TfrmChecksettings& form) {
        return form.pnlStatus->palette().color(QPalette::Window);
    }
    // Today's "CHECK" file.
    std::string CheckLog() const {
        // The name follows the fixed clock: CHECK, then 06152024 for 15 June 2024.
        std::ifstream in(win::MapPath(std::string(fixture::kDataDirectory) + "\\LOGS\\CHECK06152024.LOG"),
                         std::ios::binary);
        // Read in binary mode so the "\r\n" endings the expected texts contain are kept.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ui::TGTestResponder responder;
    rtl::ManualClock clock{rtl::EncodeDate(2024, 6, 15) + rtl::EncodeTime(9, 30, 0, 0)};
    rtl::ClockOverride useClock{clock};
    std::unique_ptr<TAccrualDataModule> dm;
    std::unique_ptr<TfrmAccruals> frame;
    std::unique_ptr<TfrmAcrlLogs> logs;
    std::unique_ptr<AcrlOptions> options;
    std::unique_ptr<AcrlModuleHost> host;
};

// The item text of every check point in CheckPoints order: the list expected while all boxes are
// checked.
std::vector<std::string> AllItems() {
    std::vector<std::string> items;
    for (const CheckPointTexts& p : CheckPoints()) items.push_back(p.item);
    return items;
}

TEST_F(CheckerWindowTest, TheBoxesFillTheListAndTheListEnablesStart) {
    auto form = CreateChecker();
    EXPECT_EQ(form->Caption(), "Check Accrual Settings");
    EXPECT_TRUE(form->chkSelectAll->isChecked());
    EXPECT_EQ(form->ListedItems(), AllItems());
    EXPECT_TRUE(form->btnCheckSettings->isEnabled());
    EXPECT_TRUE(form->btnCheckSettings->isDefault());

    // Unchecking Select All unchecks every box and empties the list. An empty list disables Start.
    form->chkSelectAll->click();
    EXPECT_TRUE(form->ListedItems().empty());
    EXPECT_FALSE(form->btnCheckSettings->isEnabled());
    for (QCheckBox* box : form->chkPoints) EXPECT_FALSE(box->isChecked());

    form->chkPoints[static_cast<int>(CheckPoint::PolicyType)]->click();
    form->chkPoints[static_cast<int>(CheckPoint::Intervals)]->click();
    // A point that is already listed is not listed a second time.
    form->CheckPointClick(static_cast<int>(CheckPoint::PolicyType));  // already listed: listed once
    EXPECT_EQ(form->ListedItems(), (std::vector<std::string>{"Check Policy Type", "Check Intervals"}));
    EXPECT_TRUE(form->btnCheckSettings->isEnabled());

    // Unchecking a point removes only its item.
    form->chkPoints[static_cast<int>(CheckPoint::PolicyType)]->click();
    EXPECT_EQ(form->ListedItems(), (std::vector<std::string>{"Check Intervals"}));
}

TEST_F(CheckerWindowTest, RecalculationIsEnabledOnlyAfterARunWithoutErrors) {
    // A rule posted through the data module disables recalculation until the checker passes again.
    dm->tblAcrlRules.Open();
    // Posting an unchanged rule through the data module is enough to disable recalculation.
    dm->tblAcrlRules.First();
    dm->tblAcrlRules.Edit();
    dm->tblAcrlRules.Post();
    ASSERT_FALSE(RecalculateEnabled());

    auto form = CreateChecker();
    form->btnCheckSettings->click();
    EXPECT_EQ(form->pnlStatus->text().toStdString(), "The system found : 0 errors and 0 warnings.");
    EXPECT_EQ(StatusColour(*form), ui::ToQColor(ui::clLime));
    EXPECT_TRUE(RecalculateEnabled());
    // After a run every listed item is marked done.
    for (int i = 0; i < form->OvcCheckList1->count(); ++i) EXPECT_TRUE(form->ItemDone(i)) << i;
    ui::SaveScreenshot(*form, "TfrmChecksettings_passed");

    // Warnings alone never block.
    testing::ChangeRows("ACCRUAL_POLICY", "POLPolicyName = " + db::QuoteFilterValue(fixture::kPolicySalaried),
                        [](db::TtbTable& t) { testing::SetDate(t, "POLTerminationDate", 0); });
    form->btnCheckSettings->click();
    EXPECT_EQ(form->pnlStatus->text().toStdString(), "The system found : 0 errors and 1 warnings.");
    EXPECT_EQ(StatusColour(*form), ui::ToQColor(ui::clYellow));
    EXPECT_TRUE(RecalculateEnabled());

    // The part-time policy's "TimeEmployed" worked type adds one error to the earlier warning. The
    // panel turns red and recalculation is disabled.
    testing::ChangeRows("ACCRUAL_POLICY", "POLPolicyName = " + db::QuoteFilterValue(fixture::kPolicyPartTime),
                        [](db::TtbTable& t) { testing::Set(t, "POLWorkedType", "TimeEmployed"); });
    form->btnCheckSettings->click();
    EXPECT_EQ(form->pnlStatus->text().toStdString(), "The system found : 1 errors and 1 warnings.");
    EXPECT_EQ(StatusColour(*form), ui::ToQColor(ui::clRed));
    EXPECT_FALSE(RecalculateEnabled());
    ui::SaveScreenshot(*form, "TfrmChecksettings_errors");

    // The day's "CHECK" file holds the window's opening entries and every run's findings.
    const std::string log = CheckLog();
    // Each entry carries the fixed clock's time and a kind letter with a five-digit number, in the
    // same format as the ACRL log.
    EXPECT_NE(log.find("09:30:00 I00000 ------------------------------------------------\r\n"
                       "09:30:00 I00000 Horalis Accruals Settings Checking...\r\n"
                       "09:30:00 I50000 * Start Policy Date Checking ...\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("09:30:00 W50002 < Policy: \"SALARIED STAFF\" > Your Policy Effective Date is >= than your "
                       "Termination Date.\r\n"),
              std::string::npos);
    EXPECT_NE(log.find("09:30:00 E50015 [Policy] TimeEmployed Type of Policy is no longer Valid. Please Upgrade "
                       "your Accrual.\r\n"),
              std::string::npos);
    // Running the checker switched the shared log window to the CHECK prefix.
    EXPECT_EQ(logs->GetLogPrefix(), "CHECK") << "the prefix stays until the main window sets its own";
}

// With no pay codes the verdict is Incomplete, and the panel shows what to define instead of
// counts.
TEST_F(CheckerWindowTest, ASetupWithoutPayCodesShowsNoCounts) {
    testing::RemoveRows("ACCRUAL_PAYCODES", "");
    auto form = CreateChecker();
    form->btnCheckSettings->click();
    EXPECT_EQ(form->LastVerdict(), SettingsVerdict::Incomplete);
    EXPECT_EQ(form->pnlStatus->text().toStdString(), "You Have to define at least 1 Policy, 1 Paycode and 1 Rule");
    EXPECT_FALSE(RecalculateEnabled());
    EXPECT_NE(CheckLog().find("E60000 There is no Pay Code Defined."), std::string::npos);
}

// The prefix is set to ACRL first to show that View Log switches the window it shows back to
// CHECK.
TEST_F(CheckerWindowTest, ViewLogShowsTheCheckersFile) {
    auto form = CreateChecker();
    logs->SetLogPrefix("ACRL");
    std::string shownPrefix;
    responder.AnswerModalAs<TfrmAcrlLogs>("TfrmAcrlLogs", [&](TfrmAcrlLogs& shown) {
        shownPrefix = shown.GetLogPrefix();
        return ui::mrOk;
    });
    form->btnCheckReport->click();
    EXPECT_EQ(shownPrefix, "CHECK");
}

// The checker opens with the Employee page active even though the Policy page was active before. A
// run without errors followed by Close enables recalculation again.
TEST_F(CheckerWindowTest, TheMainWindowsCommandRunsTheCheckerOverTheFirstPage) {
    frame->EnableRecalculate(false);
    frame->nbMain->SetActivePage(frame->pgPolicy);
    int shown = 0;
    responder.AnswerModalAs<TfrmChecksettings>("TfrmChecksettings", [&](TfrmChecksettings& checker) {
        ++shown;
        EXPECT_EQ(frame->nbMain->ActivePage(), frame->pgEmployee);
        checker.btnCheckSettings->click();
        checker.btnClose->click();
        return ui::mrCancel;
    });
    frame->CheckAccrualSettings1->Click();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(RecalculateEnabled());

    // Without the log the checker cannot be made: the command says so and leaves the commands alone.
    frame->SetServices(nullptr, nullptr);
    frame->EnableRecalculate(false);
    responder.ExpectBox(ui::mrOk).WithText("Unexpected error in CHECK SETTINGS Module.");
    frame->CheckAccrualSettings1->Click();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(RecalculateEnabled());
}

}  // namespace
}  // namespace accruals
