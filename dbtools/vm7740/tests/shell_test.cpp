// The program shell: start state, Unarchive, help, About box and the unattended backup run in-process.
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <optional>

#include "OperationsFixture.h"
#include "dbtools/vm7740/MaintenanceProgram.h"
#include "dbtools/vm7740/MaintenanceShell.h"
#include "dbtools/vm7740/RestoredCopy.h"
#include "dbtools/vm7740/TAboutBox.h"
#include "dbtools/vm7740/TfrmMain.h"
#include "platform/testing/TrashInRoot.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/Menus.h"
#include "platform/win/Help.h"
#include "platform/zip/ZipError.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;
using vm7740::TCommandState;
using vm7740::TfrmMain;

// Each case pins the name UnattendedBackupName builds: month, day, year, hour and minute written
// one after another without zero padding. For example, 4 July 2024 at 09:05 gives 7, 4, 2024, 9, 5
// = "74202495", and midnight on 1 January gives 1, 1, 2024, 0, 0 = "11202400".
TEST(MaintenanceShell, UnattendedBackupNames) {
    const struct {
        rtl::TDateTime when;
        const char* name;
    } cases[] = {
        {rtl::EncodeDate(2024, 7, 4) + rtl::EncodeTime(9, 5, 0, 0), "74202495"},
        {rtl::EncodeDate(2024, 12, 31) + rtl::EncodeTime(23, 59, 0, 0), "123120242359"},
        {rtl::EncodeDate(2024, 1, 1), "11202400"},
    };
    for (const auto& c : cases) EXPECT_EQ(vm7740::UnattendedBackupName(c.when), c.name);
}

// Fixture for the shell tests: it adds to OperationsTest a TrashInRoot on the root's xdg folder,
// and Trash() lists what that trash has received from the Recycle Bin sends.
class ShellTest : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        // Built only after the base SetUp has run and released before the base TearDown, so the
        // trash lives wholly inside the base fixture's lifetime.
        trash.emplace(root.File("xdg"));
    }
    void TearDown() override {
        trash.reset();
        OperationsTest::TearDown();
    }
    // Held in an optional so it can be made in SetUp and dropped in TearDown, rather than when the
    // fixture is constructed.
    std::optional<testsupport::TrashInRoot> trash;
    // Writes one string value through win::TIniFile. Bare names such as "ODBC.INI" are resolved by
    // TIniFile, so tests read those files back by the path it maps them to.
    static void SetKey(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& value) {
        win::TIniFile(file).WriteString(section, key, value);
    }
    // A restored archive in C:\RESTORED with the four kinds of file that Unarchive deletes and one it keeps.
    void Restored(const Names& extra = {}) {
        fs::create_directories(win::MapPath("C:\\RESTORED"));
        // Each file's content is its own name, so the files can be told apart wherever they end
        // up.
        for (const char* f : {"f_dhour.btr", "FILE.DDF", "VM6600.rpt", "VM7710.EXE"})
            Write(std::string("C:\\RESTORED\\") + f, f);
        for (const std::string& f : extra) Write("C:\\RESTORED\\" + f, f);
        // Only these four names are recorded as brought by the restore. The extra files are
        // written but left out of the record, which is what lets Unarchive keep them.
        vm7740::RecordRestoredCopy("C:\\RESTORED", {"f_dhour.btr", "FILE.DDF", "VM6600.rpt", "VM7710.EXE"});
        // VM7740.INI keeps the live folder that Unarchive will put back into ODBC.INI.
        SetKey("VM7740.INI", "TIME & ATTENDANCE", "DataDirectory", "C:\\APPS\\HORALIS");
        SetKey("VM7740.INI", "TIME & ATTENDANCE", "DefaultDir", "C:\\APPS\\HORALIS");
        // Both flags are set to "1" while ODBC.INI points at the copy, which is the state of a
        // suite running on restored data.
        SetKey("VM7740.INI", "Current Process", "Restored Data", "1");
        SetKey("HORALIS.INI", "Archive Stauts", "IsArchived", "1");
        SetKey("ODBC.INI", "TIME & ATTENDANCE", "DataDirectory", "C:\\RESTORED");
        SetKey("ODBC.INI", "TIME & ATTENDANCE", "DefaultDir", "C:\\RESTORED");
    }
    // Sorted so results compare with fixed lists; the byte order puts upper-case names before
    // lower-case ones. The error_code overload makes a trash folder that does not exist yet read
    // as an empty list instead of throwing.
    Names Trash() const {
        Names names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root.File("xdg/Trash/files"), ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A state with all five commands set to the same value.
    static TCommandState All(bool on) { return {on, on, on, on, on}; }
    // Archives the day d into C:\\ARCHIVE\\Arch.zip and restores that archive into C:\\RESTORED.
    void ArchiveAndRestore() {
        ops.SetArchiveRange(d, d);
        ops.SetOperation(vm7740::opArchive, "Arch", nullptr, kArchive);
        ops.Run();
        // An ASSERT failure here only returns from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(ops.Succeeded());
        // The restore target is created before the restore runs.
        fs::create_directories(win::MapPath("C:\\RESTORED"));
        ops.SetRestoreFolder("C:\\RESTORED");
        ops.SetOperation(vm7740::opRestoreArchive, "Arch", nullptr, kArchive);
        ops.Run();
        ASSERT_TRUE(ops.Succeeded());
    }
};

