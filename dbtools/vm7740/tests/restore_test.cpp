// The backup and restore of the live data directory while other programs use it.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "OperationsFixture.h"
#include "dbtools/vm7740/RestoreGroups.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;

// Fixture for backups into C:\BACKUPS\B.zip and restores from it; its helpers build the expected
// box texts, the restore lists and snapshots of the live data directory.
class LiveBackupTest : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        // The backup folder must exist before any backup writes B.zip into it.
        fs::create_directories(win::MapPath("C:\\BACKUPS"));
        // BackUp sets Unattended back to false after its run, so the restores that follow it run
        // with Unattended false.
        ops.Unattended = true;
    }
    // A failed ASSERT in this helper returns only from the helper, so the calling test keeps going
    // after a failed backup.
    void BackUp() {
        ops.SetOperation(vm7740::opBackup, "B", nullptr, "C:\\BACKUPS");
        ops.Run();
        ASSERT_TRUE(ops.Succeeded());
        ops.Unattended = false;
    }
    // The list goes to SetOperation by address, so it must stay alive through Run; the const
    // reference holds it for the whole call. EXPECT rather than ASSERT lets the caller's later
    // checks still run.
    void Restore(const Names& list, const std::string& zip = "B") {
        ops.SetOperation(vm7740::opRestoreBackup, zip, &list, "C:\\BACKUPS");
        ops.Run();
        EXPECT_TRUE(ops.Succeeded());
    }
    // Extracts one entry of the backup into C:\CHECK.
    static std::string Extract(const std::string& name) {
        // Writes the entry into C:\CHECK and returns its Windows-style path, which callers map to
        // the host path (see the f_dhour.btr check).
        archive::UnZipper unzipper;
        unzipper.SetBaseDirectory("C:\\CHECK");
        unzipper.SetFileName("C:\\BACKUPS\\B.zip");
        unzipper.ExtractFiles(name);
        return "C:\\CHECK\\" + name;
    }
    // Each row comes back as "EmpNo|LstName", so an employee added without a last name reads
    // "E1|".
    static Names Employees() { return Rows("EMP_MASTER", {"EmpNo", "LstName"}); }
    // The closing question of a restore from B.zip: the installation's one table outside every group.
    static std::string OthersQuestion(const std::string& zip = "B") {
        return "The backup C:\\BACKUPS\\" + zip +
               ".zip also holds 1 table that no group restores: schbckup.btr.\r\nRestore it too?";
    }
    // The data directory's entries, each with its size and modification time.
    Names Files() const {
        // Size plus modification time down to the nanosecond means a rewrite shows up here even
        // when it leaves the size unchanged.
        Names files;
        for (const auto& e : fs::directory_iterator(live)) {
            struct stat st;
            ::lstat(e.path().c_str(), &st);
            files.push_back(e.path().filename().string() + " " + std::to_string(st.st_size) + " " +
                            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec));
        }
        // Sorted, so two snapshots compare equal whatever order the directory iterator returns.
        std::sort(files.begin(), files.end());
        return files;
    }
    // Every row of every group checked, as the restore dialog opens.
    static Names AllGroups() {
        std::vector<std::vector<bool>> rows;
        // One row of checks per group, sized to that group's tables, with every table checked.
        for (const auto& group : vm7740::RestoreGroups()) rows.emplace_back(group.tables.size(), true);
        // The outer vector checks every group; BuildRestoreList turns the checked groups and rows
        // into the table names a restore takes.
        return vm7740::BuildRestoreList(std::vector<bool>(rows.size(), true), rows);
    }
    // Host path of the installation's data directory, which the helpers scan and the tests look
    // into.
    const std::string live = win::MapPath("C:\\APPS\\HORALIS");
};

TEST_F(LiveBackupTest, AFileCommittedToThroughoutTheBackupIsZippedAsOfOneCommit) {
    const std::string log = root.File("commits.log");
    // The child keeps committing to the daily hours table and logs each commit's row count as one
    // line of commits.log.
    auto writer = StartChild("write " + log);
    ASSERT_TRUE(writer);
    BackUp();
    // The writer is stopped only after the backup, so it has committed throughout the backup.
    Kill(*writer, SIGTERM);

    std::set<std::string> commits;
    {
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) commits.insert(line);
    }
    const std::string copy = win::MapPath(Extract("f_dhour.btr"));
    sqlite3* db = nullptr;
    // Opened read-only so the check leaves the extracted copy as it was; integrity_check answers a
    // single "ok" row for a sound file.
    ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
    const size_t rows = Rows("C:\\CHECK\\f_dhour.btr", {"EmpNo"}).size();
    // The zipped row count must equal one logged commit: a count between two commits would mean
    // the copy caught a commit halfway.
    EXPECT_TRUE(commits.count(std::to_string(rows))) << rows << " rows, of no commit";
    EXPECT_GT(commits.size(), 1u) << "the writer committed during the backup";
}

