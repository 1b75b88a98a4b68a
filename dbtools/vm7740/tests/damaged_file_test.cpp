// A table file damaged as a failing disk or a copy stopped part-way leaves it: one damaged page (its header and
// specification read, so it opens and copies like any other, and only a read that reaches the page meets the
// damage), or a file the engine no longer opens at all (its first page zeroed, cut at a page boundary, a header
// that counts pages past its end, 0 bytes); or changed where every page check passes: one bit of a record's key
// flipped (the key the file keeps for the record left as it was) or a byte of its schema's text. A scheduled and an
// interactive backup, a restore, a restore of an archive, a merge and an archive each check every table file before
// they zip it, put it in place, switch to it, merge it or move a row: each refuses the file by name and nothing live
// changes. The cases on copies run with the data directory on a database server too.
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "OperationsFixture.h"
#include "UnattendedRun.h"
#include "dbtools/vm7740/BackupLog.h"
#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/LiveFiles.h"
#include "platform/db/DataFileCheck.h"
#include "platform/testing/DamagedFile.h"
#include "platform/ui/Screenshot.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;
using testsupport::Damage;

enum class Operation { RunBackup, Backup, Restore, RestoreArchive, Merge, Archive };

class DamagedFileFixture : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        for (const char* folder : {"C:\\BACKUPS", kRestored}) fs::create_directories(win::MapPath(folder));
        Add("EMP_MASTER", {{"EmpNo", "E1"}});
        Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d}, {"SerialNo", 1}});
        // Punches over more than one page of the file.
        db::TtbTable punches;
        punches.SetDatabaseName("Time & Attendance");
        punches.SetTableName("DLY_PUNCH");
        punches.Open();
        for (int i = 0; i < 60; ++i) {
            punches.Append();
            punches.FieldByName("EmpNo")->SetAsString("E1");
            punches.FieldByName("CalcDate")->SetAsDateTime(d + i);
            punches.FieldByName("SerialNo")->SetAsInteger(1);
            punches.FieldByName("ActlDate")->SetAsDateTime(d + i);
            punches.FieldByName("ActlTime")->SetAsInteger(480);
            punches.FieldByName("Reason")->SetAsString("PUNCH " + std::to_string(i));
            punches.Post();
        }
        punches.Close();
    }

    static bool OnServer() { return std::getenv("HORALIS_INSTALL_SERVER") != nullptr; }

    // What a refused operation must leave as it was: the tables it would write and the switch to an archive.
    static Names Live() {
        Names live = Rows("DLY_PUNCH", {"EmpNo", "CalcDate", "Reason"});
        for (const std::string& row : Rows("DLY_HOUR", {"EmpNo", "CalcDate"})) live.push_back("hours " + row);
        for (const char* file : {"ODBC.INI", "VM7740.INI", "HORALIS.INI"}) {
            const std::string path = std::string("C:\\WINDOWS\\") + file;
            live.push_back(std::string(file) + ":" + (Exists(path) ? Read(path) : "<none>"));
        }
        return live;
    }

    // The line that names a damaged file: the file, then its damage in the words each kind is told by.
    static std::string DamageLine(const std::string& path, Damage damage) {
        const std::string said = db::DataFileDamage(path);
        static const std::pair<Damage, const char*> kWords[] = {
            {Damage::LeafPage, "is damaged: "},
            {Damage::FirstPageZeroed, "is damaged: its first page is blank: it holds no header"},
            {Damage::CutAtPage, "is damaged: its header counts "},
            {Damage::PageCountPastEnd, "is damaged: its header counts "},
            {Damage::Empty, "is damaged: it is empty (0 bytes)"},
            {Damage::KeyBitFlipped, "is damaged: the record at position "},
            {Damage::SchemaText, "is damaged: its tables are not those the engine makes for its specification"},
        };
        for (const auto& [kind, words] : kWords)
            if (kind == damage) {
                EXPECT_EQ(said.rfind(words, 0), 0u) << said;
            }
        return std::string(kPunches) + " " + said;
    }

    // The live punches damaged as the kind says; answers the line that names them.
    static std::string DamageLivePunches(Damage damage) {
        const std::string live = win::MapPath(kData) + "/" + kPunches;
        EXPECT_TRUE(testsupport::DamageDataFile(live, damage));
        return DamageLine(live, damage);
    }

    // C:\DAMAGED\<name>: a copy of every data file, its hours holding one more row than the live table.
    std::string CopyOfTheData(const std::string& name) {
        const std::string folder = "C:\\DAMAGED\\" + name;
        fs::create_directories(win::MapPath(folder));
        for (const char* mask : {"*.btr", "*.ddf"})
            for (const std::string& file : vm7740::LiveDataFiles(kData, mask))
                EXPECT_EQ(btrieve::CopyDataFile(std::string(kData) + "\\" + file, folder + "\\" + file), 0) << file;
        Add(folder + "\\" + kHours, {{"EmpNo", "E1"}, {"CalcDate", d + 5}, {"SerialNo", 1}});
        return folder;
    }

    // C:\BACKUPS\<name>.zip: the copy of the data with its punches damaged as the kind says. Answers the line
    // that names the damaged file.
    std::string DamagedZip(const std::string& name, Damage damage) {
        const std::string folder = CopyOfTheData(name);
        const std::string copy = win::MapPath(folder) + "/" + kPunches;
        EXPECT_TRUE(testsupport::DamageDataFile(copy, damage));
        MakeZip("C:\\BACKUPS\\" + name + ".zip", folder);
        return DamageLine(copy, damage);
    }

    static constexpr const char* kData = "C:\\APPS\\HORALIS";
    static constexpr const char* kRestored = "C:\\RESTORED";
    static constexpr const char* kPunches = "f_dpunch.btr";
    static constexpr const char* kHours = "f_dhour.btr";
};

