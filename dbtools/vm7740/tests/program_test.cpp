// VM7740 as a process on a small installation: the unattended backup started without a display.
#include <QThread>
#include <cstdlib>
#include <filesystem>

#include "OperationsFixture.h"
#include "UnattendedRun.h"
#include "dbtools/vm7740/BackupLog.h"
#include "dbtools/vm7740/MaintenanceProgram.h"
#include "platform/testing/CommandLineDocs.h"
#include "platform/testing/InheritedDisplay.h"
#include "platform/testing/ProgramProcess.h"
#include "platform/win/TopLevelWindows.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;

class ProgramTest : public Vm7740Test {
protected:
    void SetUp() override {
        Vm7740Test::SetUp();
        fs::create_directories(win::MapPath("C:\\BACKUPS"));
        win::TIniFile("HORALIS.INI").WriteString("Scheduled Backup", "BackupLocation", "C:\\BACKUPS");
    }
    // Runs VM7740 with the arguments as a scheduler would: no display variables at all. Its standard error
    // lands in `errors`.
    int RunUnattended(const std::string& arguments, const std::vector<std::string>& environment = {}) {
        return RunVm7740Unattended(arguments, root.File("stderr.txt"), errors, environment);
    }
    std::string errors;
    // The backup log's lines without their CR LF.
    static Names LogLines() {
        std::ifstream in(win::MapPath("C:\\Horalis\\AutoBackup.log"));
        Names lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    static std::string LogTail() {
        const Names lines = LogLines();
        return lines.empty() ? std::string() : lines.back();
    }
    static int EntryCount(const std::string& zip) {
        archive::UnZipper unzipper;
        unzipper.SetFileName(zip);
        return unzipper.Count();
    }
};

TEST_F(ProgramTest, RunBackupMakesOneZipLogsItAndEndsWithZero) {
    EXPECT_EQ(RunUnattended("RUNBACKUP"), 0);
    EXPECT_EQ(errors, "");
    const Names zips = List("C:\\BACKUPS");
    ASSERT_EQ(zips.size(), 1u);
    EXPECT_EQ(zips[0].substr(zips[0].size() - 4), ".zip");
    EXPECT_NE(LogTail().find("Auto backup completed"), std::string::npos);
}

TEST_F(ProgramTest, AnEmptyBackupLocationEndsWithTwoWithoutWaiting) {
    win::TIniFile("HORALIS.INI").WriteString("Scheduled Backup", "BackupLocation", "");
    EXPECT_EQ(RunUnattended("RUNBACKUP"), 2);
    EXPECT_EQ(errors, "Database Maintenance: ERROR: INVALID DIRECTORY SPECIFIED: \n");
    EXPECT_NE(LogTail().find("Auto backup not completed"), std::string::npos);
}

TEST_F(ProgramTest, TheSuitesMainProgramRunningRefusesTheBackup) {
    auto menu = win::Process::Create("\"" + std::string(HORALIS_VM1000) + "\"");
    ASSERT_TRUE(menu);
    for (int i = 0; i < 500 && !win::FindWindow("AfxFrameorView", "Horalis"); ++i) QThread::msleep(20);
    ASSERT_TRUE(win::FindWindow("AfxFrameorView", "Horalis"));
    EXPECT_EQ(RunUnattended("RUNBACKUP"), 1);
    EXPECT_EQ(errors, "Database Maintenance: This module cannot be executed when Horalis is running\n");
    win::PostMessage(win::FindWindow("AfxFrameorView", "Horalis"), win::WM_CLOSE, 0, 0);
    menu->Wait();
    EXPECT_TRUE(List("C:\\BACKUPS").empty());
    EXPECT_NE(LogTail().find("Auto backup not completed"), std::string::npos);
}

// A data folder that holds neither the dictionary nor a table (only the punch copy) is not backed up: the
// zip would hold nothing the suite could be restored from.
TEST_F(ProgramTest, ADataFolderWithoutDictionaryOrTablesIsNotBackedUp) {
    fs::create_directories(win::MapPath("C:\\EMPTY"));
    std::ofstream(win::MapPath("C:\\EMPTY") + "/vmpoll.bak") << "punch copy";
    win::TIniFile("ODBC.INI").WriteString("TIME & ATTENDANCE", "DataDirectory", "C:\\EMPTY");
    EXPECT_EQ(RunUnattended("RUNBACKUP"), 2);
    EXPECT_EQ(errors, "Database Maintenance: The data directory C:\\EMPTY holds no dictionary and no table.\n");
    EXPECT_TRUE(List("C:\\BACKUPS").empty());
    const Names log = LogLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(log[log.size() - 2].find("The data directory C:\\EMPTY holds no dictionary and no table."),
              std::string::npos);
    EXPECT_NE(log.back().find("Auto backup not completed"), std::string::npos);
}

// A data directory that does not exist is said once, however many places look for it.
TEST_F(ProgramTest, AMissingDataDirectoryIsOneLine) {
    win::TIniFile("ODBC.INI").WriteString("TIME & ATTENDANCE", "DataDirectory", "C:\\GONE");
    EXPECT_EQ(RunUnattended("RUNBACKUP"), 2);
    EXPECT_EQ(errors, "Database Maintenance: ERROR: INVALID DIRECTORY SPECIFIED: C:\\GONE\n");
    EXPECT_TRUE(List("C:\\BACKUPS").empty());
    EXPECT_NE(LogTail().find("Auto backup not completed"), std::string::npos);
}

// Two scheduled runs in one minute have one name: the second keeps the first's zip and writes "_2". (Runs
// that straddle a minute have names of their own: two zips either way.)
TEST_F(ProgramTest, TwoRunsInOneMinuteKeepBothBackups) {
    ASSERT_EQ(RunUnattended("RUNBACKUP"), 0) << errors;
    const Names first = List("C:\\BACKUPS");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(RunUnattended("RUNBACKUP"), 0) << errors;
    const Names both = List("C:\\BACKUPS");
    ASSERT_EQ(both.size(), 2u);
    const std::string stem = first[0].substr(0, first[0].size() - 4);
    if (std::find(both.begin(), both.end(), stem + "_2.zip") == both.end()) {
        EXPECT_NE(both[0].substr(0, stem.size()), both[1].substr(0, stem.size()));
    }
    for (const std::string& zip : both) EXPECT_GT(EntryCount("C:\\BACKUPS\\" + zip), 1) << zip;
}

// Runs started together, as a scheduler starts them, take turns in the backup folder: each ends 0 with a zip
// of its own, whole.
TEST_F(ProgramTest, RunsStartedTogetherEachKeepTheirBackup) {
    constexpr int kRuns = 3;
    std::vector<std::unique_ptr<win::Process>> runs;
    for (int i = 0; i < kRuns; ++i) {
        runs.push_back(StartVm7740Unattended("RUNBACKUP", root.File("stderr" + std::to_string(i) + ".txt")));
        ASSERT_TRUE(runs.back());
    }
    for (int i = 0; i < kRuns; ++i)
        EXPECT_EQ(runs[i]->Wait(), 0) << FileText(root.File("stderr" + std::to_string(i) + ".txt"));
    const Names zips = List("C:\\BACKUPS");
    ASSERT_EQ(zips.size(), static_cast<size_t>(kRuns));
    for (const std::string& zip : zips) EXPECT_GT(EntryCount("C:\\BACKUPS\\" + zip), 1) << zip;
    const Names log = LogLines();
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const std::string& line) { return line.find("Auto backup completed") != std::string::npos; }),
        kRuns);
}

