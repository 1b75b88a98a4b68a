/*
 * Tests starting child programs under three wait modes, from a Windows-style command line or from
 * a ProgramStart (program, argument vector, working folder). Program paths are mapped onto the
 * test root like any file path, so each test first links the helper child into the root under the
 * expected name. The tests pass the helper an action word and its operands, and read its reports
 * back from files. A failed start returns -1 and fills ProcessError with errno and its strerror
 * text, while WinExec answers with a Windows-style code.
 */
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
        // Parent folders must exist before create_symlink, and create_symlink throws if the link
        // already exists, so each path is installed once per test.
        const std::string path = root.File(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::create_symlink(wintest::ChildPath(), path);
    }
};

TEST_F(ProcessesTest, ExitCodesOfTheThreeWaits) {
    InstallChild("drive_d/apps/horalis/VM5560");
    EXPECT_EQ(win::CreateProcess("D:\\apps\\horalis\\VM5560.EXE exit 3", win::ProcessWait::Blocking), 3);
    int served = 0;
    // ServingMessages also returns the exit code, but calls the callback while it waits; served >
    // 0 shows the callback ran at least once.
    EXPECT_EQ(win::CreateProcess("d:\\APPS\\Horalis\\vm5560.exe exit 3", win::ProcessWait::ServingMessages,
                                 [&] { ++served; }),
              3);
    EXPECT_GT(served, 0);
    // None does not hand back the child's code: it returns 0, as the exit 7 case further down also
    // shows.
    EXPECT_EQ(win::CreateProcess("D:\\apps\\horalis\\VM5560.EXE exit 0", win::ProcessWait::None), 0);

    auto process = win::Process::Create("D:\\apps\\horalis\\VM5560.EXE exit 5");
    ASSERT_TRUE(process);
    EXPECT_GT(process->Pid(), 0);
    EXPECT_EQ(process->Wait(), 5);
    EXPECT_TRUE(process->Finished());
    EXPECT_EQ(process->ExitCode(), 5);

    // WinExec keeps the Windows convention: values above 31 mean success, and 31 or less are error
    // codes.
    EXPECT_GT(win::WinExec("D:\\apps\\horalis\\VM5560.EXE exit 0", 1), 31u);
}

TEST_F(ProcessesTest, ArgumentsArriveAsSplit) {
    InstallChild("drive_c/Program Files/Horalis/VM4401");
    const std::string out = root.File("args.txt");
    // Worked split: the quoted path keeps its space, "two words" becomes one argument, a\"b gives
    // a"b, and "$HOME;ls" arrives literally with nothing expanded.
    ASSERT_EQ(win::CreateProcess(
                  "\"C:\\Program Files\\Horalis\\vm4401.exe\" echo " + out + " P \"two words\" a\\\"b \"$HOME;ls\"",
                  win::ProcessWait::Blocking),
              0);
    EXPECT_EQ(root.ReadFile("args.txt"), "P\ntwo words\na\"b\n$HOME;ls\n");
}

