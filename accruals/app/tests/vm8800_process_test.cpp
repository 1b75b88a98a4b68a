// VM8800 as the suite starts it: the built program run as a child process on a small installation, with
// "P RECALC" and "FROMDATE=", a writer flag held by a live instance elsewhere or left by a dead one, a second
// instance, a failing engine, damaged files, an unusable log folder, an invalid date, an incomplete policy
// setup and a start without "P". Balances, history, the log, the writer flag and the sch_rptsel row of the
// next run are read back from the installation, and standard error and the exit status from the run.
// Unattended runs start as a scheduler starts them, without any display variable.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/tests/AcrlDriverFixture.h"
#include "accruals/engine/AcrlOptions.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/testing/CommandLineDocs.h"
#include "platform/testing/DamagedPage.h"
#include "platform/testing/InheritedDisplay.h"
#include "platform/testing/ProgramProcess.h"
#include "platform/win/Processes.h"
#include "platform/win/TopLevelWindows.h"
#include "tools/standins/SuiteMenu.h"

namespace accruals::testing {
namespace {

using testsupport::Ended;

class Vm8800Test : public testsupport::RootTest {
protected:
    // The installation for today (the child runs on the real clock).
    void Install(DriverSetup setup = {}, const std::vector<DriverEmployee>& employees = {}) {
        today = static_cast<int>(rtl::Date());
        setup.today = today;
        InstallDriverFixture(
            employees.empty()
                ? std::vector<DriverEmployee>{{"E001", today - 500}, {"E002", today - 90}, {"E003", today - 700, true}}
                : employees,
            setup);
    }

    // display false: an interactive start too finds no display. An unattended run gets no display variables.
    // `environment` adds variables ("DISPLAY=:1").
    std::unique_ptr<QProcess> Start(const QStringList& arguments, bool display = true,
                                    const QStringList& environment = {}) const {
        const bool offscreen = !arguments.contains("RECALC") && display;
        return testsupport::StartProgram(root, "VM8800", arguments,
                                         offscreen ? testsupport::Display::Offscreen : testsupport::Display::None,
                                         environment);
    }
    static Ended Wait(QProcess& process) { return testsupport::WaitForEnd(process); }
    Ended Run(const QStringList& arguments, bool display = true) const { return Wait(*Start(arguments, display)); }

    // "SEMAPHORE" of ACCRUAL_OPTIONS, "" when the row is missing.
    static std::string Semaphore() {
        for (auto& row : Rows("ACCRUAL_OPTIONS", {"OPTName", "OPTValue"}))
            if (row["OPTName"] == "SEMAPHORE") return row["OPTValue"];
        return "";
    }
    static std::vector<std::string> Previous() {
        std::vector<std::string> rows;
        for (auto& row : Rows("ACCRUAL_PREVIOUS", {"EmpNo", "PREVCalcDate"}))
            rows.push_back(row["EmpNo"] + " " + row["PREVCalcDate"]);
        return rows;
    }
    static void WriteSetting(const std::string& name, int value) {
        db::TtbTable options;
        options.SetDatabaseName("Time & Attendance");
        options.SetTableName("ACCRUAL_OPTIONS");
        options.SetIndexName(" 1 - OPTName");
        options.Open();
        if (options.FindKey({name})) {
            options.Edit();
        } else {
            options.Append();
            options.FieldByName("OPTName")->SetAsString(name);
        }
        options.FieldByName("OPTValue")->SetAsInteger(value);
        options.Post();
        options.Close();
    }
    static std::string Day(int serial) { return rtl::DateToStr(serial); }
    // Empties the installation root, for a fresh installation in the same test.
    void Wipe() const {
        for (const auto& entry : std::filesystem::directory_iterator(root.Path()))
            std::filesystem::remove_all(entry.path());
    }

