// Files as wholes: create and its specification buffer, stat, open modes, paths, and what is not a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/FileCopy.h"
#include "platform/btrieve/tests/EngineFixture.h"
#include "platform/testing/DamagedPage.h"

using namespace btrieve;
using namespace btrievetest;

namespace {

constexpr uint16_t kLength = 32;

std::string TwoKeySpec() {
    return SpecBuffer(kLength, 2, {{1, 2, 0, kTypeInteger}, {3, 20, kKeyDuplicates, kTypeString}});
}

uint32_t StatCount(const std::string& stat) {
    uint32_t n;
    std::memcpy(&n, stat.data() + 6, 4);
    return n;
}

TEST_F(BtrieveTest, CreateRefusesOrReplacesAnExistingFile) {
    const std::string path = "C:\\T.BTR";
    ASSERT_EQ(Create(path, TwoKeySpec()), 0);
    EngineFile file(kLength);
    ASSERT_EQ(file.Open(path), 0);
    ASSERT_EQ(file.Insert(Record(kLength).Int(0, 2, 1).bytes), 0);
    EXPECT_EQ(Create(path, TwoKeySpec(), 0), kStatusIncompatibleMode) << "an open file is never replaced";
    ASSERT_EQ(file.Close(), 0);

    EXPECT_EQ(Create(path, SpecBuffer(10, 0, {})), kStatusFileExists);
    ASSERT_EQ(file.Open(path), 0);
    EXPECT_EQ(StatCount(Stat(file)), 1u) << "the refused create left the file as it was";
    ASSERT_EQ(file.Close(), 0);

    EXPECT_EQ(Create(path, SpecBuffer(10, 0, {}), 0), 0);
    EngineFile replaced(10);
    ASSERT_EQ(replaced.Open(path), 0);
    EXPECT_EQ(Stat(replaced), SpecBuffer(10, 0, {}));
}

TEST_F(BtrieveTest, StatOutputCreatesTheSameFile) {
    ASSERT_EQ(Create("C:\\SRC.BTR", TwoKeySpec()), 0);
    EngineFile source(kLength);
    ASSERT_EQ(source.Open("C:\\SRC.BTR"), 0);
    for (int i = 1; i <= 3; ++i) ASSERT_EQ(source.Insert(Record(kLength).Int(0, 2, i).bytes), 0);
    int16_t status = -1;
    std::string stat = Stat(source, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(stat.size(), 16u + 2 * 16);
    EXPECT_EQ(StatCount(stat), 3u);
    EXPECT_EQ(stat.substr(0, 6), TwoKeySpec().substr(0, 6));
    EXPECT_EQ(stat.substr(16), TwoKeySpec().substr(16));

    // Create takes stat's output unchanged, with stat's length.
    ASSERT_EQ(Create("C:\\COPY.BTR", stat, 0), 0);
    EngineFile copy(kLength);
    ASSERT_EQ(copy.Open("C:\\COPY.BTR"), 0);
    std::string copied = Stat(copy);
    EXPECT_EQ(StatCount(copied), 0u);
    std::memset(stat.data() + 6, 0, 4);
    EXPECT_EQ(copied, stat);

    // A stat buffer shorter than the file specification: 22.
    uint8_t small[20];
    uint32_t length = sizeof small;
    EXPECT_EQ(BTRCALL(kOpStat, source.positionBlock, small, &length, source.key, 255, 0), kStatusDataBufferTooShort);
}

TEST_F(BtrieveTest, DeclaredIndexesBeyondTheKeyGroupsAndFilesWithoutKeys) {
    // Dictionary-built buffer: indexes 0 and 2 declare 3 indexes but bring two key groups; a 1-byte integer
    // field is keyed with length 2.
    const std::string spec = SpecBuffer(kLength, 3, {{1, 2, 0, kTypeInteger}, {5, 4, kKeyDuplicates, kTypeString}});
    ASSERT_EQ(Create("C:\\GAPS.BTR", spec), 0);
    EngineFile file(kLength);
    ASSERT_EQ(file.Open("C:\\GAPS.BTR"), 0);
    EXPECT_EQ(Stat(file), spec);
    ASSERT_EQ(file.Insert(Record(kLength).Int(0, 1, 7).Str(4, "x").bytes), 0);
    EXPECT_EQ(file.Get(kOpGetFirst, 1), 0);
    EXPECT_EQ(file.Get(kOpGetFirst, 2), kStatusInvalidKeyNumber);

    // No key at all: a 16-byte buffer; read with the step operations.
    ASSERT_EQ(Create("C:\\NOKEY.BTR", SpecBuffer(kLength, 0, {})), 0);
    EngineFile plain(kLength);
    ASSERT_EQ(plain.Open("C:\\NOKEY.BTR"), 0);
    ASSERT_EQ(plain.Insert(Record(kLength).Str(0, "one").bytes), 0);
    ASSERT_EQ(plain.Insert(Record(kLength).Str(0, "two").bytes), 0);
    EXPECT_EQ(plain.StepWalk(0, 3), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(plain.Get(kOpGetFirst, 0), kStatusInvalidKeyNumber);
    EXPECT_EQ(StatCount(Stat(plain)), 2u);
}

TEST_F(BtrieveTest, CreateRejectsBadSpecifications) {
    struct Case {
        const char* name;
        std::string spec;
        int16_t status;
    };
    std::string shortBuffer = SpecBuffer(kLength, 0, {}).substr(0, 10);
    const std::vector<Case> cases = {
        {"buffer shorter than a file specification", shortBuffer, kStatusDataBufferTooShort},
        {"record length 0", SpecBuffer(0, 0, {}), kStatusInvalidRecordLength},
        {"page size 100", SpecBuffer(kLength, 0, {}, 100), kStatusPageSizeError},
        {"key beyond the record", SpecBuffer(kLength, 1, {{30, 4, 0, kTypeInteger}}), kStatusInvalidKeyPosition},
        {"float of 3 bytes", SpecBuffer(kLength, 1, {{1, 3, 0, kTypeFloat}}), kStatusInvalidKeyLength},
        {"segment announced but missing", SpecBuffer(kLength, 1, {{1, 2, kKeySegmented, kTypeInteger}}),
         kStatusInvalidKeyLength},
    };
    for (const Case& c : cases) EXPECT_EQ(Create("C:\\BAD.BTR", c.spec), c.status) << c.name;
    struct stat st;
    EXPECT_NE(::stat(Linux("BAD.BTR").c_str(), &st), 0) << "nothing is left behind";
}

TEST_F(BtrieveTest, WindowsPathsInAnotherLetterCase) {
    std::filesystem::create_directories(Linux("Apps/Horalis"));
    ASSERT_EQ(Create("c:\\APPS\\HORALIS\\Index.DDF", TwoKeySpec()), 0);
    EXPECT_TRUE(std::filesystem::exists(Linux("Apps/Horalis/Index.DDF")));
    EngineFile file(kLength);
    EXPECT_EQ(file.Open("C:\\apps\\horalis\\INDEX.DDF"), 0);
    EngineFile direct(kLength);
    EXPECT_EQ(direct.Open(Linux("Apps/Horalis/Index.DDF")), 0);
}

TEST_F(BtrieveTest, OpenFailures) {
    EngineFile file(kLength);
    EXPECT_EQ(file.Open("C:\\MISSING.BTR"), kStatusFileNotFound);
    EXPECT_EQ(file.Open("C:\\NOFOLDER\\MISSING.BTR"), kStatusFileNotFound);
    EXPECT_EQ(file.Open(""), kStatusInvalidFileName);
    if (OnServer()) return;  // files beside the tables are not the server's
    root.WriteFile("drive_c/TEXT.BTR", "this is not a data file, only text that is long enough to be a header\n");
    EXPECT_EQ(file.Open("C:\\TEXT.BTR"), kStatusNotADataFile);
    root.WriteFile("drive_c/EMPTY.BTR", "");
    EXPECT_EQ(file.Open("C:\\EMPTY.BTR"), kStatusNotADataFile);
    EXPECT_EQ(std::filesystem::file_size(Linux("EMPTY.BTR")), 0u) << "opening never writes a foreign file";
}

TEST_F(BtrieveTest, OpenModes) {
    ASSERT_EQ(Create("C:\\M.BTR", TwoKeySpec()), 0);
    EngineFile reader(kLength);
    ASSERT_EQ(reader.Open("C:\\M.BTR", kOpenReadOnly), 0);
    EXPECT_EQ(reader.Insert(Record(kLength).bytes), kStatusAccessDenied);

    EngineFile exclusive(kLength);
    EXPECT_EQ(exclusive.Open("C:\\M.BTR", kOpenExclusive), kStatusIncompatibleMode);
    ASSERT_EQ(reader.Close(), 0);
    ASSERT_EQ(exclusive.Open("C:\\M.BTR", kOpenExclusive), 0);
    EngineFile other(kLength);
    EXPECT_EQ(other.Open("C:\\M.BTR"), kStatusIncompatibleMode);
    EXPECT_EQ(exclusive.Insert(Record(kLength).bytes), 0);
}

// A child process forked before any open (so it shares none of this process's engine state) opens the file
// when told to and reports the status; it keeps the file open until told to end.
class ChildOpener {
public:
    explicit ChildOpener(int8_t mode) {
        if (::pipe(go_) != 0 || ::pipe(done_) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            char c;
            if (::read(go_[0], &c, 1) != 1) ::_exit(1);
            EngineFile f(kLength);
            const char status = static_cast<char>(f.Open("C:\\M.BTR", mode));
            if (::write(done_[1], &status, 1) != 1) ::_exit(1);
            if (::read(go_[0], &c, 1) != 1) ::_exit(1);
            ::_exit(0);
        }
    }
    int Open() {
        char c = 'g', status = -1;
        if (::write(go_[1], &c, 1) != 1 || ::read(done_[0], &status, 1) != 1) return -1;
        return status;
    }
    ~ChildOpener() {
        char c = 'e';
        if (::write(go_[1], &c, 1) != 1) {
        }
        ::waitpid(pid_, nullptr, 0);
        for (int fd : {go_[0], go_[1], done_[0], done_[1]}) ::close(fd);
    }

private:
    pid_t pid_ = -1;
    int go_[2] = {-1, -1};
    int done_[2] = {-1, -1};
};

TEST_F(BtrieveTest, OpenModesAcrossProcesses) {
    ASSERT_EQ(Create("C:\\M.BTR", TwoKeySpec()), 0);
    {
        ChildOpener child(kOpenNormal);
        EngineFile exclusive(kLength);
        ASSERT_EQ(exclusive.Open("C:\\M.BTR", kOpenExclusive), 0);
        EXPECT_EQ(child.Open(), kStatusIncompatibleMode);
    }
    {
        ChildOpener child(kOpenNormal);
        ASSERT_EQ(child.Open(), 0);
        EngineFile exclusive(kLength);
        EXPECT_EQ(exclusive.Open("C:\\M.BTR", kOpenExclusive), kStatusIncompatibleMode);
        EngineFile shared(kLength);
        EXPECT_EQ(shared.Open("C:\\M.BTR"), 0);
        EXPECT_EQ(Create("C:\\M.BTR", TwoKeySpec(), 0), kStatusIncompatibleMode);
    }
    EngineFile exclusive(kLength);
    int16_t status = exclusive.Open("C:\\M.BTR", kOpenExclusive);
    // A server notices a client's end by itself, a moment later.
    for (int tries = 0; OnServer() && status != 0 && tries < 100; ++tries) {
        ::usleep(50000);
        status = exclusive.Open("C:\\M.BTR", kOpenExclusive);
    }
    EXPECT_EQ(status, 0) << "the child's open ended with it";
}

// The database tools' clone: open the live file, stat it into a large buffer, close it, create the target from
// stat's output over an existing file, then open and stat the new one.
TEST_F(BtrieveTest, CloneThroughStatAndCreate) {
    std::filesystem::create_directories(Linux("APPS/HORALIS"));
    std::filesystem::create_directories(Linux("ARCHIVE"));
    ASSERT_EQ(Create("C:\\APPS\\HORALIS\\f_punch.btr", TwoKeySpec()), 0);
    ASSERT_EQ(Create("C:\\ARCHIVE\\f_punch.btr", SpecBuffer(8, 0, {})), 0);
    EngineFile live(kLength);
    ASSERT_EQ(live.Open("C:\\APPS\\HORALIS\\F_PUNCH.BTR"), 0);
    ASSERT_EQ(live.Insert(Record(kLength).Int(0, 2, 5).bytes), 0);

    std::vector<uint8_t> buffer(33455, 0);
    uint32_t length = static_cast<uint32_t>(buffer.size());
    ASSERT_EQ(BTRCALL(kOpStat, live.positionBlock, buffer.data(), &length, live.key, 255, 0), 0);
    ASSERT_EQ(live.Close(), 0);
    uint8_t positionBlock[128] = {};
    uint8_t key[255] = {};
    const std::string target = "C:\\ARCHIVE\\f_punch.btr";
    std::memcpy(key, target.data(), target.size());  // no terminator: the rest of the buffer is zero
    ASSERT_EQ(BTRCALL(kOpCreate, positionBlock, buffer.data(), &length, key, 255, 0), 0);

    EngineFile copy(kLength);
    ASSERT_EQ(copy.Open(target), 0);
    const std::string stat = Stat(copy);
    EXPECT_EQ(StatCount(stat), 0u);
    EXPECT_EQ(stat.substr(16), TwoKeySpec().substr(16));
    EXPECT_EQ(copy.Get(kOpGetFirst, 0), kStatusEndOfFile);
}

// A process killed in the middle of a large write leaves a hot journal; the next open through the engine
// rolls the file back to what it was before that write.
TEST_F(BtrieveTest, AKilledWriterIsRolledBackAtTheNextOpen) {
    ASSERT_EQ(Create("C:\\J.BTR", SpecBuffer(300, 1, {{1, 4, 0, kTypeInteger}})), 0);
    {
        EngineFile file(300);
        ASSERT_EQ(file.Open("C:\\J.BTR"), 0);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(file.Insert(Record(300).Int(0, 4, -1 - i).bytes), 0);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        EngineFile file(300);
        if (file.Open("C:\\J.BTR") != 0 || BeginBulk(file.positionBlock) != 0) ::_exit(1);
        // Far more than SQLite's page cache holds, so changed pages reach the file before the commit.
        for (int i = 0; i < 20000; ++i)
            if (file.Insert(Record(300).Int(0, 4, i).bytes) != 0) ::_exit(2);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << WEXITSTATUS(status);
    if (!OnServer()) {
        ASSERT_TRUE(std::filesystem::exists(Linux("J.BTR-journal")));
        ASSERT_GT(std::filesystem::file_size(Linux("J.BTR-journal")), 0u);
    }

    EngineFile file(300);
    ASSERT_EQ(file.Open("C:\\J.BTR"), 0);
    EXPECT_EQ(StatCount(Stat(file)), 3u);
    EXPECT_EQ(file.Walk(0, 0, 1).size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(Linux("J.BTR-journal")));
}

TEST_F(BtrieveTest, StopClosesTheClientsFiles) {
    ASSERT_EQ(Create("C:\\S.BTR", TwoKeySpec()), 0);
    EngineFile a(kLength), b(kLength);
    ASSERT_EQ(a.Open("C:\\S.BTR"), 0);
    ASSERT_EQ(b.Open("C:\\S.BTR"), 0);
    uint32_t length = 0;
    ASSERT_EQ(BTRCALL(kOpStop, nullptr, nullptr, &length, nullptr, 0, 0), 0);
    EXPECT_EQ(a.Get(kOpGetFirst, 0), kStatusFileNotOpen);
    EXPECT_EQ(b.Get(kOpGetFirst, 0), kStatusFileNotOpen);
    EXPECT_EQ(a.Open("C:\\S.BTR", kOpenExclusive), 0) << "stop released every open";
}

// A second user of the workstation opens the files the first one created as those it copied or restored:
// every file the engine writes takes 0666 under the umask.
TEST_F(BtrieveTest, CreatedAndCopiedDataFilesTakeTheirPermissionsFromTheUmask) {
    if (OnServer()) GTEST_SKIP() << "a server table has no file permissions";
    const mode_t previous = ::umask(0);
    for (const mode_t mask : {mode_t{022}, mode_t{002}, mode_t{027}, mode_t{077}}) {
        char name[8];
        std::snprintf(name, sizeof name, "M%03o", static_cast<unsigned>(mask));
        SCOPED_TRACE(name);
        ::umask(mask);
        const std::string file = std::string("C:\\") + name + ".BTR";
        ASSERT_EQ(Create(file, TwoKeySpec()), 0);
        ASSERT_EQ(CopyDataFile(file, std::string("C:\\") + name + ".CPY"), 0);
        ASSERT_EQ(Create(file, TwoKeySpec(), 0), 0) << "replaced";
        for (const char* extension : {".BTR", ".CPY"}) {
            struct stat st {};
            ASSERT_EQ(::stat(Linux(std::string(name) + extension).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << extension;
        }
    }
    ::umask(previous);
}

// A folder's data files: on files the folder's own files that match (a folder and another extension do
// not); on a server, whose folder holds no files and whose tables keep no letter case, the names the caller's
// dictionary gives, each once, whether or not its table exists.
TEST_F(BtrieveTest, ListDataFilesListsTheFolderOrTheNamesTheCallerKnows) {
    for (const char* name : {"C:\\B.BTR", "C:\\A.BTR"}) ASSERT_EQ(Create(name, TwoKeySpec()), 0);
    ASSERT_TRUE(std::filesystem::create_directories(Linux("SUB.BTR")));
    std::ofstream(Linux("NOTES.TXT")) << "not a data file";
    int asked = 0;
    const auto named = [&asked] {
        ++asked;
        return std::vector<std::string>{"c.btr", "A.BTR", "a.btr", "NOTES.TXT"};
    };
    std::vector<std::string> names;
    ASSERT_EQ(ListDataFiles("C:\\", "*.btr", named, names), 0);
    if (OnServer()) {
        EXPECT_EQ(names, (std::vector<std::string>{"A.BTR", "c.btr"}));
        EXPECT_EQ(asked, 1);
    } else {
        EXPECT_EQ(names, (std::vector<std::string>{"A.BTR", "B.BTR"}));
        EXPECT_EQ(asked, 0) << "a folder of files lists itself";
    }
    ASSERT_EQ(ListDataFiles(Linux(""), "*.txt", nullptr, names), 0);
    EXPECT_EQ(names, OnServer() ? std::vector<std::string>{} : std::vector<std::string>{"NOTES.TXT"});
}

// A data file built at TemporaryDataFilePath takes the target's place in one step: on files by a rename
// (an open of the old file reads on in it), on a server by an import, refused while the table is open.
// The temporary file is used up.
TEST_F(BtrieveTest, ReplaceDataFileFromPutsATemporaryFileInPlace) {
    const std::string target = "C:\\T.BTR";
    ASSERT_EQ(Create(target, TwoKeySpec()), 0);
    const auto build = [&](int rows) {
        std::string temporary;
        EXPECT_EQ(TemporaryDataFilePath(target, temporary), 0);
        EXPECT_EQ(std::filesystem::path(temporary).parent_path() == std::filesystem::path(Linux("T.BTR")).parent_path(),
                  !OnServer())
            << temporary << ": beside the target on files only";
        EXPECT_EQ(Create(temporary, TwoKeySpec(), 0), 0);
        EngineFile file(kLength);
        EXPECT_EQ(file.Open(temporary), 0);
        for (int i = 1; i <= rows; ++i) EXPECT_EQ(file.Insert(Record(kLength).Int(0, 2, i).bytes), 0);
        EXPECT_EQ(file.Close(), 0);
        return temporary;
    };
    const auto count = [&] {
        EngineFile file(kLength);
        EXPECT_EQ(file.Open(target), 0);
        return StatCount(Stat(file));
    };

    std::string temporary = build(2);
    ASSERT_EQ(ReplaceDataFileFrom(temporary, target), 0);
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(count(), 2u);

    EngineFile reader(kLength);
    ASSERT_EQ(reader.Open(target), 0);
    temporary = build(3);
    EXPECT_EQ(ReplaceDataFileFrom(temporary, target), OnServer() ? kStatusIncompatibleMode : 0);
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(StatCount(Stat(reader)), 2u) << "the open reads on in what it opened";
    ASSERT_EQ(reader.Close(), 0);
    EXPECT_EQ(count(), OnServer() ? 2u : 3u);
}

// The file's own integrity check reads every page: the table and a copy of it (on a server, the table as its
// export holds it) are whole; the copy with one damaged leaf page, which still opens and stats, answers 2 with
// the fault; text and a missing file keep their statuses.
TEST_F(BtrieveTest, CheckDataFileFindsADamagedPageThatOpenAndStatPass) {
    const std::string table = "C:\\T.BTR";
    ASSERT_EQ(Create(table, TwoKeySpec()), 0);
    {
        EngineFile file(kLength);
        ASSERT_EQ(file.Open(table), 0);
        for (int i = 1; i <= 300; ++i) ASSERT_EQ(file.Insert(Record(kLength).Int(0, 2, i).Str(2, "row").bytes), 0);
        ASSERT_EQ(file.Close(), 0);
    }
    EXPECT_EQ(CheckDataFile(table), 0);
    ASSERT_TRUE(std::filesystem::create_directories(Linux("COPY")));
    const std::string copy = "C:\\COPY\\T.BTR";
    ASSERT_EQ(CopyDataFile(table, copy), 0);
    EXPECT_EQ(CheckDataFile(copy), 0);

    const int page = testsupport::DamageLeafPage(Linux("COPY/T.BTR"));
    ASSERT_GT(page, 1);
    {
        EngineFile file(kLength);
        ASSERT_EQ(file.Open(copy), 0);
        int16_t status = -1;
        Stat(file, &status);
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(CheckDataFile(copy), kStatusIoError);
    EXPECT_NE(LastErrorText().find("age " + std::to_string(page)), std::string::npos) << LastErrorText();
    EXPECT_EQ(LastErrorText().find('\n'), std::string::npos) << "the first fault alone";

    std::ofstream(Linux("COPY/TEXT.BTR")) << "not a data file";
    EXPECT_EQ(CheckDataFile("C:\\COPY\\TEXT.BTR"), kStatusNotADataFile);
    EXPECT_EQ(CheckDataFile("C:\\COPY\\NONE.BTR"), kStatusFileNotFound);
}

// One bit of a record flipped outside the engine, its stored keys left as they were (no page check sees it):
// the check names the record and the key; a walk over that key answers 2 naming the file at the record, both
// ways, and again at the next call (it never moves on from the record's bytes, which would skip or loop); a
// get equal of its stored value and a get direct onto it through that key too, the position staying where it
// was. The physical order and the other key read every record, and a get direct through the other key or none
// reads it.
TEST_F(BtrieveTest, ARecordThatDisagreesWithItsStoredKeyIsDamage) {
    const std::string table = "C:\\T.BTR";
    ASSERT_EQ(Create(table, TwoKeySpec()), 0);
    {
        EngineFile file(kLength);
        ASSERT_EQ(file.Open(table), 0);
        for (int i = 1; i <= 40; ++i)
            ASSERT_EQ(file.Insert(Record(kLength).Int(0, 2, i).Str(2, "row" + std::to_string(i)).bytes), 0);
        ASSERT_EQ(file.Close(), 0);
    }
    // Record 20's key 0 then reads 28, while the file keeps it in the key's order as 20.
    if (OnServer()) {
        ServerClient client;
        EXPECT_EQ(client.Run("UPDATE \"" + ServerSchemaOf(root.Path()) +
                             "\".\"t.btr\" SET data = set_byte(data, 0, get_byte(data, 0) # 8) WHERE id = 20"),
                  "");
    } else {
        testsupport::FlipRecordBits(Linux("T.BTR"), 20, 0, 0x08);
    }
    EXPECT_EQ(CheckDataFile(table), kStatusIoError);
    EXPECT_NE(LastErrorText().find("the record at position 20 does not hold the value of key 0"), std::string::npos)
        << LastErrorText();

    EngineFile file(kLength);
    ASSERT_EQ(file.Open(table), 0);
    for (const bool backwards : {false, true}) {
        int read = 0;
        int16_t status = file.Get(backwards ? kOpGetLast : kOpGetFirst, 0);
        for (; status == 0 && read < 100; status = file.Get(backwards ? kOpGetPrevious : kOpGetNext, 0)) ++read;
        EXPECT_EQ(read, backwards ? 20 : 19);
        EXPECT_EQ(status, kStatusIoError);
        EXPECT_NE(LastErrorText().find("T.BTR is damaged: the record at position 20"), std::string::npos)
            << LastErrorText();
        EXPECT_EQ(file.Get(backwards ? kOpGetPrevious : kOpGetNext, 0), kStatusIoError) << "no moving on";
    }
    EXPECT_EQ(file.Get(kOpGetEqual, 0, Record(2).Int(0, 2, 20).bytes), kStatusIoError);
    EXPECT_EQ(file.Get(kOpGetEqual, 0, Record(2).Int(0, 2, 28).bytes), 0);

    const auto getDirect = [&file](int8_t keyNumber) {
        file.record = Record(kLength).Int(0, 4, 20).bytes;
        return file.Call(kOpGetDirect, keyNumber);
    };
    ASSERT_EQ(file.Get(kOpGetEqual, 0, Record(2).Int(0, 2, 10).bytes), 0);
    EXPECT_EQ(getDirect(0), kStatusIoError);
    EXPECT_NE(LastErrorText().find("T.BTR is damaged: the record at position 20"), std::string::npos)
        << LastErrorText();
    ASSERT_EQ(file.Get(kOpGetNext, 0), 0);
    EXPECT_EQ(file.record.substr(0, 2), Record(2).Int(0, 2, 11).bytes) << "the position stayed on 10";
    ASSERT_EQ(getDirect(1), 0);
    EXPECT_EQ(file.record.substr(2, 5), "row20");
    ASSERT_EQ(file.Get(kOpGetNext, 1), 0);
    EXPECT_EQ(file.record.substr(2, 5), "row21");
    EXPECT_EQ(getDirect(-1), 0);

    EXPECT_EQ(file.StepWalk(0, 2).size(), 40u);
    EXPECT_EQ(file.Walk(1, 0, 2).size(), 40u);
}

// A one-byte change in the text of a file's schema (a column's name) passes SQLite's integrity check, after which
// every read fails: the check holds the schema against the one the engine makes.
TEST_F(BtrieveTest, CheckDataFileFindsAChangedSchema) {
    if (OnServer()) GTEST_SKIP() << "a server table's columns are the server's catalogue, not a text in the table";
    const std::string table = "C:\\T.BTR";
    ASSERT_EQ(Create(table, TwoKeySpec()), 0);
    EXPECT_EQ(CheckDataFile(table), 0);
    testsupport::ChangeSchemaText(Linux("T.BTR"), "data BLOB", "dbta BLOB");
    EXPECT_EQ(CheckDataFile(table), kStatusIoError);
    EXPECT_NE(LastErrorText().find("its tables are not those the engine makes"), std::string::npos) << LastErrorText();
}

TEST(BtrieveStatusTextTest, EveryListedStatusHasItsOwnText) {
    const std::vector<int> listed = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 18, 20, 21, 22,
                                     24, 25, 27, 28, 29, 30, 36, 37, 39, 40, 43, 46, 59, 80, 84, 85, 88};
    std::set<std::string> texts;
    for (int s : listed) {
        const std::string text = StatusText(s);
        EXPECT_NE(text, StatusText(9999)) << s;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), listed.size());
}

}  // namespace
