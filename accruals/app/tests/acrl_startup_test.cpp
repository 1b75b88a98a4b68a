// The main window's start-up in the process: creation for an interactive user and for "RECALC", the
// registry check, the first and later activations, the close procedure, the application's activation and
// the request row of the next run.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrlLogs.h"
#include "accruals/app/tests/AcrlDriverFixture.h"
#include "accruals/engine/AcrlLogWriter.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/win/Help.h"
#include "platform/win/Registry.h"

namespace accruals::testing {
namespace {

// Fixture for the main window's start-up: SetUp installs the driver fixture with one employee and
// one serial date, each test builds the program and its window through Create, and TearDown
// removes them and clears the application-wide state they leave behind.
class StartupTest : public testsupport::RootTest {
protected:
    // The same fixture data is installed before every test, so the employee E001 and the single
    // date are always present when Create runs.
    void SetUp() override { InstallDriverFixture({{"E001", Serial(2025, 1, 10)}}, {Serial(2026, 6, 15)}); }
    // The window goes first because it was created on the program. The application's OnActivate
    // handler, unattended mode and command line are process-wide, so they would carry into the
    // next test if left set.
    void TearDown() override {
        frame.reset();
        program.reset();
        ui::Application().OnActivate = nullptr;
        ui::Application().SetUnattended(false);
        ui::Application().SetCommandLine({});
    }
    // The program name always comes first. For example, {"P", "RECALC"} becomes {"VM8800", "P",
    // "RECALC"}. The command line is set before AccrualProgram and the window are constructed,
    // because the tests read the unattended mode straight after Create.
    void Create(const std::vector<std::string>& parameters) {
        std::vector<std::string> commandLine{"VM8800"};
        commandLine.insert(commandLine.end(), parameters.begin(), parameters.end());
        ui::Application().SetCommandLine(commandLine);
        program = std::make_unique<AccrualProgram>();
        frame = ui::Create<TfrmAccruals>(*program);
    }
    // Scans every ACCRUAL_OPTIONS row for the SEMAPHORE name and returns the first match's
    // OPTValue. When no row matches it returns "", so a missing row and a blank value read the
    // same.
    static std::string Semaphore() {
        for (auto& row : Rows("ACCRUAL_OPTIONS", {"OPTName", "OPTValue"}))
            if (row["OPTName"] == "SEMAPHORE") return row["OPTValue"];
        return "";
    }

