// The backup and restore of a data directory whose tables are on a database server (the private test server):
// the zips hold the same data files as a file installation's, each restores onto the other back-end, and the
// server's tables are guarded against other workstations as files are.
#include <sqlite3.h>

#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "OperationsFixture.h"
#include "UnattendedRun.h"
#include "dbtools/vm7740/LiveFiles.h"
#include "dbtools/vm7740/MaintenanceShell.h"
#include "dbtools/vm7740/RestoreGroups.h"
#include "platform/btrieve/StorageLocation.h"
#include "platform/btrieve/btrieve.h"
#include "platform/testing/ServerClient.h"
#include "platform/testing/TrashInRoot.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;

// Each data file's records, sorted: what "every table equal" compares.
using Tables = std::map<std::string, Names>;

class ServerBackupTest : public OperationsTest {
protected:
    void SetUp() override {
        const char* folder = std::getenv("HORALIS_TEST_SERVER");
        if (!folder || !*folder) GTEST_SKIP() << "needs the test server (HORALIS_TEST_SERVER)";
        // Inherited by the helper processes and VM7740: the test server's service file (it names the password file).
        ::setenv("PGSERVICEFILE", (std::string(folder) + "/pg_service.conf").c_str(), 1);
        server = fixture::TestServerSetting(root.Path());
        OperationsTest::SetUp();
        trash.emplace(root.File("xdg"));  // Unarchive's files go to the root's trash, not the user's
        fs::create_directories(win::MapPath("C:\\BACKUPS"));
        dataFiles = vm7740::LiveDataFiles(kData, "*");
    }

    void TearDown() override {
        trash.reset();
        OperationsTest::TearDown();
    }
    std::optional<testsupport::TrashInRoot> trash;

    // Points the data directory at the server or back at its folder.
    void UseServer(bool on) {
        win::TIniFile ini("HORALIS.INI");
        if (on)
            ini.WriteString("Database Servers", kData, server);
        else
            ini.DeleteKey("Database Servers", kData);
    }

    void BackUp(const std::string& zip) {
        ops.Unattended = true;
        ops.SetOperation(vm7740::opBackup, zip, nullptr, "C:\\BACKUPS");
        ops.Run();
        ops.Unattended = false;
        ASSERT_TRUE(ops.Succeeded());
    }
    void Restore(const std::string& zip, const Names& list) {
        ops.SetOperation(vm7740::opRestoreBackup, zip, &list, "C:\\BACKUPS");
        ops.Run();
        EXPECT_TRUE(ops.Succeeded());
    }
    // Every table of the dictionary, as a restore lists them.
    Names AllTables() const {
        Names list;
        for (const std::string& name : dataFiles)
            if (win::MatchesMask(name, "*.btr")) list.push_back(name.substr(0, name.find('.')));
        return list;
    }

