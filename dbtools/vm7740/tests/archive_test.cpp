// The archive of a date range, its restore as the suite's data and its merge back into the live tables.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "OperationsFixture.h"
#include "dbtools/vm7740/ArchiveSwitch.h"
#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/LiveFiles.h"
#include "dbtools/vm7740/MaintenanceShell.h"
#include "dbtools/vm7740/RestoredCopy.h"
#include "platform/db/DataFileCheck.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/testing/DamagedFile.h"
#include "platform/testing/TrashInRoot.h"
#include "platform/win/DataAliases.h"
#include "platform/zip/ZipError.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;
using vm7740::kArchiveCopyTables;

// Each test starts from an installation where employee E1 has one daily-hours row and one audit
// row on each of the four days d-1 to d+2, with the archive range set to d to d+1. A run that
// deletes archived rows therefore moves exactly the middle two rows of each table and leaves d-1
// and d+2 live.
class ArchiveTest : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        // The employee master row lets the employee-indexed steps find E1. The access level row is
        // read back from a restored copy in RestoreArchiveSwitchesTheSuiteToAReadOnlyCopy.
        Add("EMP_MASTER", {{"EmpNo", "E1"}});
        Add("ACCESS_LEVEL", {{"ProgramNo", "VM8800"}, {"HXLevel", 1}, {"LevelRed", 0}});
        // With d being 10 March 2024, this adds rows for 9, 10, 11 and 12 March. The range 10 to
        // 11 set below takes in two of each table's four rows.
        for (int delta : {-1, 0, 1, 2}) {
            Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d + delta}, {"SerialNo", 1}});
            Add("AUDIT_TRAIL", {{"OprDate", d + delta}, {"OprTime", 60}, {"SerialNo", 1}});
        }
        // This snapshot of the untouched daily hours lets tests prove that a refused or failed run
        // left the live table exactly as it was.
        hours = Rows("DLY_HOUR", {"EmpNo", "CalcDate"});
        ops.SetArchiveRange(d, d + 1);
    }
    // The zip is always named Arch, and the operation's own success flag is the answer. Tests that
    // expect a box register it on a responder before calling this.
    bool Archive(const std::string& folder = kArchive) {
        ops.SetOperation(vm7740::opArchive, "Arch", nullptr, folder);
        ops.Run();
        return ops.Succeeded();
    }
    // The fixed entries the installation holds, then the copies of the given tables in the order they are added.
    static Names Expected(const Names& copied) {
        Names names;
        const std::string live = win::MapPath("C:\\APPS\\HORALIS");
        // Each fixed entry is a name pattern matched against the live data folder, so the expected
        // list follows the files the installation really holds.
        for (const std::string& entry : vm7740::kArchiveFixedEntries)
            for (const std::string& n : vm7740::MatchingFiles(live, entry)) names.push_back(n);
        // Copies are listed in kArchiveCopyTables order, not in the order of `copied`, so callers
        // may name the tables in any order.
        for (const std::string& table : kArchiveCopyTables)
            if (std::find(copied.begin(), copied.end(), table) != copied.end()) names.push_back(CopyFile(table));
        return names;
    }
    // A table's copy carries the file name of the table's live location. It is the same name in
    // the archive folder, in the zip and in a restored folder.
    static std::string CopyFile(const std::string& table) {
        return vm7740::LocationFileName(vm7740::GetTableLocation(table));
    }
    static Names Extracted(const std::string& zip, const std::string& entry, const Names& fields) {
        // The entry lands in C:\CHECK and is read by path through the data-access layer. A test
        // can thus see a zipped copy's rows without restoring the archive.
        archive::UnZipper unzipper;
        unzipper.SetBaseDirectory("C:\\CHECK");
        unzipper.SetFileName(zip);
        unzipper.ExtractFiles(entry);
        return Rows("C:\\CHECK\\" + entry, fields);
    }
    // This is emplaced, with a folder under the test's root, only by tests whose runs may delete a
    // restored copy's files.
    std::optional<testsupport::TrashInRoot> trash;
    // This gives the text Rows yields for E1's daily-hours row on d+delta. For example, Day(1) is
    // "E1|" followed by DateToStr of 11 March 2024.
    std::string Day(int delta) const { return "E1|" + rtl::DateToStr(d + delta); }
    // Restores the archive `zip` of C:\ARCHIVE into the folder as the archive dialog does.
    bool RestoreArchive(const std::string& folder = kRestored, const std::string& zip = "Arch") {
        // The restore folder has to be set before SetOperation and Run. The zip is named without
        // ".zip" and is looked for in C:\ARCHIVE.
        ops.SetRestoreFolder(folder);
        ops.SetOperation(vm7740::opRestoreArchive, zip, nullptr, kArchive);
        ops.Run();
        return ops.Succeeded();
    }
    // A copy restored into C:\RESTORED and Unarchive answered No to its trash question: the suite is back on
    // its data, the copy stays in its folder with its record.
    void EarlierCopy() {
        fs::create_directories(win::MapPath(kRestored));
        ui::TGTestResponder responder;
        ASSERT_TRUE(RestoreArchive());
        // Unarchive asks one "Confirm Multiple File Delete" question. Answering No keeps the
        // restored files in C:\RESTORED.
        responder.ExpectBox(ui::mrNo).WithCaption("Confirm Multiple File Delete");
        ASSERT_TRUE(vm7740::Unarchive());
        // The switch no longer points at the copy, yet its record is still found. That record is
        // what lets a later restore go into that folder again.
        ASSERT_FALSE(vm7740::ReadArchiveSwitch().OnRestoredCopy());
        ASSERT_TRUE(vm7740::RestoredCopyNames(kRestored));
    }
    // The three INI files of the switch.
    static std::string Inis() {
        std::string all;
        for (const char* file : {"ODBC.INI", "VM7740.INI", "HORALIS.INI"}) {
            const std::string path = std::string("C:\\WINDOWS\\") + file;
            all += std::string(file) + ":" + (Exists(path) ? Read(path) : "<none>") + "\n";
        }
        return all;
    }
    static constexpr const char* kRestored = "C:\\RESTORED";
    Names hours;
};