class DamagedFileTest : public DamagedFileFixture,
                        public ::testing::WithParamInterface<std::tuple<Operation, Damage>> {};

TEST_P(DamagedFileTest, IsRefusedByNameAndNothingLiveChanges) {
    const auto [operation, damage] = GetParam();
    ui::TGTestResponder responder;
    switch (operation) {
        case Operation::RunBackup: {
            if (OnServer()) GTEST_SKIP() << "no live table on a server has a page to damage";
            const std::string line = DamageLivePunches(damage);
            win::TIniFile("HORALIS.INI").WriteString("Scheduled Backup", "BackupLocation", "C:\\BACKUPS");
            std::string errors;
            EXPECT_EQ(RunVm7740Unattended("RUNBACKUP", root.File("stderr.txt"), errors), 2);
            EXPECT_EQ(errors, "Database Maintenance: Auto backup not completed: " + line + "\n");
            const Names zips = List("C:\\BACKUPS");
            ASSERT_EQ(zips.size(), 1u);
            const Names entries = Entries("C:\\BACKUPS\\" + zips[0]);
            EXPECT_EQ(std::count(entries.begin(), entries.end(), kPunches), 0);
            EXPECT_EQ(std::count(entries.begin(), entries.end(), kHours), 1) << "the other files are zipped";
            Names log = LogLines();
            ASSERT_GE(log.size(), 3u);
            for (std::string& entry : log)
                entry = entry.substr(std::min(entry.size(), std::string("dd/mmm/yyyy hh:nn:ss ").size()));
            EXPECT_NE(std::find(log.begin(), log.end(), line), log.end());
            EXPECT_NE(std::find(log.begin(), log.end(), "File f_dpunch.btr not added to backup."), log.end());
            EXPECT_EQ(log.back(), vm7740::kBackupNotCompleted);
            EXPECT_EQ(std::find(log.begin(), log.end(), vm7740::kBackupCompleted), log.end());
            break;
        }
        case Operation::Backup: {
            // A table on a server keeps no pages of a file: its export is written afresh from its rows and checked
            // as the copy of a file is (Storage::CheckPages).
            if (OnServer()) GTEST_SKIP() << "no live table on a server has a page to damage";
            const std::string line = DamageLivePunches(damage);
            responder.ExpectBox(ui::mrYes);
            responder.ExpectBox(ui::mrOk)
                .WithType(ui::mtError)
                .WithText("Cannot add " + std::string(kPunches) + " to C:\\BACKUPS\\B.zip");
            responder.ExpectBox(ui::mrOk).WithType(ui::mtError).WithText(line);
            ops.SetOperation(vm7740::opBackup, "B", nullptr, "C:\\BACKUPS");
            EXPECT_TRUE(ops.Run());
            EXPECT_FALSE(ops.Succeeded());
            const Names entries = Entries("C:\\BACKUPS\\B.zip");
            EXPECT_EQ(std::count(entries.begin(), entries.end(), kPunches), 0);
            EXPECT_EQ(std::count(entries.begin(), entries.end(), kHours), 1) << "the other files are zipped";
            const Names log = LogLines();
            ASSERT_FALSE(log.empty());
            EXPECT_NE(log.back().find(vm7740::kBackupNotCompleted), std::string::npos) << log.back();
            for (const std::string& entry : log)
                EXPECT_EQ(entry.find(vm7740::kBackupCompleted), std::string::npos) << entry;
            break;
        }
        case Operation::Restore: {
            const std::string line = DamagedZip("B", damage);
            const Names before = Live();
            responder.ExpectBox(ui::mrOk)
                .WithType(ui::mtError)
                .WithText(
                    "These files of C:\\BACKUPS\\B.zip are not whole data files of their tables and were not "
                    "restored:\r\n" +
                    line);
            responder.ExpectBox(ui::mrNo).WithText(
                "The backup C:\\BACKUPS\\B.zip also holds 1 table that no group restores: schbckup.btr.\r\nRestore "
                "it too?");
            const Names list{"f_dpunch"};
            ops.SetOperation(vm7740::opRestoreBackup, "B", &list, "C:\\BACKUPS");
            ops.Run();
            if (damage == Damage::LeafPage)
                ui::SaveBoxScreenshot(responder.Boxes().front().Box, "vm7740_restore_damaged_page");
            EXPECT_EQ(Live(), before);
            break;
        }
        case Operation::RestoreArchive: {
            const std::string line = DamagedZip("A", damage);
            const Names before = Live();
            responder.ExpectBox(ui::mrOk)
                .WithType(ui::mtError)
                .WithText("The archive C:\\BACKUPS\\A.zip could not be restored into C:\\RESTORED:\r\n" + line +
                          "\r\nThe suite stays on its own data.");
            ops.SetRestoreFolder(kRestored);
            ops.SetOperation(vm7740::opRestoreArchive, "A", nullptr, "C:\\BACKUPS");
            ops.Run();
            EXPECT_FALSE(ops.Succeeded());
            EXPECT_EQ(Live(), before);
            EXPECT_EQ(buttons.disabled, 0);
            EXPECT_TRUE(fs::is_empty(win::MapPath(kRestored))) << "no part of the copy stays";
            break;
        }
        case Operation::Merge: {
            const std::string line = DamagedZip("M", damage);
            const Names before = Live();
            responder.ExpectBox(ui::mrOk)
                .WithType(ui::mtError)
                .WithText("The archive C:\\BACKUPS\\M.zip holds files that cannot be merged:\r\n" + line +
                          "\r\nNothing was merged.");
            ops.SetOperation(vm7740::opMerge, "M", nullptr, "C:\\BACKUPS");
            ops.Run();
            if (damage == Damage::LeafPage)
                ui::SaveBoxScreenshot(responder.Boxes().back().Box, "vm7740_merge_damaged_page");
            EXPECT_FALSE(ops.Succeeded());
            EXPECT_EQ(Live(), before) << "not even the hours, merged before the punches";

            // The same archive with its punches whole merges its hours.
            ASSERT_EQ(
                btrieve::CopyDataFile(std::string(kData) + "\\" + kPunches, "C:\\DAMAGED\\M\\" + std::string(kPunches)),
                0);
            fs::remove(win::MapPath("C:\\BACKUPS\\M.zip"));
            MakeZip("C:\\BACKUPS\\M.zip", "C:\\DAMAGED\\M");
            ops.Run();
            EXPECT_TRUE(ops.Succeeded());
            EXPECT_EQ(Rows("DLY_HOUR", {"CalcDate"}).size(), 2u);
            break;
        }
        case Operation::Archive: {
            if (OnServer()) GTEST_SKIP() << "no live table on a server has a page to damage";
            const std::string line = DamageLivePunches(damage);
            const std::string punches = Read(std::string(kData) + "\\" + kPunches);
            const Names hours = Rows("DLY_HOUR", {"EmpNo", "CalcDate"});
            archive.DeleteArchived = true;
            ops.SetArchiveRange(d - 1, d + 100);
            responder.ExpectBox(ui::mrOk)
                .WithType(ui::mtError)
                .WithText("The data directory C:\\APPS\\HORALIS holds files that cannot be archived:\r\n" + line +
                          "\r\nNothing was archived.");
            ops.SetOperation(vm7740::opArchive, "Arch", nullptr, kArchive);
            ops.Run();
            if (damage == Damage::FirstPageZeroed)
                ui::SaveBoxScreenshot(responder.Boxes().back().Box, "vm7740_archive_damaged_file");
            EXPECT_FALSE(ops.Succeeded());
            EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), hours) << "no row moved";
            EXPECT_EQ(Read(std::string(kData) + "\\" + kPunches), punches);
            EXPECT_TRUE(List(kArchive).empty()) << "neither a zip nor a copy";
            break;
        }
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Operation, Damage>>& info) {
    static const char* const kNames[] = {"RunBackup", "Backup", "Restore", "RestoreArchive", "Merge", "Archive"};
    return std::string(kNames[static_cast<int>(std::get<0>(info.param))]) + "_" +
           testsupport::DamageName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Operations, DamagedFileTest,
                         ::testing::Combine(::testing::Values(Operation::RunBackup, Operation::Backup,
                                                              Operation::Restore, Operation::RestoreArchive,
                                                              Operation::Merge, Operation::Archive),
                                            ::testing::ValuesIn(testsupport::kDamages)),
                         CaseName);

