// The archive of a date range, its restore as the suite's data and its merge back into the live tables.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "OperationsFixture.h"
#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/LiveFiles.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/win/DataAliases.h"
#include "platform/zip/ZipError.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;
using vm7740::kArchiveCopyTables;

class ArchiveTest : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        Add("EMP_MASTER", {{"EmpNo", "E1"}});
        Add("ACCESS_LEVEL", {{"ProgramNo", "VM8800"}, {"HXLevel", 1}, {"LevelRed", 0}});
        for (int delta : {-1, 0, 1, 2}) {
            Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d + delta}, {"SerialNo", 1}});
            Add("AUDIT_TRAIL", {{"OprDate", d + delta}, {"OprTime", 60}, {"SerialNo", 1}});
        }
        hours = Rows("DLY_HOUR", {"EmpNo", "CalcDate"});
        ops.SetArchiveRange(d, d + 1);
    }
    bool Archive(const std::string& folder = kArchive) {
        ops.SetOperation(vm7740::opArchive, "Arch", nullptr, folder);
        ops.Run();
        return ops.Succeeded();
    }
    // The fixed entries the installation holds, then the copies of the given tables in the order they are added.
    static Names Expected(const Names& copied) {
        Names names;
        const std::string live = win::MapPath("C:\\APPS\\HORALIS");
        for (const std::string& entry : vm7740::kArchiveFixedEntries)
            for (const std::string& n : vm7740::MatchingFiles(live, entry)) names.push_back(n);
        for (const std::string& table : kArchiveCopyTables)
            if (std::find(copied.begin(), copied.end(), table) != copied.end()) names.push_back(CopyFile(table));
        return names;
    }
    static std::string CopyFile(const std::string& table) {
        return vm7740::LocationFileName(vm7740::GetTableLocation(table));
    }
    static Names Extracted(const std::string& zip, const std::string& entry, const Names& fields) {
        archive::UnZipper unzipper;
        unzipper.SetBaseDirectory("C:\\CHECK");
        unzipper.SetFileName(zip);
        unzipper.ExtractFiles(entry);
        return Rows("C:\\CHECK\\" + entry, fields);
    }
    std::string Day(int delta) const { return "E1|" + rtl::DateToStr(d + delta); }
    Names hours;
};

TEST_F(ArchiveTest, TheLiveDataFolderInAnySpellingIsRefusedWithoutAMessage) {
    fs::create_directory_symlink(win::MapPath("C:\\APPS\\HORALIS"), win::MapPath("C:\\ARCHIVE") + "/live");
    for (const char* folder :
         {"C:\\APPS\\HORALIS\\", "c:\\apps\\horalis", "C:\\APPS\\HORALIS\\..\\HORALIS", "C:\\ARCHIVE\\live"}) {
        SCOPED_TRACE(folder);
        ui::TGTestResponder responder;
        EXPECT_FALSE(Archive(folder));
        EXPECT_FALSE(Exists("C:\\APPS\\HORALIS\\Arch.zip"));
    }
    // The alias's folder while ODBC.INI names another.
    fs::create_directories(win::MapPath("C:\\OTHER"));
    fs::copy(win::MapPath("C:\\APPS\\HORALIS"), win::MapPath("C:\\OTHER"), fs::copy_options::recursive);
    win::TIniFile("ODBC.INI").WriteString("TIME & ATTENDANCE", "DataDirectory", "C:\\OTHER");
    ASSERT_EQ(win::AliasPhysicalName("Time & Attendance").value_or(""), "C:\\APPS\\HORALIS");
    ui::TGTestResponder responder;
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
    Write("C:\\ARCHIVE\\F_DHOUR.BTR", "someone's file");
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrOk).WithText("The folder C:\\ARCHIVE already holds F_DHOUR.BTR.");
        EXPECT_FALSE(Archive());
    }
    EXPECT_EQ(List(kArchive), Names{"F_DHOUR.BTR"});
    EXPECT_EQ(Read("C:\\ARCHIVE\\F_DHOUR.BTR"), "someone's file");
}

