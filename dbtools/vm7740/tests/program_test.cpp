// VM7740 as a process on a small installation: the unattended backup started without a display.
#include <QThread>
#include <cstdlib>
#include <filesystem>

#include "OperationsFixture.h"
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
    int RunUnattended(const std::string& arguments) {
        const std::string platform = std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
        ::unsetenv("QT_QPA_PLATFORM");
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        const std::string errorFile = root.File("stderr.txt");
        std::fflush(stderr);
        const int saved = ::dup(2);
        const int file = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(file, 2);  // the child inherits it
        auto child = win::Process::Create("\"" HORALIS_VM7740 "\" " + arguments);
        ::dup2(saved, 2);
        ::close(saved);
        ::close(file);
        if (!platform.empty()) ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        const int status = child ? child->Wait() : -1;
        std::ifstream in(errorFile);
        errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return status;
    }
    std::string errors;
    static std::string LogTail() {
        std::ifstream in(win::MapPath("C:\\Horalis\\AutoBackup.log"));
        std::string line, last;
        while (std::getline(in, line)) last = line;
        if (!last.empty() && last.back() == '\r') last.pop_back();
        return last;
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
    auto menu = win::Process::Create("\"" HORALIS_VM1000 "\"");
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

// Waits for a window of another process to be published.
win::HWND WaitForWindow(const char* className, const char* title) {
    win::HWND hwnd = 0;
    for (int i = 0; i < 500 && !(hwnd = win::FindWindow(className, title)); ++i) QThread::msleep(20);
    return hwnd;
}

TEST_F(ProgramTest, LowerCaseRunbackupStartsTheWindowAndBacksNothingUp) {
    auto program = win::Process::Create("\"" HORALIS_VM7740 "\" runbackup");
    ASSERT_TRUE(program);
    const win::HWND main = WaitForWindow("TfrmMain", "Database Maintenance");
    ASSERT_TRUE(main);
    win::PostMessage(main, win::WM_CLOSE, 0, 0);
    EXPECT_EQ(program->Wait(), 0);
    EXPECT_TRUE(List("C:\\BACKUPS").empty());
}

TEST_F(ProgramTest, AnUnattendedRunClosesAutoProcessAndBacksUp) {
    auto autoProcess = win::Process::Create("\"" HORALIS_AUTOPROCESS "\"");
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
        auto autoProcess = win::Process::Create("\"" HORALIS_AUTOPROCESS "\"");
        ASSERT_TRUE(autoProcess);
        ASSERT_TRUE(WaitForWindow(nullptr, "Auto Process"));
        const std::string script = root.File(std::string(c.answer) + ".responder");
        std::ofstream(script) << "box\t" << c.answer << "\tAuto Process module is currently running. In order for "
                              << "this module to work properly, it must be shut down.  Shut down now? (If you do not "
                              << "shut down Auto Process, this application will exit)\n";
        ::setenv("HORALIS_RESPONDER", script.c_str(), 1);
        auto program = win::Process::Create("\"" HORALIS_VM7740 "\"");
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

}  // namespace
}  // namespace vm7740test