TEST_F(ProcessesTest, ProgramsThatCannotStart) {
    root.WriteFile("drive_c/HORALIS/readme.txt", "not a program");
    ::chmod(root.File("drive_c/HORALIS/readme.txt").c_str(), 0755);
    // readme.txt was made executable, so it fails with ENOEXEC rather than a permission error,
    // while a folder fails with EACCES, for which WinExec gives 0. A missing file and a missing
    // folder share ENOENT, and only the WinExec code tells them apart.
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

TEST_F(ProcessesTest, StartsByArgumentVector) {
    InstallChild("drive_c/Program Files/Horalis/VM4401");
    const std::string out = root.File("args.txt");
    // Quotes, backslashes, shell characters, an empty string and a tab must each arrive unchanged,
    // one per line.
    const std::vector<std::string> arguments = {"P", "two words", "say \"hi\"", "a\\\"b", "$HOME;ls", "", "x y\tz"};
    win::ProgramStart start{"C:\\Program Files\\Horalis\\vm4401.exe", {"echo", out}, {}};
    start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
    ASSERT_EQ(win::CreateProcess(start, win::ProcessWait::Blocking), 0);
    std::string expected;
    for (const auto& a : arguments) expected += a + "\n";
    EXPECT_EQ(root.ReadFile("args.txt"), expected);

    // The working folder, in either form, is the child's current folder; without one it is the caller's.
    root.WriteFile("drive_c/APPS/HORALIS/PROGRAMS/keep.txt", "");
    const std::string programs = root.File("drive_c/APPS/HORALIS/PROGRAMS");
    // The Windows form and the mapped form of the folder are both accepted; cwd.txt is removed
    // first so that a file left from the last pass cannot satisfy the check.
    for (const std::string& folder : {std::string("c:\\apps\\horalis\\programs"), programs}) {
        std::filesystem::remove(programs + "/cwd.txt");
        start = {"C:\\Program Files\\Horalis\\VM4401.EXE", {"cwd", "cwd.txt"}, folder};
        ASSERT_EQ(win::CreateProcess(start, win::ProcessWait::Blocking), 0) << folder;
        EXPECT_EQ(root.ReadFile("drive_c/APPS/HORALIS/PROGRAMS/cwd.txt"), programs) << folder;
    }
    start = {"C:\\Program Files\\Horalis\\VM4401.EXE", {"cwd", root.File("here.txt")}, {}};
    ASSERT_EQ(win::CreateProcess(start, win::ProcessWait::Blocking), 0);
    EXPECT_EQ(root.ReadFile("here.txt"), std::filesystem::current_path().string());

    // A child in a process group of its own is out of reach of a terminal's Ctrl+C to its starter's group.
    start = {"C:\\Program Files\\Horalis\\VM4401.EXE", {"group", root.File("group.txt")}, {}};
    ASSERT_EQ(win::CreateProcess(start, win::ProcessWait::Blocking), 0);
    EXPECT_EQ(root.ReadFile("group.txt"), "starter's");
    start.ownProcessGroup = true;
    // ownProcessGroup is the only field changed, so the two runs differ only in the child's group.
    ASSERT_EQ(win::CreateProcess(start, win::ProcessWait::Blocking), 0);
    EXPECT_EQ(root.ReadFile("group.txt"), "own");
}

TEST_F(ProcessesTest, StandardInputFromABufferOrAFile) {
    InstallChild("drive_c/Program Files/Horalis/VM4401");
    const std::string program = "C:\\Program Files\\Horalis\\VM4401.EXE";
    // A buffer larger than a pipe holds, with every byte value: the start does not wait for the child.
    std::string bytes;
    // i % 256 cycles through every byte value, including 0, so the comparison also catches any
    // byte that gets altered or cut off.
    for (int i = 0; i < 300000; ++i) bytes += static_cast<char>(i % 256);
    win::ProgramStart start{program, {"stdin", root.File("from_buffer.bin")}, {}};
    start.input = bytes;
    auto process = win::Process::Create(start);
    ASSERT_TRUE(process);
    EXPECT_EQ(process->Wait(), 0);
    EXPECT_EQ(root.ReadFile("from_buffer.bin"), bytes);

    root.WriteFile("drive_c/HORALIS/message.txt", "To: a@example.com\nSubject: x\n\nbody\n");
    start = {program, {"stdin", root.File("from_file.txt")}, {}};
    // inputFile takes a Windows-style path and is mapped like the program path.
    start.inputFile = "C:\\HORALIS\\message.txt";
    ASSERT_EQ(win::CreateProcess(start, win::ProcessWait::Blocking), 0);
    EXPECT_EQ(root.ReadFile("from_file.txt"), "To: a@example.com\nSubject: x\n\nbody\n");
    // An empty buffer is an empty input, not the caller's.
    start = {program, {"stdin", root.File("empty.txt")}, {}};
    start.input = "";
    ASSERT_EQ(win::CreateProcess(start, win::ProcessWait::Blocking), 0);
    EXPECT_EQ(root.ReadFile("empty.txt"), "");

    // A missing input file: the program does not start.
    start = {program, {"stdin", root.File("never.txt")}, {}};
    start.inputFile = "C:\\HORALIS\\missing.txt";
    win::ProcessError error;
    // The input file is opened before the child starts, so a missing one fails with ENOENT and
    // never.txt is never created.
    EXPECT_EQ(win::CreateProcess(start, win::ProcessWait::Blocking, {}, &error), -1);
    EXPECT_EQ(error.error, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(root.File("never.txt")));
}

TEST_F(ProcessesTest, ArgumentVectorStartsAnswerAsTheCommandLineStarts) {
    InstallChild("drive_c/Program Files/Horalis/VM4401");
    const std::string program = "C:\\Program Files\\Horalis\\VM4401.EXE";
    int served = 0;
    EXPECT_EQ(win::CreateProcess({program, {"exit", "7"}, {}}, win::ProcessWait::Blocking), 7);
    EXPECT_EQ(win::CreateProcess({program, {"exit", "7"}, {}}, win::ProcessWait::ServingMessages, [&] { ++served; }),
              7);
    EXPECT_EQ(win::CreateProcess({program, {"exit", "7"}, {}}, win::ProcessWait::None), 0);
    auto process = win::Process::Create({program, {"signal", "15"}, {}});
    ASSERT_TRUE(process);
    // Killed by signal 15, the child reports 128 + 15 = 143.
    EXPECT_EQ(process->Wait(), 128 + 15);
    EXPECT_GT(win::WinExec({program, {"exit", "0"}, {}}, 1), 31u);

    struct Case {
        win::ProgramStart start;
        unsigned winExec;
    } cases[] = {
        {{"C:\\Program Files\\Horalis\\VM9999.EXE", {"P"}, {}}, win::kErrorFileNotFound},
        {{"C:\\NOWHERE\\VM9999.EXE", {}, {}}, win::kErrorPathNotFound},
        {{program, {"exit", "0"}, "C:\\NOWHERE"}, win::kErrorPathNotFound},
    };
    for (const auto& c : cases) {
        win::ProcessError error;
        EXPECT_EQ(win::CreateProcess(c.start, win::ProcessWait::Blocking, {}, &error), -1) << c.start.program;
        EXPECT_EQ(error.error, ENOENT);
        EXPECT_EQ(error.text, std::strerror(ENOENT));
        EXPECT_EQ(win::WinExec(c.start, 1), c.winExec) << c.start.program;
    }
}

}  // namespace