// The flag value "0" gives the normal state, while "1" and "2" both give the restored one. After
// that, a data directory that does not exist is reported, and every command is then offered.
TEST_F(ShellTest, StartStateFollowsRestoredDataAndAnInvalidDataDirectoryOffersEverything) {
    const TCommandState normal{true, true, true, true, false}, restored{false, false, false, false, true};
    const struct {
        const char* flag;
        TCommandState state;
    } cases[] = {{"0", normal}, {"1", restored}, {"2", restored}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        SetKey("VM7740.INI", "Current Process", "Restored Data", c.flag);
        auto main = ui::Create<TfrmMain>();
        // The form's state and its menu items are checked together, so the menus have to follow
        // CommandState.
        EXPECT_EQ(main->CommandState(), c.state);
        EXPECT_EQ(main->Backup1->Enabled(), c.state.backup);
        EXPECT_EQ(main->Restore1->Enabled(), c.state.restore);
        EXPECT_EQ(main->Archive1->Enabled(), c.state.archive);
        if (std::string(c.flag) == "0") ui::SaveScreenshot(*main, "vm7740_TfrmMain_normal");
        if (std::string(c.flag) == "1") ui::SaveScreenshot(*main, "vm7740_TfrmMain_restored");
    }
    // A folder that does not exist in ODBC.INI makes creating the form show this error, which is
    // answered OK; every command, Unarchive included, then stays offered.
    SetKey("ODBC.INI", "TIME & ATTENDANCE", "DataDirectory", "C:\\NOWHERE");
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText("ERROR: INVALID DIRECTORY SPECIFIED: C:\\NOWHERE");
    EXPECT_EQ(ui::Create<TfrmMain>()->CommandState(), All(true));
}

