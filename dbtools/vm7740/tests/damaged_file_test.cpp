// A table file with one damaged page, as a failing disk block leaves it: its header and specification read, so
// it opens and copies like any other, and only a read that reaches the page meets the damage. A backup, a
// restore, a restore of an archive and a merge read every page of each table file before they zip it, put it
// in place, switch to it or merge it: each refuses the file by name and nothing live changes. The same cases
// run with the data directory on a database server.
#include <cstdlib>
#include <filesystem>

#include "OperationsFixture.h"
#include "dbtools/vm7740/BackupLog.h"
#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/LiveFiles.h"
#include "platform/db/DataFileCheck.h"
#include "platform/testing/DamagedPage.h"
#include "platform/ui/Screenshot.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;

enum class Operation { Backup, Restore, RestoreArchive, Merge };

class DamagedFileTest : public OperationsTest, public ::testing::WithParamInterface<Operation> {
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

    // C:\BACKUPS\<name>.zip: a copy of every data file, its hours holding one more row than the live table and
    // its punches with one damaged page. Answers the line that names the damaged file.
    std::string DamagedZip(const std::string& name) {
        const std::string folder = "C:\\DAMAGED\\" + name;
        fs::create_directories(win::MapPath(folder));
        for (const char* mask : {"*.btr", "*.ddf"})
            for (const std::string& file : vm7740::LiveDataFiles(kData, mask))
                EXPECT_EQ(btrieve::CopyDataFile(std::string(kData) + "\\" + file, folder + "\\" + file), 0) << file;
        Add(folder + "\\" + kHours, {{"EmpNo", "E1"}, {"CalcDate", d + 5}, {"SerialNo", 1}});
        const std::string copy = win::MapPath(folder) + "/" + kPunches;
        EXPECT_GT(testsupport::DamageLeafPage(copy), 1);
        MakeZip("C:\\BACKUPS\\" + name + ".zip", folder);
        const std::string damage = db::DataFileDamage(copy);
        EXPECT_EQ(damage.rfind("is damaged: ", 0), 0u) << damage;
        return std::string(kPunches) + " " + damage;
    }

    static constexpr const char* kData = "C:\\APPS\\HORALIS";
    static constexpr const char* kRestored = "C:\\RESTORED";
    static constexpr const char* kPunches = "f_dpunch.btr";
    static constexpr const char* kHours = "f_dhour.btr";
};

TEST_P(DamagedFileTest, IsRefusedByNameAndNothingLiveChanges) {
    ui::TGTestResponder responder;
    switch (GetParam()) {
        case Operation::Backup: {
            // A table on a server keeps no pages of a file: its export is written afresh from its rows and checked
            // as the copy of a file is (Storage::CheckPages).
            if (OnServer()) GTEST_SKIP() << "no live table on a server has a page to damage";
            const std::string live = win::MapPath(kData) + "/" + kPunches;
            ASSERT_GT(testsupport::DamageLeafPage(live), 1);
            const std::string damage = std::string(kPunches) + " " + db::DataFileDamage(live);
            responder.ExpectBox(ui::mrYes);
            responder.ExpectBox(ui::mrOk)
                .WithType(ui::mtError)
                .WithText("Cannot add " + std::string(kPunches) + " to C:\\BACKUPS\\B.zip");
            responder.ExpectBox(ui::mrOk).WithType(ui::mtError).WithText(damage);
            ops.SetOperation(vm7740::opBackup, "B", nullptr, "C:\\BACKUPS");
            EXPECT_TRUE(ops.Run());
            EXPECT_FALSE(ops.Succeeded());
            const Names entries = Entries("C:\\BACKUPS\\B.zip");
            EXPECT_EQ(std::count(entries.begin(), entries.end(), kPunches), 0);
            EXPECT_EQ(std::count(entries.begin(), entries.end(), kHours), 1) << "the other files are zipped";
            const Names log = LogLines();
            ASSERT_FALSE(log.empty());
            EXPECT_NE(log.back().find(vm7740::kBackupNotCompleted), std::string::npos) << log.back();
            for (const std::string& line : log)
                EXPECT_EQ(line.find(vm7740::kBackupCompleted), std::string::npos) << line;
            break;
        }
        case Operation::Restore: {
            const std::string damage = DamagedZip("B");
            const Names before = Live();
            responder.ExpectBox(ui::mrOk)
                .WithType(ui::mtError)
                .WithText(
                    "These files of C:\\BACKUPS\\B.zip are not whole data files of their tables and were not "
                    "restored:\r\n" +
                    damage);
            responder.ExpectBox(ui::mrNo).WithText(
                "The backup C:\\BACKUPS\\B.zip also holds 1 table that no group restores: schbckup.btr.\r\nRestore "
                "it too?");
            const Names list{"f_dpunch"};
            ops.SetOperation(vm7740::opRestoreBackup, "B", &list, "C:\\BACKUPS");
            ops.Run();
            ui::SaveBoxScreenshot(responder.Boxes().front().Box, "vm7740_restore_damaged_page");
            EXPECT_EQ(Live(), before);
            break;
        }
        case Operation::RestoreArchive: {
            const std::string damage = DamagedZip("A");
            const Names before = Live();
            responder.ExpectBox(ui::mrOk)
                .WithType(ui::mtError)
                .WithText("The archive C:\\BACKUPS\\A.zip could not be restored into C:\\RESTORED:\r\n" + damage +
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
            const std::string damage = DamagedZip("M");
            const Names before = Live();
            responder.ExpectBox(ui::mrOk)
                .WithType(ui::mtError)
                .WithText("The archive C:\\BACKUPS\\M.zip holds files that cannot be merged:\r\n" + damage +
                          "\r\nNothing was merged.");
            ops.SetOperation(vm7740::opMerge, "M", nullptr, "C:\\BACKUPS");
            ops.Run();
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
    }
}

std::string OperationName(const ::testing::TestParamInfo<Operation>& info) {
    static const char* const kNames[] = {"Backup", "Restore", "RestoreArchive", "Merge"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Operations, DamagedFileTest,
                         ::testing::Values(Operation::Backup, Operation::Restore, Operation::RestoreArchive,
                                           Operation::Merge),
                         OperationName);

}  // namespace
}  // namespace vm7740test