    // The records of every data file of the data directory, read through the engine.
    Tables Snapshot() const {
        Tables tables;
        for (const std::string& name : dataFiles) tables[name] = Records(win::MapPath(kData) + "/" + name);
        return tables;
    }
    static Names Records(const std::string& path) {
        uint8_t block[128] = {};
        uint8_t key[255] = {};
        std::memcpy(key, path.c_str(), path.size() + 1);
        std::string record(4096, '\0');
        uint32_t length = 0;
        if (const int status = BTRCALL(btrieve::kOpOpen, block, nullptr, &length, key, 255, 0))
            return {"status " + std::to_string(status)};
        Names rows;
        for (uint16_t op = btrieve::kOpStepFirst;; op = btrieve::kOpStepNext) {
            length = static_cast<uint32_t>(record.size());
            if (BTRCALL(op, block, record.data(), &length, key, 255, 0) != 0) break;
            rows.push_back(record.substr(0, length));
        }
        BTRCALL(btrieve::kOpClose, block, nullptr, &length, key, 255, 0);
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    static Names Employees() { return Rows("EMP_MASTER", {"EmpNo", "LstName"}); }
    // The closing question of a restore: the installation's one table outside every group.
    static std::string OthersQuestion(const std::string& zip) {
        return "The backup C:\\BACKUPS\\" + zip +
               ".zip also holds 1 table that no group restores: schbckup.btr.\r\nRestore it too?";
    }

    static constexpr const char* kData = "C:\\APPS\\HORALIS";
    const std::string live = win::MapPath(kData);
    Names dataFiles;
};

TEST_F(ServerBackupTest, TheDataFilesComeFromTheDictionaryNotTheFolder) {
    btrieve::StorageLocation location;
    ASSERT_EQ(btrieve::LocateStorage(live + "/FILE.DDF", location), 0);
    EXPECT_EQ(location.backend, btrieve::Backend::Server);
    EXPECT_TRUE(vm7740::MatchingFiles(live, "*.btr").empty()) << "a server installation's folder holds no table";
    EXPECT_EQ(vm7740::LiveDataFiles(kData, "*.ddf"), (Names{"FIELD.DDF", "FILE.DDF", "INDEX.DDF"}));
    const Names tables = vm7740::LiveDataFiles(kData, "*.btr");
    EXPECT_EQ(tables.size(), kTables.size());
    for (const char* file : {"f_empmst.btr", "f_dhour.btr", "f_acslvl.btr"})
        EXPECT_NE(std::find(tables.begin(), tables.end(), file), tables.end()) << file;
}

// A backup made on the server restores onto files, and one made on files restores onto the server: every
// table (the dictionary's three files too) equal to the back-end it was made on.
TEST_F(ServerBackupTest, ABackupRestoresOntoTheOtherBackEnd) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}, {"LstName", "ONE"}});
    Add("EMP_MASTER", {{"EmpNo", "E2"}, {"LstName", "TWO"}});
    Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d}, {"SerialNo", 1}, {"ZoneHour", 480}});
    Add("ACCESS_LEVEL", {{"ProgramNo", 7}, {"LevelRed", 3}});
    const Tables onServer = Snapshot();
    ASSERT_EQ(onServer.at("f_empmst.btr").size(), 2u);
    BackUp("S");
    Names expected = dataFiles;
    std::sort(expected.begin(), expected.end());
    Names entries = Entries("C:\\BACKUPS\\S.zip");
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, expected);

    UseServer(false);  // the folder holds no data file: the restore makes them
    Restore("S", AllTables());
    EXPECT_EQ(Snapshot(), onServer);
    EXPECT_EQ(Employees(), (Names{"E1|ONE", "E2|TWO"}));

    Add("EMP_MASTER", {{"EmpNo", "E3"}, {"LstName", "THREE"}});
    const Tables onFiles = Snapshot();
    BackUp("F");
    UseServer(true);
    EXPECT_EQ(Employees(), (Names{"E1|ONE", "E2|TWO"}));
    Restore("F", AllTables());
    EXPECT_EQ(Snapshot(), onFiles);
    EXPECT_EQ(Employees(), (Names{"E1|ONE", "E2|TWO", "E3|THREE"}));
}

// The scheduler's unattended backup on the server zips the same data files, with the same records, as on a
// file installation holding the same tables.
TEST_F(ServerBackupTest, RunBackupZipsWhatItZipsOnFiles) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}, {"LstName", "ONE"}});
    Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d}, {"SerialNo", 1}, {"ZoneHour", 480}});
    win::TIniFile("HORALIS.INI").WriteString("Scheduled Backup", "BackupLocation", "C:\\BACKUPS");
    std::string errors;
    ASSERT_EQ(RunVm7740Unattended("RUNBACKUP", root.File("stderr.txt"), errors), 0) << errors;
    const Names first = List("C:\\BACKUPS");
    ASSERT_EQ(first.size(), 1u);
    const std::string fromServer = first[0].substr(0, first[0].size() - 4);

    UseServer(false);
    Restore(fromServer, AllTables());
    ASSERT_EQ(RunVm7740Unattended("RUNBACKUP", root.File("stderr.txt"), errors), 0) << errors;
    Names both = List("C:\\BACKUPS");
    ASSERT_EQ(both.size(), 2u);
    const std::string fromFiles = both[0] == first[0] ? both[1] : both[0];

    EXPECT_EQ(Entries("C:\\BACKUPS\\" + first[0]), Entries("C:\\BACKUPS\\" + fromFiles));
    // Each entry's records, extracted from either zip.
    auto contents = [&](const std::string& zip, const std::string& folder) {
        archive::UnZipper unzipper;
        unzipper.SetBaseDirectory(folder);
        unzipper.SetFileName("C:\\BACKUPS\\" + zip);
        unzipper.ExtractFiles("*.*");
        Tables tables;
        for (const std::string& name : List(folder)) tables[name] = Records(win::MapPath(folder) + "/" + name);
        return tables;
    };
    const Tables server = contents(first[0], "C:\\FROMSERVER");
    EXPECT_EQ(server.size(), dataFiles.size());
    EXPECT_EQ(server.at("f_empmst.btr").size(), 1u);
    EXPECT_EQ(contents(fromFiles, "C:\\FROMFILES"), server);
}

