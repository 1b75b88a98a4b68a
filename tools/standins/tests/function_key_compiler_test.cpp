// The function-key compiler stand-in VM5590: its rules, and the program started on a fixture installation.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/Paths.h"
#include "platform/win/Processes.h"
#include "tools/fixture/Installation.h"
#include "tools/standins/FunctionKeyCompiler.h"
#include "tools/standins/tests/StandinFixture.h"

namespace standins::testing {
namespace {

namespace fs = std::filesystem;

// Errors are numbered by line, with CR LF and LF both ending a line. A line with an unpaired
// double quote fails, and a 400-character line does not. In the last case the #ERROR that follows
// a quote gives only the quote error.
TEST(FunctionKeyRules, ErrorsAndImage) {
    struct Case {
        std::string source;
        std::vector<std::string> errors;
    } cases[] = {
        {"", {}},
        {"PROMPT \"ENTER JOB\"\r\nVALID \"A\" \"B\"\r\n", {}},
        {"VALID " + std::string(400, 'X') + "\n", {}},
        {"PROMPT \"OPEN\r\nINFO\r\n#ERROR here\r\n",
         {"ERROR line 1: unbalanced double quote", "ERROR line 3: line marked #ERROR"}},
        {"A\n\"\n \"#ERROR", {"ERROR line 2: unbalanced double quote", "ERROR line 3: unbalanced double quote"}},
    };
    for (const auto& c : cases) EXPECT_EQ(FunctionKeyErrors(c.source), c.errors) << c.source;

    // In each case the image is 4096 bytes: the 8-byte "FKEYSTUB" header, then the source padded
    // with zero bytes, so "AB" leaves 4086 zeros.
    EXPECT_EQ(FunctionKeyImage(""), "FKEYSTUB" + std::string(4088, '\0'));
    EXPECT_EQ(FunctionKeyImage("AB"), "FKEYSTUBAB" + std::string(4086, '\0'));
    const std::string big(5000, 'Z');
    // A 5000-byte source keeps only its first 4088 bytes: 8 + 4088 = 4096.
    EXPECT_EQ(FunctionKeyImage(big), "FKEYSTUB" + big.substr(0, 4088));
}

class CompilerTest : public StandinTest {
protected:
    // The default Install links the built programs into the home, where Compile starts VM5590 by
    // its Windows path.
    void SetUp() override { Install({"DLY_HOUR"}); }
    // Starts VM5590 from the programs' home with the one argument, and waits.
    static int Compile(const std::string& source) {
        // With Blocking, CreateProcess returns the compiler's exit status, which each test
        // compares.
        return win::CreateProcess({std::string(fixture::kProgramsDirectory) + "\\VM5590.EXE", {source}, {}},
                                  win::ProcessWait::Blocking);
    }
};

TEST_F(CompilerTest, AGoodSourceGivesTheFunctionKeyData) {
    const std::string source = "PROMPT \"ENTER DEPT\"\r\nVALID " + std::string(400, '1') + "\r\n";
    root.WriteFile("drive_c/APPS/HORALIS/PROGRAMS/FKEY.TXT", source);
    // A stale FKEY.ERR left by an earlier failure has to be gone after a good compile.
    root.WriteFile("drive_c/APPS/HORALIS/PROGRAMS/FKEY.ERR", "ERROR line 1: old\r\n");
    // The path in the folder's Windows form, as the poller passes it; the output lands beside the source.
    ASSERT_EQ(Compile("C:\\APPS\\HORALIS\\PROGRAMS\\FKEY.TXT"), 0);
    const std::string bin = Home("FKEY.BIN");
    ASSERT_TRUE(fs::exists(bin));
    EXPECT_EQ(fs::file_size(bin), 4096u);
    // The file on disk matches the in-process FunctionKeyImage byte for byte.
    EXPECT_EQ(root.ReadFile("drive_c/APPS/HORALIS/PROGRAMS/FKEY.BIN"), FunctionKeyImage(source));
    EXPECT_FALSE(fs::exists(Home("FKEY.ERR")));
    const auto log = RunLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].program, "VM5590");
    EXPECT_EQ(log[0].arguments, "C:\\APPS\\HORALIS\\PROGRAMS\\FKEY.TXT");
    // The note names the folder the output went to, as a Linux path, then the source and the
    // outcome.
    EXPECT_EQ(log[0].note, "folder " + Home() + ", FKEY.TXT compiled");
}

TEST_F(CompilerTest, ABadSourceGivesItsErrorsAndNoFunctionKeyData) {
    root.WriteFile("drive_c/APPS/HORALIS/PROGRAMS/FKEY.TXT", "INFO BENEFIT1\r\nPROMPT \"HOURS\r\n");
    // An older FKEY.BIN is planted to show that a failed compile removes it rather than leaving
    // stale keys.
    root.WriteFile("drive_c/APPS/HORALIS/PROGRAMS/FKEY.BIN", FunctionKeyImage("an older menu"));
    EXPECT_EQ(Compile("C:\\APPS\\HORALIS\\PROGRAMS\\FKEY.TXT"), 1);
    EXPECT_FALSE(fs::exists(Home("FKEY.BIN")));
    // The error file holds each error line and then a warning line, all ending in CR LF; the log
    // note counts the errors.
    EXPECT_EQ(root.ReadFile("drive_c/APPS/HORALIS/PROGRAMS/FKEY.ERR"),
              "ERROR line 2: unbalanced double quote\r\nWARNING: stand-in compiler, source not compiled\r\n");
    EXPECT_EQ(RunLog().back().note, "folder " + Home() + ", FKEY.TXT not compiled, 1 errors");

    // No source, or none given: status 2 and nothing written.
    fs::remove(Home("FKEY.ERR"));
    EXPECT_EQ(Compile("C:\\APPS\\HORALIS\\PROGRAMS\\NONE.TXT"), 2);
    EXPECT_EQ(win::CreateProcess({std::string(fixture::kProgramsDirectory) + "\\VM5590.EXE", {}, {}},
                                 win::ProcessWait::Blocking),
              2);
    EXPECT_FALSE(fs::exists(Home("FKEY.ERR")));
    EXPECT_FALSE(fs::exists(Home("FKEY.BIN")));
}

TEST_F(CompilerTest, ASourcePathWithBlanksByArgumentVector) {
    root.WriteFile("My Menus/FKEY.TXT", "INFO BENEFIT1\r\n");
    // The Linux path is taken directly, and the output goes beside it, not into the home.
    ASSERT_EQ(Compile(root.File("My Menus/FKEY.TXT")), 0);
    EXPECT_EQ(root.ReadFile("My Menus/FKEY.BIN"), FunctionKeyImage("INFO BENEFIT1\r\n"));
    EXPECT_FALSE(fs::exists(Home("FKEY.BIN")));
}

TEST_F(CompilerTest, TheInstallationHoldsBothStandInsAndTheEmptyMenu) {
    for (const char* program : {"vm5500", "VM5590"}) {
        EXPECT_TRUE(fs::is_symlink(Home(program))) << program;
        EXPECT_TRUE(fs::exists(Home(program))) << program;
    }
    // The Windows path with .EXE maps to the link, which has no extension.
    EXPECT_EQ(win::MapProgramPath(std::string(fixture::kProgramsDirectory) + "\\VM5590.EXE"), Home("VM5590"));
    // The installation's Empty.bin is the 4096-byte image of no source: the header followed by
    // zeros.
    EXPECT_EQ(root.ReadFile("drive_c/APPS/HORALIS/PROGRAMS/Empty.bin"), FunctionKeyImage(""));
}

}  // namespace
}  // namespace standins::testing
