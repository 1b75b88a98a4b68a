// The function-key menu of the HandPunch readers: the text transforms, and the download through the
// compiler stand-in into a simulated reader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/win/Paths.h"
#include "poller/rsi/RsiMenu.h"
#include "poller/rsi/tests/RsiDriverFixture.h"

namespace poller::testing {
namespace {

using Lines = std::vector<std::string>;

// AddBenefitPrompts puts a PROMPT line after an unindented INFO BENEFIT1 or INFO BENEFIT2 line.
// Benefit 1 takes the first name in the list, so "VAC" becomes "VAC HOURS". Benefit 2 has no name
// in the list and gets "NA". The indented line and BENEFIT22 get no prompt.
TEST(RsiMenuText, Transforms) {
    EXPECT_EQ(AddBenefitPrompts({"INFO BENEFIT1", "INFO BENEFIT2", "INFO BENEFIT22", " INFO BENEFIT1"}, {"VAC"}),
              (Lines{"INFO BENEFIT1", " PROMPT \"VAC HOURS\"", "INFO BENEFIT2", " PROMPT \"NA\"", "INFO BENEFIT22",
                     " INFO BENEFIT1"}));
    TDownloadBoxes all;
    all.CostCenters = all.Departments = all.JobClass = true;
    // With all three boxes ticked, the line holding TACODE 20 and 21 gains a VALIDCC and then a
    // VALIDDEPT prompt. The TACODE 25 line gains VALIDJOB, and the KEY line with no code gains
    // nothing. Each prompt is indented by one blank.
    EXPECT_EQ(AddValidPrompts({"KEY 1 TACODE 20 TACODE 21", "KEY 2 TACODE 25", "KEY 3"}, all),
              (Lines{"KEY 1 TACODE 20 TACODE 21", " VALID VALIDCC", " VALID VALIDDEPT", "KEY 2 TACODE 25",
                     " VALID VALIDJOB", "KEY 3"}));
    TDownloadBoxes departments;
    departments.Departments = true;
    // Only Departments is ticked, so the line gets a single VALIDDEPT prompt although it holds two
    // codes.
    EXPECT_EQ(AddValidPrompts({"TACODE 23 TACODE 24"}, departments),
              (Lines{"TACODE 23 TACODE 24", " VALID VALIDDEPT"}));
    // AppendValidLists adds one VALID line per ticked box, in the order cost centers, departments,
    // jobs, and joins the trimmed values with single blanks. So "100 " and " 200" give "VALID
    // VALIDCC 100 200", and the empty job list still gives a bare "VALID VALIDJOB".
    EXPECT_EQ(AppendValidLists({"MENU"}, all, {"100 ", " 200"}, {"D1"}, {}),
              (Lines{"MENU", "VALID VALIDCC 100 200", "VALID VALIDDEPT D1", "VALID VALIDJOB"}));
    // Unticked boxes add no line, even when their lists hold values.
    EXPECT_EQ(AppendValidLists({"MENU"}, departments, {"100"}, {"D1", "D2"}, {"J"}),
              (Lines{"MENU", "VALID VALIDDEPT D1 D2"}));

    // Blanks and upper case are allowed in a bare name.
    for (const char* name : {"menu.hpm", "MENU 2.HPM"}) EXPECT_TRUE(IsBareFileName(name)) << name;
    // Refused: the empty name, either kind of separator, a drive prefix, an absolute path, and any
    // name holding "..", even where it is not a path step.
    for (const char* name : {"", "..\\x.hpm", "../x.hpm", "sub\\x.hpm", "C:x.hpm", "/etc/x.hpm", "a..hpm"})
        EXPECT_FALSE(IsBareFileName(name)) << name;
}

// An "RSI Hand Punch 3000" whose programs' folder has a blank in its name, the compiler stand-in and
// "Empty.bin".
class RsiMenuTest : public RsiDriverTest {
protected:
    void Build(const std::string& appName, bool hasApp = false) {
        folder = root.File("prog dir");
        std::filesystem::create_directories(folder);
        // The trailing slash matters because the driver forms a file path by appending the name to
        // programDir, as the message in AnApplicationNameOutsideTheFolderIsAMissingFile shows.
        host.programDir = folder + "/";
        host.parserPath = VM5590_STANDIN;
        emptyBin.assign(4096, '\0');
        emptyBin.replace(0, 5, "EMPTY");
        root.WriteFile("prog dir/Empty.bin", emptyBin);
        root.WriteFile("prog dir/good.hpm", "MENU \"Main\"\r\nINFO BENEFIT1\r\n");
        root.WriteFile("prog dir/bad.hpm", "MENU \"Main\r\n#ERROR here\r\n");
        AddLocation(1, "North", 6);
        AddReaderTerminal(1, 1, 3, 1, hasApp, appName);
        DirectReaders({3});
    }
    // Reads HAS_APP from the first row of BIO_TERM2, which is the only terminal that Build adds.
    bool HasApp() {
        db::TtbTable term2;
        term2.SetDatabaseName("Time & Attendance");
        term2.SetTableName("BIO_TERM2");
        term2.Open();
        term2.First();
        return term2.FieldByName("HAS_APP")->AsBoolean();
    }
    std::string folder;
    std::string emptyBin;
    // The simulated reader at address 3 on com1; a download lands there as fkey.bin.
    handreader::ReaderFolder reader{handreader::SimulationRoot(), "com1", 3};
};

TEST_F(RsiMenuTest, WithoutAnApplicationTheMenuIsCleared) {
    Build("");
    // With no application name, the reader receives Empty.bin unchanged as its menu.
    EXPECT_EQ(After(Run(5), 3), (Lines{"TERMINAL 03: SUCCESSFULLY CLEARED MENU"}));
    EXPECT_EQ(*reader.Load("fkey.bin"), emptyBin);
}

TEST_F(RsiMenuTest, ACompiledMenuIsSentAndMarksTheTerminal) {
    Build("good.hpm");
    EXPECT_EQ(After(Run(5), 3), (Lines{"TERMINAL 03: SUCCESSFULLY COMPILED good.hpm",
                                       "TERMINAL 03: SUCCESSFULLY DOWNLOADED APPLICATION good.hpm"}));
    // The compiler output must be exactly 4096 bytes and start with FKEYSTUB.
    const std::string sent = *reader.Load("fkey.bin");
    EXPECT_EQ(sent.size(), 4096u);
    EXPECT_EQ(sent.substr(0, 8), "FKEYSTUB");
    EXPECT_TRUE(HasApp());
    // FKEY.TXT, the text handed to the compiler, holds good.hpm unchanged: on this location no
    // benefit prompt is added.
    EXPECT_EQ(root.ReadFile("prog dir/FKEY.TXT"), "MENU \"Main\"\r\nINFO BENEFIT1\r\n");
}

TEST_F(RsiMenuTest, AMenuThatDoesNotCompileSendsNothing) {
    // HAS_APP starts true here to show that a failed compile leaves the flag alone.
    Build("bad.hpm", true);
    const Lines lines = After(Run(5), 3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "TERMINAL 03: APPLICATION bad.hpm CONTAINS THE FOLLOWING ERRORS:");
    // The error lines are matched by prefix only, because the compiler's own text follows the line
    // number.
    EXPECT_EQ(lines[1].rfind("TERMINAL 03: ERROR line 1", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("TERMINAL 03: ERROR line 2", 0), 0u) << lines[2];
    EXPECT_FALSE(reader.Load("fkey.bin").has_value());
    EXPECT_TRUE(HasApp()) << "a menu that does not compile leaves the flag as it was";
}

TEST_F(RsiMenuTest, CompilerThatCannotStartAndFilesThatAreRefused) {
    Build("good.hpm");
    // A compiler path that does not exist: the launch error carries errno 2 and its system text.
    host.parserPath = folder + "/VM5590.EXE";
    EXPECT_EQ(After(Run(5), 3),
              (Lines{"TERMINAL 03: UNABLE TO LAUNCH " + host.parserPath + ": ERROR=2, No such file or directory"}));

    // A compiler whose output is short: nothing is sent and the run ends on the file error.
    const std::string shortCompiler = folder + "/short.sh";
    // The script writes 100 zero bytes as FKEY.BIN beside its first argument, which is below the
    // 4096 bytes the driver requires.
    root.WriteFile("prog dir/short.sh", "#!/bin/sh\nhead -c 100 /dev/zero > \"$(dirname \"$1\")/FKEY.BIN\"\n");
    // Without the execute bits the run would fail at the launch, and the size check would never be
    // reached.
    chmod(shortCompiler.c_str(), 0755);
    host.parserPath = shortCompiler;
    Lines lines = Run(5);
    // A short output halts the whole run, not only this terminal, and the reason names the full
    // FKEY.BIN path.
    EXPECT_TRUE(form->Halted());
    EXPECT_EQ(lines.back(), "REASON: Cannot read file \"" + folder + "/FKEY.BIN\": shorter than 4096 bytes");
    EXPECT_FALSE(reader.Load("fkey.bin").has_value());
}

TEST_F(RsiMenuTest, AnApplicationNameOutsideTheFolderIsAMissingFile) {
    // The name climbs to the parent folder, where x.hpm does exist. The driver still reports the
    // joined path as not found, halts, and writes no FKEY.TXT.
    Build("..\\x.hpm");
    root.WriteFile("x.hpm", "MENU\r\n");
    const Lines lines = Run(5);
    EXPECT_TRUE(form->Halted());
    EXPECT_EQ(lines.back(), "REASON: Cannot open file \"" + folder +
                                "/..\\x.hpm\". The system cannot find the file "
                                "specified.");
    EXPECT_FALSE(std::filesystem::exists(folder + "/FKEY.TXT"));
}

TEST_F(RsiMenuTest, SetupDownloadSendsTheMenuAlsoAfterAFailedRead) {
    Build("good.hpm", true);
    // The simulator fails every rsiGetSetupData call. The setup download still compiles and sends
    // the menu after it logs the failure, and HAS_APP stays set.
    root.WriteFile("rsisim/script", "rsiGetSetupData fail always\n");
    EXPECT_EQ(After(Run(10), 3), (Lines{"TERMINAL 03: FAILED TO RETRIVD SETUP DATA, ABORTING COMMAND",
                                        "TERMINAL 03: SUCCESSFULLY COMPILED good.hpm",
                                        "TERMINAL 03: SUCCESSFULLY DOWNLOADED APPLICATION good.hpm"}));
    EXPECT_TRUE(HasApp());
}

}  // namespace
}  // namespace poller::testing

namespace poller::testing {
namespace {

// A 4000's menu with "Cost Centers" ticked, from a programs' folder given in its Windows form.
TEST_F(RsiDriverTest, CostCenterMenuFromAWindowsFormFolder) {
    // programDir is given in Windows form with a trailing backslash; win::MapPath yields the local
    // folder where cc.hpm must be written.
    host.programDir = "C:\\APPS\\HORALIS\\PROGRAMS\\";
    host.parserPath = VM5590_STANDIN;
    const std::string folder = win::MapPath("C:\\APPS\\HORALIS\\PROGRAMS");
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder + "/cc.hpm", std::ios::binary);
        out << "MENU \"Main\"\r\nKEY 1 TACODE 20\r\nINFO BENEFIT1\r\n";
    }
    AddLocation(1, "North", 7);
    AddReaderTerminal(1, 1, 3, 1, false, "cc.hpm");
    DirectReaders({3});
    std::string codes;
    // Twenty cost centers, C101 to C120. codes gathers each one with a leading blank, which is the
    // form the appended VALIDCC line takes.
    for (int n = 1; n <= 20; ++n) {
        const std::string code = "C" + std::to_string(100 + n);
        Table("CST_CENTER").Text("CostCenter", code).Post();
        codes += " " + code;
    }
    host.boxes.CostCenters = true;
    const std::vector<std::string> lines = After(Run(5), 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"TERMINAL 03: SUCCESSFULLY COMPILED cc.hpm",
                                               "TERMINAL 03: SUCCESSFULLY DOWNLOADED APPLICATION cc.hpm"}));
    // KEY 1 holds TACODE 20 and gains a VALIDCC prompt, INFO BENEFIT1 gains PROMPT "NA", and the
    // list of all twenty codes closes the file. Every line ends in CRLF.
    EXPECT_EQ(ReadFileText(folder + "/FKEY.TXT"), "MENU \"Main\"\r\nKEY 1 TACODE 20\r\n VALID VALIDCC\r\nINFO "
                                                  "BENEFIT1\r\n PROMPT \"NA\"\r\nVALID VALIDCC" +
                                                      codes + "\r\n");
    // The sent menu is read straight from the simulator root, at address 3 on com1.
    const std::optional<std::string> sent = handreader::ReaderFolder(sim, "com1", 3).Load("fkey.bin");
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->substr(0, 8), "FKEYSTUB");
}

}  // namespace
}  // namespace poller::testing