TEST_F(ArchiveTest, TheLiveDataFolderInAnySpellingIsRefusedWithoutAMessage) {
    // The link makes C:\ARCHIVE\live a spelling of the data directory that only resolving links
    // reveals.
    fs::create_directory_symlink(win::MapPath("C:\\APPS\\HORALIS"), win::MapPath("C:\\ARCHIVE") + "/live");
    // The four spellings are a trailing backslash, lower case, a ".." step and the link.
    for (const char* folder :
         {"C:\\APPS\\HORALIS\\", "c:\\apps\\horalis", "C:\\APPS\\HORALIS\\..\\HORALIS", "C:\\ARCHIVE\\live"}) {
        SCOPED_TRACE(folder);
        // The responder expects no box, matching the claim that these refusals show no message.
        ui::TGTestResponder responder;
        EXPECT_FALSE(Archive(folder));
        EXPECT_FALSE(Exists("C:\\APPS\\HORALIS\\Arch.zip"));
    }
    // The alias's folder while ODBC.INI names another.
    fs::create_directories(win::MapPath("C:\\OTHER"));
    // The copy makes C:\OTHER a real data folder for ODBC.INI to name, while the alias itself
    // still resolves to C:\APPS\HORALIS.
    fs::copy(win::MapPath("C:\\APPS\\HORALIS"), win::MapPath("C:\\OTHER"), fs::copy_options::recursive);
    win::TIniFile("ODBC.INI").WriteString("TIME & ATTENDANCE", "DataDirectory", "C:\\OTHER");
    ASSERT_EQ(win::AliasPhysicalName("Time & Attendance").value_or(""), "C:\\APPS\\HORALIS");
    ui::TGTestResponder responder;
    // The alias's folder is refused even though ODBC.INI now names another folder, and the live
    // daily hours stay as they were.
    EXPECT_FALSE(Archive("C:\\APPS\\HORALIS"));
    EXPECT_FALSE(Exists("C:\\APPS\\HORALIS\\Arch.zip"));
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), hours);
}

TEST_F(ArchiveTest, AMissingFolderOrOneHoldingACopysNameStopsBeforeAnythingIsCreated) {
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrOk).WithText("ERROR: INVALID DIRECTORY SPECIFIED: C:\\NOWHERE");
        EXPECT_FALSE(Archive("C:\\NOWHERE"));
    }
    // A file bearing the daily-hours copy's name is enough to stop the run before any copy or zip
    // is made.
    Write("C:\\ARCHIVE\\F_DHOUR.BTR", "someone's file");
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrOk).WithText("The folder C:\\ARCHIVE already holds F_DHOUR.BTR.");
        EXPECT_FALSE(Archive());
    }
    // Afterwards that file is still the only one in the folder, and its text is unchanged.
    EXPECT_EQ(List(kArchive), Names{"F_DHOUR.BTR"});
    EXPECT_EQ(Read("C:\\ARCHIVE\\F_DHOUR.BTR"), "someone's file");
}

