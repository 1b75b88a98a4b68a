/*
 * Checks ExclusiveFile and RecordLock on Windows-style paths that resolve, without regard to case,
 * to files under the test root's drive_c folder. A child program started through Process::Create
 * holds a file or a record lock and signals readiness by creating a marker file. The test waits
 * for that marker before trying, then kills the child with SIGKILL and expects the file or lock to
 * become free with nothing to clean up. Failures come back through ShareOpenError or an error
 * number carrying Windows-style codes.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QFileInfo>
#include <cerrno>
#include <filesystem>

#include "platform/testing/TempRoot.h"
#include "platform/win/ExclusiveFile.h"
#include "platform/win/Processes.h"
#include "platform/win/RecordLock.h"
#include "platform/win/SystemErrors.h"
#include "platform/win/tests/ChildProgram.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RootTest;
using win::ExclusiveFile;
using win::ShareOpenMode;
using wintest::ChildCommand;
using wintest::WaitUntil;

class ExclusiveFileTest : public RootTest {
protected:
    // Every test starts with the lock file present, so an open of it can only fail for sharing
    // reasons.
    void SetUp() override { root.WriteFile("drive_c/HORALIS/Lock.INI", "[Lock]\n"); }
};

TEST_F(ExclusiveFileTest, RefusedWhileAChildHoldsTheFile) {
    const std::string ready = root.File("ready");
    auto child = win::Process::Create(ChildCommand("hold " + root.File("drive_c/HORALIS/Lock.INI") + " " + ready));
    ASSERT_TRUE(child);
    // Waiting for the marker means the child already holds the file, so the refusals below do not
    // race with the child's start.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(QString::fromStdString(ready)); }));

    win::ShareOpenError error;
    // Both a read-write and a read-only open are refused with a sharing violation while the child
    // holds the file.
    EXPECT_FALSE(ExclusiveFile::Open("C:\\horalis\\LOCK.INI", ShareOpenMode::ReadWrite, &error));
    EXPECT_EQ(error.code, win::kErrorSharingViolation);
    EXPECT_FALSE(ExclusiveFile::Open("C:\\horalis\\LOCK.INI", ShareOpenMode::Read, &error));
    EXPECT_EQ(error.code, win::kErrorSharingViolation);

    ::kill(child->Pid(), SIGKILL);
    child->Wait();
    // Path() gives the host path with the file's real spelling, not the Windows path that was
    // asked for.
    auto file = ExclusiveFile::Open("C:\\horalis\\LOCK.INI", ShareOpenMode::ReadWrite, &error);
    ASSERT_TRUE(file) << error.text;
    EXPECT_EQ(file->Path(), root.File("drive_c/HORALIS/Lock.INI"));
}

TEST_F(ExclusiveFileTest, OneOpenAtATimeInOneProcess) {
    auto first = ExclusiveFile::Open("C:\\HORALIS\\Lock.INI", ShareOpenMode::ReadWrite);
    ASSERT_TRUE(first);
    win::ShareOpenError error;
    // A second open in the same process is refused just like one from another process; resetting
    // the first handle frees the file again.
    EXPECT_FALSE(ExclusiveFile::Open("C:\\HORALIS\\Lock.INI", ShareOpenMode::ReadWrite, &error));
    EXPECT_EQ(error.code, win::kErrorSharingViolation);
    EXPECT_FALSE(error.text.empty());
    first.reset();
    EXPECT_TRUE(ExclusiveFile::Open("C:\\HORALIS\\Lock.INI", ShareOpenMode::ReadWrite));
}

TEST_F(ExclusiveFileTest, MissingFilesAndFolders) {
    struct Case {
        const char* path;
        ShareOpenMode mode;
        int code;
    } cases[] = {
        {"C:\\HORALIS\\vmpoll.dat", ShareOpenMode::ReadWrite, win::kErrorFileNotFound},
        {"C:\\NOWHERE\\vmpoll.dat", ShareOpenMode::Read, win::kErrorPathNotFound},
        {"C:\\NOWHERE\\vmpoll.dat", ShareOpenMode::OpenOrCreate, win::kErrorPathNotFound},
    };
    // A missing file in an existing folder gives file-not-found; a missing folder gives
    // path-not-found, even for OpenOrCreate, which makes files but not folders.
    for (const auto& c : cases) {
        win::ShareOpenError error;
        EXPECT_FALSE(ExclusiveFile::Open(c.path, c.mode, &error)) << c.path;
        EXPECT_EQ(error.code, c.code) << c.path;
    }
    // Creating keeps the file open and locked, and what is written lands in it.
    auto created = ExclusiveFile::Open("C:\\HORALIS\\vmpoll.dat", ShareOpenMode::OpenOrCreate);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->Write("0101", 4), 4);
    // The created file stays locked against other opens, whatever the spelling, and its four bytes
    // are checked on disk only after the reset releases it.
    EXPECT_FALSE(ExclusiveFile::Open("c:\\horalis\\VMPOLL.DAT", ShareOpenMode::Read));
    created.reset();
    EXPECT_EQ(root.ReadFile("drive_c/HORALIS/vmpoll.dat"), "0101");
}

// The record lock: busy while a live holder has it, in another process or in this one; free once the
// holder is killed, with nothing to clean up; a lock file that cannot be made fails rather than blocks.
TEST_F(ExclusiveFileTest, RecordLockDiesWithItsHolder) {
    using win::RecordLock;
    const std::string ready = root.File("ready");
    fs::create_directories(root.File("drive_c/SHARED"));
    auto child =
        win::Process::Create(ChildCommand("recordlock " + root.File("drive_c/SHARED/WRITER.LCK") + " " + ready));
    ASSERT_TRUE(child);
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(QString::fromStdString(ready)); }));

    // result starts at Taken so the check below proves TryTake changed it to Busy.
    RecordLock::Result result = RecordLock::Result::Taken;
    EXPECT_FALSE(RecordLock::TryTake("C:\\SHARED\\WRITER.LCK", result));
    EXPECT_EQ(result, RecordLock::Result::Busy);

    ::kill(child->Pid(), SIGKILL);
    child->Wait();
    auto mine = RecordLock::TryTake("C:\\SHARED\\WRITER.LCK", result);
    ASSERT_TRUE(mine);
    EXPECT_EQ(result, RecordLock::Result::Taken);
    EXPECT_EQ(mine->Path(), root.File("drive_c/SHARED/WRITER.LCK"));
    // A host path names the same lock as its Windows path, and a second holder in this process is
    // refused while mine lives.
    EXPECT_FALSE(RecordLock::TryTake(root.File("drive_c/SHARED/WRITER.LCK"), result))
        << "a second holder in this process";
    EXPECT_EQ(result, RecordLock::Result::Busy);
    mine.reset();
    EXPECT_TRUE(RecordLock::TryTake(root.File("drive_c/SHARED/WRITER.LCK"), result));

    int error = 0;
    // A lock file in a missing folder cannot be made, so TryTake gives Failed and sets the
    // optional error out-parameter to ENOENT instead of waiting.
    EXPECT_FALSE(RecordLock::TryTake("C:\\NO\\FOLDER\\WRITER.LCK", result, &error));
    EXPECT_EQ(result, RecordLock::Result::Failed);
    EXPECT_EQ(error, ENOENT);
}

}  // namespace
