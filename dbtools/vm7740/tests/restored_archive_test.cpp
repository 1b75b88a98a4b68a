// The suite on a restored archive, as the other programs meet it: their tables, opened through the aliases the
// way each program opens them, show the archive's rows with every access level read-only, until Unarchive brings
// the live rows back; the unattended jobs that write refuse while the archive is in use.
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "OperationsFixture.h"
#include "dbtools/vm7740/MaintenanceShell.h"
#include "platform/db/TtbDatabase.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/testing/ProgramProcess.h"
#include "platform/testing/TrashInRoot.h"
#include "shared/UserIdScramble.h"
#include "shared/readonly/IsReadOnly.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRestored = "C:\\RESTORED";

// DLY_HOUR's rows as employee and day, read through the database name (an alias or a program's component).
Names HoursThrough(const std::string& databaseName) {
    db::TtbTable t;
    t.SetDatabaseName(databaseName);
    t.SetTableName("DLY_HOUR");
    t.SetIndexName(" 0 - EmpNo+CalcDate+ShiftMode+SerialNo");
    t.SetReadOnly(true);
    t.Open();
    Names rows;
    for (t.First(); !t.Eof(); t.Next())
        rows.push_back(t.FieldByName("EmpNo")->AsString() + "|" + t.FieldByName("CalcDate")->AsString());
    return rows;
}

// The three ways into the data: the schedule editor's tables name the alias "Time & Attendance", the accrual
// manager's forms also go through "HorAccruals", and the report program's data module has a component of its
// own ("HXCardReport") pointing at the alias, connected when the module is created.
struct Way {
    const char* program;
    std::function<Names()> hours;
};
const Way kWays[] = {
    {"VM3370", [] { return HoursThrough("Time & Attendance"); }},
    {"VM8800", [] { return HoursThrough("HorAccruals"); }},
    {"VM6600",
     [] {
         db::TtbDatabase database;
         database.SetDatabaseName("HXCardReport");
         database.SetAliasName("Time & Attendance");
         database.Open();
         return HoursThrough("HXCardReport");
     }},
};

class RestoredArchiveTest : public OperationsTest {
protected:
    Names LaidOutTables() const override {
        Names tables = kTables;
        tables.push_back("SYS_ACCESS");
        return tables;
    }
    void SetUp() override {
        OperationsTest::SetUp();
        trash.emplace(root.File("xdg"));
        // The logged-in user (ADMIN) may edit in the accrual manager and the poller.
        Add("SYS_ACCESS", {{"UserId", shared::ToAngou("ADMIN")}, {"AcsLevel", 1}});
        for (const char* program : {"VM8800", "VM4400", "VM3370"})
            Add("ACCESS_LEVEL", {{"ProgramNo", program}, {"HXLevel", 0}, {"LevelRed", 0}});
        Add("EMP_MASTER", {{"EmpNo", "E1"}});
        for (int delta : {-1, 0, 1, 2}) Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d + delta}, {"SerialNo", 1}});
        // The archive of the two middle days, taken out of the live tables.
        ui::TGTestResponder responder;
        archive.DeleteArchived = true;
        ops.SetArchiveRange(d, d + 1);
        ops.SetOperation(vm7740::opArchive, "Arch", nullptr, kArchive);
        ops.Run();
        ASSERT_TRUE(ops.Succeeded());
        live = {Day(-1), Day(2)};
        archived = {Day(0), Day(1)};
        ASSERT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), live);
    }
    void TearDown() override {
        trash.reset();
        OperationsTest::TearDown();
    }

    void RestoreArchive() {
        ui::TGTestResponder responder;
        fs::create_directories(win::MapPath(kRestored));
        ops.SetRestoreFolder(kRestored);
        ops.SetOperation(vm7740::opRestoreArchive, "Arch", nullptr, kArchive);
        ops.Run();
        ASSERT_TRUE(ops.Succeeded());
    }
    void Unarchive() {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrYes).WithCaption("Confirm Multiple File Delete");
        ASSERT_TRUE(vm7740::Unarchive());
    }
    // Each program's view of the hours and of its rights.
    void ExpectEveryProgramSees(const Names& hours, bool readOnly) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(way.program);
            EXPECT_EQ(way.hours(), hours);
        }
        for (const char* program : {"VM8800", "VM4400"}) EXPECT_EQ(shared::IsReadOnly(program), readOnly) << program;
        // The schedule editor and the report program read the access levels through the alias.
        const std::string level = readOnly ? "511|511" : "0|0";
        EXPECT_EQ(Rows("ACCESS_LEVEL", {"HXLevel", "LevelRed"}), (Names{level, level, level}));
    }
    std::string Day(int delta) const { return "E1|" + rtl::DateToStr(d + delta); }

    std::optional<testsupport::TrashInRoot> trash;
    Names live, archived;
};