TEST_F(ArchiveTest, AFullRunZipsTheFixedEntriesAndTheNineCopiesAndTakesTheRangeOutOfTheLiveTables) {
    // DeleteArchived makes the run also take the range's rows out of the live tables.
    archive.DeleteArchived = true;
    ui::TGTestResponder responder;
    ASSERT_TRUE(Archive());
    EXPECT_EQ(Entries("C:\\ARCHIVE\\Arch.zip"), Expected(kArchiveCopyTables));
    EXPECT_EQ(Comment("C:\\ARCHIVE\\Arch.zip"), "Horalis Archive File");
    // The copies are made in the folder, zipped, and then removed, so only the zip is left.
    EXPECT_EQ(List(kArchive), Names{"Arch.zip"}) << "the copies are gone from the folder";
    // The zipped hours copy holds exactly the range, days 0 and 1. Days -1 and 2 stay live, as the
    // next line checks.
    EXPECT_EQ(Extracted("C:\\ARCHIVE\\Arch.zip", CopyFile("DLY_HOUR"), {"EmpNo", "CalcDate"}), (Names{Day(0), Day(1)}));
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), (Names{Day(-1), Day(2)}));
    // Of the four audit rows, the two dated inside the range have left the live table.
    EXPECT_EQ(Rows("AUDIT_TRAIL", {"OprDate"}).size(), 2u);
    EXPECT_EQ(view.caption, "Archive Horalis Database");
    EXPECT_EQ(view.overallMax, 56);
    EXPECT_NE(std::find(view.labels.begin(), view.labels.end(), "Adding C:\\ARCHIVE\\" + CopyFile("DLY_HOUR")),
              view.labels.end());
}

TEST_F(ArchiveTest, ARunRemovesTheTemporaryZipAKilledRunLeftInItsFolder) {
    // An earlier archive killed while writing Arch.zip; beside it a file of the user's named alike.
    const std::string folder = win::MapPath(kArchive);
    const time_t longAgo = std::time(nullptr) - 3600;
    // The leftover starts with the zip local header signature, while the user's file is plain
    // text. Both are aged an hour alike, so only name and contents tell them apart.
    const std::pair<const char*, std::string> files[] = {{"Arch.zip.p0q9r8", std::string("PK\x03\x04", 4) + "f_dhour"},
                                                         {"Arch.zip.backup", "the user's copy"}};
    for (const auto& [name, text] : files) {
        Write(std::string(kArchive) + "\\" + name, text);
        const timespec times[2] = {{longAgo, 0}, {longAgo, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder + "/" + name).c_str(), times, 0), 0);
    }
    archive.DeleteArchived = true;
    ui::TGTestResponder responder;
    ASSERT_TRUE(Archive());
    // Only the leftover is removed; the user's Arch.zip.backup survives the run.
    EXPECT_EQ(List(kArchive), (Names{"Arch.zip", "Arch.zip.backup"}));
}

TEST_F(ArchiveTest, ACancelKeepsTheCopiesMadeAndACancelDuringTheirSaveStillZipsThemAll) {
    int steps = 0;
    view.onLabel = [&](const std::string& label) {
        // The cancel comes at the third "Adding" label. The run still succeeds, and its zip holds
        // the fixed entries and the three copies made by then.
        if (label.rfind("Adding C:\\ARCHIVE\\", 0) == 0 && ++steps == 3) ops.btnCancelClick();
    };
    ui::TGTestResponder responder;
    ASSERT_TRUE(Archive());
    EXPECT_EQ(Entries("C:\\ARCHIVE\\Arch.zip"), Expected({"AUDIT_TRAIL", "CLK_UNDEFINED", "DLY_PUNCH"}));
    // The view ends with its Cancel button hidden.
    EXPECT_FALSE(view.cancelShown);

    // The first run's zip is removed so the second run writes a fresh one.
    fs::remove(win::MapPath("C:\\ARCHIVE\\Arch.zip"));
    steps = 0;
    view.onLabel = [&](const std::string& label) {
        if (label.rfind("Adding C:\\ARCHIVE\\", 0) == 0) ++steps;
    };
    view.onMessages = [&] {
        // Steps reaching 9 means every copy exists. A cancel clicked while messages run during the
        // save then stops nothing, and all nine copies are zipped.
        if (steps == 9) ops.btnCancelClick();
    };
    ASSERT_TRUE(Archive());
    EXPECT_EQ(Entries("C:\\ARCHIVE\\Arch.zip"), Expected(kArchiveCopyTables));
    EXPECT_FALSE(view.cancelShown);
}