// A restore puts no table in place while another workstation's program has it open: that table is the
// restore's failure and keeps its rows; once closed, the restore replaces it.
TEST_F(ServerBackupTest, ARestoreRefusesATableAnotherProcessHasOpen) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    BackUp("B");
    Add("EMP_MASTER", {{"EmpNo", "E2"}});
    auto holder = StartChild("open " + live + "/f_empmst.btr");
    ASSERT_TRUE(holder);
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrOk).WithText("Cannot extract f_empmst.btr from C:\\BACKUPS\\B.zip");
        responder.ExpectBox(ui::mrOk).WithText("Device or resource busy");
        responder.ExpectBox(ui::mrNo).WithText(OthersQuestion("B"));
        Restore("B", {"f_empmst"});
    }
    EXPECT_EQ(Employees(), (Names{"E1|", "E2|"}));
    Kill(*holder);
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrNo).WithText(OthersQuestion("B"));
    Restore("B", {"f_empmst"});
    EXPECT_EQ(Employees(), (Names{"E1|"}));
}

// A restore whose replacement's commit answer is lost and whose outcome the server cannot tell within the bound
// (the commit waits at a check for a lock this test holds): the box gives the engine's status 38 and says the
// table may have been restored, never that it was not; the server then has restored it.
TEST_F(ServerBackupTest, ARestoreWhoseCommitOutcomeIsUnknownSaysTheTableMayHaveBeenRestored) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    BackUp("B");
    Add("EMP_MASTER", {{"EmpNo", "E2"}});
    testsupport::ServerClient direct;
    const std::string schema = testsupport::SchemaOfSetting(server);
    // The replacement writes the table's specification row: a check at its commit waits for the lock.
    ASSERT_EQ(direct.Run("CREATE FUNCTION " + schema +
                         ".held() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN PERFORM "
                         "pg_advisory_xact_lock_shared(77402); RETURN NULL; END$$"),
              "");
    ASSERT_EQ(direct.Run("CREATE CONSTRAINT TRIGGER held AFTER INSERT OR UPDATE ON " + schema +
                         ".\"$spec\" DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.name = 'f_empmst.btr') "
                         "EXECUTE FUNCTION " +
                         schema + ".held()"),
              "");
    ASSERT_EQ(direct.Run("SELECT pg_advisory_lock(77402)"), "");
    ::setenv("HORALIS_SERVER_TIMEOUT", "1", 1);  // the bound: 2 s
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText("Cannot extract f_empmst.btr from C:\\BACKUPS\\B.zip");
    responder.ExpectBox(ui::mrOk).WithType(ui::mtError);
    responder.ExpectBox(ui::mrNo).WithText(OthersQuestion("B"));
    Restore("B", {"f_empmst"});
    ::unsetenv("HORALIS_SERVER_TIMEOUT");
    ASSERT_EQ(direct.Run("SELECT pg_advisory_unlock(77402)"), "t");
    ASSERT_GE(responder.Boxes().size(), 2u);
    const std::string box = responder.Boxes()[1].Box.Text;
    EXPECT_EQ(box.rfind("Btrieve Status 38", 0), 0u) << box;
    EXPECT_NE(box.find("\r\nThe table may have been restored. The database server may have stored the backup's rows "
                       "as the table or not: look at the table's rows before you work with it or restore it again."),
              std::string::npos)
        << box;
    EXPECT_EQ(box.find("not restored"), std::string::npos) << box;
    EXPECT_TRUE(direct.WaitUntil("SELECT count(*) = 1 FROM " + schema + ".\"f_empmst.btr\""))
        << "the server restores the table once the commit goes on";
    ASSERT_EQ(direct.Run("DROP TRIGGER held ON " + schema + ".\"$spec\""), "");
    EXPECT_EQ(Employees(), (Names{"E1|"}));
}