// A backup queued from a desktop inherits its display, which may be gone, go away during the run, or never
// answer: the run never depends on it. By hand on a display that cannot be opened the program says which one
// and ends.
TEST_F(ProgramTest, RunBackupRunsWhateverDisplayItInherits) {
    size_t runs = 0;
    for (const auto kind : testsupport::InheritedDisplay::Kinds()) {
        testsupport::InheritedDisplay display(kind);
        SCOPED_TRACE(display.Name());
        std::vector<std::string> variables;
        for (const QString& variable : display.Environment()) variables.push_back(variable.toStdString());
        auto backup = StartVm7740Unattended("RUNBACKUP", root.File("stderr.txt"), variables);
        ASSERT_TRUE(backup);
        display.JobRunning(backup->Pid(), [&backup] { return backup->Finished(); });
        EXPECT_EQ(backup->Wait(), 0);
        EXPECT_EQ(FileText(root.File("stderr.txt")), "");
        EXPECT_EQ(List("C:\\BACKUPS").size(), ++runs);
        EXPECT_NE(LogTail().find("Auto backup completed"), std::string::npos);
        EXPECT_FALSE(display.Reached());
    }
    EXPECT_EQ(RunUnattended("P", {"DISPLAY=:4711"}), 1);
    EXPECT_EQ(errors,
              "VM7740: the X display \":4711\" (DISPLAY) cannot be opened; an interactive start needs a display\n");
}

// Without a display an interactive start has nothing to show its window on.
TEST_F(ProgramTest, WithoutADisplayAnInteractiveStartSaysWhyItEnds) {
    EXPECT_EQ(RunUnattended(""), 1);
    EXPECT_EQ(errors,
              "VM7740: no display is available (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set); an "
              "interactive start needs one\n");
    EXPECT_TRUE(List("C:\\BACKUPS").empty());
}

