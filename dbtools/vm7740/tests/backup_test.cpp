/*
 * Exercises the backup operation of TDBOperations: the name and count helpers, the zip's entries
 * and comment, the progress view, the auto-backup log, cleanup of leftover staging folders and
 * temporary zips, overwrite prompts, numbered names for unattended runs, disk faults, cancel and
 * per-item failures. Each BackupTest case starts from a private data directory that the ODBC.INI
 * DataDirectory key points at. It runs the backup through SetOperation then Run, and checks
 * Succeeded together with the files and log lines left behind. Interactive runs need a
 * TGTestResponder queued with the exact message boxes expected, in the order they appear.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "OperationsFixture.h"
#include "platform/zip/ZipError.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;
using vm7740::TDBOperations;

// ForceExtension drops everything from the first dot on, so "my.backup.old" becomes "my.zip" and
// an empty name yields just ".zip".
TEST(DBOperationsNames, ForceExtensionAndCountFiles) {
    const struct {
        const char* name;
        const char* result;
    } cases[] = {{"Backup", "Backup.zip"}, {"my.backup.old", "my.zip"}, {"", ".zip"}, {"a.b.c", "a.zip"}};
    for (const auto& c : cases) EXPECT_EQ(TDBOperations::ForceExtension(c.name, "zip"), c.result) << c.name;

    testsupport::TempRoot root;
    fs::create_directories(win::MapPath("C:\\D"));
    for (const char* f : {"a.BTR", "b.btr", "FILE.DDF", "c.txt"}) std::ofstream(win::MapPath("C:\\D") + "/" + f) << "x";
    // The mask's extension matches without regard to case: a.BTR and b.btr count, c.txt and
    // FILE.DDF do not.
    EXPECT_EQ(TDBOperations::CountFiles("C:\\D\\*.btr"), 2);
    EXPECT_EQ(TDBOperations::CountFiles("C:\\D\\*.DdF"), 1);
    EXPECT_EQ(TDBOperations::CountFiles("C:\\D\\*.rpt"), 0);
}

// A data directory of its own: two tables, the dictionary's file table, the punch copy and no poller log.
class BackupTest : public OperationsTest {
protected:
    // Copies both tables and FILE.DDF from the live directory into C:\BKDATA, adds the punch copy
    // and points DataDirectory there, so backups read this copy and not the fixture's live data.
    void SetUp() override {
        OperationsTest::SetUp();
        const std::string live = win::MapPath("C:\\APPS\\HORALIS");
        const std::string data = win::MapPath("C:\\BKDATA");
        fs::create_directories(data);
        fs::create_directories(win::MapPath("C:\\BACKUPS"));
        for (const char* f : {"f_empmst.btr", "f_dhour.btr", "FILE.DDF"}) fs::copy_file(live + "/" + f, data + "/" + f);
        Write("C:\\BKDATA\\vmpoll.bak", "punch copy");
        win::TIniFile("ODBC.INI").WriteString("TIME & ATTENDANCE", "DataDirectory", "C:\\BKDATA");
    }
    // Reports Succeeded rather than Run's result, because Run's value only says whether the dialog
    // closes.
    bool Backup(const std::string& name = "Backup") {
        ops.SetOperation(vm7740::opBackup, name, nullptr, kBackups);
        ops.Run();
        return ops.Succeeded();
    }
    // The prefix every log line gets from the clock the fixture sets.
    static std::string Stamped(const std::string& text) { return "04/Jul/2024 09:05:00 " + text; }

    static constexpr const char* kBackups = "C:\\BACKUPS";
    // Sixty-five '=' characters, written as the first log line of each run.
    const std::string kSeparator = std::string(65, '=');
};

// The staging folders' suffixes are read as process ids: 1 belongs to a running process, 999999999
// to none, so only the latter is removed.
TEST_F(BackupTest, InteractiveBackupZipsTheTablesDictionaryAndPunchCopyUnderBareNames) {
    // Private copies a killed run left behind go; those of a running process stay.
    const std::string data = win::MapPath("C:\\BKDATA");
    fs::create_directories(data + "/.vm7740-stage-999999999/x");
    fs::create_directories(data + "/.vm7740-stage-1");
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrYes).WithText(
        "Backing up the Horalis database can take a long time. Are you sure you want to backup Horalis database "
        "now? ");
    // The single Yes answers the confirmation; no overwrite box comes because Backup.zip does not
    // exist yet.
    ASSERT_TRUE(Backup());
    EXPECT_EQ(Entries("C:\\BACKUPS\\Backup.zip"), (Names{"f_dhour.btr", "f_empmst.btr", "FILE.DDF", "vmpoll.bak"}));
    // Date and time parts carry no zero padding, so five past nine shows as "9:5".
    EXPECT_EQ(Comment("C:\\BACKUPS\\Backup.zip"), "\n\rHoralis Backup File created on 7-4-2024    9:5");
    EXPECT_EQ(view.caption, "Backup Horalis Database");
    EXPECT_EQ(view.overallMax, 3);
    EXPECT_EQ(view.labels.back(), "Finished   ");
    // An interactive run logs only the separator, start and end lines; per-file lines appear only
    // unattended, as the next test shows.
    EXPECT_EQ(LogLines(),
              (Names{Stamped(kSeparator), Stamped("Started auto backup"), Stamped("Auto backup completed")}));
    // Nothing of this run's or the killed run's private copies is left beside the data.
    Names left;
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind(".vm7740-stage-", 0) == 0) left.push_back(e.path().filename());
    EXPECT_EQ(left, Names{".vm7740-stage-1"});
}

TEST_F(BackupTest, UnattendedBackupLogsEveryFileAndAMissingFolderIsNotCompleted) {
    ops.Unattended = true;
    ASSERT_TRUE(Backup());
    EXPECT_EQ(LogLines(),
              (Names{Stamped(kSeparator), Stamped("Started auto backup"), Stamped("f_dhour.btr backup completed."),
                     Stamped("f_empmst.btr backup completed."), Stamped("FILE.DDF backup completed."),
                     Stamped("vmpoll.bak backup completed."), Stamped("Auto backup completed")}));

    // Removing the log leaves only the failing run's lines for the check below.
    fs::remove(win::MapPath("C:\\Horalis\\AutoBackup.log"));
    ops.SetOperation(vm7740::opBackup, "Backup", nullptr, "C:\\NOWHERE");
    ops.Run();
    EXPECT_FALSE(ops.Succeeded());
    EXPECT_EQ(LogLines().back(), Stamped("Auto backup not completed"));
}

// Only the killed run's temporary zip, the one with a suffix after ".zip", may go; the look-alike
// ".zip.backup" and unrelated files stay.
TEST_F(BackupTest, ARunRemovesTheTemporaryZipAKilledRunLeftInItsFolder) {
    // An earlier run killed while writing 74202395.zip; beside it the user's own files.
    const std::string folder = win::MapPath(kBackups);
    const time_t longAgo = std::time(nullptr) - 3600;
    const std::pair<const char*, std::string> files[] = {
        {"74202395.zip.k3x9q2", std::string("PK\x03\x04", 4) + "f_empm"},
        {"74202395.zip.backup", "the user's copy"},
        {"notes.txt", "notes"}};
    for (const auto& [name, text] : files) {
        Write(std::string(kBackups) + "\\" + name, text);
        // Index 0 sets the access time and index 1 the modification time, both an hour back; flag
        // 0 follows links.
        const timespec times[2] = {{longAgo, 0}, {longAgo, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder + "/" + name).c_str(), times, 0), 0);
    }
    ops.Unattended = true;
    ASSERT_TRUE(Backup());
    Names left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename());
    // Sorting makes the comparison independent of directory order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (Names{"74202395.zip.backup", "Backup.zip", "notes.txt"}));
}

// No to the overwrite box fails the run and leaves the old bytes; Yes replaces them. Unattended
// runs never overwrite and take the next free numbered name instead.
TEST_F(BackupTest, AnExistingZipIsKeptOnNoAndByAnUnattendedRunOfTheSameMinute) {
    Write("C:\\BACKUPS\\Backup.zip", "old");
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrYes);
        responder.ExpectBox(ui::mrNo).WithText(
            "Backup file C:\\BACKUPS\\Backup.zip\n\ralready exists. Overwite "
            "existing backup file?");
        EXPECT_FALSE(Backup());
    }
    EXPECT_EQ(Read("C:\\BACKUPS\\Backup.zip"), "old");
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrYes);
        responder.ExpectBox(ui::mrYes);
        EXPECT_TRUE(Backup());
    }
    const std::string interactive = Read("C:\\BACKUPS\\Backup.zip");
    // The same minute, so the same name and zip comment: the zip is another run's all the same and is kept.
    ops.Unattended = true;
    ASSERT_TRUE(Backup());
    EXPECT_EQ(Read("C:\\BACKUPS\\Backup.zip"), interactive);
    // The first free numbered name is _2, then _3, each holding all four entries.
    EXPECT_EQ(Entries("C:\\BACKUPS\\Backup_2.zip").size(), 4u);
    ASSERT_TRUE(Backup());
    EXPECT_EQ(Entries("C:\\BACKUPS\\Backup_3.zip").size(), 4u);
}

// The unattended name is month, day, year, hour and minute without separators: 11 January and 1 November at
// 1:05 give one name, as do 1:15 and 11:05 of 1 July. The second run keeps the first zip.
TEST_F(BackupTest, AnUnattendedRunKeepsAnotherRunsZipOfTheSameName) {
    // Each pair is two moments whose unseparated name strings coincide. The second run must keep
    // the first zip and write name_2.
    ops.Unattended = true;
    const struct {
        rtl::TDateTime first, second;
        const char* name;
    } pairs[] = {
        {rtl::EncodeDate(2024, 1, 11) + rtl::EncodeTime(1, 5, 0, 0),
         rtl::EncodeDate(2024, 11, 1) + rtl::EncodeTime(1, 5, 0, 0), "111202415"},
        {rtl::EncodeDate(2024, 7, 1) + rtl::EncodeTime(1, 15, 0, 0),
         rtl::EncodeDate(2024, 7, 1) + rtl::EncodeTime(11, 5, 0, 0), "712024115"},
    };
    for (const auto& p : pairs) {
        // Labels any failure inside the loop with the pair's name.
        SCOPED_TRACE(p.name);
        clock.SetNow(p.first);
        ASSERT_TRUE(Backup(p.name));
        const std::string first = Read(std::string("C:\\BACKUPS\\") + p.name + ".zip");
        clock.SetNow(p.second);
        ASSERT_TRUE(Backup(p.name));
        EXPECT_EQ(Read(std::string("C:\\BACKUPS\\") + p.name + ".zip"), first);
        // The comment carries separate date and time fields, so it tells the two moments apart
        // where the name cannot.
        EXPECT_NE(Comment(std::string("C:\\BACKUPS\\") + p.name + "_2.zip"),
                  Comment(std::string("C:\\BACKUPS\\") + p.name + ".zip"));
    }
}

TEST_F(BackupTest, AFailedWriteShowsTheErrorInteractivelyAndEndsTheUnattendedRunAsNotCompleted) {
    // The first hook answers ENOSPC for every path, so every write of the zip fails.
    archive::SetDiskFaults({[](const std::string&) { return ENOSPC; }, {}});
    // Clears the fault hooks on scope exit, even when an ASSERT returns from the test early.
    struct Restore {
        ~Restore() { archive::SetDiskFaults({}); }
    } restore;
    ops.SetOperation(vm7740::opBackup, "Backup", nullptr, kBackups);
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrYes);
        responder.ExpectBox(ui::mrOk).WithType(ui::mtError);
        EXPECT_FALSE(ops.Run()) << "the dialog stays open after an interactive error";
        EXPECT_FALSE(ops.Succeeded());
        EXPECT_FALSE(view.cancelShown) << "Close is offered";
    }
    ops.Unattended = true;
    // Unattended errors go to stderr instead of a message box, so the output is captured to look
    // for the zip's name.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ops.Run()) << "an unattended run closes the dialog";
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ops.Succeeded());
    EXPECT_NE(err.find("Backup.zip"), std::string::npos) << err;
    EXPECT_EQ(LogLines().back(), Stamped("Auto backup not completed"));
    // A failed write leaves no partial zip under the final name.
    EXPECT_FALSE(Exists("C:\\BACKUPS\\Backup.zip"));
}

// onMessages fires while the zip is being written, so Cancel is clicked at the first chance. The
// two Yes boxes are the confirmation and the overwrite; the last box shows the abort error text
// plus a period.
TEST_F(BackupTest, ACancelStopsTheZipWithItsAbortErrorAndOffersClose) {
    Write("C:\\BACKUPS\\Backup.zip", "old");
    view.onMessages = [&] { ops.btnCancelClick(); };
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrYes);
    responder.ExpectBox(ui::mrYes);
    responder.ExpectBox(ui::mrOk).WithText(archive::ErrorText(archive::kZipUserAbort) + ".");
    ops.SetOperation(vm7740::opBackup, "Backup", nullptr, kBackups);
    EXPECT_FALSE(ops.Run()) << "the dialog stays open until Close";
    EXPECT_FALSE(view.cancelShown);
    // The cancelled write does not touch the existing zip.
    EXPECT_EQ(Read("C:\\BACKUPS\\Backup.zip"), "old") << "the old backup stays whole";
}

// Interactively, a file that cannot be added gives two boxes, the first naming file and zip and
// the second the system error text, and the run still succeeds. Unattended, it is logged and the
// run is not completed.
TEST_F(BackupTest, ItemFailuresAreShownOrLoggedAndADuplicateWarningIsSilencedByYes) {
    // A file the backup cannot take: the punch copy is a link to nothing.
    fs::remove(win::MapPath("C:\\BKDATA\\vmpoll.bak"));
    // A dangling link makes vmpoll.bak unreadable while its name stays in the folder.
    fs::create_symlink(win::MapPath("C:\\BKDATA") + "/gone", win::MapPath("C:\\BKDATA") + "/vmpoll.bak");
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrYes);
        responder.ExpectBox(ui::mrOk).WithText("Cannot add vmpoll.bak to C:\\BACKUPS\\Backup.zip");
        responder.ExpectBox(ui::mrOk).WithText("No such file or directory");
        EXPECT_TRUE(Backup());
    }
    ops.Unattended = true;
    EXPECT_FALSE(Backup()) << "unattended, a file left out is a backup not completed";
    const Names log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), Stamped("File vmpoll.bak not added to backup.")), log.end());
    EXPECT_EQ(log.back(), Stamped("Auto backup not completed"));

    ops.Unattended = false;
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrYes).WithCaption("Warning").WithText(
            "Cannot Addf_dhour.btr. Would create a duplicate file name.Ignore Future future duplicate "
            "warnings?");
        // Only one box is queued, so after Yes the second identical duplicate failure must show
        // nothing.
        ops.HXZipperProcessItemFailure("f_dhour.btr", archive::TProcessType::ptAdd, archive::TErrorClass::ecOwn,
                                       archive::kZipDuplicateName);
        ops.HXZipperProcessItemFailure("f_dhour.btr", archive::TProcessType::ptAdd, archive::TErrorClass::ecOwn,
                                       archive::kZipDuplicateName);
    }
}

}  // namespace
}  // namespace vm7740test
