// The punch storage stand-in vm5500 started as the poller starts it, in a folder holding the punch files.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <filesystem>

#include "platform/win/Paths.h"
#include "platform/win/Processes.h"
#include "tools/fixture/Installation.h"
#include "tools/standins/tests/StandinFixture.h"

namespace standins::testing {
namespace {

// A punch record as the poller writes it: record type, badge, date and time, transaction code, blanks, CR LF.
std::string PunchRecord(const std::string& badge, int minute) {
    char text[32];
    // A record is "04", the ten-digit badge, the date 20010305 and the time 14:mm:00, which makes
    // 26 characters. Then come 38 blanks and CR LF, 66 bytes in all. The 32-byte buffer holds the
    // 26 characters and the terminator.
    std::snprintf(text, sizeof text, "04%s20010305%02d%02d00", badge.c_str(), 14, minute);
    return std::string(text) + std::string(38, ' ') + "\r\n";
}

class PunchStorageTest : public StandinTest {
protected:
    void SetUp() override {
        Install({"DLY_HOUR"});
        std::filesystem::create_directories(Folder());
        records = PunchRecord("0001234567", 7) + PunchRecord("0001234568", 8) + PunchRecord("0000000042", 9);
    }
    // This is the Linux form of C:\POLLER, the same folder that Read and Write reach under the
    // root.
    static std::string Folder() { return std::filesystem::path(win::MapPath("C:\\POLLER")).string(); }
    std::string Read(const std::string& name) const { return root.ReadFile("drive_c/POLLER/" + name); }
    void Write(const std::string& name, const std::string& text) const {
        root.WriteFile("drive_c/POLLER/" + name, text);
    }
    // Starts vm5500 from the programs' home as the poller does, in the poller's folder, and waits.
    static int RunVm5500() {
        // The program gets no arguments, and C:\POLLER is its working folder, which is where the
        // tests expect vm5500 to find its files.
        return win::CreateProcess({std::string(fixture::kProgramsDirectory) + "\\vm5500.exe", {}, "C:\\POLLER"},
                                  win::ProcessWait::Blocking);
    }

    std::string records;
};

TEST_F(PunchStorageTest, StoresEveryRecordAndEmptiesThePunchFile) {
    Write("vmpoll.dat", records);
    // The backup already holds older lines, to show that the run leaves vmpoll.bak untouched.
    Write("vmpoll.bak", "older records\r\n" + records);
    ASSERT_EQ(RunVm5500(), 0);
    // The punch file is emptied, not deleted, and its records go to vm5500.done.
    EXPECT_TRUE(std::filesystem::exists(Folder() + "/vmpoll.dat"));
    EXPECT_EQ(Read("vmpoll.dat"), "");
    EXPECT_EQ(Read("vm5500.done"), records);
    EXPECT_EQ(Read("vmpoll.bak"), "older records\r\n" + records);

    // Nothing new: nothing stored, and the stored records stay.
    ASSERT_EQ(RunVm5500(), 0);
    // With no vmpoll.dat at all the run still succeeds, and vm5500.done is not overwritten.
    std::filesystem::remove(Folder() + "/vmpoll.dat");
    ASSERT_EQ(RunVm5500(), 0);
    EXPECT_EQ(Read("vm5500.done"), records);

    const auto log = RunLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].program, "vm5500");
    EXPECT_EQ(log[0].arguments, "");
    // The first run counted three records; the third, with no file, counted none.
    EXPECT_EQ(log[0].note, "folder " + Folder() + ", 3 records");
    EXPECT_EQ(log[2].note, "folder " + Folder() + ", 0 records");
}

TEST_F(PunchStorageTest, LeavesAFileItCannotTakeWhole) {
    struct Case {
        std::string contents;
        const char* problem;
    } cases[] = {
        {PunchRecord("0001234567", 7) + "0123", "record 2 of vmpoll.dat is not a whole punch record"},
        {records.substr(0, 64) + "\n\r" + records.substr(66), "record 1 of vmpoll.dat is not a whole punch record"},
    };
    // In the first case, 66 bytes plus 4 trailing bytes give the 70 checked at the end, and a
    // second record that is not whole. In the second case the first record's CR LF becomes LF CR,
    // so record 1 fails.
    for (const auto& c : cases) {
        Write("vmpoll.dat", c.contents);
        EXPECT_EQ(RunVm5500(), 2);
        // A refused file is left byte for byte and nothing is stored; the status is 2.
        EXPECT_EQ(Read("vmpoll.dat"), c.contents);
        EXPECT_FALSE(std::filesystem::exists(Folder() + "/vm5500.done"));
        EXPECT_NE(RunLog().back().note.find(c.problem), std::string::npos) << RunLog().back().note;
    }
    EXPECT_EQ(cases[0].contents.size(), 70u);
}

TEST_F(PunchStorageTest, WaitsForNoWriterThatHoldsThePunchFile) {
    Write("vmpoll.dat", records);
    const std::string ready = root.File("held");
    QProcess holder;
    // The holder gets a fresh environment holding only HORALIS_ROOT, not the system one.
    QProcessEnvironment env;
    env.insert("HORALIS_ROOT", QString::fromStdString(root.Path()));
    holder.setProcessEnvironment(env);
    holder.start(HORALIS_WIN_TEST_CHILD,
                 {"hold", QString::fromStdString(Folder() + "/vmpoll.dat"), QString::fromStdString(ready)});
    // The test waits up to 20 seconds for the marker named in the third argument, so vm5500 runs
    // only once the hold is in place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(ready); }, 20000));

    // vm5500 does not wait for the holder: it returns status 3, the file stays untouched, and the
    // note ends with "vmpoll.dat in use".
    EXPECT_EQ(RunVm5500(), 3);
    EXPECT_EQ(Read("vmpoll.dat"), records);
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/vm5500.done"));
    EXPECT_EQ(RunLog().back().note, "folder " + Folder() + ", 0 records; vmpoll.dat in use");

    // Once the holder is killed, the same file is stored normally.
    holder.kill();
    holder.waitForFinished(20000);
    EXPECT_EQ(RunVm5500(), 0);
    EXPECT_EQ(Read("vm5500.done"), records);
}

}  // namespace
}  // namespace standins::testing
