#include "platform/win/Processes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <filesystem>

#include "platform/testing/TempRoot.h"
#include "platform/win/SystemErrors.h"
#include "platform/win/tests/ChildProgram.h"

namespace {

using testsupport::RootTest;
using wintest::ChildCommand;

class ProcessesTest : public RootTest {
protected:
    // Installs the helper program under the root as `relative` (a link), as an installation holds programs.
    void InstallChild(const std::string& relative) {
        const std::string path = root.File(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::create_symlink(wintest::ChildPath(), path);
    }
};

TEST_F(ProcessesTest, ExitCodesOfTheThreeWaits) {
    InstallChild("drive_d/apps/horalis/VM5560");
    EXPECT_EQ(win::CreateProcess("D:\\apps\\horalis\\VM5560.EXE exit 3", win::ProcessWait::Blocking), 3);
    int served = 0;
    EXPECT_EQ(win::CreateProcess("d:\\APPS\\Horalis\\vm5560.exe exit 3", win::ProcessWait::ServingMessages,
                                 [&] { ++served; }),
              3);
    EXPECT_GT(served, 0);
    EXPECT_EQ(win::CreateProcess("D:\\apps\\horalis\\VM5560.EXE exit 0", win::ProcessWait::None), 0);

    auto process = win::Process::Create("D:\\apps\\horalis\\VM5560.EXE exit 5");
    ASSERT_TRUE(process);
    EXPECT_GT(process->Pid(), 0);
    EXPECT_EQ(process->Wait(), 5);
    EXPECT_TRUE(process->Finished());
    EXPECT_EQ(process->ExitCode(), 5);

    EXPECT_GT(win::WinExec("D:\\apps\\horalis\\VM5560.EXE exit 0", 1), 31u);
}

TEST_F(ProcessesTest, ArgumentsArriveAsSplit) {
    InstallChild("drive_c/Program Files/Horalis/VM4401");
    const std::string out = root.File("args.txt");
    ASSERT_EQ(win::CreateProcess(
                  "\"C:\\Program Files\\Horalis\\vm4401.exe\" echo " + out + " P \"two words\" a\\\"b \"$HOME;ls\"",
                  win::ProcessWait::Blocking),
              0);
    EXPECT_EQ(root.ReadFile("args.txt"), "P\ntwo words\na\"b\n$HOME;ls\n");
}

TEST_F(ProcessesTest, ProgramsThatCannotStart) {
    root.WriteFile("drive_c/HORALIS/readme.txt", "not a program");
    ::chmod(root.File("drive_c/HORALIS/readme.txt").c_str(), 0755);
    struct Case {
        const char* line;
        int error;
        unsigned winExec;
    } cases[] = {
        {"C:\\HORALIS\\VM9999.EXE P", ENOENT, win::kErrorFileNotFound},
        {"C:\\NOWHERE\\VM9999.EXE", ENOENT, win::kErrorPathNotFound},
        {"C:\\HORALIS\\readme.txt", ENOEXEC, win::kErrorBadFormat},
        {"C:\\HORALIS", EACCES, 0},
        {"", ENOENT, win::kErrorFileNotFound},
    };
    for (const auto& c : cases) {
        win::ProcessError error;
        EXPECT_EQ(win::CreateProcess(c.line, win::ProcessWait::Blocking, {}, &error), -1) << c.line;
        EXPECT_EQ(error.error, c.error) << c.line;
        EXPECT_EQ(error.text, std::strerror(c.error)) << c.line;
        EXPECT_EQ(win::WinExec(c.line, 1), c.winExec) << c.line;
    }
}

}  // namespace
