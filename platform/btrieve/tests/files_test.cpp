// Files as wholes: create and its specification buffer, stat, open modes, paths, and what is not a file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <sys/stat.h>

#include "platform/btrieve/tests/EngineFixture.h"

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

TEST_F(EngineTest, CreateRefusesOrReplacesAnExistingFile) {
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

TEST_F(EngineTest, StatOutputCreatesTheSameFile) {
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

    // A stat buffer shorter than the specification: 22.
    uint8_t small[20];
    uint32_t length = sizeof small;
    EXPECT_EQ(BTRCALL(kOpStat, source.positionBlock, small, &length, source.key, 255, 0), kStatusDataBufferTooShort);
}

TEST_F(EngineTest, DeclaredIndexesBeyondTheKeyGroupsAndFilesWithoutKeys) {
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

TEST_F(EngineTest, CreateRejectsBadSpecifications) {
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

TEST_F(EngineTest, WindowsPathsInAnotherLetterCase) {
    std::filesystem::create_directories(Linux("Apps/Horalis"));
    ASSERT_EQ(Create("c:\\APPS\\HORALIS\\Index.DDF", TwoKeySpec()), 0);
    EXPECT_TRUE(std::filesystem::exists(Linux("Apps/Horalis/Index.DDF")));
    EngineFile file(kLength);
    EXPECT_EQ(file.Open("C:\\apps\\horalis\\INDEX.DDF"), 0);
    EngineFile direct(kLength);
    EXPECT_EQ(direct.Open(Linux("Apps/Horalis/Index.DDF")), 0);
}

TEST_F(EngineTest, OpenFailures) {
    EngineFile file(kLength);
    EXPECT_EQ(file.Open("C:\\MISSING.BTR"), kStatusFileNotFound);
    EXPECT_EQ(file.Open("C:\\NOFOLDER\\MISSING.BTR"), kStatusFileNotFound);
    EXPECT_EQ(file.Open(""), kStatusInvalidFileName);
    root.WriteFile("drive_c/TEXT.BTR", "this is not a data file, only text that is long enough to be a header\n");
    EXPECT_EQ(file.Open("C:\\TEXT.BTR"), kStatusNotADataFile);
    root.WriteFile("drive_c/EMPTY.BTR", "");
    EXPECT_EQ(file.Open("C:\\EMPTY.BTR"), kStatusNotADataFile);
    EXPECT_EQ(std::filesystem::file_size(Linux("EMPTY.BTR")), 0u) << "opening never writes a foreign file";
}

TEST_F(EngineTest, OpenModes) {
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

    // Another process cannot open it while it is held exclusively, and can once it is closed.
    auto childOpen = []() {
        const pid_t pid = ::fork();
        if (pid == 0) {
            EngineFile f(kLength);
            ::_exit(f.Open("C:\\M.BTR"));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(childOpen(), kStatusIncompatibleMode);
    ASSERT_EQ(exclusive.Close(), 0);
    EXPECT_EQ(childOpen(), 0);
}

TEST_F(EngineTest, StopClosesTheClientsFiles) {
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

TEST(StatusTextTest, EveryListedStatusHasItsOwnText) {
    const std::vector<int> listed = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 20, 21, 22, 24, 25, 27, 28, 29,
                                     30, 36, 37, 39, 40, 43, 46, 59, 80, 84, 85, 88};
    std::set<std::string> texts;
    for (int s : listed) {
        const std::string text = StatusText(s);
        EXPECT_NE(text, StatusText(9999)) << s;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), listed.size());
}

}  // namespace
