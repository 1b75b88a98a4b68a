// The backup and restore of the live data directory while other programs use it.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "OperationsFixture.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;

class LiveBackupTest : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        fs::create_directories(win::MapPath("C:\\BACKUPS"));
        ops.Unattended = true;
    }
    void BackUp() {
        ops.SetOperation(vm7740::opBackup, "B", nullptr, "C:\\BACKUPS");
        ops.Run();
        ASSERT_TRUE(ops.Succeeded());
        ops.Unattended = false;
    }
    void Restore(const Names& list) {
        ops.SetOperation(vm7740::opRestoreBackup, "B", &list, "C:\\BACKUPS");
        ops.Run();
        EXPECT_TRUE(ops.Succeeded());
    }
    // Extracts one entry of the backup into C:\CHECK.
    static std::string Extract(const std::string& name) {
        archive::UnZipper unzipper;
        unzipper.SetBaseDirectory("C:\\CHECK");
        unzipper.SetFileName("C:\\BACKUPS\\B.zip");
        unzipper.ExtractFiles(name);
        return "C:\\CHECK\\" + name;
    }
    static Names Employees() { return Rows("EMP_MASTER", {"EmpNo", "LstName"}); }
    const std::string live = win::MapPath("C:\\APPS\\HORALIS");
};

TEST_F(LiveBackupTest, AFileCommittedToThroughoutTheBackupIsZippedAsOfOneCommit) {
    const std::string log = root.File("commits.log");
    auto writer = StartChild("write " + log);
    ASSERT_TRUE(writer);
    BackUp();
    Kill(*writer, SIGTERM);

    std::set<std::string> commits;
    {
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) commits.insert(line);
    }
    const std::string copy = win::MapPath(Extract("f_dhour.btr"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
    const size_t rows = Rows("C:\\CHECK\\f_dhour.btr", {"EmpNo"}).size();
    EXPECT_TRUE(commits.count(std::to_string(rows))) << rows << " rows, of no commit";
    EXPECT_GT(commits.size(), 1u) << "the writer committed during the backup";
}

TEST_F(LiveBackupTest, RestoreBringsBackTheDictionaryTheListedTablesAndFilesOnly) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    Write("C:\\APPS\\HORALIS\\vmpoll.bak", "old punches");
    Write("C:\\APPS\\HORALIS\\commmsg.log", "old log");
    BackUp();
    EXPECT_EQ(Entries("C:\\BACKUPS\\B.zip").back(), "commmsg.log");
    Add("EMP_MASTER", {{"EmpNo", "E2"}});
    Write("C:\\APPS\\HORALIS\\vmpoll.bak", "new punches");
    Write("C:\\APPS\\HORALIS\\commmsg.log", "new log");
    fs::remove(live + "/INDEX.DDF");

    Restore({"f_empmst", "vmpoll.bak"});
    EXPECT_EQ(Employees(), (Names{"E1|"}));
    EXPECT_TRUE(Exists("C:\\APPS\\HORALIS\\INDEX.DDF"));
    EXPECT_EQ(Read("C:\\APPS\\HORALIS\\vmpoll.bak"), "old punches");
    EXPECT_EQ(Read("C:\\APPS\\HORALIS\\commmsg.log"), "new log");
    EXPECT_EQ(view.caption, "Restore Horalis Database");
    EXPECT_EQ(view.overallMax, 2 + 7);

    Restore({"commmsg.log"});
    EXPECT_EQ(Read("C:\\APPS\\HORALIS\\commmsg.log"), "old log");
    for (const auto& e : fs::directory_iterator(live))
        EXPECT_NE(e.path().filename().string().rfind(".vm7740-stage-", 0), 0u) << e.path();
}

TEST_F(LiveBackupTest, AFileInUseIsNotReplacedAndTheOthersAreRestored) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    Write("C:\\APPS\\HORALIS\\vmpoll.bak", "old punches");
    BackUp();
    Add("EMP_MASTER", {{"EmpNo", "E2"}});
    Write("C:\\APPS\\HORALIS\\vmpoll.bak", "new punches");

    // Another program holds the employee table open through the engine.
    auto holder = StartChild("open " + live + "/f_empmst.btr");
    ASSERT_TRUE(holder);
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrOk).WithText("Cannot extract f_empmst.btr from C:\\BACKUPS\\B.zip");
        responder.ExpectBox(ui::mrOk).WithText("Device or resource busy");
        Restore({"f_empmst", "vmpoll.bak"});
    }
    Kill(*holder);
    EXPECT_EQ(Employees(), (Names{"E1|", "E2|"}));
    EXPECT_EQ(Read("C:\\APPS\\HORALIS\\vmpoll.bak"), "old punches");

    // The poller holds its punch copy.
    Write("C:\\APPS\\HORALIS\\vmpoll.bak", "new punches");
    auto poller = StartChild("hold " + live + "/vmpoll.bak");
    ASSERT_TRUE(poller);
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrOk).WithText("Cannot extract vmpoll.bak from C:\\BACKUPS\\B.zip");
        responder.ExpectBox(ui::mrOk);
        Restore({"f_empmst", "vmpoll.bak"});
    }
    Kill(*poller);
    EXPECT_EQ(Read("C:\\APPS\\HORALIS\\vmpoll.bak"), "new punches");
    EXPECT_EQ(Employees(), (Names{"E1|"}));
}

TEST_F(LiveBackupTest, AJournalAKilledWriterLeftDoesNotReachTheRestoredFile) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}, {"LstName", "KEPT"}});
    BackUp();
    auto writer = win::Process::Create("\"" + std::string(HORALIS_VM7740_OPERATIONS_CHILD) + "\" journal EMP_MASTER");
    ASSERT_TRUE(writer);
    ASSERT_EQ(writer->Wait(), 128 + 9);
    ASSERT_TRUE(fs::exists(live + "/f_empmst.btr-journal")) << "the killed writer left its journal";
    Restore({"f_empmst"});
    EXPECT_FALSE(fs::exists(live + "/f_empmst.btr-journal"));
    EXPECT_EQ(Employees(), (Names{"E1|KEPT"}));
}

}  // namespace
}  // namespace vm7740test