// A copy made by Restored(): the question counts its four recorded files, the ODBC keys go back to
// the saved live folder, and both flags return to "0".
TEST_F(ShellTest, UnarchiveSendsTheRestoredFilesToTheTrashAndPutsTheKeysBack) {
    const std::string odbcLive = "C:\\APPS\\HORALIS";
    Restored();
    SetKey("VM7740.INI", "Current Process", "Restored Data", "1");
    auto main = ui::Create<TfrmMain>();
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrYes)
        .WithCaption("Confirm Multiple File Delete")
        .WithText("Are you sure you want to send these 4 items of C:\\RESTORED to the Recycle Bin?");
    main->btnRestoreArchive->click();
    // "f_dhour.btr" comes last because lower-case letters sort after upper-case ones.
    EXPECT_EQ(Trash(), (Names{"FILE.DDF", "VM6600.rpt", "VM7710.EXE", "f_dhour.btr"}));
    // The folder goes away only because the record has gone as well and no other file remains.
    EXPECT_FALSE(Exists("C:\\RESTORED")) << "emptied, and both keys named it";
    EXPECT_EQ(Ini("ODBC.INI", "TIME & ATTENDANCE", "DataDirectory"), odbcLive);
    EXPECT_EQ(Ini("ODBC.INI", "TIME & ATTENDANCE", "DefaultDir"), odbcLive);
    EXPECT_EQ(Ini("VM7740.INI", "Current Process", "Restored Data"), "0");
    EXPECT_EQ(Ini("HORALIS.INI", "Archive Stauts", "IsArchived"), "0");
    EXPECT_EQ(main->CommandState(), All(true));
    EXPECT_TRUE(main->Backup1->Enabled());

    // Pressed again: the flag is off, nothing happens.
    const std::string odbc = Read("C:\\WINDOWS\\ODBC.INI");
    main->btnRestoreArchive->click();
    EXPECT_EQ(Read("C:\\WINDOWS\\ODBC.INI"), odbc);
}

// The whole path: a real archive and restore through ops, with ops.MainButtons set to the form so
// the running form's commands change.
TEST_F(ShellTest, UnarchiveUndoesARestoredArchive) {
    Write("C:\\APPS\\HORALIS\\VM6600.rpt", "report");
    Write("C:\\APPS\\HORALIS\\VM7710.EXE", "main program");
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    const std::string odbc = Read("C:\\WINDOWS\\ODBC.INI");
    auto main = ui::Create<TfrmMain>();
    ops.MainButtons = main.get();
    ASSERT_NO_FATAL_FAILURE(ArchiveAndRestore());
    // In the running program Merge stays and Unarchive waits for the next start.
    EXPECT_EQ(main->CommandState(), (TCommandState{false, false, false, true, false}));
    EXPECT_FALSE(main->Backup1->Enabled());
    EXPECT_FALSE(main->Archive1->Enabled());
    // Destroying the form and creating a new one acts as a restart, so the state is read afresh
    // and comes up as restored.
    main.reset();
    main = ui::Create<TfrmMain>();
    ops.MainButtons = main.get();
    EXPECT_EQ(main->CommandState(), (TCommandState{false, false, false, false, true}));
    Names restored = List("C:\\RESTORED");
    // The copy's record is not one of the items named in the question or sent to the trash, so it
    // is taken out of the expected list.
    std::erase(restored, vm7740::kRestoredCopyRecord);

    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrYes).WithText("Are you sure you want to send these " + std::to_string(restored.size()) +
                                            " items of C:\\RESTORED to the Recycle Bin?");
    main->btnRestoreArchive->click();
    Names trashed = Trash();
    Names expected = restored;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(trashed, expected);
    // Whatever else the archive held, one file of each of the four kinds must have reached the
    // trash.
    for (const char* kind : {"f_empmst.btr", "FILE.DDF", "VM6600.rpt", "VM7710.EXE"})
        EXPECT_NE(std::find(trashed.begin(), trashed.end(), kind), trashed.end()) << kind;
    EXPECT_FALSE(Exists("C:\\RESTORED"));
    // ODBC.INI ends up identical to its content before the archive, not merely with equal keys.
    EXPECT_EQ(Read("C:\\WINDOWS\\ODBC.INI"), odbc);
    EXPECT_EQ(Ini("VM7740.INI", "Current Process", "Restored Data"), "0");
    EXPECT_EQ(Ini("HORALIS.INI", "Archive Stauts", "IsArchived"), "0");
    EXPECT_EQ(main->CommandState(), All(true));
    EXPECT_TRUE(main->Backup1->Enabled());
    EXPECT_TRUE(main->Archive1->Enabled());
}

