// VM8800 as the suite starts it: the built program run as a child process on a small installation, with
// "P RECALC" and "FROMDATE=", a writer flag held elsewhere, a second instance, a failing engine, an invalid
// date, an incomplete policy setup and a start without "P". Balances, history, the log, the writer flag and
// the sch_rptsel row of the next run are read back from the installation.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <cmath>

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/tests/AcrlDriverFixture.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/win/Processes.h"
#include "platform/win/TopLevelWindows.h"
#include "tools/standins/SuiteMenu.h"

namespace accruals::testing {
namespace {

struct Ended {
    int exitCode = -1;
    std::string errors;  // standard error
};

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

    std::unique_ptr<QProcess> Start(const QStringList& arguments) const {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HORALIS_ROOT", QString::fromStdString(root.Path()));
        env.remove("HORALIS_RESPONDER");
        process->setProcessEnvironment(env);
        const std::string home = root.File("drive_c/APPS/HORALIS/PROGRAMS");
        process->setWorkingDirectory(QString::fromStdString(home));
        process->start(QString::fromStdString(home + "/VM8800"), arguments);
        return process;
    }
    static Ended Wait(QProcess& process) {
        Ended ended;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished(5000);
            return ended;
        }
        ended.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        ended.errors = process.readAllStandardError().toStdString();
        return ended;
    }
    Ended Run(const QStringList& arguments) const { return Wait(*Start(arguments)); }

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

TEST_F(Vm8800Test, AnotherWriterKeepsTheRunFromWriting) {
    Install();
    WriteSetting("SEMAPHORE", 1);
    const Ended ended = Run({"P", "RECALC"});
    EXPECT_EQ(ended.exitCode, kExitWriterBusy) << ended.errors;
    EXPECT_TRUE(Previous().empty());
    EXPECT_TRUE(Rows("ACCRUAL_HISTORY", {"EmpNo"}).empty());
    EXPECT_TRUE(Rows("ACCRUAL_DETAIL", {"EmpNo"}).empty());
    EXPECT_EQ(Semaphore(), "1");
    const auto entries = LogEntries(root);
    EXPECT_EQ(CountContaining(entries, "E12402 Another instance holds the accrual writer flag"), 1);
    EXPECT_EQ(CountContaining(entries, "I33000"), 0);
}

TEST_F(Vm8800Test, ASecondInstanceEndsAtTheMutexWithoutALogEntry) {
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
    EXPECT_EQ(second.exitCode, kExitOk) << second.errors;
    auto entries = LogEntries(root);
    EXPECT_EQ(CountContaining(entries, "Horalis Accruals startup."), 1);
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

TEST_F(Vm8800Test, AnInvalidFromDateCalculatesNothing) {
    Install();
    const Ended ended = Run({"P", "RECALC", "FROMDATE=13/45/2026"});
    EXPECT_EQ(ended.exitCode, kExitBadFromDate) << ended.errors;
    EXPECT_EQ(Semaphore(), "0");
    EXPECT_TRUE(Previous().empty());
    const auto entries = LogEntries(root);
    EXPECT_EQ(CountContaining(entries, "E12401 \"13/45/2026\" is not a valid FROMDATE date"), 1);
    EXPECT_EQ(CountContaining(entries, "I11000"), 0);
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
    for (const QStringList& arguments : {QStringList{}, QStringList{"RECALC", "P"}, QStringList{"p", "RECALC"}}) {
        const Ended ended = Run(arguments);
        EXPECT_EQ(ended.exitCode, kExitRefused) << arguments.join(' ').toStdString();
        EXPECT_NE(ended.errors.find("Access Denied.\nYou must execute this program\nunder the Horalis Menu."),
                  std::string::npos)
            << ended.errors;
    }
    EXPECT_TRUE(LogLines(root).empty());
    EXPECT_EQ(Semaphore(), "");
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

}  // namespace
}  // namespace accruals::testing
