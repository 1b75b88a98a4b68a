/*
 * Checks the reading side of the zip layer. Each test builds an archive in one of three ways: byte
 * by byte with WriteRawArchive, through Zipper, or with the zip tool. It opens the archive with
 * SetFileName and extracts it with ExtractFiles into a folder under the temporary root. It then
 * compares the folder's listing, file contents and times, and the EventLog's failures and
 * completed items. The Extract helper runs the whole open, extract and close sequence for one
 * mask. Tests that need a handler of their own or a second call drive an UnZipper directly in the
 * same order.
 */
#include "platform/zip/UnZipper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "ZipTestFiles.h"
#include "platform/zip/ZipFiles.h"
#include "platform/zip/Zipper.h"

namespace {

using namespace ziptest;
using archive::TErrorClass;
using archive::TProcessType;

class UnZipperTest : public testsupport::RootTest {
protected:
    // The archive sits in "in", which SetUp creates. The target is one level below "base", so a
    // test can list "base" itself and see that nothing landed beside the target.
    std::string archive = root.File("in/a.zip");
    std::string base = root.File("base/data");

    void SetUp() override { std::filesystem::create_directories(root.File("in")); }
    // Clears the disk-fault seam after each test, so a fault installed by one test cannot fail
    // writes in the next.
    void TearDown() override { archive::SetDiskFaults({}); }

