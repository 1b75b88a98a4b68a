// The writer flag between processes: two workstations (two installation roots whose alias leads to one data
// directory) and two starts on one workstation, which meet the single-instance mutex before the flag; a
// holder that dies, whose flag the next start takes over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "accruals/engine/AcrlOptions.h"
#include "platform/db/TtbTable.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/DataAliases.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/Processes.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace accruals {
namespace {

namespace fs = std::filesystem;

// A running instance and the fifo that tells it how to end.
class Child {
public:
    Child(const std::string& root, const std::string& folder, const std::string& name)
        : marker_(folder + "/" + name + ".role"), fifo_(folder + "/" + name + ".fifo") {
        ::mkfifo(fifo_.c_str(), 0600);
        win::ProcessError error;
        process_ = win::Process::Create(
            "\"" + std::string(ACRL_WRITER_CHILD) + "\" \"" + root + "\" \"" + marker_ + "\" \"" + fifo_ + "\"", &error);
        EXPECT_TRUE(process_) << error.text;
    }
    // The role, once the instance has loaded its options (it then waits on the fifo).
    std::string Role() {
        if (!process_) return "";
        // The fifo opens once the child has opened its end; a child that ended before then has no role.
        while (fd_ < 0 && !process_->Finished()) fd_ = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return "ended:" + std::to_string(process_->Wait());
        std::ifstream in(marker_);
        std::string role;
        in >> role;
        return role;
    }
    int End(const char* command) {
        if (fd_ >= 0) {
            EXPECT_EQ(::write(fd_, command, std::strlen(command)), static_cast<ssize_t>(std::strlen(command)));
            ::close(fd_);
            fd_ = -1;
        }
        return process_ ? process_->Wait() : -1;
    }
    // An instance that ended by itself (the mutex).
    std::pair<int, std::string> Ended() {
        const int status = process_->Wait();
        std::ifstream in(marker_);
        std::string role;
        in >> role;
        return {status, role};
    }

private:
    std::string marker_, fifo_;
    std::unique_ptr<win::Process> process_;
    int fd_ = -1;
};

class WriterLockTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        fixture::InstallationOptions options;
        options.tables = {fixture::Catalogue::Instance().Table("ACCRUAL_OPTIONS")};
        { fixture::Installation installation(options); }
        // Workstation B: a root of its own whose alias names workstation A's data directory by its Linux path.
        workstationB = root.Path() + "/workstation-b";
        const std::string data = win::MapPath(fixture::kDataDirectory);
        const std::string rootA = root.Path();
        setenv("HORALIS_ROOT", workstationB.c_str(), 1);
        fs::create_directories(win::WindowsDirectoryPath());
        win::SetAliasPhysicalName(fixture::kDatabaseAlias, data);
        ASSERT_TRUE(win::WritePrivateProfileString("Time & Attendance", "DataDirectory", data.c_str(), "ODBC.INI"));
        setenv("HORALIS_ROOT", rootA.c_str(), 1);
    }

    int Semaphore() {
        db::TtbTable table;
        table.SetDatabaseName("Time & Attendance");
        table.SetTableName("ACCRUAL_OPTIONS");
        table.SetIndexName(" 1 - OPTName");
        int value = -1;
        FindOption(table, "SEMAPHORE", value);
        return value;
    }

    std::string workstationB;
};

TEST_F(WriterLockTest, OneWriterAcrossWorkstationsAndTheFlagReleasedAtTheHoldersEnd) {
    Child a(root.Path(), root.Path(), "a");
    ASSERT_EQ(a.Role(), "writer");
    Child b(workstationB, root.Path(), "b");
    EXPECT_EQ(b.Role(), "readonly");
    EXPECT_EQ(b.End("exit"), 0);
    EXPECT_EQ(Semaphore(), 1) << "the read-only instance leaves the flag to the holder";
    EXPECT_EQ(a.End("exit"), 0);
    EXPECT_EQ(Semaphore(), 0);

    // Now workstation B's start takes it.
    Child b2(workstationB, root.Path(), "b2");
    EXPECT_EQ(b2.Role(), "writer");
    EXPECT_EQ(b2.End("exit"), 0);
    EXPECT_EQ(Semaphore(), 0);
}

TEST_F(WriterLockTest, SecondStartOnOneWorkstationMeetsTheMutexFirst) {
    Child a(root.Path(), root.Path(), "a");
    ASSERT_EQ(a.Role(), "writer");
    Child again(root.Path(), root.Path(), "again");
    EXPECT_EQ(again.Ended(), (std::pair<int, std::string>{2, "mutex"}));
    EXPECT_EQ(a.End("exit"), 0);
    EXPECT_EQ(Semaphore(), 0);
}

// A holder that dies leaves the row at 1 but loses its lock: the next start, on this workstation or
// another, takes the flag over and releases it at its end. While the new holder lives, nobody else does.
TEST_F(WriterLockTest, FlagOfACrashedInstanceIsTakenOver) {
    Child a(root.Path(), root.Path(), "a");
    ASSERT_EQ(a.Role(), "writer");
    EXPECT_EQ(a.End("crash"), 3);
    EXPECT_EQ(Semaphore(), 1);

    Child next(workstationB, root.Path(), "next");
    EXPECT_EQ(next.Role(), "takeover");
    Child other(root.Path(), root.Path(), "other");
    EXPECT_EQ(other.Role(), "readonly") << "the new holder lives";
    EXPECT_EQ(other.End("exit"), 0);
    EXPECT_EQ(next.End("exit"), 0);
    EXPECT_EQ(Semaphore(), 0);

    // A row set by hand with no instance running is taken over the same way.
    Child crashed(root.Path(), root.Path(), "crashed");
    ASSERT_EQ(crashed.Role(), "writer");
    EXPECT_EQ(crashed.End("crash"), 3);
    Child same(root.Path(), root.Path(), "same");
    EXPECT_EQ(same.Role(), "takeover") << "the mutex went with the process";
    EXPECT_EQ(same.End("exit"), 0);
    EXPECT_EQ(Semaphore(), 0);
}

// Many workstations starting together: exactly one holds the flag.
TEST_F(WriterLockTest, StartsRacingOnAFreeFlagMakeExactlyOneWriter) {
    std::vector<std::string> roots;
    for (int i = 0; i < 4; ++i) {
        const std::string ws = root.Path() + "/ws" + std::to_string(i);
        setenv("HORALIS_ROOT", ws.c_str(), 1);
        fs::create_directories(win::WindowsDirectoryPath());
        win::SetAliasPhysicalName(fixture::kDatabaseAlias, root.File("drive_c/APPS/HORALIS"));
        setenv("HORALIS_ROOT", root.Path().c_str(), 1);
        roots.push_back(ws);
    }
    // First on an empty table (every row created in the race), then on the flag row at 0.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<Child>> children;
        for (int i = 0; i < 4; ++i)
            children.push_back(std::make_unique<Child>(roots[i], root.Path(), "r" + std::to_string(round * 10 + i)));
        int writers = 0;
        for (auto& child : children) writers += child->Role() == "writer";
        EXPECT_EQ(writers, 1);
        for (auto& child : children) EXPECT_EQ(child->End("exit"), 0);
        EXPECT_EQ(Semaphore(), 0);
    }
}

}  // namespace
}  // namespace accruals