    int today = 0;
};

TEST_F(Vm8800Test, RecalcCalculatesLogsReleasesTheFlagAndSchedulesTheNextRun) {
    Install();
    const int scheduleFrom = today - 20;
    {
        db::TtbTable schedule;
        schedule.SetDatabaseName("Time & Attendance");
        schedule.SetTableName("ACCRUAL_SCHEDULE");
        schedule.Open();
        schedule.Append();
        schedule.FieldByName("SCHApply")->SetAsBoolean(true);
        schedule.FieldByName("SCHEveryType")->SetAsBoolean(false);
        schedule.FieldByName("SCHInterval")->SetAsString("Weeks");
        schedule.FieldByName("SCHFromType")->SetAsString("Date");
        schedule.FieldByName("SCHFromDate")->SetAsDateTime(scheduleFrom);
        schedule.FieldByName("SCHTime")->SetAsFloat(rtl::EncodeTime(2, 30, 0, 0));
        schedule.Post();
        schedule.Close();
    }

    Ended ended = Run({"P", "RECALC"});
    ASSERT_EQ(ended.exitCode, kExitOk) << ended.errors;
    EXPECT_EQ(ended.errors, "") << "nothing on standard error, Qt's diagnostics included";
    EXPECT_EQ(Previous(), (std::vector<std::string>{"E001 " + Day(today), "E002 " + Day(today)}));
    EXPECT_EQ(Semaphore(), "0");
    std::map<std::string, double> balances;
    for (auto& row : Rows("ACCRUAL_DETAIL", {"EmpNo", "ADETPaycode", "ADETHours"}))
        balances[row["EmpNo"] + "/" + row["ADETPaycode"]] = std::stod(row["ADETHours"]);
    EXPECT_GT(balances["E001/VAC"], 0);
    EXPECT_GT(balances["E001/SIC"], 0);
    EXPECT_FALSE(Rows("ACCRUAL_HISTORY", {"EmpNo"}).empty());
    auto entries = LogEntries(root);
    for (const char* expected : {"I00000 Horalis Accruals startup.", "I33000 Starting program in RECALC mode.",
                                 "I11000 Starting accrual calculations.", "I12300 No errors were reported.",
                                 "I12300 No warnings were reported."})
        EXPECT_EQ(CountContaining(entries, expected), 1) << expected;
    EXPECT_EQ(CountContaining(entries, "Restarting calculations"), 0);
    EXPECT_EQ(CountContaining(entries, "I99999"), 0);  // the close procedure does not run
    auto requests = Rows("sch_rptsel", {"Program", "DateFrom", "DateTo", "StartTime"});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["Program"], "VM8800");
    EXPECT_EQ(requests[0]["DateFrom"], Day(scheduleFrom + 7));
    EXPECT_EQ(requests[0]["DateTo"], Day(scheduleFrom + 7));
    EXPECT_NEAR(std::stod(requests[0]["StartTime"]), 2.5 / 24, 1e-6);

    // From a date: logged as the starting-date field shows it; the request row is updated, not doubled.
    const int from = today - 30;
    ended = Run({"P", "RECALC", "FROMDATE=" + QString::fromStdString(Day(from))});
    ASSERT_EQ(ended.exitCode, kExitOk) << ended.errors;
    entries = LogEntries(root);
    EXPECT_EQ(CountContaining(entries,
                              "I33000 Restarting calculations from " + rtl::FormatDateTime("mm/dd/yyyy", from) + "."),
              1);
    EXPECT_EQ(CountContaining(entries, "I11500 #E001 calculating accruals from " +
                                           rtl::FormatDateTime("mm/dd/yyyy", from) + " to "),
              1);
    EXPECT_EQ(Rows("sch_rptsel", {"Program"}).size(), 1u);