// Another process commits three rows at a time throughout the backup: the zipped table holds the rows of
// one of its commits, never part of one.
TEST_F(ServerBackupTest, ATableCommittedToThroughoutTheBackupIsZippedAsOfOneCommit) {
    const std::string log = root.File("commits.log");
    auto writer = StartChild("write " + log);
    ASSERT_TRUE(writer);
    BackUp("B");
    Kill(*writer, SIGTERM);
    std::set<std::string> commits;
    {
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) commits.insert(line);
    }
    archive::UnZipper unzipper;
    unzipper.SetBaseDirectory("C:\\CHECK");
    unzipper.SetFileName("C:\\BACKUPS\\B.zip");
    unzipper.ExtractFiles("f_dhour.btr");
    const size_t rows = Rows("C:\\CHECK\\f_dhour.btr", {"EmpNo"}).size();
    EXPECT_TRUE(commits.count(std::to_string(rows))) << rows << " rows, of no commit";
    EXPECT_GT(commits.size(), 1u) << "the writer committed during the backup";
}

// The archive of a date range with its rows taken out of the live tables on the server: the zip holds the
// fixed data files from the server and the copies, the live table keeps only the rows outside the range; the
// archive restored and undone again; the merge puts the archived rows back.
TEST_F(ServerBackupTest, AnArchiveTakesTheRangeOutOfTheServerAndTheMergePutsItBack) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    for (int delta : {-1, 0, 1, 2}) Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d + delta}, {"SerialNo", 1}});
    const Names hours = Rows("DLY_HOUR", {"EmpNo", "CalcDate"});
    ui::TGTestResponder responder;
    archive.DeleteArchived = true;
    ops.SetArchiveRange(d, d + 1);
    ops.SetOperation(vm7740::opArchive, "Arch", nullptr, kArchive);
    ops.Run();
    ASSERT_TRUE(ops.Succeeded());
    const Names entries = Entries("C:\\ARCHIVE\\Arch.zip");
    for (const char* entry : {"f_empmst.btr", "FILE.DDF", "f_acslvl.btr", "f_dhour.btr"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end()) << entry;
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), (Names{hours[0], hours[3]}));
    {
        archive::UnZipper unzipper;
        unzipper.SetBaseDirectory("C:\\CHECK");
        unzipper.SetFileName("C:\\ARCHIVE\\Arch.zip");
        unzipper.ExtractFiles("f_dhour.btr");
    }
    EXPECT_EQ(Rows("C:\\CHECK\\f_dhour.btr", {"EmpNo", "CalcDate"}), (Names{hours[1], hours[2]}));

    // The archive restored as the suite's data is a folder of files whatever the live data's back-end;
    // Unarchive points the suite back at the server's tables.
    fs::create_directories(win::MapPath("C:\\RESTORED"));
    ops.SetRestoreFolder("C:\\RESTORED");
    ops.SetOperation(vm7740::opRestoreArchive, "Arch", nullptr, kArchive);
    ops.Run();
    ASSERT_TRUE(ops.Succeeded());
    EXPECT_EQ(Ini("ODBC.INI", "TIME & ATTENDANCE", "DataDirectory"), "C:\\RESTORED");
    EXPECT_EQ(Rows("C:\\RESTORED\\f_dhour.btr", {"EmpNo", "CalcDate"}), (Names{hours[1], hours[2]}));
    EXPECT_EQ(Rows("C:\\RESTORED\\f_acslvl.btr", {"HXLevel"}), Names{}) << "the copy of an empty table";
    responder.ExpectBox(ui::mrYes).WithCaption("Confirm Multiple File Delete");
    ASSERT_TRUE(vm7740::Unarchive());
    EXPECT_EQ(Ini("ODBC.INI", "TIME & ATTENDANCE", "DataDirectory"), kData);
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), (Names{hours[0], hours[3]}));

    ops.SetOperation(vm7740::opMerge, "Arch", nullptr, kArchive);
    ops.Run();
    EXPECT_TRUE(ops.Succeeded());
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), hours);
}

