// Which back-end keeps a folder's data files when the folder is reached under a name other than its setting's:
// through a link, or through another drive letter that leads to the same folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/StorageLocation.h"
#include "platform/btrieve/tests/EngineFixture.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"

using namespace btrieve;
using namespace btrievetest;

namespace {

constexpr uint16_t kLength = 16;
std::string NumberSpec() { return SpecBuffer(kLength, 1, {{1, 4, 0, kTypeInteger}}); }

// Drive C's folder is a server folder (on the files run a setting names one; nothing connects to it), drive D
// is a link to drive C, C:\ALIAS a link to C:\ and C:\SUB a folder of its own.
class StorageLocationTest : public BtrieveTest {
protected:
    void SetUp() override {
        BtrieveTest::SetUp();
        if (!OnServer())
            win::WritePrivateProfileString("Database Servers", root.File("drive_c").c_str(), "service=horalis_test",
                                           "HORALIS.INI");
        std::filesystem::create_directory_symlink("drive_c", root.File("drive_d"));
        std::filesystem::create_directory_symlink(".", Linux("ALIAS"));
        std::filesystem::create_directories(Linux("SUB"));
    }
};

TEST_F(StorageLocationTest, AFolderIsTheServerFolderWhenItIsTheSameFolderOnDisk) {
    const struct Case {
        const char* path;
        Backend backend;
        bool otherName;
    } cases[] = {
        {"C:\\F.BTR", Backend::Server, false},       {"D:\\F.BTR", Backend::Server, true},
        {"C:\\ALIAS\\F.BTR", Backend::Server, true}, {"D:\\ALIAS\\ALIAS\\F.BTR", Backend::Server, true},
        {"C:\\SUB\\F.BTR", Backend::Files, false},   {"D:\\SUB\\F.BTR", Backend::Files, false},
        {"C:\\NEW\\F.BTR", Backend::Files, false},   {"E:\\F.BTR", Backend::Files, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        StorageLocation location;
        ASSERT_EQ(LocateStorage(win::MapPath(c.path), location), 0);
        EXPECT_EQ(location.backend, c.backend);
        EXPECT_EQ(location.otherName, c.otherName);
        if (c.backend == Backend::Server) {
            EXPECT_EQ(location.table, "f.btr");
        }
    }
}

// A file created under another name would be a local file in the shared folder, or a table the other
// workstations cannot tell from one of their own folder: refused before anything is written.
TEST_F(StorageLocationTest, ACreateUnderAnotherNameOfTheServerFolderIsRefused) {
    for (const char* path : {"D:\\G.BTR", "C:\\ALIAS\\G.BTR"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Create(path, NumberSpec()), kStatusCreateIoError);
        EXPECT_NE(LastErrorText().find(path), std::string::npos) << LastErrorText();
        EXPECT_NE(LastErrorText().find("under another name"), std::string::npos) << LastErrorText();
        EXPECT_FALSE(std::filesystem::exists(Linux("G.BTR")));
    }
}

// A setting that names its service or schema twice is refused, naming the key, rather than taking one of them.
TEST_F(StorageLocationTest, ASettingThatNamesAKeyTwiceIsRefused) {
    for (const char* setting : {"service=horalis_test service=other", "service=horalis_test schema=a schema=b"}) {
        SCOPED_TRACE(setting);
        win::WritePrivateProfileString("Database Servers", Linux("SUB").c_str(), setting, "HORALIS.INI");
        StorageLocation location;
        EXPECT_EQ(LocateStorage(win::MapPath("C:\\SUB\\F.BTR"), location), kStatusRecordManagerInactive);
        EXPECT_NE(LastErrorText().find("named more than once"), std::string::npos) << LastErrorText();
    }
}

TEST_F(StorageLocationTest, AServerTableOpensUnderEveryNameOfItsFolder) {
    if (!OnServer()) GTEST_SKIP() << "needs the server's table";
    ASSERT_EQ(Create("C:\\F.BTR", NumberSpec()), 0);
    {
        EngineFile file(kLength);
        ASSERT_EQ(file.Open("C:\\F.BTR"), 0);
        ASSERT_EQ(file.Insert(Record(kLength, ' ').Int(0, 4, 7).bytes), 0);
    }
    for (const char* path : {"D:\\F.BTR", "C:\\ALIAS\\F.BTR"}) {
        SCOPED_TRACE(path);
        EngineFile file(kLength);
        ASSERT_EQ(file.Open(path), 0) << LastErrorText();
        ASSERT_EQ(file.Get(kOpGetFirst, 0), 0);
        EXPECT_EQ(file.record, Record(kLength, ' ').Int(0, 4, 7).bytes);
    }
    EXPECT_FALSE(std::filesystem::exists(Linux("F.BTR")));
}

}  // namespace
