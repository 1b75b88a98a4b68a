// The report data module on small installations: its three folders, the work files created from the
// dictionary, reused and deleted, the open sequence stopped by a missing table, the work files shared by
// two running programs, and LocateByField.
#include <gtest/gtest.h>

#include <QProcess>
#include <cstdlib>
#include <filesystem>

#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"
#include "reports/core/DataModule.h"
#include "reports/core/tests/ReportsFixture.h"

namespace reports {
namespace {

namespace fs = std::filesystem;

const char* const kWorkFiles[] = {"rttempl.btr", "rttres.btr", "rttcfg.btr", "rttdly.btr", "rttld.btr", "rttaudit.btr"};

bool AllWorkFiles(const std::string& folder, bool present) {
    for (const char* file : kWorkFiles)
        if (fs::exists(win::MapPath(FolderPath(folder, file))) != present) return false;
    return true;
}

TEST(NormalizeFolderTest, BlanksAndTrailingSeparators) {
    struct Case {
        const char* folder;
        const char* normal;
    };
    const Case cases[] = {
        {"  C:\\HORALIS\\\\\\  ", "C:\\HORALIS"},
        {"C:\\HORALIS \\ \\", "C:\\HORALIS"},
        {"C:\\", "C:"},
        {"\\\\\\", ""},
        {"   ", ""},
        {"C:\\Work Files", "C:\\Work Files"},
        {" /tmp/work// ", "/tmp/work"},
        {"/tmp/a\\", "/tmp/a\\"},  // a backslash ends no Linux folder
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizeFolder(c.folder), c.normal) << c.folder;
    EXPECT_EQ(FolderPath("C:", "rttdly.btr"), "C:\\rttdly.btr");
    EXPECT_EQ(FolderPath("/tmp/work", "rttdly.btr"), "/tmp/work/rttdly.btr");
}

class DataModuleTest : public testing::ReportsTest {};

TEST_F(DataModuleTest, FoldersFromTheWindowsDirectoryOdbcIniAndHXTemp) {
    Install();
    // ODBC.INI's section and key in other letter case, the folder with blanks and backslashes after it.
    ASSERT_TRUE(
        win::WritePrivateProfileString("time & attendance", "datadirectory", "C:\\APPS\\HORALIS\\\\ ", "ODBC.INI"));
    struct Case {
        const char* hxTemp;  // nullptr: unset
        std::string work;
    };
    const std::string linuxWork = root.Path() + "/work";
    fs::create_directories(linuxWork);
    const Case cases[] = {
        {nullptr, "C:\\HORALIS"}, {"", "C:\\HORALIS"}, {"  C:\\HORALIS\\\\  ", "C:\\HORALIS"},
        {"C:\\", "C:"},           {nullptr, ""},  // placeholder for the Linux folder below
    };
    bool first = true;
    for (const Case& c : cases) {
        std::string expected = c.work;
        if (expected.empty()) {
            setenv("HXTemp", (linuxWork + "//").c_str(), 1);
            expected = linuxWork;
        } else if (c.hxTemp) {
            setenv("HXTemp", c.hxTemp, 1);
        } else {
            unsetenv("HXTemp");
        }
        SCOPED_TRACE(expected);
        if (first) {
            Start();
            first = false;
        } else {
            dm = std::make_unique<TDM>([this](const std::exception& error) { errors.push_back(error.what()); });
        }
        EXPECT_EQ(dm->GetWindowsFolder(), "C:\\WINDOWS");
        EXPECT_EQ(dm->GetDataFolder(), "C:\\APPS\\HORALIS");
        EXPECT_EQ(dm->GetWorkFolder(), expected);
        EXPECT_EQ(dm->WorkFilePath("rttdly.btr"), FolderPath(expected, "rttdly.btr"));
        EXPECT_TRUE(AllWorkFiles(expected, true));
        EXPECT_TRUE(dm->tbTableRPT_TIMECARD_DAILY.Active());
        EXPECT_EQ(dm->tbTableRPT_TIMECARD_DAILY.TableName(), FolderPath(expected, "rttdly.btr"));
        EXPECT_TRUE(errors.empty()) << errors.front();
        Stop();
        EXPECT_TRUE(AllWorkFiles(expected, false));
    }
    EXPECT_TRUE(fs::exists(win::MapPath("C:\\rttdly.btr")) == false);
}

TEST_F(DataModuleTest, WorkFilesAreCreatedReusedWithTheirRowsAndDeletedAtTheEnd) {
    TDM& module = Start();
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(AllWorkFiles("C:\\HORALIS", true));
    db::TtbTable& daily = module.tbTableRPT_TIMECARD_DAILY;
    for (int line = 1; line <= 2; ++line) {  // the key repeats
        daily.Append();
        daily.FieldByName("RepId")->SetAsInteger(7);
        daily.FieldByName("EmpNo")->SetAsString("1001");
        daily.FieldByName("IONo")->SetAsInteger(line);
        daily.FieldByName("Schedule")->SetAsString("12:00a nxt-12:00p prv");
        daily.FieldByName("Punch1In")->SetAsString("08:05a");
        daily.Post();
    }
    EXPECT_EQ(module.tbTableEMP_MASTER.IndexName(), " 0 - EmpNo");
    EXPECT_TRUE(module.tbTableEMP_MASTER.ReadOnly());

    // A program that ended without its end (the files left over) finds them again, rows and all.
    module.tbTableRPT_TIMECARD_DAILY.Close();
    const auto stamp = fs::last_write_time(win::MapPath("C:\\HORALIS\\rttdly.btr"));
    dm->tbTableRPT_TIMECARD_DAILY.Open();
    {
        TDM second([this](const std::exception& error) { errors.push_back(error.what()); });
        EXPECT_EQ(fs::last_write_time(win::MapPath("C:\\HORALIS\\rttdly.btr")), stamp);
        EXPECT_EQ(second.tbTableRPT_TIMECARD_DAILY.RecordCount(), 2);
        second.tbTableRPT_TIMECARD_DAILY.Last();
        EXPECT_EQ(second.tbTableRPT_TIMECARD_DAILY.FieldByName("Schedule")->AsString(), "12:00a nxt-12:00p prv");
        // Ends while the first module still holds the files: they stay.
    }
    EXPECT_TRUE(AllWorkFiles("C:\\HORALIS", true));
    Stop();
    EXPECT_TRUE(AllWorkFiles("C:\\HORALIS", false));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DataModuleTest, ATableThatCannotBeOpenedStopsTheSequenceAndTheStartGoesOn) {
    Install();
    fs::remove(win::MapPath("C:\\APPS\\HORALIS\\f_dhour.btr"));
    TDM& module = Start();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Can not open table DLY_HOUR!");
    EXPECT_TRUE(module.tbTableSYS_ACCESS.Active());
    EXPECT_TRUE(module.tbTableDLY_PUNCH.Active());
    EXPECT_FALSE(module.tbTableDLY_HOUR.Active());
    EXPECT_FALSE(module.tbTableDLY_ADD.Active());
    EXPECT_FALSE(module.tbTableACCESS_FIELDS.Active());
    Stop();
    EXPECT_EQ(errors.size(), 1u) << "closing tables that never opened is no failure";
    EXPECT_TRUE(AllWorkFiles("C:\\HORALIS", false));
}

TEST_F(DataModuleTest, AWorkPathLongerThanTheBuilderTakesStopsTheStart) {
    Install();
    const std::string longFolder = "C:\\" + std::string(70, 'w');
    fs::create_directories(win::MapPath(longFolder));
    setenv("HXTemp", longFolder.c_str(), 1);
    Start();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "The path cannot be greate then 80 characters");
    EXPECT_FALSE(dm->tbTableSYS_ACCESS.Active()) << "the start stopped before the tables";
}

// A second program over the same work folder: a child process running a data module.
class ChildModule {
public:
    ChildModule() {
        process_.setProgram(REPORTS_DM_CHILD);
        process_.start();
    }
    ~ChildModule() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    bool Ready() { return process_.waitForReadyRead(20000) && process_.readLine().trimmed() == "ready"; }
    int End(const char* line) {
        process_.write(line);
        process_.write("\n");
        process_.closeWriteChannel();
        process_.waitForFinished(20000);
        return process_.exitCode();
    }
    void Kill() {
        process_.kill();
        process_.waitForFinished(20000);
    }

private:
    QProcess process_;
};

TEST_F(DataModuleTest, TwoProgramsOverOneWorkFolderTheLastToEndDeletesTheFiles) {
    Install();
    Start();
    {
        ChildModule child;
        ASSERT_TRUE(child.Ready());
        Stop();  // this program ends first: the child still uses the files
        EXPECT_TRUE(AllWorkFiles("C:\\HORALIS", true));
        EXPECT_EQ(child.End("end"), 0);
        EXPECT_TRUE(AllWorkFiles("C:\\HORALIS", false));
    }
    {
        ChildModule child;
        ASSERT_TRUE(child.Ready());
        dm = std::make_unique<TDM>([this](const std::exception& error) { errors.push_back(error.what()); });
        EXPECT_EQ(child.End("end"), 0);  // the child ends first
        EXPECT_TRUE(AllWorkFiles("C:\\HORALIS", true));
        EXPECT_EQ(dm->tbTableRPT_TIMECARD_EMPL.RecordCount(), 0);
        Stop();
        EXPECT_TRUE(AllWorkFiles("C:\\HORALIS", false));
    }
    {
        ChildModule child;
        ASSERT_TRUE(child.Ready());
        dm = std::make_unique<TDM>([this](const std::exception& error) { errors.push_back(error.what()); });
        child.Kill();  // a killed program keeps no lock
        Stop();
        EXPECT_TRUE(AllWorkFiles("C:\\HORALIS", false));
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

class LocateByFieldTest : public testing::ReportsTest {
protected:
    void SetUp() override {
        testing::ReportsTest::SetUp();
        for (const char* code : {"100", "ABC", "B"})
            Install().Table("DEPARTMENT").Text("DeptNo", code).Text("DeptDescrip", code).Post();
        Start();
        table = &dm->tbTableDEPARTMENT;
    }
    db::TtbTable* table = nullptr;
};

TEST_F(LocateByFieldTest, ExactTrimmedMatchesOnTheCurrentIndex) {
    struct Case {
        const char* value;
        bool found;
    };
    const Case cases[] = {{"ABC", true}, {"100", true}, {"10", false}, {"abc", false}, {"AB", false}, {"B", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        table->First();
        ASSERT_EQ(LocateByField(*table, c.value, "DeptNo"), c.found);
        if (c.found) EXPECT_EQ(table->FieldByName("DeptNo")->AsString(), c.value);
        EXPECT_EQ(table->RecordCount(), 3) << "no range left behind";
    }
}

TEST_F(LocateByFieldTest, StaysOnTheWantedRecordWithoutMoving) {
    ASSERT_TRUE(LocateByField(*table, "ABC", "DeptNo"));
    int scrolls = 0;
    table->BeforeScroll = [&](db::TtbTable&) { ++scrolls; };
    EXPECT_TRUE(LocateByField(*table, "ABC", "DeptNo"));
    EXPECT_EQ(scrolls, 0);
    EXPECT_TRUE(LocateByField(*table, "B", "DeptNo"));
    EXPECT_GT(scrolls, 0);
    table->BeforeScroll = nullptr;
}

}  // namespace
}  // namespace reports