TEST_F(LiveBackupTest, RestoreBringsBackTheDictionaryTheListedTablesAndFilesOnly) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    Write("C:\\APPS\\HORALIS\\vmpoll.bak", "old punches");
    Write("C:\\APPS\\HORALIS\\commmsg.log", "old log");
    BackUp();
    // commmsg.log is the zip's last entry.
    EXPECT_EQ(Entries("C:\\BACKUPS\\B.zip").back(), "commmsg.log");
    Add("EMP_MASTER", {{"EmpNo", "E2"}});
    Write("C:\\APPS\\HORALIS\\vmpoll.bak", "new punches");
    Write("C:\\APPS\\HORALIS\\commmsg.log", "new log");
    // INDEX.DDF is not in the restore list; its return after the restore shows that the dictionary
    // is always restored.
    fs::remove(live + "/INDEX.DDF");

    ui::TGTestResponder responder;
    // Answering No leaves the table outside every group as it was.
    responder.ExpectBox(ui::mrNo).WithText(OthersQuestion());
    Restore({"f_empmst", "vmpoll.bak"});
    EXPECT_EQ(Employees(), (Names{"E1|"}));
    EXPECT_TRUE(Exists("C:\\APPS\\HORALIS\\INDEX.DDF"));
    EXPECT_EQ(Read("C:\\APPS\\HORALIS\\vmpoll.bak"), "old punches");
    // commmsg.log was not listed, so it keeps the text written after the backup.
    EXPECT_EQ(Read("C:\\APPS\\HORALIS\\commmsg.log"), "new log");
    EXPECT_EQ(view.caption, "Restore Horalis Database");
    EXPECT_EQ(view.overallMax, 2 + 7);

    responder.ExpectBox(ui::mrNo).WithText(OthersQuestion());
    // A second restore that lists only the log brings back its backed-up text.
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
        // The boxes come in order: the failed extraction, then the system's error text, then the
        // closing question.
        responder.ExpectBox(ui::mrOk).WithText("Cannot extract f_empmst.btr from C:\\BACKUPS\\B.zip");
        responder.ExpectBox(ui::mrOk).WithText("Device or resource busy");
        responder.ExpectBox(ui::mrNo).WithText(OthersQuestion());
        Restore({"f_empmst", "vmpoll.bak"});
    }
    Kill(*holder);
    // The held table was not replaced, so it keeps both rows, while vmpoll.bak was still restored
    // to the backup's text.
    EXPECT_EQ(Employees(), (Names{"E1|", "E2|"}));
    EXPECT_EQ(Read("C:\\APPS\\HORALIS\\vmpoll.bak"), "old punches");

    // The poller holds its punch copy.
    Write("C:\\APPS\\HORALIS\\vmpoll.bak", "new punches");
    auto poller = StartChild("hold " + live + "/vmpoll.bak");
    ASSERT_TRUE(poller);
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrOk).WithText("Cannot extract vmpoll.bak from C:\\BACKUPS\\B.zip");
        // The second box may have any text; only its place in the order is checked.
        responder.ExpectBox(ui::mrOk);
        responder.ExpectBox(ui::mrNo).WithText(OthersQuestion());
        Restore({"f_empmst", "vmpoll.bak"});
    }
    Kill(*poller);
    // The held punch copy keeps its new text, and the employee table, now free, goes back to the
    // backup's single row.
    EXPECT_EQ(Read("C:\\APPS\\HORALIS\\vmpoll.bak"), "new punches");
    EXPECT_EQ(Employees(), (Names{"E1|"}));
}

TEST_F(LiveBackupTest, AJournalAKilledWriterLeftDoesNotReachTheRestoredFile) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}, {"LstName", "KEPT"}});
    BackUp();
    auto writer = win::Process::Create("\"" + std::string(HORALIS_VM7740_OPERATIONS_CHILD) + "\" journal EMP_MASTER");
    ASSERT_TRUE(writer);
    // Status 128 + 9 marks the writer as killed by signal 9, not as having exited, so it had no
    // chance to remove its journal.
    ASSERT_EQ(writer->Wait(), 128 + 9);
    ASSERT_TRUE(fs::exists(live + "/f_empmst.btr-journal")) << "the killed writer left its journal";
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrNo).WithText(OthersQuestion());
    Restore({"f_empmst"});
    // The restore removes the stale journal along with the file, and the restored table reads
    // exactly the backed-up row.
    EXPECT_FALSE(fs::exists(live + "/f_empmst.btr-journal"));
    EXPECT_EQ(Employees(), (Names{"E1|KEPT"}));
}