// CloseAutoProcess matches a TForm titled "Auto Process" once trailing blanks are removed. A
// window titled "Auto Process 2" does not match, so the call returns true without asking.
TEST_F(ShellTest, AutoProcessIsFoundByItsTitleWithoutTrailingBlanks) {
    std::vector<win::UINT> received;
    const win::HWND other = win::PublishWindow("TForm", "Auto Process 2", [&](const win::Message&) {});
    ui::TGTestResponder responder;
    EXPECT_TRUE(vm7740::CloseAutoProcess()) << "no question for another title";
    const win::HWND autoProcess =
        win::PublishWindow("TForm", "Auto Process  ", [&](const win::Message& m) { received.push_back(m.message); });
    // When a match exists, a confirmation is asked for: No returns false, and Yes returns true and
    // posts WM_CLOSE.
    responder.ExpectBox(ui::mrNo).WithType(ui::mtConfirmation);
    EXPECT_FALSE(vm7740::CloseAutoProcess());
    responder.ExpectBox(ui::mrYes);
    EXPECT_TRUE(vm7740::CloseAutoProcess());
    // The posted message arrives only when the message queue is pumped, so the loop pumps up to
    // 100 rounds until the window records it.
    for (int i = 0; i < 100 && received.empty(); ++i) ui::Application().ProcessMessages();
    EXPECT_EQ(received, std::vector<win::UINT>{win::WM_CLOSE});
    // Both windows are withdrawn so that no later test finds them.
    win::WithdrawWindow(autoProcess);
    win::WithdrawWindow(other);
}

// Answering No deletes nothing, yet the flag is still cleared to "0". Answering Yes removes the
// four recorded files and the record, and notes.txt keeps the folder alive.
TEST_F(ShellTest, UnarchiveKeepsAFolderWithOtherFilesAndANoDeletesNothing) {
    Restored({"notes.txt"});
    auto main = ui::Create<TfrmMain>();
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrNo);
    main->btnRestoreArchiveClick();
    EXPECT_TRUE(Trash().empty());
    // The six entries are the four files, the record and notes.txt.
    EXPECT_EQ(List("C:\\RESTORED").size(), 6u) << "the copy, its record and the other file";
    EXPECT_EQ(Ini("VM7740.INI", "Current Process", "Restored Data"), "0");

    // Restored() sets the flags again so that the second press has something to do.
    Restored({"notes.txt"});
    responder.ExpectBox(ui::mrYes);
    main->btnRestoreArchiveClick();
    EXPECT_EQ(List("C:\\RESTORED"), Names{"notes.txt"});
}