// A merge writes into the live tables: one that is damaged refuses the whole merge before its first row, as a
// damaged copy does. A copy is read in the layout of the table it is merged into: another table's records
// under its name refuse the merge too.
TEST_F(DamagedFileFixture, AMergeIntoADamagedTableOrFromAnotherTablesRecordsMergesNothing) {
    ui::TGTestResponder responder;
    const std::string folder = CopyOfTheData("M");
    const std::string whole = Read(std::string(kData) + "\\" + kPunches);

    // The employee master's records under the punches' name.
    ASSERT_EQ(btrieve::CopyDataFile(std::string(kData) + "\\f_empmst.btr", folder + "\\" + kPunches), 0);
    MakeZip("C:\\BACKUPS\\M.zip", folder);
    const Names before = Live();
    responder.ExpectBox(ui::mrOk)
        .WithType(ui::mtError)
        .WithText(
            "The archive C:\\BACKUPS\\M.zip holds files that cannot be merged:\r\nf_dpunch.btr holds records "
            "of another table than DLY_PUNCH\r\nNothing was merged.");
    ops.SetOperation(vm7740::opMerge, "M", nullptr, "C:\\BACKUPS");
    ops.Run();
    EXPECT_FALSE(ops.Succeeded());
    EXPECT_EQ(Live(), before);

    // The copies whole, the live punches damaged.
    ASSERT_EQ(btrieve::CopyDataFile(std::string(kData) + "\\" + kPunches, folder + "\\" + kPunches), 0);
    fs::remove(win::MapPath("C:\\BACKUPS\\M.zip"));
    MakeZip("C:\\BACKUPS\\M.zip", folder);
    const std::string line = DamageLivePunches(Damage::LeafPage);
    const std::string damaged = Read(std::string(kData) + "\\" + kPunches);
    ASSERT_NE(damaged, whole);
    responder.ExpectBox(ui::mrOk)
        .WithType(ui::mtError)
        .WithText("The archive C:\\BACKUPS\\M.zip cannot be merged into these tables of C:\\APPS\\HORALIS:\r\n" + line +
                  "\r\nNothing was merged.");
    ops.Run();
    EXPECT_FALSE(ops.Succeeded());
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}).size(), 1u) << "not even the hours, merged before the punches";
    EXPECT_EQ(Read(std::string(kData) + "\\" + kPunches), damaged);
}

}  // namespace
}  // namespace vm7740test