TEST_F(ArchiveTest, AFailedSaveOfTheCopiesKeepsThemAndEveryRowTakenOutIsInThem) {
    archive.DeleteArchived = true;
    int writes = 0;
    // The write hook counts writes and fails only the second one with ENOSPC. The other hook is
    // left empty.
    archive::SetDiskFaults({[&](const std::string&) { return ++writes == 2 ? ENOSPC : 0; }, {}});
    // The destructor clears the hooks even when an assertion ends the test early, so later tests
    // write normally.
    struct Restore {
        ~Restore() { archive::SetDiskFaults({}); }
    } restore;
    Names files;
    for (const std::string& t : kArchiveCopyTables) files.push_back(CopyFile(t));
    std::string joined;
    // The copy files are joined with ", " in kArchiveCopyTables order, as the box lists them.
    for (const std::string& f : files) joined += (joined.empty() ? "" : ", ") + f;
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk)
        .WithType(ui::mtError)
        .WithText("The archive C:\\ARCHIVE\\Arch.zip could not be completed: Cannot write C:\\ARCHIVE\\Arch.zip: " +
                  archive::ErrorText(archive::TErrorClass::ecFileSystem, ENOSPC) +
                  ".\r\nThe archived rows are kept in the folder C:\\ARCHIVE, in the files " + joined + ".");
    EXPECT_FALSE(Archive());
    // The rows taken out of the live table are in the copy kept in the folder, so none are lost.
    EXPECT_EQ(Rows("C:\\ARCHIVE\\" + CopyFile("DLY_HOUR"), {"EmpNo", "CalcDate"}), (Names{Day(0), Day(1)}));
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), (Names{Day(-1), Day(2)}));
    for (const std::string& f : files) EXPECT_TRUE(Exists("C:\\ARCHIVE\\" + f)) << f;
}

// Every live file the archive zips or takes rows from is checked before the first row moves: a damaged
// employee master (which every employee-indexed step reads) or fixed entry refuses the archive by name, with no
// zip and no copy made. (A damaged daily table: DamagedFileTest.)
TEST_F(ArchiveTest, ADamagedEmployeeMasterOrFixedEntryRefusesTheArchiveBeforeARowMoves) {
    archive.DeleteArchived = true;
    const std::string live = win::MapPath("C:\\APPS\\HORALIS");
    // The two cases are the employee master with a damaged leaf page and the access level file
    // with its first page zeroed.
    const std::pair<const char*, testsupport::Damage> cases[] = {
        {"f_empmst.btr", testsupport::Damage::LeafPage}, {"f_acslvl.btr", testsupport::Damage::FirstPageZeroed}};
    for (const auto& [file, damage] : cases) {
        SCOPED_TRACE(file);
        const std::string path = live + "/" + file;
        // A whole copy is kept aside so the file can be put back at the end of the case.
        ASSERT_TRUE(fs::copy_file(path, path + ".whole"));
        ASSERT_TRUE(testsupport::DamageDataFile(path, damage));
        // The expected box line is the file name followed by the data-access layer's own damage
        // text. The next line pins that text's opening.
        const std::string line = file + (" " + db::DataFileDamage(path));
        EXPECT_EQ(line.rfind(std::string(file) + " is damaged: ", 0), 0u) << line;
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrOk)
            .WithType(ui::mtError)
            .WithText("The data directory C:\\APPS\\HORALIS holds files that cannot be archived:\r\n" + line +
                      "\r\nNothing was archived.");
        EXPECT_FALSE(Archive());
        EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), hours);
        EXPECT_EQ(Rows("AUDIT_TRAIL", {"OprDate"}).size(), 4u);
        // No copy or zip was made, and both live tables keep all four rows.
        EXPECT_TRUE(List(kArchive).empty());
        // Putting the whole file back lets the next case start from a sound installation.
        fs::rename(path + ".whole", path);
    }
}

// A copy step that fails after earlier steps took their rows out of the live tables: those rows are in their
// copies only. The copies stay in the folder, and the box names them and the folder; the zip of the fixed
// entries alone, which no restore could take, is not kept.
TEST_F(ArchiveTest, AStepFailingAfterRowsMovedNamesTheFilesThatHoldThem) {
    archive.DeleteArchived = true;
    const std::string failing = CopyFile("DLY_HOUR");
    // The hook throws only for the daily-hours copy, before a record is posted into it. The copies
    // of earlier steps are complete, and this one stays empty.
    archive.CopyBeforePost = [&](db::TtbTable& copy) {
        if (vm7740::LocationFileName(copy.TableName()) == failing)
            throw rtl::Exception("Cannot write " + copy.TableName() + ": the disk is full");
    };
    Names kept;
    // The expected copies are those of the three steps that ran before daily hours, plus the
    // failed daily-hours copy itself.
    for (const std::string& table : kArchiveCopyTables)
        if (table == "AUDIT_TRAIL" || table == "CLK_UNDEFINED" || table == "DLY_PUNCH" || table == "DLY_HOUR")
            kept.push_back(CopyFile(table));
    std::string files;
    for (const std::string& f : kept) files += (files.empty() ? "" : ", ") + f;
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk)
        .WithType(ui::mtError)
        .WithText("The archive C:\\ARCHIVE\\Arch.zip could not be completed: Cannot write C:\\ARCHIVE\\" + failing +
                  ": the disk is full.\r\nThe archived rows are kept in the folder C:\\ARCHIVE, in the files " + files +
                  ".");
    EXPECT_FALSE(Archive());
    ui::SaveBoxScreenshot(responder.Boxes().back().Box, "vm7740_archive_rows_kept");
    // List answers sorted names, so kept is sorted before the two are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(List(kArchive), kept) << "the copies, and no zip";
    // The audit rows of the range left the live table and are in their copy; the failed step moved nothing.
    EXPECT_EQ(Rows("AUDIT_TRAIL", {"OprDate"}).size(), 2u);
    EXPECT_EQ(Rows("C:\\ARCHIVE\\" + CopyFile("AUDIT_TRAIL"), {"OprDate"}).size(), 2u);
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), hours);
    EXPECT_TRUE(Rows("C:\\ARCHIVE\\" + failing, {"EmpNo"}).empty());
}