// With the flag at "1" while ODBC.INI still names the live folder, a warning is shown, nothing
// there is deleted, and both flags are cleared.
TEST_F(ShellTest, AStaleFlagNeverEmptiesTheLiveDataAndIsCleared) {
    const std::string live = win::MapPath("C:\\APPS\\HORALIS");
    // The files in the live folder are counted beforehand so that any deletion would show up as a
    // changed count.
    const size_t files = std::distance(fs::directory_iterator(live), fs::directory_iterator());
    SetKey("VM7740.INI", "TIME & ATTENDANCE", "DataDirectory", "C:\\APPS\\HORALIS");
    SetKey("VM7740.INI", "TIME & ATTENDANCE", "DefaultDir", "C:\\APPS\\HORALIS");
    SetKey("VM7740.INI", "Current Process", "Restored Data", "1");
    SetKey("HORALIS.INI", "Archive Stauts", "IsArchived", "1");
    // The warning text is built from whatever ODBC.INI holds, not from a fixed folder name.
    const std::string liveData = Ini("ODBC.INI", "TIME & ATTENDANCE", "DataDirectory");
    auto main = ui::Create<TfrmMain>();
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText(liveData + " is not a restored archive folder. No files were deleted.");
    main->btnRestoreArchiveClick();
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(live), fs::directory_iterator())), files);
    EXPECT_EQ(Ini("VM7740.INI", "Current Process", "Restored Data"), "0");
    EXPECT_EQ(Ini("HORALIS.INI", "Archive Stauts", "IsArchived"), "0");
    EXPECT_EQ(main->CommandState(), All(true));

    // No saved keys: ODBC.INI stays as it is. An empty data directory: nothing is deleted.
    fs::remove(win::MapPath("C:\\WINDOWS\\VM7740.INI"));
    // With no saved keys, a copy folder set in ODBC.INI gives an error and leaves the flag at "1".
    // An empty data directory instead gives the warning with an empty folder name and clears the
    // flag.
    for (const char* data : {"C:\\RESTORED", ""}) {
        SCOPED_TRACE(data);
        Restored();
        fs::remove(win::MapPath("C:\\WINDOWS\\VM7740.INI"));
        SetKey("VM7740.INI", "Current Process", "Restored Data", "1");
        SetKey("ODBC.INI", "TIME & ATTENDANCE", "DataDirectory", data);
        const std::string odbc = Read("C:\\WINDOWS\\ODBC.INI");
        // The keys would still name the copy: it is not emptied, and the suite stays restored.
        if (*data)
            responder.ExpectBox(ui::mrOk)
                .WithType(ui::mtError)
                .WithText(
                    "The suite cannot be put back on its own data: the folder it used before the archive was "
                    "restored is not recorded. The suite stays on C:\\RESTORED; no files were deleted.");
        else
            responder.ExpectBox(ui::mrOk).WithText(" is not a restored archive folder. No files were deleted.");
        main->btnRestoreArchiveClick();
        EXPECT_EQ(Read("C:\\WINDOWS\\ODBC.INI"), odbc);
        // The five entries are the four files and the record, so nothing was deleted in either
        // case.
        EXPECT_EQ(List("C:\\RESTORED").size(), 5u);
        EXPECT_EQ(Ini("VM7740.INI", "Current Process", "Restored Data"), *data ? "1" : "0");
    }
}

// Once the restore has recorded the copy's folder, ODBC.INI tells whether the suite is on it; flags at 1 over
// the live data, or a recorded folder alone, are an Unarchive that did not finish: Unarchive stays offered
// beside the other commands.
TEST_F(ShellTest, TheStartStateIsReadFromODBCIniOnceTheCopysFolderIsRecorded) {
    // Once "Restored Folder" is set, the state follows ODBC.INI. A data directory on the copy
    // reads as restored, and one on the live folder offers everything, whatever the flag says.
    const TCommandState restored{false, false, false, false, true};
    const struct {
        const char* dataDirectory;
        const char* flag;
        TCommandState state;
    } cases[] = {
        {"C:\\RESTORED", "1", restored},
        {"C:\\APPS\\HORALIS", "1", All(true)},
        {"C:\\APPS\\HORALIS", "0", All(true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dataDirectory) + " " + c.flag);
        Restored();
        SetKey("VM7740.INI", "Current Process", "Restored Folder", "C:\\RESTORED");
        SetKey("VM7740.INI", "Current Process", "Restored Data", c.flag);
        SetKey("ODBC.INI", "TIME & ATTENDANCE", "DataDirectory", c.dataDirectory);
        SetKey("ODBC.INI", "TIME & ATTENDANCE", "DefaultDir", c.dataDirectory);
        // StartCommandState is called directly, so no form is needed to read the state.
        EXPECT_EQ(vm7740::StartCommandState(), c.state);
    }

    // Unarchive over a recorded copy the suite is no longer on empties it and forgets it.
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrYes).WithText(
        "Are you sure you want to send these 4 items of C:\\RESTORED to the Recycle Bin?");
    EXPECT_TRUE(vm7740::Unarchive());
    EXPECT_FALSE(Exists("C:\\RESTORED"));
    EXPECT_EQ(Ini("VM7740.INI", "Current Process", "Restored Folder"), "<none>");
    EXPECT_EQ(Ini("HORALIS.INI", "Archive Stauts", "IsArchived"), "0");
    EXPECT_EQ(vm7740::StartCommandState(), (TCommandState{true, true, true, true, false}));
    EXPECT_FALSE(vm7740::Unarchive()) << "nothing left to do";
}

