// The restore of an archive and Unarchive, each killed right after each of its renames and other changes of
// a folder's names (every INI write, every extracted file, every file moved to the trash): afterwards every
// program is wholly on the live data or wholly on the restored copy, every data file the keys lead to is
// whole, and the next Unarchive ends with the suite on its live data and the copy emptied.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include "OperationsFixture.h"
#include "dbtools/vm7740/ArchiveSwitch.h"
#include "dbtools/vm7740/MaintenanceShell.h"
#include "platform/btrieve/btrieve.h"
#include "platform/rtl/StringUtils.h"
#include "platform/testing/TrashInRoot.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;

constexpr int kKilled = 128 + 9;
constexpr const char* kRestored = "C:\\RESTORED";

enum class Side { Live, Copy };

class SwitchKillTest : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        trash.emplace(root.File("xdg"));
        Add("EMP_MASTER", {{"EmpNo", "E1"}});
        Add("ACCESS_LEVEL", {{"ProgramNo", "VM8800"}, {"HXLevel", 1}, {"LevelRed", 0}});
        Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d}, {"SerialNo", 1}});
        ui::TGTestResponder responder;
        ops.SetArchiveRange(d, d);
        ops.SetOperation(vm7740::opArchive, "Arch", nullptr, kArchive);
        ops.Run();
        ASSERT_TRUE(ops.Succeeded());
        for (const std::string& entry : Entries("C:\\ARCHIVE\\Arch.zip"))
            if (DataFileName(entry)) copyFiles.push_back(entry);
        std::sort(copyFiles.begin(), copyFiles.end());
        liveData = Ini("ODBC.INI", "TIME & ATTENDANCE", "DataDirectory");
        liveDefault = Ini("ODBC.INI", "TIME & ATTENDANCE", "DefaultDir");
        liveFiles = DataFiles(liveData);
        SaveInis();
        fs::create_directories(win::MapPath(kRestored));
    }
    void TearDown() override {
        trash.reset();
        OperationsTest::TearDown();
    }
    std::optional<testsupport::TrashInRoot> trash;

    static bool DataFileName(const std::string& name) {
        const std::string upper = rtl::UpperCase(name);
        return upper.ends_with(".BTR") || upper.ends_with(".DDF");
    }
    static Names DataFiles(const std::string& folder) {
        Names names;
        for (const std::string& name : List(folder))
            if (DataFileName(name)) names.push_back(name);
        return names;
    }
    // Opens the file read-only through the engine: status 0 for a whole data file.
    static int OpenStatus(const std::string& windowsPath) {
        uint8_t block[128] = {};
        uint8_t key[255] = {};
        std::memcpy(key, windowsPath.data(), std::min<size_t>(windowsPath.size(), 254));
        uint32_t length = 0;
        const int status = BTRCALL(btrieve::kOpOpen, block, nullptr, &length, key, 255, -2);
        if (status == 0) BTRCALL(btrieve::kOpClose, block, nullptr, &length, nullptr, 0, 0);
        return status;
    }

    // The three INI files as they are now, and back.
    void SaveInis() {
        for (const char* file : {"ODBC.INI", "VM7740.INI", "HORALIS.INI"})
            inis[file] = Exists(std::string("C:\\WINDOWS\\") + file) ? Read(std::string("C:\\WINDOWS\\") + file)
                                                                     : std::string("<none>");
    }
    void PutBackInis() {
        for (const auto& [file, text] : inis) {
            const std::string path = std::string("C:\\WINDOWS\\") + file;
            if (text == "<none>")
                fs::remove(win::MapPath(path));
            else
                Write(path, text);
        }
    }

    // Runs the switch child with the arguments, killed after the given number of changes (0: not killed).
    int RunChild(const std::string& arguments, long killAfter) {
        if (killAfter > 0) {
            ::setenv("LD_PRELOAD", HORALIS_VM7740_KILL_SHIM, 1);
            ::setenv("HORALIS_KILL_AFTER_CHANGE", std::to_string(killAfter).c_str(), 1);
        }
        std::fflush(stderr);
        const int saved = ::dup(2);
        const int file = ::open(root.File("child-stderr.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        ::dup2(file, 2);
        auto child = win::Process::Create("\"" + std::string(HORALIS_VM7740_SWITCH_CHILD) + "\" " + arguments);
        ::dup2(saved, 2);
        ::close(saved);
        ::close(file);
        ::unsetenv("LD_PRELOAD");
        ::unsetenv("HORALIS_KILL_AFTER_CHANGE");
        return child ? child->Wait() : -1;
    }
    static std::string Restore() { return std::string("restore C:\\ARCHIVE Arch ") + kRestored; }
    // Unarchive run here, as the child runs it: boxes take their default answers.
    static bool UnarchiveHere() {
        ui::Application().SetUnattended(true);
        testing::internal::CaptureStderr();
        const bool done = vm7740::Unarchive();
        testing::internal::GetCapturedStderr();
        ui::Application().SetUnattended(false);
        return done;
    }

    // What every reader sees: ODBC.INI's keys both on the live data or both on the copy, this program's reading
    // of the switch the same, the flags set while on the copy, and every data file of the folder the keys name
    // there and whole.
    Side CheckWhole(const std::string& when) {
        SCOPED_TRACE(when);
        const vm7740::TArchiveSwitch state = vm7740::ReadArchiveSwitch();
        const bool live = state.dataDirectory == liveData && state.defaultDir == liveDefault;
        const bool copy = state.dataDirectory == kRestored && state.defaultDir == kRestored;
        EXPECT_TRUE(live || copy) << "DataDirectory " << state.dataDirectory << ", DefaultDir " << state.defaultDir;
        EXPECT_EQ(state.OnRestoredCopy(), copy);
        if (copy) {
            EXPECT_TRUE(state.restoredData);
            EXPECT_EQ(Ini("HORALIS.INI", "Archive Stauts", "IsArchived"), "1");
        }
        const Names files = DataFiles(state.dataDirectory);
        EXPECT_EQ(files, copy ? copyFiles : liveFiles);
        for (const std::string& file : files) EXPECT_EQ(OpenStatus(state.dataDirectory + "\\" + file), 0) << file;
        return copy ? Side::Copy : Side::Live;
    }
    // Back on the live data with nothing left to undo.
    void CheckUndone(const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(CheckWhole(when), Side::Live);
        const vm7740::TArchiveSwitch state = vm7740::ReadArchiveSwitch();
        EXPECT_FALSE(state.UnarchivePending());
        EXPECT_NE(Ini("HORALIS.INI", "Archive Stauts", "IsArchived"), "1");
    }

    Names copyFiles, liveFiles;
    std::string liveData, liveDefault;
    std::map<std::string, std::string> inis;
};

TEST_F(SwitchKillTest, ARestoreKilledAnywhereSwitchesWhollyOrNotAndUnarchiveThenEndsOnTheLiveData) {
    int kills = 0, onCopy = 0;
    for (long n = 1;; ++n) {
        const std::string when = "restore killed after change " + std::to_string(n);
        PutBackInis();
        fs::remove_all(win::MapPath(kRestored));
        fs::create_directories(win::MapPath(kRestored));
        const int status = RunChild(Restore(), n);
        if (status == 0) break;
        ASSERT_EQ(status, kKilled) << when;
        ++kills;
        if (CheckWhole(when) == Side::Copy) ++onCopy;
        // Unarchive ends it: the live data, and the copy emptied once its folder was recorded.
        const bool recorded = !vm7740::ReadArchiveSwitch().restoredFolder.empty();
        UnarchiveHere();
        CheckUndone(when + ", then Unarchive");
        if (recorded) {
            EXPECT_FALSE(Exists(kRestored)) << when;
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(kills, static_cast<int>(copyFiles.size())) << "every extracted file was a point to stop at";
    EXPECT_GE(onCopy, 1) << "the last kills come after the switch";
    EXPECT_EQ(CheckWhole("the restore that ran through"), Side::Copy);
}

TEST_F(SwitchKillTest, AnUnarchiveKilledAnywhereLeavesTheSuiteWhollyOnOneSideAndARerunEmptiesTheCopy) {
    ASSERT_EQ(RunChild(Restore(), 0), 0);
    ASSERT_EQ(CheckWhole("restored"), Side::Copy);
    SaveInis();
    const std::string stash = root.File("stash");
    fs::copy(win::MapPath(kRestored), stash);
    int kills = 0;
    for (long n = 1;; ++n) {
        const std::string when = "Unarchive killed after change " + std::to_string(n);
        PutBackInis();
        fs::remove_all(win::MapPath(kRestored));
        fs::copy(stash, win::MapPath(kRestored));
        fs::remove_all(root.File("xdg"));
        const int status = RunChild("unarchive", n);
        if (status == 0) break;
        ASSERT_EQ(status, kKilled) << when;
        ++kills;
        CheckWhole(when);
        const bool pending = vm7740::ReadArchiveSwitch().UnarchivePending();
        EXPECT_EQ(UnarchiveHere(), pending) << when;
        CheckUndone(when + ", then Unarchive again");
        EXPECT_FALSE(Exists(kRestored)) << when;
        if (HasFailure()) return;
    }
    EXPECT_GT(kills, static_cast<int>(copyFiles.size())) << "every file moved to the trash was a point to stop at";
    CheckUndone("the Unarchive that ran through");
    EXPECT_FALSE(Exists(kRestored));
}

}  // namespace
}  // namespace vm7740test