    // Time stands at a fixed serial day plus 0.4 of a day. The override is a member declared
    // before program and frame, so it stays installed until both are destroyed.
    rtl::ManualClock clock{Serial(2026, 6, 15) + 0.4};
    rtl::ClockOverride clockOverride{clock};
    std::unique_ptr<AccrualProgram> program;
    ui::FormPtr<TfrmAccruals> frame;
};

// With "P" alone the run is interactive: only the employee page shows, the updating panel stays
// hidden, and the login without a rights row yields a read-only caption without taking the flag.
// The two DoActivate calls check that first-activation work happens only once.
TEST_F(StartupTest, AnInteractiveStartHidesThePagesReadsTheAliasAndLogsItsFirstActivationOnce) {
    Create({"P"});
    EXPECT_FALSE(frame->UnattendedRun());
    EXPECT_EQ(frame->AccrualDataFolder(), fixture::kDataDirectory);
    EXPECT_FALSE(frame->Schedule1->Enabled());
    EXPECT_TRUE(frame->nbMain->TabVisible(frame->nbMain->indexOf(frame->pgEmployee)));
    for (QWidget* page : {frame->pgPolicy, frame->pgTechnical, frame->pgDebugging})
        EXPECT_FALSE(frame->nbMain->TabVisible(frame->nbMain->indexOf(page)));
    EXPECT_TRUE(frame->pnlUpdating->isHidden());
    // The login has no rights row in this installation: read-only, and the flag stays free.
    EXPECT_TRUE(frame->IsReadOnlyCaption());
    EXPECT_EQ(Semaphore(), "");

    frame->DoActivate();
    frame->DoActivate();
    const std::string compiled = "last compiled on " + TfrmAccruals::ProgramFileDate();
    const std::string caption = frame->Caption();
    // find and rfind return the same position only when the text occurs once or not at all. A
    // second activation that appended it again would make them differ.
    EXPECT_EQ(caption.find(compiled), caption.rfind(compiled));
    const auto entries = LogEntries(root);
    // The counts cover the whole log, so a value of 1 shows that the second activation wrote no
    // second start-up banner.
    EXPECT_EQ(CountContaining(entries, "I00000 ------------------------------------------------"), 1);
    EXPECT_EQ(CountContaining(entries, "I00000 Horalis Accruals startup."), 1);
    EXPECT_EQ(program->Logs().GetLogPrefix(), "ACRL");
}

// "RECALC" makes both the window and the application unattended. It shrinks the window to 217 by
// 49 so only the updating panel shows, and it takes the writer flag, which then reads "1".
TEST_F(StartupTest, RecalcShrinksTheWindowToItsUpdatingPanelAndTakesTheFlag) {
    Create({"P", "RECALC"});
    EXPECT_TRUE(frame->UnattendedRun());
    EXPECT_TRUE(ui::Application().Unattended());
    EXPECT_EQ(frame->size(), QSize(217, 49));
    EXPECT_FALSE(frame->pnlUpdating->isHidden());
    EXPECT_EQ(frame->pnlUpdating->text().toStdString(), "Updating Accrual Data ....");
    EXPECT_TRUE(program->options.WriterHolder());
    EXPECT_EQ(Semaphore(), "1");
}

// No DoActivate runs here, so the prefix the first activation would set is put in by hand. Closing
// with caFree releases the flag to "0" and writes the closing line exactly once.
TEST_F(StartupTest, TheHolderReleasesTheFlagWhenItsWindowCloses) {
    Create({"P", "RECALC"});               // an unattended start takes the flag without asking the rights check
    program->Logs().SetLogPrefix("ACRL");  // as the first activation leaves it
    ui::TCloseAction action = ui::caFree;
    frame->FormClose(action);
    EXPECT_EQ(Semaphore(), "0");
    EXPECT_EQ(CountContaining(LogEntries(root), "I99999 Closing program."), 1);
}

// A release that fails (a full disk, a file gone read-only) is logged with what becomes of the flag, and the lock
// goes anyway: the next instance takes the flag over. In a run that succeeded it is the run's failure and its
// one line on standard error; in a run that failed, standard error keeps the one line of the cause.
TEST_F(StartupTest, AFailedReleaseIsSaidAndTheNextInstanceTakesTheFlagOver) {
    // status and code are passed to EndUnattendedRun with cause. line is the text standard error
    // must start with.
    struct Case {
        int status, code;
        std::string cause, line;
    };
    // Case one: a successful run whose release fails. Case two: a run that failed with code 12400
    // and its own cause. Both must end with kExitRunFailed.
    for (const Case& c : {Case{kExitOk, 0, "", "VM8800: The accrual writer flag was not released: "},
                          Case{kExitRunFailed, 12400, "the cause", "VM8800: the cause"}}) {
        SCOPED_TRACE(c.line);
        // The log grows across iterations, so the count taken here lets the loop drop the earlier
        // entries and check only this round's.
        const size_t linesBefore = LogEntries(root).size();
        Create({"P", "RECALC"});
        ASSERT_TRUE(program->options.WriterHolder());
        db::TtbTable& options = program->dm.tbAcrlOptions;
        // Closing the options table and marking it read-only leaves the release unable to write
        // the flag back.
        options.Close();
        options.SetReadOnly(true);
        ::testing::internal::CaptureStderr();
        frame->EndUnattendedRun(c.status, c.code, c.cause);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(program->exitStatus, kExitRunFailed);
        // rfind with position 0 matches only at the start, so 0 means errors begins with the
        // expected line. The newline count then limits it to one line.
        EXPECT_EQ(errors.rfind(c.line, 0), 0u) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        auto entries = LogEntries(root);
        entries.erase(entries.begin(), entries.begin() + static_cast<long>(linesBefore));
        EXPECT_EQ(CountContaining(entries, "E12403 The accrual writer flag was not released: "), 1);
        EXPECT_EQ(CountContaining(entries, "the next instance takes the flag over"), 1);
        // The failed release leaves the stored flag at "1", the state the next instance must take
        // over.
        EXPECT_EQ(Semaphore(), "1");
        // The window is destroyed before its program, clearing both before the next iteration's
        // Create or the take-over check.
        frame.reset();
        program.reset();
    }

    // With the flag still "1", a new instance becomes the holder and reports that it took the flag
    // over.
    LiveWriterElsewhere next;
    EXPECT_TRUE(next.options.WriterHolder());
    EXPECT_TRUE(next.options.TookOverFlag());
}

// The alias value is first blanked and then its key deleted. Each case must show its fatal box,
// answered OK, and end creation with EAccrualsEnd carrying kExitRefused.
TEST_F(StartupTest, AMissingOrBlankAliasEndsTheProgramWithItsMessage) {
    {
        // The registry object is scoped so the key is closed before Create reads it.
        win::TRegistry registry(win::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey("SOFTWARE\\Titan\\Btrieve\\Aliases\\HorAccruals", false));
        registry.WriteString("PhysicalName", "");
    }
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText(
        "Fatal Error: Registry entry for HorAccruals is blank!\r\n"
        "(HKEY_LOCAL_MACHINE\\SOFTWARE\\Titan\\Btrieve\\Aliases\\HorAccruals\\PhysicalName)");
    // Create must throw; reaching the next line means start-up went on despite the blank alias.
    try {
        Create({"P"});
        ADD_FAILURE() << "the program went on";
    } catch (const EAccrualsEnd& end) {
        EXPECT_EQ(end.ExitCode(), kExitRefused);
    }
    {
        win::TRegistry registry(win::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.DeleteKey("SOFTWARE\\Titan\\Btrieve\\Aliases\\HorAccruals"));
    }
    responder.ExpectBox(ui::mrOk).WithText(
        "Fatal Error: Could not find registry key for HorAccruals!\r\n"
        "(HKEY_LOCAL_MACHINE\\SOFTWARE\\Titan\\Btrieve\\Aliases\\HorAccruals)");
    // Any program left from the first failed attempt is dropped before Create runs again.
    program.reset();
    EXPECT_THROW(Create({"P"}), EAccrualsEnd);
}

// Two requests in a row must leave a single sch_rptsel row for VM8800, carrying the second call's
// date as both DateFrom and DateTo and its 0.5 start time.
TEST_F(StartupTest, TheNextRunRequestIsUpdatedNeverDoubled) {
    Create({"P"});
    frame->RequestNextRecalc(0.25, Serial(2026, 6, 22));
    frame->RequestNextRecalc(0.5, Serial(2026, 6, 29));
    const auto rows = Rows("sch_rptsel", {"Program", "DateFrom", "DateTo", "StartTime"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("Program"), "VM8800");
    EXPECT_EQ(rows[0].at("DateFrom"), "6/29/2026");
    EXPECT_EQ(rows[0].at("DateTo"), "6/29/2026");
    EXPECT_EQ(std::stod(rows[0].at("StartTime")), 0.5);
}

// SETTINGS_READY is set to 0 in the table before start-up. A writable window's first show must
// then disable both the button and the menu item, and must install the application's OnActivate
// handler.
TEST_F(StartupTest, TheFirstShowDisablesRecalculationUntilTheSettingsAreReady) {
    {
        db::TtbTable options;
        options.SetDatabaseName("Time & Attendance");
        options.SetTableName("ACCRUAL_OPTIONS");
        options.SetIndexName(" 1 - OPTName");
        options.Open();
        // The " 1 - OPTName" index keys the table on the option name, so FindKey lands on the
        // SETTINGS_READY row.
        ASSERT_TRUE(options.FindKey({std::string("SETTINGS_READY")}));
        options.Edit();
        options.FieldByName("OPTValue")->SetAsInteger(0);
        options.Post();
        options.Close();
    }
    Create({"P"});
    frame->SetWritable(true);
    frame->DoShow();
    EXPECT_FALSE(frame->btnRecalculate->isEnabled());
    EXPECT_FALSE(frame->RecalculateAccruals1->Enabled());
    EXPECT_TRUE(static_cast<bool>(ui::Application().OnActivate));
}

// Each Help menu item is clicked in turn, and the recorded help requests must match the expected
// list in order: file, command, context number and key.
TEST_F(StartupTest, TheHelpCommandsAskTheirHelpFiles) {
    Create({"P"});
    // Requests are cleared first so only these clicks are compared.
    win::ClearHelpRequests();
    ui::MenuItem* help = frame->MainMenu1->Items().Find("Help");
    for (const char* item :
         {"&Contents", "&Search for Help On... ", "&How to Use Help", "&Keyboard", "&Glossary", "H&ow do I ?", "&Help"})
        help->Find(QString(item).remove('&'))->Click();
    const std::vector<win::HelpRequest> expected{
        {"VM1000.HLP", win::HELP_CONTENTS, 0, ""},   {"VM1000.HLP", win::HELP_PARTIALKEY, 0, ""},
        {"Winhelp.hlp", win::HELP_CONTENTS, 0, ""},  {"VM1000.HLP", win::HELP_CONTEXT, 16, ""},
        {"horgloss.hlp", win::HELP_CONTENTS, 0, ""}, {"VM1000.HLP", win::HELP_CONTEXT, 4, ""}};
    EXPECT_EQ(win::HelpRequests(), expected);

    // The about box is answered through the responder, which records the modal and its caption.
    ui::TGTestResponder responder;
    responder.AnswerModal("TAboutBox", ui::mrOk);
    help->Find("About HorAccrual")->Click();
    ASSERT_EQ(responder.Modals().size(), 1u);
    EXPECT_EQ(responder.Modals()[0].Caption, "About HorAccrual");
}

}  // namespace
}  // namespace accruals::testing