TEST_F(ArchiveTest, AFullRunZipsTheFixedEntriesAndTheNineCopiesAndTakesTheRangeOutOfTheLiveTables) {
    archive.DeleteArchived = true;
    ui::TGTestResponder responder;
    ASSERT_TRUE(Archive());
    EXPECT_EQ(Entries("C:\\ARCHIVE\\Arch.zip"), Expected(kArchiveCopyTables));
    EXPECT_EQ(Comment("C:\\ARCHIVE\\Arch.zip"), "Horalis Archive File");
    EXPECT_EQ(List(kArchive), Names{"Arch.zip"}) << "the copies are gone from the folder";
    EXPECT_EQ(Extracted("C:\\ARCHIVE\\Arch.zip", CopyFile("DLY_HOUR"), {"EmpNo", "CalcDate"}), (Names{Day(0), Day(1)}));
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), (Names{Day(-1), Day(2)}));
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
    EXPECT_EQ(List(kArchive), (Names{"Arch.zip", "Arch.zip.backup"}));
}

TEST_F(ArchiveTest, ACancelKeepsTheCopiesMadeAndACancelDuringTheirSaveStillZipsThemAll) {
    int steps = 0;
    view.onLabel = [&](const std::string& label) {
        if (label.rfind("Adding C:\\ARCHIVE\\", 0) == 0 && ++steps == 3) ops.btnCancelClick();
    };
    ui::TGTestResponder responder;
    ASSERT_TRUE(Archive());
    EXPECT_EQ(Entries("C:\\ARCHIVE\\Arch.zip"), Expected({"AUDIT_TRAIL", "CLK_UNDEFINED", "DLY_PUNCH"}));
    EXPECT_FALSE(view.cancelShown);

    fs::remove(win::MapPath("C:\\ARCHIVE\\Arch.zip"));
    steps = 0;
    view.onLabel = [&](const std::string& label) {
        if (label.rfind("Adding C:\\ARCHIVE\\", 0) == 0) ++steps;
    };
    view.onMessages = [&] {
        if (steps == 9) ops.btnCancelClick();
    };
    ASSERT_TRUE(Archive());
    EXPECT_EQ(Entries("C:\\ARCHIVE\\Arch.zip"), Expected(kArchiveCopyTables));
    EXPECT_FALSE(view.cancelShown);
}

TEST_F(ArchiveTest, AFailedSaveOfTheCopiesKeepsThemAndEveryRowTakenOutIsInThem) {
    archive.DeleteArchived = true;
    int writes = 0;
    archive::SetDiskFaults({[&](const std::string&) { return ++writes == 2 ? ENOSPC : 0; }, {}});
    struct Restore {
        ~Restore() { archive::SetDiskFaults({}); }
    } restore;
    Names files;
    for (const std::string& t : kArchiveCopyTables) files.push_back(CopyFile(t));
    std::string joined;
    for (const std::string& f : files) joined += (joined.empty() ? "" : ", ") + f;
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk)
        .WithType(ui::mtError)
        .WithText("The archive C:\\ARCHIVE\\Arch.zip could not be completed: Cannot write C:\\ARCHIVE\\Arch.zip: " +
                  archive::ErrorText(archive::TErrorClass::ecFileSystem, ENOSPC) +
                  ".\r\nThe archived rows are kept in the folder C:\\ARCHIVE, in the files " + joined + ".");
    EXPECT_FALSE(Archive());
    EXPECT_EQ(Rows("C:\\ARCHIVE\\" + CopyFile("DLY_HOUR"), {"EmpNo", "CalcDate"}), (Names{Day(0), Day(1)}));
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), (Names{Day(-1), Day(2)}));
    for (const std::string& f : files) EXPECT_TRUE(Exists("C:\\ARCHIVE\\" + f)) << f;
}

TEST_F(ArchiveTest, RestoreArchiveSwitchesTheSuiteToAReadOnlyCopy) {
    ui::TGTestResponder responder;
    ASSERT_TRUE(Archive());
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
    EXPECT_EQ(Rows("C:\\RESTORED\\f_acslvl.btr", {"ProgramNo", "HXLevel", "LevelRed"}), (Names{"VM8800|511|511"}));
    EXPECT_EQ(Rows("C:\\RESTORED\\" + CopyFile("DLY_HOUR"), {"EmpNo", "CalcDate"}), (Names{Day(0), Day(1)}));
    EXPECT_EQ(buttons.disabled, 1);
    EXPECT_EQ(view.caption, "Restore Horalis Archive");
}