    // "FROMDATE=" with nothing after it: up to today.
    ended = Run({"P", "RECALC", "XFROMDATE="});
    ASSERT_EQ(ended.exitCode, kExitOk) << ended.errors;
    EXPECT_EQ(CountContaining(LogEntries(root), "I33000 Updating calculations to today."), 1);
    EXPECT_EQ(Semaphore(), "0");
}

// A recalculation queued from a desktop inherits its display, which may be gone, go away during the run, or
// never answer: the run never depends on it.
TEST_F(Vm8800Test, RecalcRunsWhateverDisplayItInherits) {
    Install();
    int runs = 0;
    for (const auto kind : testsupport::InheritedDisplay::Kinds()) {
        testsupport::InheritedDisplay display(kind);
        SCOPED_TRACE(display.Name());
        auto recalc = Start({"P", "RECALC"}, true, display.Environment());
        display.JobRunning(*recalc);
        const Ended ended = Wait(*recalc);
        EXPECT_EQ(ended.exitCode, kExitOk) << ended.errors;
        EXPECT_EQ(ended.errors, "");
        EXPECT_EQ(CountContaining(LogEntries(root), "I12300 No errors were reported."), ++runs);
        EXPECT_FALSE(display.Reached());
    }
    EXPECT_EQ(Previous(), (std::vector<std::string>{"E001 " + Day(today), "E002 " + Day(today)}));

    // By hand on such a display: one line naming it, before anything runs.
    const Ended interactive = Wait(*Start({"P"}, false, {"DISPLAY=:4711"}));
    EXPECT_EQ(interactive.exitCode, kExitRefused);
    EXPECT_EQ(interactive.errors,
              "VM8800: the X display \":4711\" (DISPLAY) cannot be opened; an interactive start needs a display\n");
}

// A live holder on another workstation (this test process, through the data the alias names) keeps the run
// from writing; once it has died without releasing the flag, the next run takes the flag over.
TEST_F(Vm8800Test, ALiveWriterKeepsTheRunFromWritingADeadOneLosesTheFlag) {
    Install();
    {
        LiveWriterElsewhere holder;
        ASSERT_TRUE(holder.options.WriterHolder());

        const Ended ended = Run({"P", "RECALC"});
        EXPECT_EQ(ended.exitCode, kExitWriterBusy) << ended.errors;
        EXPECT_EQ(ended.errors,
                  "VM8800: Another instance holds the accrual writer flag (ACCRUAL_OPTIONS row \"SEMAPHORE\" is 1): "
                  "nothing was calculated.\n");
        EXPECT_TRUE(Previous().empty());
        EXPECT_TRUE(Rows("ACCRUAL_HISTORY", {"EmpNo"}).empty());
        EXPECT_TRUE(Rows("ACCRUAL_DETAIL", {"EmpNo"}).empty());
        EXPECT_EQ(Semaphore(), "1");
        const auto entries = LogEntries(root);
        EXPECT_EQ(CountContaining(entries, "E12402 Another instance holds the accrual writer flag"), 1);
        EXPECT_EQ(CountContaining(entries, "I33000"), 0);
        // The holder dies here without releasing: the row stays 1, its lock goes.
    }
    EXPECT_EQ(Semaphore(), "1");
    const Ended ended = Run({"P", "RECALC"});
    EXPECT_EQ(ended.exitCode, kExitOk) << ended.errors;
    EXPECT_EQ(ended.errors, "");
    EXPECT_EQ(Previous().size(), 2u);
    EXPECT_EQ(Semaphore(), "0");
    EXPECT_EQ(CountContaining(LogEntries(root),
                              "W12404 The accrual writer flag (ACCRUAL_OPTIONS row \"SEMAPHORE\") was "
                              "left set by an instance that ended abnormally"),
              1);
}

// An employee whose calculation logs an error (here: no policy) is left as before the run, the others are
// calculated, and the unattended run says it did not do all of its job: status, one line on standard error
// and one in the log.
TEST_F(Vm8800Test, AnEmployeeErrorMakesTheRunEndWithItsErrorStatus) {
    Install({}, {{"E001", today - 500}, {"E002", today - 90, false, ""}});
    const Ended ended = Run({"P", "RECALC"});
    EXPECT_EQ(ended.exitCode, kExitRunFailed) << ended.errors;
    EXPECT_EQ(ended.errors,
              "VM8800: The recalculation met 1 error(s) (E lines in the log): each employee concerned was left as "
              "before the run.\n");
    EXPECT_EQ(Previous(), std::vector<std::string>{"E001 " + Day(today)});
    EXPECT_EQ(Semaphore(), "0");
    const auto entries = LogEntries(root);
    EXPECT_EQ(CountContaining(entries, "E11200 #E002"), 1);
    EXPECT_EQ(CountContaining(entries, "E12408 The recalculation met 1 error(s)"), 1);
}

// A live instance in the same root: the second start ends at the mutex, with a status of its own.
TEST_F(Vm8800Test, ASecondInstanceEndsAtTheMutexWithAStatusOfItsOwn) {
    Install();
    auto first = Start({"P"});
    win::HWND window = 0;
    for (QDeadlineTimer deadline(60000); !window && !deadline.hasExpired();) {
        window = win::FindWindow("TfrmAccruals", nullptr);
        if (first->state() == QProcess::NotRunning) break;
        first->waitForFinished(50);
    }
    ASSERT_NE(window, 0u) << first->readAllStandardError().toStdString();
    ASSERT_NE(win::FindWindow("TApplication", "Horalis Accruals"), 0u);

    const Ended second = Run({"P", "RECALC"});
    EXPECT_EQ(second.exitCode, kExitSecondInstance) << second.errors;
    EXPECT_EQ(second.errors,
              "VM8800: Another instance of the accrual manager runs on this workstation: nothing was calculated.\n");
    auto entries = LogEntries(root);
    EXPECT_EQ(CountContaining(entries, "E12405 Another instance of the accrual manager runs on this workstation"), 1);
    EXPECT_EQ(CountContaining(entries, "Horalis Accruals startup."), 1);
    // An interactive second start only brings the first forward: the same status, nothing reported.
    const Ended interactive = Run({"P"});
    EXPECT_EQ(interactive.exitCode, kExitSecondInstance);
    EXPECT_EQ(interactive.errors.find("VM8800:"), std::string::npos) << interactive.errors;
    entries = LogEntries(root);
    EXPECT_EQ(CountContaining(entries, "E12405"), 1);
    EXPECT_EQ(CountContaining(entries, "I33000"), 0);
    EXPECT_TRUE(Previous().empty());

    ASSERT_TRUE(win::PostMessage(window, win::WM_CLOSE, 0, 0));
    const Ended closed = Wait(*first);
    EXPECT_EQ(closed.exitCode, kExitOk) << closed.errors;
    EXPECT_EQ(CountContaining(LogEntries(root), "I99999 Closing program."), 1);
    EXPECT_NE(Semaphore(), "1");
}

TEST_F(Vm8800Test, AFailingEngineIsLoggedTheFlagReleasedAndTheRunFails) {
    DriverSetup setup;
    setup.vacAwardEvery = 0;
    Install(setup);
    const Ended ended = Run({"P", "RECALC"});
    EXPECT_EQ(ended.exitCode, kExitRunFailed) << ended.errors;
    EXPECT_EQ(Semaphore(), "0");
    EXPECT_TRUE(Previous().empty());
    EXPECT_EQ(CountContaining(LogEntries(root), "E12400 Unattended recalculation stopped by an error: "), 1);
}

// No date, and dates the calculation cannot use (after today, as the calculation window's calendar refuses
// them), are refused alike: nothing is calculated.
TEST_F(Vm8800Test, AnInvalidFromDateCalculatesNothing) {
    Install();
    for (const std::string& date : {std::string("13/45/2026"), std::string("12/31/9999"), Day(today + 1)}) {
        const Ended ended = Run({"P", "RECALC", QString::fromStdString("FROMDATE=" + date)});
        EXPECT_EQ(ended.exitCode, kExitBadFromDate) << ended.errors;
        EXPECT_EQ(ended.errors.rfind("VM8800: \"" + date + "\" is not a valid FROMDATE date", 0), 0u) << ended.errors;
        EXPECT_EQ(std::count(ended.errors.begin(), ended.errors.end(), '\n'), 1) << ended.errors;
        EXPECT_EQ(Semaphore(), "0");
        EXPECT_TRUE(Previous().empty());
        const auto entries = LogEntries(root);
        EXPECT_EQ(CountContaining(entries, "E12401 \"" + date + "\" is not a valid FROMDATE date"), 1);
        EXPECT_EQ(CountContaining(entries, "I11000"), 0);
    }
    EXPECT_EQ(Run({"P", "RECALC", QString::fromStdString("FROMDATE=" + Day(today))}).exitCode, kExitOk);
}

// A run that cannot start (a damaged or empty data file, a truncated dictionary, no per-workstation work
// folder) ends with status 2, its error on standard error and in an E line, naming the file.
TEST_F(Vm8800Test, StartUpFailuresAreLoggedAndNameTheFile) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::function<void(const testsupport::TempRoot&)> damage;
        std::string named;
    } cases[] = {
        {"damaged data file",
         [](const testsupport::TempRoot& r) {
             std::ofstream(r.File("drive_c/APPS/HORALIS/f_empmst.btr"), std::ios::trunc) << std::string(600, 'x');
         },
         "[C:\\APPS\\HORALIS\\f_empmst.btr]"},
        {"empty data file",
         [](const testsupport::TempRoot& r) { fs::resize_file(r.File("drive_c/APPS/HORALIS/f_empmst.btr"), 0); },
         "[C:\\APPS\\HORALIS\\f_empmst.btr]"},
        {"truncated dictionary",
         [](const testsupport::TempRoot& r) { fs::resize_file(r.File("drive_c/APPS/HORALIS/FIELD.DDF"), 100); },
         "[C:\\APPS\\HORALIS\\FIELD.DDF]"},
        {"no work folder", [](const testsupport::TempRoot& r) { fs::remove_all(r.File("drive_c/HORALIS")); },
         "f_acremp.btr]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Wipe();
        Install();
        c.damage(root);
        const Ended ended = Run({"P", "RECALC"});
        EXPECT_EQ(ended.exitCode, kExitRunFailed) << ended.errors;
        EXPECT_EQ(ended.errors.rfind("VM8800: Unattended recalculation stopped by an error: Btrieve Status ", 0), 0u)
            << ended.errors;
        EXPECT_NE(ended.errors.find(c.named), std::string::npos) << ended.errors;
        const auto entries = LogEntries(root);
        EXPECT_EQ(CountContaining(entries, "E12400 Unattended recalculation stopped by an error: Btrieve Status "), 1);
        EXPECT_EQ(CountContaining(entries, c.named), 1);
    }
}