TEST_F(ArchiveTest, RestoreArchiveSwitchesTheSuiteToAReadOnlyCopy) {
    ui::TGTestResponder responder;
    ASSERT_TRUE(Archive());
    // The live ODBC keys are read before the restore. VM7740.INI must hold these same values
    // afterwards while ODBC.INI names the copy.
    const std::string oldData = Ini("ODBC.INI", "TIME & ATTENDANCE", "DataDirectory");
    const std::string oldDefault = Ini("ODBC.INI", "TIME & ATTENDANCE", "DefaultDir");
    fs::create_directories(win::MapPath("C:\\RESTORED"));
    ops.SetRestoreFolder("C:\\RESTORED");
    ops.SetOperation(vm7740::opRestoreArchive, "Arch", nullptr, kArchive);
    ops.Run();
    ASSERT_TRUE(ops.Succeeded());
    EXPECT_EQ(Ini("HORALIS.INI", "Archive Stauts", "IsArchived"), "1");
    EXPECT_EQ(Ini("VM7740.INI", "Current Process", "Restored Data"), "1");
    EXPECT_EQ(Ini("VM7740.INI", "TIME & ATTENDANCE", "DataDirectory"), oldData);
    EXPECT_EQ(Ini("VM7740.INI", "TIME & ATTENDANCE", "DefaultDir"), oldDefault);
    EXPECT_EQ(Ini("ODBC.INI", "TIME & ATTENDANCE", "DataDirectory"), "C:\\RESTORED");
    EXPECT_EQ(Ini("ODBC.INI", "TIME & ATTENDANCE", "DefaultDir"), "C:\\RESTORED");
    // The access level row was added with 1 and 0, but in the restored copy it reads 511 and 511.
    EXPECT_EQ(Rows("C:\\RESTORED\\f_acslvl.btr", {"ProgramNo", "HXLevel", "LevelRed"}), (Names{"VM8800|511|511"}));
    EXPECT_EQ(Rows("C:\\RESTORED\\" + CopyFile("DLY_HOUR"), {"EmpNo", "CalcDate"}), (Names{Day(0), Day(1)}));
    // A successful restore disables the main window's buttons once.
    EXPECT_EQ(buttons.disabled, 1);
    EXPECT_EQ(view.caption, "Restore Horalis Archive");
}

TEST_F(ArchiveTest, AFailedRestoreArchiveLeavesEveryKeyAndFlag) {
    const std::string odbc = Read("C:\\WINDOWS\\ODBC.INI");
    Write("C:\\ARCHIVE\\Bad.zip", "no zip at all");
    fs::create_directories(win::MapPath("C:\\RESTORED"));
    // Every failing attempt must leave ODBC.INI byte for byte as it was, create no VM7740.INI, set
    // no flag and disable no button.
    auto restore = [&](const std::string& folder, const std::string& zip) {
        ops.SetRestoreFolder(folder);
        ops.SetOperation(vm7740::opRestoreArchive, zip, nullptr, kArchive);
        ops.Run();
        EXPECT_FALSE(ops.Succeeded());
        EXPECT_EQ(Read("C:\\WINDOWS\\ODBC.INI"), odbc);
        EXPECT_FALSE(Exists("C:\\WINDOWS\\VM7740.INI"));
        EXPECT_EQ(Ini("HORALIS.INI", "Archive Stauts", "IsArchived"), "<none>");
        EXPECT_EQ(buttons.disabled, 0);
    };
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrOk).WithText("ERROR: INVALID DIRECTORY SPECIFIED: C:\\NOWHERE");
        restore("C:\\NOWHERE", "Bad");
    }
    {
        // The live folder in another spelling is refused as an invalid directory. The box repeats
        // the spelling as it was given.
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrOk).WithText("ERROR: INVALID DIRECTORY SPECIFIED: c:\\apps\\horalis\\");
        restore("c:\\apps\\horalis\\", "Bad");
    }
    {
        ui::TGTestResponder responder;
        // Bad.zip is plain text, so the zip layer's error is what the box shows. Only the zip's
        // name is checked in it.
        responder.ExpectBox(ui::mrOk);  // the zip layer's error, in the application's error box
        restore("C:\\RESTORED", "Bad");
        EXPECT_NE(responder.Boxes().back().Box.Text.find("Bad.zip"), std::string::npos);
    }
}