// A command line the program does not take is refused before anything runs, with one line on standard error
// and in the backup log: a keyword in the wrong letter case is named, another word with the command lines
// the program takes. With a display too: no window opens.
TEST_F(ProgramTest, ACommandLineItDoesNotTakeIsRefusedWithItsLine) {
    const std::string keywords = " not recognised (keywords are case-sensitive: P, RUNBACKUP); nothing was run";
    const std::string usage = " not recognised (the command line is empty, P or RUNBACKUP); nothing was run";
    const struct {
        const char* arguments;
        std::string refusal;
    } cases[] = {
        {"runbackup", "keyword \"runbackup\"" + keywords},
        {"P runbackup", "keyword \"runbackup\"" + keywords},
        {"RUNBACKUP extra", "parameter \"extra\"" + usage},
        {"P RUNBACKUP", "parameter \"RUNBACKUP\"" + usage},
        {"X", "parameter \"X\"" + usage},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunUnattended(c.arguments), 1) << c.arguments;
        EXPECT_EQ(errors, "VM7740: " + c.refusal + "\n");
        const Names lines = LogLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_NE(lines[lines.size() - 2].find(vm7740::kBackupLogSeparator), std::string::npos);
        EXPECT_NE(lines.back().find("VM7740: " + c.refusal), std::string::npos) << lines.back();
    }
    auto program = win::Process::Create("\"" + std::string(HORALIS_VM7740) + "\" runbackup");
    ASSERT_TRUE(program);
    EXPECT_EQ(program->Wait(), 1);
    EXPECT_EQ(win::FindWindow("TfrmMain", "Database Maintenance"), 0u);
    EXPECT_TRUE(List("C:\\BACKUPS").empty());
}

// Waits for a window of another process to be published.
win::HWND WaitForWindow(const char* className, const char* title) {
    win::HWND hwnd = 0;
    for (int i = 0; i < 500 && !(hwnd = win::FindWindow(className, title)); ++i) QThread::msleep(20);
    return hwnd;
}

TEST_F(ProgramTest, AnUnattendedRunClosesAutoProcessAndBacksUp) {
    auto autoProcess = win::Process::Create("\"" + std::string(HORALIS_AUTOPROCESS) + "\"");
    ASSERT_TRUE(autoProcess);
    ASSERT_TRUE(WaitForWindow(nullptr, "Auto Process"));
    EXPECT_EQ(RunUnattended("RUNBACKUP"), 0);
    autoProcess->Wait();  // it ends on the close request
    EXPECT_EQ(List("C:\\BACKUPS").size(), 1u);
}

// An interactive start answers the "Auto Process" question through a responder file: No ends the program at
// once with 1, Yes asks the window to close and the program runs.
TEST_F(ProgramTest, TheAutoProcessQuestionEndsOrClosesAutoProcess) {
    const struct {
        const char* answer;
        int status;
    } cases[] = {{"mrNo", 1}, {"mrYes", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        auto autoProcess = win::Process::Create("\"" + std::string(HORALIS_AUTOPROCESS) + "\"");
        ASSERT_TRUE(autoProcess);
        ASSERT_TRUE(WaitForWindow(nullptr, "Auto Process"));
        const std::string script = root.File(std::string(c.answer) + ".responder");
        std::ofstream(script) << "box\t" << c.answer << "\tAuto Process module is currently running. In order for "
                              << "this module to work properly, it must be shut down.  Shut down now? (If you do not "
                              << "shut down Auto Process, this application will exit)\n";
        ::setenv("HORALIS_RESPONDER", script.c_str(), 1);
        auto program = win::Process::Create("\"" + std::string(HORALIS_VM7740) + "\"");
        ::unsetenv("HORALIS_RESPONDER");
        ASSERT_TRUE(program);
        if (c.status == 0) {
            autoProcess->Wait();  // closed on the program's request
            const win::HWND main = WaitForWindow("TfrmMain", "Database Maintenance");
            ASSERT_TRUE(main);
            win::PostMessage(main, win::WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(program->Wait(), c.status);
        if (c.status != 0) {
            EXPECT_TRUE(win::FindWindow(nullptr, "Auto Process")) << "left running";
            win::PostMessage(win::FindWindow(nullptr, "Auto Process"), win::WM_CLOSE, 0, 0);
            autoProcess->Wait();
        }
        std::ifstream shown(script + ".out");
        std::string record((std::istreambuf_iterator<char>(shown)), std::istreambuf_iterator<char>());
        EXPECT_NE(record.find("Auto Process module is currently running"), std::string::npos) << record;
    }
}

// The program's page and the README show the command lines the program takes, as it takes them.
TEST(Vm7740CommandLinesTest, TheDocsShowEachCommandLineItTakes) {
    testsupport::ExpectCommandLinesDocumented("VM7740", vm7740::CommandLines().Forms(), "vm7740.md");
}

}  // namespace
}  // namespace vm7740test