// One bit of an employee's number flipped inside EMP_MASTER's record (its stored key left as it was; every
// page reads): the walk over the employees meets the record and the run ends with status 2 naming the file,
// instead of skipping employees or walking for ever.
TEST_F(Vm8800Test, AnEmployeeRecordThatDisagreesWithItsKeyStopsTheRun) {
    Install({}, {{"E001", today - 500}, {"E002", today - 90}, {"E004", today - 700}, {"E005", today - 300}});
    const std::string file = root.File("drive_c/APPS/HORALIS/f_empmst.btr");
    const auto [id, offset] = testsupport::FindInRecords(file, "E002");
    ASSERT_GT(id, 0);
    testsupport::FlipRecordBits(file, id, offset + 3, 0x04);  // "E002" now reads "E006"
    const Ended ended = Run({"P", "RECALC"});
    EXPECT_EQ(ended.exitCode, kExitRunFailed) << ended.errors;
    EXPECT_NE(ended.errors.find("f_empmst.btr is damaged: the record at position " + std::to_string(id)),
              std::string::npos)
        << ended.errors;
    EXPECT_EQ(Semaphore(), "0");
}

// A log folder that is missing or is a file: the run still does its job and its status is the
// calculation's, but standard error says once that its log is lost.
TEST_F(Vm8800Test, AnUnusableLogFolderIsSaidOnStandardError) {
    namespace fs = std::filesystem;
    for (const bool asFile : {false, true}) {
        SCOPED_TRACE(asFile ? "a file" : "missing");
        Wipe();
        Install();
        const std::string logs = root.File("drive_c/APPS/HORALIS/LOGS");
        fs::remove_all(logs);
        if (asFile) std::ofstream(logs) << "not a folder";
        const Ended ended = Run({"P", "RECALC"});
        EXPECT_EQ(ended.exitCode, kExitOk) << ended.errors;
        EXPECT_EQ(ended.errors,
                  "VM8800: the accrual log folder C:\\APPS\\HORALIS\\LOGS cannot be written: this run's log entries "
                  "are lost\n");
        EXPECT_EQ(Previous().size(), 2u);
        EXPECT_EQ(Semaphore(), "0");
    }
}