// Flips two bytes in the middle of the stored data of the zip's entry, as a damaged medium would.
void DamageEntry(const std::string& zip, const std::string& entry) {
    std::string bytes;
    {
        std::ifstream in(win::MapPath(zip), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // These helpers read little-endian integers, the byte order of zip header fields.
    auto u16 = [&](size_t at) { return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16; };
    // The local headers come first: the name's first occurrence is in the entry's own header.
    const size_t name = bytes.find(entry);
    ASSERT_NE(name, std::string::npos);
    const size_t header = name - 30;
    // This checks that a local header signature sits right before the name.
    ASSERT_EQ(bytes.compare(header, 4, "PK\x03\x04"), 0);
    // The stored data starts after the fixed part, the name (its length at offset 26) and the
    // extra field (its length at offset 28).
    const size_t data = header + 30 + u16(header + 26) + u16(header + 28);
    // This is the compressed size, read from offset 18.
    const uint32_t size = u32(header + 18);
    ASSERT_GT(size, 16u);
    // For a stored size of 100, bytes 50 and 51 of the data are flipped. Requiring more than 16
    // keeps both flipped bytes well inside the data.
    bytes[data + size / 2] ^= 0x55;
    bytes[data + size / 2 + 1] ^= 0x55;
    std::ofstream(win::MapPath(zip), std::ios::binary | std::ios::trunc) << bytes;
}

// Any entry that does not come out whole keeps the suite where it is: a damaged entry of any table, and a
// disk that fills up part-way. The folder held an earlier copy: it is not left as a mix of two archives.
TEST_F(ArchiveTest, AnyFailedEntryKeepsTheSuiteWhereItIsAndLeavesNoMixedCopy) {
    {
        ui::TGTestResponder responder;
        ASSERT_TRUE(Archive());
    }
    const std::string punches = CopyFile("DLY_PUNCH");
    const std::string hoursCopy = CopyFile("DLY_HOUR");
    // Damaged.zip is Arch.zip with the punches entry damaged.
    fs::copy_file(win::MapPath("C:\\ARCHIVE\\Arch.zip"), win::MapPath("C:\\ARCHIVE\\Damaged.zip"));
    DamageEntry("C:\\ARCHIVE\\Damaged.zip", punches);
    // `failed` is the entry the box must name first. Empty means the case damages the hours entry
    // of a fresh copy instead, and the box names that entry.
    const struct {
        const char* name;
        const char* zip;
        bool fullDisk;
        std::string failed;
    } cases[] = {
        {"damaged punches", "Damaged", false, punches},
        {"damaged hours", "Damaged", false, ""},
        {"full disk", "Arch", true, hoursCopy},
    };
    trash.emplace(root.File("xdg"));
    std::map<std::string, std::string> saved;
    // Each INI is saved, or marked missing, so that every case starts from the same switch state.
    for (const char* file : {"ODBC.INI", "VM7740.INI", "HORALIS.INI"}) {
        const std::string path = std::string("C:\\WINDOWS\\") + file;
        saved[path] = Exists(path) ? Read(path) : "<none>";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(win::MapPath(kRestored));
        // Files that did not exist before are deleted, and the others are written back.
        for (const auto& [path, text] : saved)
            if (text == "<none>")
                fs::remove(win::MapPath(path));
            else
                Write(path, text);
        // Each case first leaves an earlier copy in C:\RESTORED. After the failure, even that copy
        // must be gone, with nothing of the new one in its place.
        EarlierCopy();
        if (c.failed.empty()) {
            // For the second case, the punch-damaged zip is replaced by a fresh copy whose hours
            // entry is damaged.
            fs::copy_file(win::MapPath("C:\\ARCHIVE\\Arch.zip"), win::MapPath("C:\\ARCHIVE\\Damaged.zip"),
                          fs::copy_options::overwrite_existing);
            DamageEntry("C:\\ARCHIVE\\Damaged.zip", hoursCopy);
        }
        const std::string failed = c.failed.empty() ? hoursCopy : c.failed;
        // The disk is full from the daily hours' copy on: it and the entries after it fail.
        bool full = false;
        // Once the stored name reaches the hours copy, full stays true, so that entry and every
        // later one fail with ENOSPC. Cases without fullDisk never fail.
        archive::SetDiskFaults({{}, [&](const std::string& stored) {
                                    full = full || (c.fullDisk && stored == hoursCopy);
                                    return full ? ENOSPC : 0;
                                }});
        struct Restore {
            ~Restore() { archive::SetDiskFaults({}); }
        } restore;
        const std::string inis = Inis();
        const int disabled = buttons.disabled;
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrOk).WithType(ui::mtError);
        EXPECT_FALSE(RestoreArchive(kRestored, c.zip));
        // The single box has to name the failed entry and say that the suite stays on its own
        // data.
        ASSERT_EQ(responder.Boxes().size(), 1u) << "one box says it all";
        const std::string text = responder.Boxes()[0].Box.Text;
        const std::string opening = std::string("The archive C:\\ARCHIVE\\") + c.zip +
                                    ".zip could not be restored into " + kRestored + ":\r\n" + failed + ": ";
        EXPECT_TRUE(text.starts_with(opening)) << text;
        EXPECT_TRUE(text.ends_with("\r\nThe suite stays on its own data.")) << text;
        if (c.fullDisk)
            EXPECT_NE(text.find(archive::ErrorText(archive::TErrorClass::ecFileSystem, ENOSPC)), std::string::npos);
        if (std::string(c.name) == "damaged punches")
            ui::SaveBoxScreenshot(responder.Boxes()[0].Box, "vm7740_restore_archive_failed");
        // Neither the INI keys nor the archive flag changed, and no button was disabled.
        EXPECT_EQ(Inis(), inis) << "no key, no flag changed";
        EXPECT_EQ(buttons.disabled, disabled);
        EXPECT_EQ(List(kRestored), Names{}) << "neither the earlier copy nor a part of this one";
        EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), hours);
    }
}