// Each Help item records one request, in click order. The About box reads Ver from VM1000.ini and
// puts two blanks before it in the product label.
TEST_F(ShellTest, HelpCommandsAreRecordedAndTheAboutBoxCarriesTheSuiteVersion) {
    win::ClearHelpRequests();
    auto main = ui::Create<TfrmMain>();
    ui::MenuItem& help = *main->MainMenu1->Items().Find("Help");
    for (const char* caption :
         {"Help", "Contents", "Search for help on", "How to use help", "Keyboard", "Glossary", "How do I"})
        help.Find(caption)->Click();
    using R = win::HelpRequest;
    EXPECT_EQ(win::HelpRequests(), (std::vector<R>{{"VM1000.HLP", win::HELP_CONTEXT, 2001, ""},
                                                   {"VM1000.HLP", win::HELP_CONTENTS, 0, ""},
                                                   {"VM1000.HLP", win::HELP_PARTIALKEY, 0, ""},
                                                   {"winhelp.hlp", win::HELP_CONTENTS, 0, ""},
                                                   {"VM1000.HLP", win::HELP_CONTEXT, 126, ""},
                                                   {"HORGLOSS.HLP", win::HELP_CONTENTS, 0, ""},
                                                   {"VM1000.HLP", win::HELP_CONTEXT, 101, ""}}));

    // Written before the About box is created, since the label's value is checked right after the
    // box is made.
    SetKey("VM1000.ini", "Version", "Ver", "5.20");
    auto about = ui::Create<vm7740::TAboutBox>();
    EXPECT_EQ(about->Caption(), "About Bulkform Database Maintenance");
    EXPECT_EQ(about->lblProduct->text().toStdString(), "VM7740 Horalis Version  5.20");
    ui::SaveScreenshot(*about, "vm7740_TAboutBox");
}

TEST_F(ShellTest, TheUnattendedRunEndsWithTwoWhenTheBackupFails) {
    fs::create_directories(win::MapPath("C:\\BACKUPS"));
    SetKey("HORALIS.INI", "Scheduled Backup", "BackupLocation", "C:\\BACKUPS");
    ui::Application().SetUnattended(true);
    // With a working disk, one zip is written under the name taken from the fixture clock, and the
    // run exits with kExitOk.
    EXPECT_EQ(vm7740::RunMaintenanceProgram(true), vm7740::kExitOk);
    EXPECT_EQ(List("C:\\BACKUPS"), Names{"74202495.zip"});

    // The fault function returns EIO for any path. The Restore guard clears the faults at the end
    // of the scope, however the test ends.
    archive::SetDiskFaults({[](const std::string&) { return EIO; }, {}});
    struct Restore {
        ~Restore() { archive::SetDiskFaults({}); }
    } restore;
    // The clock moves forward so that the second run would produce a different backup name.
    clock.SetNow(clock.Now() + 1);
    // Unattended mode is set again before the second run.
    ui::Application().SetUnattended(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(vm7740::RunMaintenanceProgram(true), vm7740::kExitNotBackedUp);
    // The captured stderr is thrown away; the failure is checked in the log instead.
    testing::internal::GetCapturedStderr();
    EXPECT_NE(LogLines().back().find("Auto backup not completed"), std::string::npos);
}

// Unarchive takes away the files the restore brought, and nothing else that lies in the copy's folder, after
// a question that names the folder.
TEST_F(ShellTest, UnarchiveTakesAwayOnlyTheFilesTheRestoreBrought) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    ASSERT_NO_FATAL_FAILURE(ArchiveAndRestore());
    Names brought = Entries("C:\\ARCHIVE\\Arch.zip");
    std::sort(brought.begin(), brought.end());
    // Files that no archive brought, put there while the suite worked on the copy.
    Write("C:\\RESTORED\\notes.txt", "mine");
    Write("C:\\RESTORED\\VM8801.RPT", "a report definition");

    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrYes)
        .WithType(ui::mtConfirmation)
        .WithText("Are you sure you want to send these " + std::to_string(brought.size()) +
                  " items of C:\\RESTORED to the Recycle Bin?");
    ASSERT_TRUE(vm7740::Unarchive());
    // The last box the responder answered is the question, and that box is saved as a screenshot.
    ui::SaveBoxScreenshot(responder.Boxes().back().Box, "vm7740_unarchive_question");
    EXPECT_EQ(Trash(), brought);
    EXPECT_EQ(List("C:\\RESTORED"), (Names{"VM8801.RPT", "notes.txt"}));
    EXPECT_EQ(Read("C:\\RESTORED\\VM8801.RPT"), "a report definition");
    EXPECT_EQ(Ini("VM7740.INI", "Current Process", "Restored Folder"), "<none>");
}