// The live table on the server and the copy's file commit in turn. When the copy's commit fails (here another
// reader holds the copy, so its write lock is not granted within the busy timeout), the rows stay in the live
// table: they leave it only once the copy holding them has committed.
TEST_F(ServerBackupTest, ACopyThatCannotCommitTakesNoRowOutOfTheServer) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    for (int delta : {0, 1, 2}) Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d + delta}, {"SerialNo", 1}});
    const Names hours = Rows("DLY_HOUR", {"EmpNo", "CalcDate"});
    sqlite3* reader = nullptr;
    // At the first row copied the copy exists: a reader opens it and keeps a read transaction going.
    QTimer::singleShot(0, [&] {
        sqlite3_open_v2((win::MapPath(kArchive) + "/f_dhour.btr").c_str(), &reader, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    });
    archive.DeleteArchived = true;
    EXPECT_ANY_THROW(archive.CopyDlyHour(kArchive, d, d + 2));
    ASSERT_TRUE(reader) << "the reader never opened the copy";
    sqlite3_close_v2(reader);
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), hours);
}

// Moving between back-ends as the README tells: the restore dialog's every group, and the tables outside
// them once the closing question is answered Yes, bring every table of the server's backup onto files.
TEST_F(ServerBackupTest, EveryGroupAndTheTablesOutsideThemMoveABackupToTheOtherBackEnd) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}, {"LstName", "ONE"}});
    Add("Backup_Schedule", {{"Schedule Name", "Nightly"}});
    const Tables onServer = Snapshot();
    BackUp("F");
    UseServer(false);  // the folder holds no data file: the restore makes them
    std::vector<std::vector<bool>> rows;
    for (const auto& group : vm7740::RestoreGroups()) rows.emplace_back(group.tables.size(), true);
    const Names list = vm7740::BuildRestoreList(std::vector<bool>(rows.size(), true), rows);
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrYes).WithText(OthersQuestion("F"));
    Restore("F", list);
    EXPECT_EQ(Snapshot(), onServer);
    EXPECT_EQ(Rows("Backup_Schedule", {"Schedule Name"}), Names{"Nightly"});
}

// On the server as on files: every file is checked before it takes a table's place, the ones that are no
// data files of their tables are said in one box, and the table that fits is restored.
TEST_F(ServerBackupTest, OnlyDataFilesOfTheirTablesReplaceTheServersTables) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d}, {"SerialNo", 1}});
    Add("AUDIT_TRAIL", {{"OprDate", d}, {"OprTime", 60}, {"SerialNo", 1}});
    const std::string box = MisfitBackup("Misfits");
    Add("AUDIT_TRAIL", {{"OprDate", d + 1}, {"OprTime", 60}, {"SerialNo", 1}});
    const Tables before = Snapshot();
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithType(ui::mtError).WithText(box);
    Restore("Misfits", {"f_empmst", "f_dhour", "f_audit"});
    EXPECT_EQ(responder.Boxes().size(), 1u);
    Tables after = Snapshot();
    EXPECT_EQ(after.at("f_audit.btr").size(), 1u) << "the audit trail fits and is restored";
    after.erase("f_audit.btr");
    Tables expected = before;
    expected.erase("f_audit.btr");
    EXPECT_EQ(after, expected);
}

}  // namespace
}  // namespace vm7740test