// A zip that names one file twice, in any letter case, is refused before anything is extracted or merged.
TEST_F(ArchiveTest, AZipNamingOneFileTwiceIsRefusedBeforeAnythingIsWritten) {
    {
        ui::TGTestResponder responder;
        archive.DeleteArchived = true;
        ASSERT_TRUE(Archive());
    }
    // The audit trail's copy is renamed into a second daily hours entry.
    ASSERT_EQ(CopyFile("AUDIT_TRAIL").size(), CopyFile("DLY_HOUR").size());
    fs::copy_file(win::MapPath("C:\\ARCHIVE\\Arch.zip"), win::MapPath("C:\\ARCHIVE\\Twice.zip"));
    // The name is patched in both the local header and the central directory, so the zip now holds
    // two hours entries. No restore or merge is needed to make it.
    RenameEntry("C:\\ARCHIVE\\Twice.zip", CopyFile("AUDIT_TRAIL"), "F_DHOUR.BTR");
    const Names live = Rows("DLY_HOUR", {"EmpNo", "CalcDate"});
    const std::string inis = Inis();
    fs::create_directories(win::MapPath(kRestored));
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk)
        .WithType(ui::mtError)
        .WithText("The zip file C:\\ARCHIVE\\Twice.zip holds F_DHOUR.BTR more than once. Nothing was restored.");
    EXPECT_FALSE(RestoreArchive(kRestored, "Twice"));
    ui::SaveBoxScreenshot(responder.Boxes().back().Box, "vm7740_zip_names_a_file_twice");
    // The refusal comes before extraction: the folder stays empty and no INI changes.
    EXPECT_EQ(List(kRestored), Names{});
    EXPECT_EQ(Inis(), inis);

    responder.ExpectBox(ui::mrOk)
        .WithType(ui::mtError)
        .WithText("The zip file C:\\ARCHIVE\\Twice.zip holds F_DHOUR.BTR more than once. Nothing was merged.");
    // The same zip, merged, is refused as well, with a box ending in "Nothing was merged."
    ops.SetOperation(vm7740::opMerge, "Twice", nullptr, kArchive);
    ops.Run();
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), live);
    // The duplicate is found before the merge folder in the data directory is made.
    EXPECT_FALSE(Exists("C:\\APPS\\HORALIS\\merge")) << "not even the merge folder was made";
}

