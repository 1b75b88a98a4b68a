/*
 * Checks the wrapper that loads a shared library, resolves an exported function and frees the
 * library, with failures reported in a LibraryError holding a code and a text. A Windows-style
 * library name is mapped to a lib<name>.so file in the programs folder. Load failures tell a
 * missing file from a file that is not a loadable library.
 */
#include "platform/win/Libraries.h"

#include <gtest/gtest.h>

#include "platform/testing/TempRoot.h"
#include "platform/win/SystemErrors.h"
#include "platform/win/tests/ChildProgram.h"

namespace {

using testsupport::RootTest;
using AddFunction = int (*)(int, int);

TEST(Libraries, LoadResolveAndFree) {
    win::LibraryError error;
    win::HMODULE module = win::LoadLibrary(wintest::LibraryPath(), &error);
    ASSERT_TRUE(module) << error.text;
    auto add = reinterpret_cast<AddFunction>(win::GetProcAddress(module, "HoralisTestAdd", &error));
    ASSERT_TRUE(add) << error.text;
    EXPECT_EQ(add(2, 3), 5);

    // A missing export returns null and sets the not-found code, and its text names the symbol
    // that was asked for.
    EXPECT_EQ(win::GetProcAddress(module, "IsEmployeeSelected32", &error), nullptr);
    EXPECT_EQ(error.code, win::kErrorProcNotFound);
    EXPECT_NE(error.text.find("IsEmployeeSelected32"), std::string::npos) << error.text;
    EXPECT_TRUE(win::FreeLibrary(module, &error)) << error.text;
}

TEST(Libraries, ANameIsLookedUpInTheProgramsFolder) {
    // The tests are built into the programs' folder beside the library.
    EXPECT_EQ(win::LibraryPath("win_test_library.dll"), win::ProgramsFolder() + "/libwin_test_library.so");
    // Any folder part is dropped, even one climbing with "..", and the base name keeps its case:
    // "..\\..\\etc\\WIN_TEST.dll" becomes libWIN_TEST.so in the programs folder.
    EXPECT_EQ(win::LibraryPath("..\\..\\etc\\WIN_TEST.dll"), win::ProgramsFolder() + "/libWIN_TEST.so");
    win::HMODULE module = win::LoadLibrary("win_test_library.dll");
    ASSERT_TRUE(module);
    EXPECT_TRUE(win::GetProcAddress(module, "HoralisTestAdd"));
    EXPECT_TRUE(win::FreeLibrary(module));
}

class LibraryFailures : public RootTest {};

TEST_F(LibraryFailures, MissingAndBrokenLibraries) {
    // Plain text at the mapped spot of the broken.dll case, so the loader finds a file but cannot
    // load it.
    root.WriteFile("drive_c/HORALIS/libbroken.so", "not a library");
    // The last two cases reach the same bad file, once by drive path and once by real path, and
    // both must give the bad-format code, not not-found.
    struct Case {
        std::string name;
        int code;
    } cases[] = {
        {"selfilt_missing.dll", win::kErrorModNotFound},
        {"C:\\HORALIS\\selfilt.dll", win::kErrorModNotFound},
        {"C:\\HORALIS\\broken.dll", win::kErrorBadExeFormat},
        {root.File("drive_c/HORALIS/libbroken.so"), win::kErrorBadExeFormat},
    };
    for (const auto& c : cases) {
        win::LibraryError error;
        EXPECT_EQ(win::LoadLibrary(c.name, &error), nullptr) << c.name;
        EXPECT_EQ(error.code, c.code) << c.name;
        EXPECT_FALSE(error.text.empty()) << c.name;
    }
}

}  // namespace