TEST_F(Vm8800Test, AnIncompleteSetupEndsTheRunWithTheFlagReleased) {
    DriverSetup setup;
    setup.withRules = false;
    Install(setup);
    const Ended ended = Run({"P", "RECALC"});
    EXPECT_EQ(ended.exitCode, kExitSetupIncomplete) << ended.errors;
    EXPECT_EQ(Semaphore(), "0");
    EXPECT_TRUE(Previous().empty());
    EXPECT_TRUE(Rows("sch_rptsel", {"Program"}).empty());
    EXPECT_EQ(CountContaining(LogEntries(root), "E60000 There is no Rule Defined."), 1);
}

TEST_F(Vm8800Test, WithoutPFirstTheProgramRefusesToStart) {
    Install();
    // Started by hand with a display: the launch guard's box.
    for (const QStringList& arguments : {QStringList{}, QStringList{"X"}}) {
        const Ended ended = Run(arguments);
        EXPECT_EQ(ended.exitCode, kExitRefused) << arguments.join(' ').toStdString();
        EXPECT_NE(ended.errors.find("Access Denied.\nYou must execute this program\nunder the Horalis Menu."),
                  std::string::npos)
            << ended.errors;
    }
    EXPECT_TRUE(LogLines(root).empty());
    EXPECT_EQ(Semaphore(), "");

    // An interactive start without a display has nothing to show its window on: it says so and ends.
    const Ended headless = Run({"P"}, false);
    EXPECT_EQ(headless.exitCode, kExitRefused);
    EXPECT_EQ(headless.errors,
              "VM8800: no display is available (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set); an "
              "interactive start needs one\n");
    EXPECT_TRUE(LogLines(root).empty());
}