// An archive is restored only into an empty folder or over a copy this program restored there: never among
// files of someone's (the programs' folder with its dictionary and report definitions), and the refusal names
// the folder.
TEST_F(ArchiveTest, AnArchiveIsRestoredOnlyIntoAnEmptyFolderOrOverACopyThisProgramRestored) {
    {
        ui::TGTestResponder responder;
        ASSERT_TRUE(Archive());
    }
    fs::create_directories(win::MapPath("C:\\PROGRAMS"));
    Write("C:\\PROGRAMS\\FILE.DDF", "the programs' dictionary");
    Write("C:\\PROGRAMS\\VM8801.RPT", "a report definition");
    // C:\NESTED holds only an empty subfolder, yet that alone makes it a folder the restore
    // refuses.
    fs::create_directories(win::MapPath("C:\\NESTED\\old"));
    const std::string inis = Inis();
    for (const char* folder : {"C:\\PROGRAMS", "C:\\NESTED"}) {
        SCOPED_TRACE(folder);
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrOk)
            .WithType(ui::mtError)
            .WithText(std::string("The folder ") + folder +
                      " holds files that are not an archive restored by this program. An archive is restored only "
                      "into an empty folder.");
        EXPECT_FALSE(RestoreArchive(folder));
        if (std::string(folder) == "C:\\PROGRAMS")
            ui::SaveBoxScreenshot(responder.Boxes().back().Box, "vm7740_restore_folder_refused");
    }
    // Both refused folders keep their files and their contents untouched.
    EXPECT_EQ(List("C:\\PROGRAMS"), (Names{"FILE.DDF", "VM8801.RPT"}));
    EXPECT_EQ(Read("C:\\PROGRAMS\\FILE.DDF"), "the programs' dictionary");
    EXPECT_EQ(List("C:\\NESTED"), Names{"old"});
    EXPECT_EQ(Inis(), inis);

    // An empty folder takes it, and its record names every file the restore brought.
    EarlierCopy();
    // The copy's record names exactly the zip's entries, compared here regardless of order.
    Names recorded = *vm7740::RestoredCopyNames(kRestored);
    Names entries = Entries("C:\\ARCHIVE\\Arch.zip");
    std::sort(recorded.begin(), recorded.end());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(recorded, entries);
    // The copy left in its folder takes the archive again; a file of someone's beside it does not.
    ui::TGTestResponder responder;
    // Restoring over the recorded copy in C:\RESTORED succeeds and switches the suite onto it.
    EXPECT_TRUE(RestoreArchive());
    EXPECT_TRUE(vm7740::ReadArchiveSwitch().OnRestoredCopy());
    // While the suite works on it, no other archive is restored: the copy's folder would be saved as the live one.
    fs::create_directories(win::MapPath("C:\\OTHER"));
    const std::string onCopy = Inis();
    // While the suite is on a copy, a restore into any other folder is refused, and the INIs stay
    // as they were.
    responder.ExpectBox(ui::mrOk).WithText(
        "The suite works on the restored archive in C:\\RESTORED. Unarchive it before another archive is restored.");
    EXPECT_FALSE(RestoreArchive("C:\\OTHER"));
    ui::SaveBoxScreenshot(responder.Boxes().back().Box, "vm7740_restore_archive_while_on_a_copy");
    EXPECT_EQ(Inis(), onCopy);
    EXPECT_EQ(List("C:\\OTHER"), Names{});
    // This time the delete question is answered Yes, with the trash emplaced to receive the copy's
    // files.
    responder.ExpectBox(ui::mrYes).WithCaption("Confirm Multiple File Delete");
    trash.emplace(root.File("xdg"));
    ASSERT_TRUE(vm7740::Unarchive());
    // The folder is made again before the next copy goes into it.
    fs::create_directories(win::MapPath(kRestored));
    EarlierCopy();
    // One file of someone's beside the recorded copy is enough to make the folder refused.
    Write("C:\\RESTORED\\notes.txt", "mine");
    responder.ExpectBox(ui::mrOk).WithText(
        "The folder C:\\RESTORED holds files that are not an archive restored by this program. An archive is "
        "restored only into an empty folder.");
    EXPECT_FALSE(RestoreArchive());
}

TEST_F(ArchiveTest, MergeBringsTheArchivedRowsBackAndRefusesAMergeFolderThatIsALink) {
    archive.DeleteArchived = true;
    ui::TGTestResponder responder;
    ASSERT_TRUE(Archive());
    // After the archive, only days -1 and 2 remain live.
    ASSERT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}).size(), 2u);
    ops.SetOperation(vm7740::opMerge, "Arch", nullptr, kArchive);
    ops.Run();
    EXPECT_TRUE(ops.Succeeded());
    // The merge brings days 0 and 1 back, so the live table equals the snapshot taken before the
    // archive.
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), hours);

    // A "merge" that leads back into the data directory: nothing in it is deleted.
    const std::string live = win::MapPath("C:\\APPS\\HORALIS");
    // The merge folder the first merge left behind is replaced by a link back to the data
    // directory itself.
    fs::remove_all(live + "/merge");
    fs::create_directory_symlink(live, live + "/merge");
    // The data directory's entries are counted before the run; the refused merge must leave that
    // count unchanged.
    const size_t files = std::distance(fs::directory_iterator(live), fs::directory_iterator());
    responder.ExpectBox(ui::mrOk);
    // Run repeats the merge operation set above, now meeting the link.
    ops.Run();
    EXPECT_FALSE(ops.Succeeded());
    // The box names the merge folder, and the live rows are unchanged.
    EXPECT_NE(responder.Boxes().back().Box.Text.find("merge"), std::string::npos);
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(live), fs::directory_iterator())), files);
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), hours);
}

}  // namespace
}  // namespace vm7740test