    // Extracts `mask` from `archive` into `folder`, recording the events.
    EventLog Extract(const std::string& mask, const std::string& folder) {
        EventLog log;
        archive::UnZipper u;
        // Attached before any other call, so every event of this run lands in the returned log.
        log.Attach(u);
        u.SetFileName(archive);
        u.SetBaseDirectory(folder);
        u.ExtractFiles(mask);
        u.CloseArchive();
        return log;
    }
};

TEST_F(UnZipperTest, MasksSelectEntriesByBareNameWithoutRegardToCase) {
    WriteRawArchive(archive, {{"FILE.DDF", "file"},
                              {"field.ddf", "field"},
                              {"f_dhour.btr", RecordData(300000, 1)},
                              {"README", "readme"},
                              {"sub/dir/a.btr", "a"}});
    struct Case {
        const char* mask;
        Names files;
    } cases[] = {
        {"*.ddf", {"FILE.DDF", "field.ddf"}},
        {"F_DHOUR.btr", {"f_dhour.btr"}},
        {"*.*", {"FILE.DDF", "README", "a.btr", "f_dhour.btr", "field.ddf"}},
        {"*.rpt", {}},
    };
    // Each case gets its own folder numbered by position: case1 is the "F_DHOUR.btr" mask and
    // case2 the "*.*" mask, which the checks after the loop read.
    int n = 0;
    for (const Case& c : cases) {
        const std::string folder = root.File("out/case" + std::to_string(n++));  // created by the extraction
        const EventLog log = Extract(c.mask, folder);
        // ListFolder sorts by byte, so upper-case names come first. "*.*" also matches README,
        // which has no dot, and "sub/dir/a.btr" arrives as the bare "a.btr".
        EXPECT_EQ(ListFolder(folder), c.files) << c.mask;
        EXPECT_TRUE(log.failures.empty()) << c.mask;
    }
    EXPECT_EQ(ReadFile(root.File("out/case2/a.btr")), "a");
    // The 300000-byte entry, matched by a mask in different case, comes back whole.
    EXPECT_EQ(ReadFile(root.File("out/case1/f_dhour.btr")), RecordData(300000, 1));
}

TEST_F(UnZipperTest, ArchivesOfTheLayerComeBackWithTheirTimes) {
    const std::string data = root.File("data");
    WriteFile(data + "/f_empmst.btr", RecordData(10000, 3));
    // 1600000000 is an even second, which the entry's two-second DOS time holds exactly, so the
    // extracted time can be checked for equality.
    const timespec times[2] = {{1600000000, 0}, {1600000000, 0}};
    ::utimensat(AT_FDCWD, (data + "/f_empmst.btr").c_str(), times, 0);
    archive::Zipper z;
    z.SetBaseDirectory(data);
    z.NewArchive(archive);
    z.AddFiles("*.btr");
    z.CloseArchive();

    archive::UnZipper u;
    u.SetFileName(archive);
    ASSERT_EQ(u.Count(), 1);
    EXPECT_EQ(u.Items(0).FileName, "f_empmst.btr");
    EXPECT_EQ(u.Items(0).UncompressedSize, 10000u);
    // The repeated records compress, so the stored size is below 10000.
    EXPECT_LT(u.Items(0).CompressedSize, 10000u);
    // FileCrc gives an optional: the file's CRC, or empty for a missing file as the next line
    // checks. value_or(0) turns a missing source into 0.
    EXPECT_EQ(u.Items(0).Crc, archive::FileCrc(data + "/f_empmst.btr").value_or(0));
    EXPECT_FALSE(archive::FileCrc(data + "/missing"));
    // An existing file whose name differs in case is replaced under its own name.
    WriteFile(base + "/F_EMPMST.BTR", "old");
    u.SetBaseDirectory(base);
    // The mask names the entry exactly. The existing F_EMPMST.BTR matches it only without regard
    // to case, and the listing below shows that file was overwritten rather than a second name
    // added beside it.
    u.ExtractFiles("f_empmst.btr");
    EXPECT_EQ(ListFolder(base), Names{"F_EMPMST.BTR"});
    EXPECT_EQ(ReadFile(base + "/F_EMPMST.BTR"), RecordData(10000, 3));
    struct stat st;
    ASSERT_EQ(::stat((base + "/F_EMPMST.BTR").c_str(), &st), 0);
    // The modification time comes from the entry, not from the moment of extraction.
    EXPECT_EQ(st.st_mtime, 1600000000);
}

TEST_F(UnZipperTest, HostileStoredNamesNeverWriteOutsideTheFolder) {
    WriteRawArchive(archive, {{"../evil.btr", "up"},
                              {"/abs/evil2.btr", "abs"},
                              {"C:\\x\\y.btr", "drive"},
                              {"..", "dots"},
                              {"a/..", "dots"},
                              {"bad\x01name.btr", "control"},
                              {"folder/", ""},
                              {"link.btr", "plain text"}});
    std::filesystem::create_directories(base);
    WriteFile(root.File("base/outside.txt"), "keep");
    ASSERT_EQ(::symlink("../outside.txt", (base + "/link.btr").c_str()), 0);
    // Listings of the parent and the root, taken before extraction. A file written through "..",
    // an absolute path or the link would change one of them.
    const Names parentBefore = ListFolder(root.File("base"));
    const Names rootBefore = ListFolder(root.Path());

    const EventLog log = Extract("*.*", base);

    EXPECT_EQ(ListFolder(root.File("base")), parentBefore);
    EXPECT_EQ(ListFolder(root.Path()), rootBefore);
    // Names with folder parts are cut to their last part, with backslashes counted as separators
    // too. So "../evil.btr", "/abs/evil2.btr" and "C:\x\y.btr" land in the target as evil.btr,
    // evil2.btr and y.btr.
    EXPECT_EQ(ListFolder(base), (Names{"evil.btr", "evil2.btr", "link.btr", "y.btr"}));
    EXPECT_EQ(ReadFile(base + "/y.btr"), "drive");
    // The link was replaced by a plain file; what it pointed at is untouched.
    struct stat st;
    ASSERT_EQ(::lstat((base + "/link.btr").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadFile(base + "/link.btr"), "plain text");
    EXPECT_EQ(ReadFile(root.File("base/outside.txt")), "keep");

    Names refused;
    for (const auto& f : log.failures) {
        EXPECT_EQ(f.process, TProcessType::ptExtract);
        EXPECT_EQ(f.errorClass, TErrorClass::ecOwn);
        EXPECT_EQ(f.code, archive::kZipUnsafeName);
        refused.push_back(f.item);
    }
    // Refusals come in entry order: the names whose last part is ".." or holds a control character
    // have no usable bare name.
    EXPECT_EQ(refused, (Names{"..", "a/..", "bad\x01name.btr"}));  // the folder entry is skipped silently
}

// Two entries that would be extracted to one file, by letter case or by the folder their stored names carry,
// are found before anything is extracted; folder entries name no file.
TEST_F(UnZipperTest, ABareNameThatTwoEntriesShareIsFoundWithoutRegardToCase) {
    const struct {
        std::vector<RawEntry> entries;
        const char* repeated;
    } cases[] = {
        {{{"f_dhour.btr", "a"}, {"f_empmst.btr", "b"}}, ""},
        {{{"f_dhour.btr", "a"}, {"f_empmst.btr", "b"}, {"F_DHOUR.BTR", "c"}}, "f_dhour.btr"},
        {{{"old/F_Dhour.btr", "a"}, {"f_dhour.btr", "b"}}, "F_Dhour.btr"},
        {{{"data/", ""}, {"DATA/", ""}, {"data", "a file"}}, ""},
    };
    // Each case rewrites the archive and opens it with a fresh UnZipper, so no case sees another's
    // entries.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeated);
        WriteRawArchive(archive, c.entries);
        archive::UnZipper u;
        u.SetFileName(archive);
        // RepeatedName gives the earlier entry's bare name as stored: "f_dhour.btr" in the second
        // case, not the third entry's "F_DHOUR.BTR", and "F_Dhour.btr" from "old/F_Dhour.btr" in
        // the third. The last case, with two folder entries differing only in case plus a file
        // "data", gives the empty string.
        EXPECT_EQ(u.RepeatedName(), c.repeated);
    }
    EXPECT_EQ(archive::UnZipper().RepeatedName(), "") << "no archive open";
}

TEST_F(UnZipperTest, AFailedEntryKeepsItsOldTargetAndTheNextEntryFollows) {
    const std::string marker = "DAMAGE-ME-0123456789";
    // b.btr is stored rather than deflated, so the marker's bytes appear unchanged in the file and
    // find can locate them.
    WriteRawArchive(archive, {{"a.btr", "first"}, {"b.btr", marker + RecordData(1000, 1), true}, {"c.btr", "third"}});
    std::string bytes = ReadFile(archive);
    const size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    // XOR with 0x55 changes one data byte, so the entry's CRC no longer matches its contents.
    bytes[at + 3] ^= 0x55;
    WriteFile(archive, bytes);
    std::filesystem::create_directories(base);
    WriteFile(base + "/b.btr", "old b");
    // Old targets for b and c: b must survive its failed entry, and c must be replaced by the
    // entry that follows it.
    WriteFile(base + "/c.btr", "old c");

    EventLog log = Extract("*.btr", base);
    ASSERT_EQ(log.failures.size(), 1u);
    EXPECT_EQ(log.failures[0].item, "b.btr");
    EXPECT_EQ(log.failures[0].process, TProcessType::ptExtract);
    EXPECT_EQ(log.failures[0].errorClass, TErrorClass::ecOwn);
    EXPECT_EQ(log.failures[0].code, archive::kZipBadCrc);
    EXPECT_EQ(ReadFile(base + "/b.btr"), "old b");
    EXPECT_EQ(ReadFile(base + "/c.btr"), "third");
    EXPECT_EQ(ListFolder(base), (Names{"a.btr", "b.btr", "c.btr"}));  // no temporary file left
    // Completed lists only items that reached 100, so the failed b.btr is missing.
    EXPECT_EQ(log.Completed(), (Names{"a.btr", "c.btr"}));

    // A full disk, through the seam the callers' tests use, fails that entry the same way.
    WriteRawArchive(archive, {{"a.btr", "new a"}, {"c.btr", "new c"}});
    // The seam's second function is asked per extracted entry name and returns an errno. Only
    // a.btr fails here, with ENOSPC, so a.btr on disk still holds "first" from the run above.
    archive::SetDiskFaults({{}, [](const std::string& name) { return name == "a.btr" ? ENOSPC : 0; }});
    log = Extract("*.*", base);
    ASSERT_EQ(log.failures.size(), 1u);
    EXPECT_EQ(log.failures[0].errorClass, TErrorClass::ecFileSystem);
    EXPECT_EQ(log.failures[0].code, ENOSPC);
    EXPECT_EQ(ReadFile(base + "/a.btr"), "first");
    EXPECT_EQ(ReadFile(base + "/c.btr"), "new c");
}

TEST_F(UnZipperTest, AbortKeepsTheEntriesBeforeItAndLeavesTheCurrentTarget) {
    WriteRawArchive(
        archive,
        {{"1.btr", RecordData(200000, 1)}, {"2.btr", RecordData(200000, 2)}, {"3.btr", RecordData(200000, 3)}});
    std::filesystem::create_directories(base);
    WriteFile(base + "/2.btr", "old");
    EventLog log;
    // Each entry is 200000 bytes, so 2.btr reports on its way and reaches 30 before its end. The
    // abort then throws EZipUserAbort out of ExtractFiles.
    log.abortItem = "2.btr";
    log.abortAt = 30;
    archive::UnZipper u;
    log.Attach(u);
    u.SetFileName(archive);
    u.SetBaseDirectory(base);
    EXPECT_THROW(u.ExtractFiles("*.btr"), archive::EZipUserAbort);
    // 1.btr is complete, 2.btr keeps its old contents, and 3.btr is never created.
    EXPECT_EQ(ListFolder(base), (Names{"1.btr", "2.btr"}));
    EXPECT_EQ(ReadFile(base + "/1.btr"), RecordData(200000, 1));
    EXPECT_EQ(ReadFile(base + "/2.btr"), "old");

    // A handler that starts a second extraction of the same archive is refused; the first one goes on.
    bool refused = false;
    // Replaces the log's handler, so no abort is requested here. The nested call runs only on a
    // report of 0 and only until refused. Its EZipError with kZipBusy is caught inside the
    // handler, so the outer extraction of 3.btr goes on to the end.
    u.OnArchiveItemProgress = [&](const std::string&, int percent, bool&) {
        if (percent != 0 || refused) return;
        try {
            u.ExtractFiles("*.*");
        } catch (const archive::EZipError& e) {
            refused = e.ErrorCode() == archive::kZipBusy;
        }
    };
    u.ExtractFiles("3.btr");
    EXPECT_TRUE(refused);
    EXPECT_EQ(ReadFile(base + "/3.btr"), RecordData(200000, 3));
}

TEST_F(UnZipperTest, OpeningWhatIsNoZipAndWhatAnotherWriterMade) {
    archive::UnZipper u;
    WriteFile(root.File("in/text.zip"), "These are a few lines of text.\nNothing more.\n");
    WriteFile(root.File("in/empty.zip"), "");
    for (const char* name : {"in/text.zip", "in/empty.zip", "in/missing.zip"}) {
        // A text file, an empty file and a missing file each throw from SetFileName and leave no
        // entries listed.
        EXPECT_THROW(u.SetFileName(root.File(name)), archive::EZipError) << name;
        EXPECT_EQ(u.Count(), 0);
    }
    // Only an end record: a zip without entries.
    WriteFile(root.File("in/end.zip"), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    u.SetFileName(root.File("in/end.zip"));
    EXPECT_EQ(u.Count(), 0);

    const std::string src = root.File("src");
    WriteFile(src + "/c.txt", "c");
    WriteFile(src + "/dir1/a.txt", "a");
    WriteFile(src + "/dir1/sub/b.txt", "b");
    // zip -r also stores folder entries for dir1 and dir1/sub, so the archive holds five names:
    // three files and two folders.
    ASSERT_EQ(RunTool("zip", {"-q", "-r", archive, "c.txt", "dir1"}, src).exitCode, 0);
    u.SetFileName(archive);
    Names stored;
    for (int i = 0; i < u.Count(); ++i) stored.push_back(u.Items(i).FileName);
    EXPECT_EQ(stored, ZipinfoNames(archive));
    EXPECT_EQ(stored.size(), 5u);
    EventLog log;
    log.Attach(u);
    u.SetBaseDirectory(base);
    u.ExtractFiles("*.*");
    EXPECT_TRUE(log.failures.empty());
    // Folder entries create nothing and files arrive by bare name, so the nested folders are
    // flattened into three files.
    EXPECT_EQ(ListFolder(base), (Names{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(ReadFile(base + "/b.txt"), "b");
}

}  // namespace