// Keys that name the wrong folder never lead Unarchive to another folder's files: a "Restored Folder" naming
// the programs' folder deletes nothing there, and saved live keys naming a folder without the suite's data
// (one that holds zips) are not switched to.
TEST_F(ShellTest, KeysNamingTheWrongFolderNeverDeleteItsFilesOrSwitchTheSuiteThere) {
    fs::create_directories(win::MapPath("C:\\PROGRAMS"));
    const Names programs = {"FIELD.DDF", "FILE.DDF", "INDEX.DDF", "VM8801.RPT", "VM8804.RPT"};
    for (const std::string& f : programs) Write("C:\\PROGRAMS\\" + f, f);
    Restored();
    SetKey("VM7740.INI", "Current Process", "Restored Folder", "C:\\PROGRAMS");
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk)
        .WithType(ui::mtWarning)
        .WithText("C:\\PROGRAMS is not a restored archive folder. No files were deleted.");
    EXPECT_TRUE(vm7740::Unarchive());
    // The program files are checked by name after the call: every one of them is still there.
    EXPECT_EQ(List("C:\\PROGRAMS"), programs);
    EXPECT_EQ(Ini("ODBC.INI", "TIME & ATTENDANCE", "DataDirectory"), "C:\\APPS\\HORALIS");

    fs::create_directories(win::MapPath("C:\\ZIPS"));
    Write("C:\\ZIPS\\74202495.zip", "a backup");
    Restored();
    SetKey("VM7740.INI", "TIME & ATTENDANCE", "DataDirectory", "C:\\ZIPS");
    SetKey("VM7740.INI", "TIME & ATTENDANCE", "DefaultDir", "C:\\ZIPS");
    const std::string odbc = Read("C:\\WINDOWS\\ODBC.INI");
    responder.ExpectBox(ui::mrOk)
        .WithType(ui::mtError)
        .WithText(
            "The suite cannot be put back on its own data: the folder it used before the archive was restored, "
            "C:\\ZIPS, does not hold the suite's dictionary and data files. The suite stays on C:\\RESTORED; "
            "no files were deleted.");
    // Refused: ODBC.INI stays the same byte for byte, the copy and its record stay, and the zip in
    // C:\ZIPS is left alone.
    EXPECT_FALSE(vm7740::Unarchive());
    ui::SaveBoxScreenshot(responder.Boxes().back().Box, "vm7740_unarchive_saved_keys_refused");
    EXPECT_EQ(Read("C:\\WINDOWS\\ODBC.INI"), odbc);
    EXPECT_EQ(List("C:\\RESTORED").size(), 5u) << "the copy and its record";
    EXPECT_EQ(List("C:\\ZIPS"), Names{"74202495.zip"});
}

}  // namespace
}  // namespace vm7740test
