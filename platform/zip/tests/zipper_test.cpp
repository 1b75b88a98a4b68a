/*
 * Checks the writing side of the zip layer. A test fills the data folder and points a Zipper at
 * it. It chooses the archive with NewArchive, which replaces any old file, or with SetFileName,
 * which adds to an existing archive. It queues masks with AddFiles and writes with Save or
 * CloseArchive. Results are read back with the zip command-line tools and libzip rather than the
 * layer itself, while EventLog collects progress and item failures. AddFiles only queues, and no
 * progress is reported until the write.
 */
#include "platform/zip/Zipper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "ZipTestFiles.h"
#include "platform/zip/UnZipper.h"

namespace {

using namespace ziptest;
using archive::TErrorClass;
using archive::TProcessType;

class ZipperTest : public testsupport::RootTest {
protected:
    std::string data = root.File("data");
    std::string out = root.File("out");

    void SetUp() override { std::filesystem::create_directories(out); }
    // Clears any disk fault a test installed, so later tests write normally.
    void TearDown() override { archive::SetDiskFaults({}); }
    std::string Data(const std::string& name) const { return data + "/" + name; }

    // Writes `names` into a new archive at `path` from the data folder.
    void MakeArchive(const std::string& path, const std::string& mask) {
        archive::Zipper z;
        z.SetBaseDirectory(data);
        z.NewArchive(path);
        z.AddFiles(mask);
        z.CloseArchive();
    }
};

// Sets both access and modification time to t with no fraction of a second. The utimensat result
// is not checked.
void SetMtime(const std::string& path, time_t t) {
    const timespec times[2] = {{t, 0}, {t, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

TEST_F(ZipperTest, BackupLikeArchiveReadsBackWithTheZipTools) {
    // Starts with a line feed and a carriage return, which the libzip check below compares byte
    // for byte.
    const std::string comment = "\n\rHoralis Backup File created on 7-4-2024    9:5";
    WriteFile(Data("F_EMPMST.BTR"), RecordData(20000, 1));
    WriteFile(Data("f_dhour.btr"), RecordData(70000, 2));
    WriteFile(Data("a.btr"), "");
    WriteFile(Data("FILE.DDF"), RecordData(3000, 3));
    WriteFile(Data("field.ddf"), RecordData(5000, 4));
    WriteFile(Data("vmpoll.bak"), RecordData(700, 5));
    // A folder whose name matches *.btr; it is absent from the expected names below.
    std::filesystem::create_directories(Data("sub.btr"));
    SetMtime(Data("f_dhour.btr"), 1700000000);  // an even second: zip keeps DOS times to two seconds

    EventLog log;
    archive::Zipper z;
    log.Attach(z);
    z.AutoSave = false;
    z.DOSMode = false;
    z.SetBaseDirectory(data);
    z.NewArchive(out + "/Backup.zip");
    z.SetZipfileComment(comment);
    // commmsg.log matches no file, and that produces no failure, as the empty failure list shows.
    for (const char* mask : {"*.btr", "*.ddf", "vmpoll.bak", "commmsg.log"}) z.AddFiles(mask, 0x3F);
    z.Save();
    EXPECT_EQ(z.FileName(), out + "/Backup.zip");
    z.CloseArchive();
    EXPECT_EQ(z.FileName(), "");
    EXPECT_TRUE(log.failures.empty());

    const std::string archive = out + "/Backup.zip";
    // Entries follow the order of the masks, and within one mask the names are ordered without
    // regard to case: a, f_dhour, F_EMPMST, then field before FILE.
    const Names expected = {"a.btr", "f_dhour.btr", "F_EMPMST.BTR", "field.ddf", "FILE.DDF", "vmpoll.bak"};
    EXPECT_EQ(ZipinfoNames(archive), expected);
    EXPECT_EQ(log.Completed(), expected);

    const ToolResult test = RunTool("unzip", {"-t", archive});
    EXPECT_EQ(test.exitCode, 0) << test.output;
    const ToolResult comments = RunTool("zipinfo", {"-z", archive});
    EXPECT_NE(comments.output.find("Horalis Backup File created on 7-4-2024    9:5"), std::string::npos);
    // Every non-empty entry deflated at the maximum level ("defX").
    const ToolResult listing = RunTool("zipinfo", {"-s", archive});
    std::istringstream lines(listing.output);
    int deflated = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(" a.btr") == std::string::npos && line.find("defX") != std::string::npos) ++deflated;
    EXPECT_EQ(deflated, 5) << listing.output;

    // The comment's bytes, control characters included.
    int error = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(za, nullptr);
    int length = 0;
    // ZIP_FL_ENC_RAW returns the comment's bytes without character-set conversion, so the leading
    // control characters survive for the comparison.
    const char* stored = zip_get_archive_comment(za, &length, ZIP_FL_ENC_RAW);
    EXPECT_EQ(std::string(stored, static_cast<size_t>(length)), comment);
    // zip_discard closes the read-only handle without writing anything.
    zip_discard(za);

    const std::string copy = root.File("copy");
    std::filesystem::create_directories(copy);
    ASSERT_EQ(RunTool("unzip", {"-q", archive, "-d", copy}).exitCode, 0);
    for (const std::string& name : expected) EXPECT_EQ(ReadFile(copy + "/" + name), ReadFile(Data(name))) << name;
    struct stat st;
    ASSERT_EQ(::stat((copy + "/f_dhour.btr").c_str(), &st), 0);
    // The even-second time set earlier survives the round trip through the entry's DOS time.
    EXPECT_EQ(st.st_mtime, 1700000000);
}

TEST_F(ZipperTest, UnreadableAndDuplicateFilesAreItemFailures) {
    WriteFile(Data("a.btr"), "lower");
    // a.btr and A.BTR are the same name without regard to case. A.BTR is kept and a.btr is
    // reported as the duplicate, as the checks below show.
    WriteFile(Data("A.BTR"), "upper");
    WriteFile(Data("b.btr"), "b");
    std::filesystem::create_directories(data);
    // A link to a file that does not exist matches *.btr but cannot be read, giving ENOENT.
    ASSERT_EQ(::symlink("nowhere.btr", Data("x.btr").c_str()), 0);

    EventLog log;
    archive::Zipper z;
    log.Attach(z);
    z.SetBaseDirectory(data);
    z.NewArchive(out + "/t.zip");
    z.AddFiles("*.btr");
    z.Save();
    // Queued after the Save. b.btr is already in the written archive, so this fails as a
    // duplicate, and the failure names the item "b.btr".
    z.AddFiles("B.BTR");  // already in the written archive
    z.CloseArchive();

    // Failures arrive in the order they occur: the two from the first write, then the one from the
    // second.
    ASSERT_EQ(log.failures.size(), 3u);
    EXPECT_EQ(log.failures[0].item, "a.btr");
    EXPECT_EQ(log.failures[0].process, TProcessType::ptAdd);
    EXPECT_EQ(log.failures[0].errorClass, TErrorClass::ecOwn);
    EXPECT_EQ(log.failures[0].code, archive::kZipDuplicateName);
    EXPECT_EQ(log.failures[1].item, "x.btr");
    EXPECT_EQ(log.failures[1].errorClass, TErrorClass::ecFileSystem);
    EXPECT_EQ(log.failures[1].code, ENOENT);
    EXPECT_EQ(log.failures[2].item, "b.btr");
    EXPECT_EQ(log.failures[2].code, archive::kZipDuplicateName);
    EXPECT_EQ(ZipinfoNames(out + "/t.zip"), (Names{"A.BTR", "b.btr"}));
    EXPECT_EQ(archive::ErrorText(archive::kZipDuplicateName), "Duplicate file name");
}

TEST_F(ZipperTest, ProgressRisesToOneHundredOncePerItemInEntryOrder) {
    // 3 MiB of records, large enough for many reports on the way to 100.
    WriteFile(Data("big.dat"), RecordData(3 * 1024 * 1024, 7));
    WriteFile(Data("empty.dat"), "");
    WriteFile(Data("small.dat"), "small");

    EventLog log;
    archive::Zipper z;
    log.Attach(z);
    z.SetBaseDirectory(data);
    z.NewArchive(out + "/p.zip");
    z.AddFiles("*.dat");
    EXPECT_TRUE(log.progress.empty());  // nothing is read before the write
    z.Save();

    EXPECT_EQ(log.Completed(), (Names{"big.dat", "empty.dat", "small.dat"}));
    std::string item;
    int last = -1;
    int bigReports = 0;
    // For each item, the walk checks that its first report is 0, that later reports strictly rise,
    // and that the item before it ended at 100. So even empty.dat reports 0 and then 100.
    for (const auto& p : log.progress) {
        if (p.item != item) {
            EXPECT_EQ(last, item.empty() ? -1 : 100) << item;
            EXPECT_EQ(p.percent, 0) << p.item;
            item = p.item;
        } else {
            EXPECT_GT(p.percent, last) << p.item;
        }
        last = p.percent;
        if (p.item == "big.dat") ++bigReports;
    }
    EXPECT_EQ(last, 100);
    EXPECT_GT(bigReports, 10);  // the large file reports on its way, not only at its end

    // A handler that starts a second write on the same archive is refused.
    WriteFile(Data("more.txt"), RecordData(200000, 1));
    bool refused = false, tried = false;
    // Replaces the log's handler. It tries a nested Save once, at the first report of 50 or more.
    // The nested call throws EZipError with kZipBusy inside the handler, and the outer write
    // carries on.
    z.OnArchiveItemProgress = [&](const std::string&, int percent, bool&) {
        if (percent < 50 || tried) return;
        tried = true;
        try {
            z.Save();
        } catch (const archive::EZipError& e) {
            refused = e.ErrorCode() == archive::kZipBusy;
        }
    };
    z.AddFiles("more.txt");
    z.CloseArchive();
    EXPECT_TRUE(refused);
    // The three earlier entries plus more.txt.
    EXPECT_EQ(ZipinfoNames(out + "/p.zip").size(), 4u);
}

TEST_F(ZipperTest, AbortLeavesTheArchiveFileAsItWas) {
    WriteFile(Data("a.dat"), RecordData(100000, 1));
    WriteFile(Data("b.dat"), RecordData(100000, 2));
    WriteFile(Data("c.dat"), RecordData(100000, 3));

    {  // A new archive aborted on its second item is never created.
        EventLog log;
        log.abortItem = "b.dat";
        // At 0 the abort comes on b.dat's first report, after a.dat was written.
        log.abortAt = 0;
        archive::Zipper z;
        log.Attach(z);
        z.SetBaseDirectory(data);
        z.NewArchive(out + "/new.zip");
        z.AddFiles("*.dat");
        EXPECT_THROW(z.Save(), archive::EZipUserAbort);
        // Nothing is left in out: neither the archive nor an unfinished temporary.
        EXPECT_EQ(ListFolder(out), Names{});
    }
    {  // An existing archive aborted during its second save keeps exactly its earlier entries.
        EventLog log;
        archive::Zipper z;
        log.Attach(z);
        z.SetBaseDirectory(data);
        // No file exists at this path yet. The first Save still creates old.zip holding a.dat.
        z.SetFileName(out + "/old.zip");
        z.AddFiles("a.dat");
        z.Save();
        log.abortItem = "c.dat";
        log.abortAt = 40;
        z.AddFiles("b.dat");
        // b.dat completes before c.dat is aborted at 40, yet the checks below find only a.dat: the
        // whole second save is dropped.
        z.AddFiles("c.dat");
        try {
            z.Save();
            FAIL() << "no abort";
        } catch (const archive::EZipUserAbort& e) {
            EXPECT_EQ(e.ErrorCode(), archive::kZipUserAbort);
        }
        EXPECT_EQ(ZipinfoNames(out + "/old.zip"), Names{"a.dat"});
        EXPECT_EQ(ListFolder(out), Names{"old.zip"});
    }
}

TEST_F(ZipperTest, SourcesAreReadAtTheWriteAndAnOldArchiveStaysUntilItIsReplaced) {
    WriteFile(Data("keep.dat"), RecordData(50000, 1));
    WriteFile(Data("gone.dat"), RecordData(50000, 2));
    const std::string old = out + "/Backup.zip";
    MakeArchive(old, "keep.dat");

    // The zip tool sees the old archive while the new one is being written.
    Names seenDuringWrite;
    archive::Zipper z;
    z.OnArchiveItemProgress = [&](const std::string&, int percent, bool&) {
        // Takes the zip tool's listing once, at the first report of the new write.
        if (percent == 0 && seenDuringWrite.empty()) seenDuringWrite = ZipinfoNames(old);
    };
    z.SetBaseDirectory(data);
    z.NewArchive(old);
    z.AddFiles("gone.dat");
    const std::string goneBytes = ReadFile(Data("gone.dat"));
    // The source is removed after AddFiles and before the write, and the archive checked below
    // still holds its bytes.
    std::filesystem::remove(Data("gone.dat"));
    z.CloseArchive();
    // During the write the path still held the old archive, so the new archive was being written
    // elsewhere.
    EXPECT_EQ(seenDuringWrite, Names{"keep.dat"});
    EXPECT_EQ(ZipinfoNames(old), Names{"gone.dat"});
    const std::string copy = root.File("copy");
    std::filesystem::create_directories(copy);
    ASSERT_EQ(RunTool("unzip", {"-q", old, "-d", copy}).exitCode, 0);
    EXPECT_EQ(ReadFile(copy + "/gone.dat"), goneBytes);

    // A replacing archive that fails to be written, or would hold nothing, leaves the old file byte for byte.
    const std::string current = ReadFile(old);
    // The seam's first function faults the archive's writes. Returning ENOSPC for every name makes
    // Save fail with ecFileSystem and that code.
    archive::SetDiskFaults({[](const std::string&) { return ENOSPC; }, {}});
    z.NewArchive(old);
    z.AddFiles("keep.dat");
    try {
        z.Save();
        FAIL() << "the write did not fail";
    } catch (const archive::EZipError& e) {
        EXPECT_EQ(e.ErrorClass(), TErrorClass::ecFileSystem);
        EXPECT_EQ(e.ErrorCode(), ENOSPC);
    }
    archive::SetDiskFaults({});
    EXPECT_EQ(ReadFile(old), current);

    z.NewArchive(old);
    // A mask matching nothing leaves an archive that would hold no entry, and Save throws instead
    // of writing it.
    z.AddFiles("*.none");
    EXPECT_THROW(z.Save(), archive::EZipError);
    EXPECT_EQ(ReadFile(old), current);
    // Neither failed write left a temporary file beside the archive.
    EXPECT_EQ(ListFolder(out), Names{"Backup.zip"});
}

TEST_F(ZipperTest, OpeningAnExistingArchiveAddsAfterItsEntriesAndKeepsItsComment) {
    WriteFile(Data("a.dat"), "a");
    WriteFile(Data("b.dat"), "b");
    archive::Zipper z;
    z.SetBaseDirectory(data);
    // No file exists at this path yet; CloseArchive writes it with a.dat and the comment.
    z.SetFileName(out + "/Archive.zip");
    z.SetZipfileComment("Horalis Archive File");
    z.AddFiles("a.dat");
    z.CloseArchive();

    // Reopening reads back the comment and the one entry, and b.dat is then added after it.
    z.SetFileName(out + "/Archive.zip");
    EXPECT_EQ(z.ZipfileComment(), "Horalis Archive File");
    EXPECT_EQ(z.Count(), 1);
    z.AddFiles("b.dat");
    z.CloseArchive();
    EXPECT_EQ(ZipinfoNames(out + "/Archive.zip"), (Names{"a.dat", "b.dat"}));
    EXPECT_NE(RunTool("zipinfo", {"-z", out + "/Archive.zip"}).output.find("Horalis Archive File"), std::string::npos);

    WriteFile(out + "/text.zip", "not a zip at all, just some text\n");
    // A file that is not a zip throws from SetFileName and leaves no archive open. So FileName is
    // empty and AddFiles throws too.
    EXPECT_THROW(z.SetFileName(out + "/text.zip"), archive::EZipError);
    EXPECT_EQ(z.FileName(), "");
    EXPECT_THROW(z.AddFiles("*.dat"), archive::EZipError);
}

}  // namespace