// A command line the program does not take is refused whatever the display, before anything runs: a keyword
// in the wrong letter case is named wherever it stands, any other word after "P" is named with the command
// line the program takes. One line on standard error, one E line in the log, nothing calculated; a mistyped
// restart from a date is never reported as done.
TEST_F(Vm8800Test, ACommandLineItDoesNotTakeIsRefusedWithItsLine) {
    Install();
    const std::string keywords = " not recognised (keywords are case-sensitive: P, RECALC, FROMDATE=); nothing was run";
    const std::string line = " (the command line is P, or P RECALC [FROMDATE=<m/d/yyyy>]); nothing was run";
    const std::string usage = " not recognised" + line;
    const std::string denied = " (you must execute this program under the Horalis Menu); nothing was run";
    const struct {
        QStringList arguments;
        bool display;
        std::string refusal;
    } cases[] = {
        {{"p", "RECALC"}, false, "keyword \"p\"" + keywords},
        {{"p", "RECALC"}, true, "keyword \"p\"" + keywords},
        {{"p", "recalc"}, false, "keywords \"p\", \"recalc\"" + keywords},
        {{"P", "Recalc", "FROMDATE=1/1/2024"}, false, "keyword \"Recalc\"" + keywords},
        {{"P", "RECALC", "fromdate=1/1/2026"}, false, "keyword \"fromdate=1/1/2026\"" + keywords},
        {{"X", "recalc"}, true, "keyword \"recalc\"" + keywords},
        {{"P", "RECALC", "extra"}, false, "parameter \"extra\"" + usage},
        {{"P", "extra"}, true, "parameter \"extra\"" + usage},
        {{"P", "RECALC", "FROMDATE", "1/1/2026"}, false, "parameters \"FROMDATE\", \"1/1/2026\"" + usage},
        // "FROMDATE=" only with "RECALC", and once.
        {{"P", "FROMDATE=1/1/2026"}, true, "parameter \"FROMDATE=1/1/2026\"" + usage},
        {{"P", "RECALC", "FROMDATE=1/1/2026", "FROMDATE=2/2/2026"},
         false,
         "parameter \"FROMDATE=2/2/2026\" repeats FROMDATE=" + line},
        // Without "P" first, unattended or without a display: nobody would see the launch guard's box.
        {{"RECALC"}, true, "Access Denied: the first parameter is \"RECALC\", not P" + denied},
        {{"X", "RECALC"}, true, "Access Denied: the first parameter is \"X\", not P" + denied},
        {{"RECALC", "P"}, false, "Access Denied: the first parameter is \"RECALC\", not P" + denied},
        {{"X"}, false, "Access Denied: the first parameter is \"X\", not P" + denied},
        {{}, false, "Access Denied: no parameter, not P" + denied},
    };
    int logged = 0;
    for (const auto& c : cases) {
        const std::string line = c.arguments.join(' ').toStdString();
        const Ended ended = Run(c.arguments, c.display);
        EXPECT_EQ(ended.exitCode, kExitRefused) << line;
        EXPECT_EQ(ended.errors, "VM8800: " + c.refusal + "\n") << line;
        const std::vector<std::string> entries = LogEntries(root);
        EXPECT_EQ(static_cast<int>(entries.size()), ++logged) << "one log line and nothing else: " << line;
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back(), "E12406 " + c.refusal) << line;
    }
    EXPECT_TRUE(Previous().empty()) << "nothing calculated";
    EXPECT_EQ(Semaphore(), "");
    EXPECT_TRUE(Rows("sch_rptsel", {"Program"}).empty());
}

