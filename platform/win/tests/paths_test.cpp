/*
 * Tests the mapping of Windows-style paths onto the test root, where drive X becomes drive_x under
 * the root. Lookup ignores case and returns the spelling of an existing file, while a missing
 * target keeps its spelling as written. ".." is resolved, absolute Unix paths pass through with
 * backslashes turned into slashes, and relative paths follow the current directory. The reverse
 * mapping and the fixed Windows folder are checked too.
 */
#include "platform/win/Paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/testing/TempRoot.h"

namespace {

using testsupport::RootTest;

class PathsTest : public RootTest {};

TEST_F(PathsTest, MapsWindowsPathsOntoTheRoot) {
    root.WriteFile("drive_c/APPS/HORALIS/f_empmst.btr", "x");
    root.WriteFile("drive_c/APPS/HORALIS/INDEX.DDF", "x");
    root.WriteFile("drive_d/apps/horalis/VM5560", "x");
    // The case with two ".." after APPS climbs above the drive yet stays at drive_c, and the
    // missing new.btr keeps its own case.
    const std::string r = root.Path();
    struct Case {
        const char* windows;
        std::string linux_;
    } cases[] = {
        {"C:\\APPS\\HORALIS\\f_empmst.btr", r + "/drive_c/APPS/HORALIS/f_empmst.btr"},
        {"c:\\apps\\horalis\\F_EMPMST.BTR", r + "/drive_c/APPS/HORALIS/f_empmst.btr"},
        {"C:\\APPS\\HORALIS\\Index.DDF", r + "/drive_c/APPS/HORALIS/INDEX.DDF"},
        {"C:/APPS/horalis/index.ddf", r + "/drive_c/APPS/HORALIS/INDEX.DDF"},
        {"c:\\horalis", r + "/drive_c/horalis"},  // missing: kept as written
        {"C:\\APPS\\..\\..\\APPS\\HORALIS\\new.btr", r + "/drive_c/APPS/HORALIS/new.btr"},
        {"C:\\", r + "/drive_c"},
        {"\\WINDOWS\\ODBC.INI", r + "/drive_c/WINDOWS/ODBC.INI"},
        {"/usr/lib/x", "/usr/lib/x"},
        {"/media/usb\\74202495.zip", "/media/usb/74202495.zip"},  // a folder outside the root + "\\" + name
    };
    for (const auto& c : cases) EXPECT_EQ(win::MapPath(c.windows), c.linux_) << c.windows;
    // A program path also loses its .exe suffix and takes the installed file's case, so VM5560.EXE
    // and vm5560.exe both reach VM5560.
    EXPECT_EQ(win::MapProgramPath("D:\\apps\\horalis\\VM5560.EXE"), r + "/drive_d/apps/horalis/VM5560");
    EXPECT_EQ(win::MapProgramPath("d:\\APPS\\Horalis\\vm5560.exe"), r + "/drive_d/apps/horalis/VM5560");
}

TEST_F(PathsTest, AFolderOutsideTheRootJoinedWithABackslashOpensTheFile) {
    // mkdtemp fills in the XXXXXX in place, so the buffer must be writable and stay alive until
    // rmdir.
    char folder[] = "/tmp/usbXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/74202495.zip";
    {
        std::ofstream out(file);
        out << "PK";
    }
    // The path is joined the way a Windows caller would join it, folder, backslash, name. Reading
    // "PK" back proves the joined path opens the real file.
    std::ifstream in(win::MapPath(std::string(folder) + "\\" + "74202495.zip"));
    std::string text;
    in >> text;
    EXPECT_EQ(text, "PK");
    std::remove(file.c_str());
    rmdir(folder);
}

TEST_F(PathsTest, RelativePathsFollowTheCurrentDirectory) {
    root.WriteFile("drive_c/HORALIS/Lock.INI", "");
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    // chdir changes the current directory of the whole process, so the old one is put back before
    // the test ends.
    ASSERT_EQ(chdir(root.File("drive_c/HORALIS").c_str()), 0);
    EXPECT_EQ(win::MapPath("LOCK.INI"), root.File("drive_c/HORALIS/Lock.INI"));
    EXPECT_EQ(win::MapPath("..\\HORALIS\\lock.ini"), root.File("drive_c/HORALIS/Lock.INI"));
    ASSERT_EQ(chdir(old), 0);
}

TEST_F(PathsTest, RelativePathsWithoutACurrentDirectoryNeverLandAtTheFileSystemRoot) {
    root.WriteFile("drive_c/HORALIS/gone/.keep", "");
    const std::string gone = root.File("drive_c/HORALIS/gone");
    const std::string name = "horalis-paths-test-" + std::to_string(getpid()) + ".txt";
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    // The destructor runs even when an ASSERT returns early, so it always restores the old
    // directory and removes any stray file at "/".
    struct Restore {
        const char* folder;
        std::string stray;
        ~Restore() {
            EXPECT_EQ(chdir(folder), 0);
            std::filesystem::remove(stray);
        }
    } restore{old, "/" + name};
    ASSERT_EQ(chdir(gone.c_str()), 0);
    // After this the process's current directory no longer exists.
    std::filesystem::remove_all(gone);

    const std::string mapped = win::MapPath(name);
    // The mapped name must not be writable, and nothing may appear at "/" + name.
    EXPECT_FALSE(static_cast<bool>(std::ofstream(mapped) << "x")) << mapped;
    EXPECT_FALSE(std::filesystem::exists("/" + name));
    // ".." still leads where the removed folder stood, as the system takes it.
    EXPECT_TRUE(static_cast<bool>(std::ofstream(win::MapPath("..\\" + name)) << "x"));
    EXPECT_TRUE(std::filesystem::exists(root.File("drive_c/HORALIS/" + name)));
    EXPECT_FALSE(std::filesystem::exists("/" + name));
}

TEST_F(PathsTest, WindowsDirectoryAndBack) {
    EXPECT_EQ(win::GetWindowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(win::WindowsDirectoryPath(), root.File("drive_c/WINDOWS"));
    EXPECT_EQ(win::UnmapPath(root.File("drive_c/APPS/x.btr")), "C:\\APPS\\x.btr");
    EXPECT_EQ(win::UnmapPath("/usr/x"), "/usr/x");
    EXPECT_EQ(win::InstallationRoot(), root.Path());
}

}  // namespace