// A backup holds tables that none of the dialog's groups restores (here the backup schedules): the restore
// names them when it ends, and restores them when asked to.
TEST_F(LiveBackupTest, TablesNoGroupRestoresAreNamedAtTheEndAndRestoredOnRequest) {
    Add("Backup_Schedule", {{"Schedule Name", "Nightly"}});
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    BackUp();
    // Both tables change after the backup, so each answer to the closing question shows up in the
    // rows.
    Add("Backup_Schedule", {{"Schedule Name", "Weekly"}});
    Add("EMP_MASTER", {{"EmpNo", "E2"}});
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrNo).WithType(ui::mtConfirmation).WithText(OthersQuestion());
    Restore(AllGroups());
    ui::SaveBoxScreenshot(responder.Boxes().back().Box, "vm7740_restore_tables_outside_groups");
    EXPECT_EQ(Employees(), (Names{"E1|"}));
    // Answered No, the schedule table keeps the row added after the backup, while EMP_MASTER goes
    // back to E1.
    EXPECT_EQ(Rows("Backup_Schedule", {"Schedule Name"}), (Names{"Nightly", "Weekly"})) << "No: left as it was";

    responder.ExpectBox(ui::mrYes).WithText(OthersQuestion());
    // Answered Yes, the same restore also replaces the schedule table with the backup's single
    // row.
    Restore(AllGroups());
    EXPECT_EQ(Rows("Backup_Schedule", {"Schedule Name"}), Names{"Nightly"});
}

// A zip that names one table twice (in another letter case) is refused before anything is written: the
// dictionary and every table stay as they were.
TEST_F(LiveBackupTest, ABackupNamingATableTwiceIsRefusedBeforeAnythingIsWritten) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", rtl::EncodeDate(2024, 3, 10)}, {"SerialNo", 1}});
    BackUp();
    // The audit trail's entry becomes a second daily hours entry, holding other records.
    RenameEntry("C:\\BACKUPS\\B.zip", "f_audit.btr", "F_DHOUR.BTR");
    // A row added after the backup would be lost if any part of the refused restore went through.
    Add("DLY_HOUR", {{"EmpNo", "E2"}, {"CalcDate", rtl::EncodeDate(2024, 3, 10)}, {"SerialNo", 1}});
    const Names hours = Rows("DLY_HOUR", {"EmpNo"});
    // Taken after the last change, this snapshot must match the one taken after the refused run.
    const Names before = Files();
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk)
        .WithType(ui::mtError)
        .WithText("The zip file C:\\BACKUPS\\B.zip holds F_DHOUR.BTR more than once. Nothing was restored.");
    const Names list = AllGroups();
    // Run directly rather than through Restore, which expects success.
    ops.SetOperation(vm7740::opRestoreBackup, "B", &list, "C:\\BACKUPS");
    ops.Run();
    EXPECT_FALSE(ops.Succeeded());
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo"}), hours);
    EXPECT_EQ(Files(), before) << "no file of the data directory was written, not even the dictionary";
}

// Every file of a restore is checked before it takes a table's place: text named like a table, or another
// table's records under its name, stay out, said in one box; the files that fit are restored.
TEST_F(LiveBackupTest, OnlyDataFilesOfTheirTablesReplaceTablesAndTheOthersAreSaidOnce) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", rtl::EncodeDate(2024, 3, 10)}, {"SerialNo", 1}});
    Add("AUDIT_TRAIL", {{"OprDate", rtl::EncodeDate(2024, 3, 10)}, {"OprTime", 60}, {"SerialNo", 1}});
    // MisfitBackup writes the backup and returns the single box text that its restore must show.
    const std::string box = MisfitBackup("Misfits");
    // After the backup the audit trail holds two rows; a restored audit trail holds one.
    Add("AUDIT_TRAIL", {{"OprDate", rtl::EncodeDate(2024, 3, 11)}, {"OprTime", 60}, {"SerialNo", 1}});
    const Names employees = Employees();
    const Names hours = Rows("DLY_HOUR", {"EmpNo", "CalcDate"});
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithType(ui::mtError).WithText(box);
    Restore({"f_empmst", "f_dhour", "f_audit"}, "Misfits");
    ui::SaveBoxScreenshot(responder.Boxes().back().Box, "vm7740_restore_misfits");
    // Only the misfit box is shown: one box names every misfit file.
    EXPECT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(Employees(), employees);
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), hours);
    EXPECT_EQ(Rows("AUDIT_TRAIL", {"OprDate"}).size(), 1u) << "the audit trail fits and is restored";
}

}  // namespace
}  // namespace vm7740test