TEST_F(Vm8800Test, TheSuiteMenuStartsItWithPAndClosesItAsAnyWindow) {
    Install();
    const std::vector<std::string> programs = standins::ProgramsAtHome();
    ASSERT_NE(std::find(programs.begin(), programs.end(), "VM8800"), programs.end());
    EXPECT_EQ(standins::ProgramCommandLine("VM8800").substr(standins::ProgramCommandLine("VM8800").size() - 2), " P");
    std::unique_ptr<win::Process> process = standins::StartProgram("VM8800");
    win::HWND window = 0;
    for (QDeadlineTimer deadline(60000); !window && !deadline.hasExpired() && !process->Finished();)
        window = win::FindWindow("TfrmAccruals", nullptr);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(win::PostMessage(window, win::WM_CLOSE, 0, 0));
    EXPECT_EQ(process->Wait(), kExitOk);
    EXPECT_EQ(CountContaining(LogEntries(root), "I99999 Closing program."), 1);
}

// The program's page and the README show the command lines the program takes, as it takes them.
TEST(Vm8800CommandLinesTest, TheDocsShowEachCommandLineItTakes) {
    testsupport::ExpectCommandLinesDocumented("VM8800", accruals::CommandLines().Forms(), "vm8800.md");
}

}  // namespace
}  // namespace accruals::testing