TEST_F(RestoredArchiveTest, EveryProgramReadsTheArchiveReadOnlyAndTheLiveRowsAgainAfterUnarchive) {
    ExpectEveryProgramSees(live, false);
    RestoreArchive();
    ExpectEveryProgramSees(archived, true);
    EXPECT_EQ(Rows(std::string(fixture::kDataDirectory) + "\\f_dhour.btr", {"EmpNo", "CalcDate"}), live)
        << "the live file is as it was";
    Unarchive();
    ExpectEveryProgramSees(live, false);
}

// A component connected before the switch keeps its folder until it opens again; then it reads the folder anew.
TEST_F(RestoredArchiveTest, AConnectedDatabaseReadsTheFolderAgainWhenItOpens) {
    db::TtbDatabase database;
    database.SetDatabaseName("HXCardReport");
    database.SetAliasName("Time & Attendance");
    database.Open();
    RestoreArchive();
    EXPECT_EQ(HoursThrough("HXCardReport"), live);
    database.Close();
    database.Open();
    EXPECT_EQ(HoursThrough("HXCardReport"), archived);
    Unarchive();
    database.Close();
    database.Open();
    EXPECT_EQ(HoursThrough("HXCardReport"), live);
}

// The unattended jobs started as a scheduler starts them (no display): on the archive each refuses with one line
// on standard error and one in its log, and writes nothing; after Unarchive none refuses for the archive.
TEST_F(RestoredArchiveTest, UnattendedJobsRefuseWhileTheArchiveIsInUse) {
    struct Job {
        const char* program;
        QStringList arguments;
        int refusedStatus;
        std::function<std::string()> log;  // the program's log as text
    };
    auto fileText = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string data = win::MapPath(fixture::kDataDirectory);
    const std::string programs = win::MapPath(fixture::kProgramsDirectory);
    const Job jobs[] = {
        {"VM8800",
         {"P", "RECALC"},
         7,
         [&] {
             std::string text;
             std::error_code ec;
             for (const auto& e : fs::directory_iterator(data + "/LOGS", ec)) text += fileText(e.path());
             return text;
         }},
        {"VM4400", {"A", "Nightly"}, 7, [&] { return fileText(programs + "/commmsg.log"); }},
        {"VM7740", {"RUNBACKUP"}, 1, [&] { return fileText(win::MapPath("C:\\Horalis\\AutoBackup.log")); }},
    };
    const std::string backups = win::MapPath(fixture::kBackupDirectory);
    const std::string refusal = "the suite works on a restored archive in C:\\RESTORED";

    RestoreArchive();
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.program);
        auto process = testsupport::StartProgram(root, job.program, job.arguments, testsupport::Display::None);
        const testsupport::Ended ended = testsupport::WaitForEnd(*process);
        EXPECT_EQ(ended.exitCode, job.refusedStatus) << ended.errors;
        EXPECT_EQ(ended.errors.rfind(std::string(job.program) + ": " + refusal, 0), 0u) << ended.errors;
        EXPECT_EQ(std::count(ended.errors.begin(), ended.errors.end(), '\n'), 1) << ended.errors;
        const std::string log = job.log();
        EXPECT_NE(log.find(refusal), std::string::npos) << log;
    }
    EXPECT_TRUE(fs::is_empty(backups)) << "no backup of the archive";
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}), archived);
    EXPECT_EQ(Rows(std::string(fixture::kDataDirectory) + "\\f_dhour.btr", {"EmpNo", "CalcDate"}), live);

    Unarchive();
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.program);
        auto process = testsupport::StartProgram(root, job.program, job.arguments, testsupport::Display::None);
        const testsupport::Ended ended = testsupport::WaitForEnd(*process);
        EXPECT_EQ(ended.errors.find("restored archive"), std::string::npos) << ended.errors;
    }
    EXPECT_FALSE(fs::is_empty(backups)) << "the scheduled backup runs again";
}

}  // namespace
}  // namespace vm7740test