TEST_F(ArchiveTest, AFailedRestoreArchiveLeavesEveryKeyAndFlag) {
    const std::string odbc = Read("C:\\WINDOWS\\ODBC.INI");
    Write("C:\\ARCHIVE\\Bad.zip", "no zip at all");
    fs::create_directories(win::MapPath("C:\\RESTORED"));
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
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrOk).WithText("ERROR: INVALID DIRECTORY SPECIFIED: c:\\apps\\horalis\\");
        restore("c:\\apps\\horalis\\", "Bad");
    }
    {
        ui::TGTestResponder responder;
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
    auto u16 = [&](size_t at) { return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16; };
    // The local headers come first: the name's first occurrence is in the entry's own header.
    const size_t name = bytes.find(entry);
    ASSERT_NE(name, std::string::npos);
    const size_t header = name - 30;
    ASSERT_EQ(bytes.compare(header, 4, "PK\x03\x04"), 0);
    const size_t data = header + 30 + u16(header + 26) + u16(header + 28);
    const uint32_t size = u32(header + 18);
    ASSERT_GT(size, 16u);
    bytes[data + size / 2] ^= 0x55;
    bytes[data + size / 2 + 1] ^= 0x55;
    std::ofstream(win::MapPath(zip), std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(ArchiveTest, ADamagedDailyHoursEntryKeepsTheSuiteOnItsData) {
    ui::TGTestResponder responder;
    ASSERT_TRUE(Archive());
    const std::string hoursCopy = CopyFile("DLY_HOUR");
    DamageEntry("C:\\ARCHIVE\\Arch.zip", hoursCopy);
    const std::string odbc = Read("C:\\WINDOWS\\ODBC.INI");
    fs::create_directories(win::MapPath("C:\\RESTORED"));
    responder.ExpectBox(ui::mrOk).WithText("Cannot extract " + hoursCopy + " from C:\\ARCHIVE\\Arch.zip");
    responder.ExpectBox(ui::mrOk);  // the zip layer's reason
    responder.ExpectBox(ui::mrOk)
        .WithType(ui::mtError)
        .WithText(
            "The daily hours (f_dhour.btr) could not be restored from C:\\ARCHIVE\\Arch.zip. The suite stays on "
            "its own data.");
    ops.SetRestoreFolder("C:\\RESTORED");
    ops.SetOperation(vm7740::opRestoreArchive, "Arch", nullptr, kArchive);
    ops.Run();
    EXPECT_FALSE(ops.Succeeded());
    EXPECT_EQ(Read("C:\\WINDOWS\\ODBC.INI"), odbc);
    EXPECT_FALSE(Exists("C:\\WINDOWS\\VM7740.INI"));
    EXPECT_EQ(Ini("HORALIS.INI", "Archive Stauts", "IsArchived"), "<none>");
    EXPECT_EQ(buttons.disabled, 0);
    EXPECT_FALSE(Exists("C:\\RESTORED\\" + hoursCopy));
}

TEST_F(ArchiveTest, MergeBringsTheArchivedRowsBackAndRefusesAMergeFolderThatIsALink) {
    archive.DeleteArchived = true;
    ui::TGTestResponder responder;
    ASSERT_TRUE(Archive());
    ASSERT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}).size(), 2u);
    ops.SetOperation(vm7740::opMerge, "Arch", nullptr, kArchive);
    ops.Run();
    EXPECT_TRUE(ops.Succeeded());
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), hours);

    // A "merge" that leads back into the data directory: nothing in it is deleted.
    const std::string live = win::MapPath("C:\\APPS\\HORALIS");
    fs::remove_all(live + "/merge");
    fs::create_directory_symlink(live, live + "/merge");
    const size_t files = std::distance(fs::directory_iterator(live), fs::directory_iterator());
    responder.ExpectBox(ui::mrOk);
    ops.Run();
    EXPECT_FALSE(ops.Succeeded());
    EXPECT_NE(responder.Boxes().back().Box.Text.find("merge"), std::string::npos);
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(live), fs::directory_iterator())), files);
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), hours);
}

}  // namespace
}  // namespace vm7740test
