// Transactions between processes: a killed writer leaves every file all before or all after its transaction,
// a positioned reader sees another process's commit, a held file keeps other writers out, and a test-and-set
// through a lock-biased get has exactly one winner. The other processes are fresh programs
// (btrieve_test_child), so they share none of this process's engine state.
#include "platform/win/Processes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/FileCopy.h"
#include "platform/btrieve/tests/ChildRecords.h"
#include "platform/btrieve/tests/EngineFixture.h"
#include "platform/win/PrivateProfile.h"

using namespace btrieve;
using namespace btrievetest;

namespace {

using namespace child;  // the helper program's records

std::unique_ptr<win::Process> Start(const std::string& arguments, const char* killAt = nullptr) {
    if (killAt) ::setenv("HORALIS_ENGINE_KILL_AT", killAt, 1);
    auto process = win::Process::Create("\"" + std::string(HORALIS_BTRIEVE_TEST_CHILD) + "\" " + arguments);
    ::unsetenv("HORALIS_ENGINE_KILL_AT");
    return process;
}

int RunChild(const std::string& arguments, const char* killAt = nullptr) {
    auto process = Start(arguments, killAt);
    return process ? process->Wait() : -1;
}

constexpr int kKilled = 128 + 9;

uint32_t Count(const std::string& path) {
    EngineFile file(kLength);
    if (file.Open(path) != 0) return 0xFFFFFFFF;
    const std::string stat = Stat(file);
    uint32_t n = 0;
    if (stat.size() >= 10) std::memcpy(&n, stat.data() + 6, 4);
    return n;
}

bool AnyFileEndingWith(const std::string& folder, const std::string& marker) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(marker) != std::string::npos) return true;
    return false;
}

class BtrieveProcessTest : public BtrieveTest {
protected:
    void SetUp() override {
        BtrieveTest::SetUp();
        a = Linux("A.BTR");
        b = Linux("B.BTR");
        Reset();
    }
    // A with records 1 to 3, B with records 1 and 2.
    void Reset() {
        ASSERT_EQ(Create(a, Spec(), 0), 0);
        ASSERT_EQ(Create(b, Spec(), 0), 0);
        EngineFile fa(kLength), fb(kLength);
        ASSERT_EQ(fa.Open(a), 0);
        ASSERT_EQ(fb.Open(b), 0);
        for (int i = 1; i <= 3; ++i) ASSERT_EQ(fa.Insert(Row(i)), 0);
        for (int i = 1; i <= 2; ++i) ASSERT_EQ(fb.Insert(Row(i)), 0);
    }
    // A FIFO below the root, for handshakes with a child.
    std::string Fifo(const std::string& name) {
        const std::string path = root.File(name);
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    std::string a, b;
};

// A transaction over two files, killed between its writes (after enough rows that SQLite already wrote
// pages of both files) and at three points inside its commit: the files are both as before, or both as after.
// The same for a transaction on the connection that an earlier committed transaction kept.
TEST_F(BtrieveProcessTest, AKilledTransactionLeavesBothFilesBeforeOrAfter) {
    struct Case {
        const char* killAt;
        int rows;
        bool after;
    };
    // The points inside the commit are SQLite's; on a server the commit is the server's single step.
    const std::vector<Case> cases = OnServer() ? std::vector<Case>{{"between-writes", 300, false}}
                                               : std::vector<Case>{
                                                     {"between-writes", 20000, false},
                                                     {"commit-first-database-write", 300, false},
                                                     {"commit-super-journal-delete", 300, false},
                                                     {"commit-journal-delete", 300, true},
                                                 };
    for (const char* mode : {"commit", "commit-again"}) {
        const uint32_t earlier = std::string(mode) == "commit-again";  // the earlier transaction's row per file
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mode) + " " + c.killAt);
            ASSERT_EQ(RunChild(std::string(mode) + " \"" + a + "\" \"" + b + "\" " + std::to_string(c.rows), c.killAt),
                      kKilled);
            if (!OnServer()) {
                EXPECT_TRUE(std::filesystem::exists(a + "-journal"));
                EXPECT_EQ(AnyFileEndingWith(Linux(""), "-mj"), std::string(c.killAt) != "commit-journal-delete" &&
                                                                   std::string(c.killAt) != "between-writes");
            }
            const uint32_t countA = Count(a), countB = Count(b);
            if (c.after) {
                EXPECT_EQ(countA, 3u + earlier + c.rows + 1);
                EXPECT_EQ(countB, 2u + earlier + c.rows);
            } else {
                EXPECT_EQ(countA, 3u + earlier);
                EXPECT_EQ(countB, 2u + earlier);
            }
            // (B's journal may stay: killed before its part of the commit began, it is not hot and is ignored.)
            EXPECT_FALSE(std::filesystem::exists(a + "-journal"));
            EXPECT_FALSE(AnyFileEndingWith(Linux(""), "-mj")) << "the super-journal is gone once both are repaired";
            Reset();
        }
    }
    // Without a kill the same transactions commit both files.
    ASSERT_EQ(RunChild("commit \"" + a + "\" \"" + b + "\" 300"), 0);
    EXPECT_EQ(Count(a), 3u + 301);
    EXPECT_EQ(Count(b), 2u + 300);
    Reset();
    ASSERT_EQ(RunChild("commit-again \"" + a + "\" \"" + b + "\" 300"), 0);
    EXPECT_EQ(Count(a), 3u + 1 + 301);
    EXPECT_EQ(Count(b), 2u + 1 + 300);
}

// A holds the file open and positioned in a walk with rows read ahead; B inserts and commits a row between A's
// record and the next one; A's next get next returns B's row.
TEST_F(BtrieveProcessTest, APositionedReaderSeesAnotherProcesssCommit) {
    EngineFile reader(kLength);
    ASSERT_EQ(reader.Open(a), 0);
    ASSERT_EQ(reader.Insert(Row(10)), 0);
    ASSERT_EQ(reader.Insert(Row(30)), 0);
    ASSERT_EQ(reader.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 3).bytes), 0);
    ASSERT_EQ(reader.Call(kOpGetNext, 0), 0);  // 10, with 30 read ahead
    ASSERT_EQ(reader.record, Row(10));

    EXPECT_EQ(RunChild("insert-commit \"" + a + "\" 20"), 0) << "a reader's open file never blocks a commit";
    ASSERT_EQ(reader.Call(kOpGetNext, 0), 0);
    EXPECT_EQ(reader.record, Row(20));
    ASSERT_EQ(reader.Call(kOpGetNext, 0), 0);
    EXPECT_EQ(reader.record, Row(30));
    EXPECT_EQ(reader.Call(kOpGetNext, 0), kStatusEndOfFile);
}

// Gets that move on are answered from rows read ahead without holding anything on the file: after a pause
// another process commits at once, and the next gets, which the rows read before would have answered, find
// the committed row.
TEST_F(BtrieveProcessTest, AGetAnsweredAheadSeesAnotherProcesssCommit) {
    EngineFile reader(kLength);
    ASSERT_EQ(reader.Open(a), 0);
    for (int n = 10; n <= 200; n += 10) ASSERT_EQ(reader.Insert(Row(n)), 0);
    // Day after day: each get greater-or-equal moves on a little, so the rows read ahead grow.
    for (int n = 10; n <= 60; n += 10) {
        ASSERT_EQ(reader.Get(kOpGetGreaterOrEqual, 0, Record(4).Int(0, 4, n - 5).bytes), 0);
        ASSERT_EQ(reader.record, Row(n));
    }
    EXPECT_TRUE(OutsideWriterCommits(a)) << "nothing held while the reader pauses";
    ASSERT_EQ(RunChild("insert-commit \"" + a + "\" 75"), 0);
    ASSERT_EQ(reader.Get(kOpGetGreaterOrEqual, 0, Record(4).Int(0, 4, 71).bytes), 0);
    EXPECT_EQ(reader.record, Row(75));
    ASSERT_EQ(reader.Call(kOpGetNext, 0), 0);
    EXPECT_EQ(reader.record, Row(80));
    ASSERT_EQ(reader.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 90).bytes), 0);
    ASSERT_EQ(reader.Get(kOpGetLessOrEqual, 0, Record(4).Int(0, 4, 76).bytes), 0);
    EXPECT_EQ(reader.record, Row(75));

    // Again after a get equal: the rows read ahead since the first commit give way to the second.
    ASSERT_EQ(reader.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 100).bytes), 0);
    ASSERT_EQ(RunChild("insert-commit \"" + a + "\" 105"), 0);
    ASSERT_EQ(reader.Get(kOpGetGreater, 0, Record(4).Int(0, 4, 100).bytes), 0);
    EXPECT_EQ(reader.record, Row(105));
    EXPECT_EQ(reader.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 105).bytes), 0);
}

// A writer killed at its commit point (its pages written, its journal not yet deleted) leaves the header's
// change counter one ahead of the file as the next reader finds it: that reader's statement rolls the journal
// back. The rows it read ahead belong to the rolled-back file, so the next commit of another process, which
// brings the counter to the dead writer's value again, still drops them: the reader's next get next finds the
// inserted row, or the updated one.
TEST_F(BtrieveProcessTest, RowsReadAheadAfterAWriterDiedInItsCommitGiveWayToTheNextCommit) {
    if (OnServer()) GTEST_SKIP() << "a file's journal";
    struct Case {
        const char* commit;  // the other process's transaction
        int exitCode;
        std::string next;    // what the reader's get next after 30 answers
    };
    const Case cases[] = {
        {"insert-commit \"A\" 35", 0, Row(35)},
        {"claim \"A\" 40 7 - -", 10, Row(40, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commit);
        Reset();
        EngineFile reader(kLength);
        ASSERT_EQ(reader.Open(a), 0);
        for (int n = 10; n <= 100; n += 10) ASSERT_EQ(reader.Insert(Row(n)), 0);
        ASSERT_EQ(reader.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 20).bytes), 0);

        ASSERT_EQ(RunChild("insert-commit \"" + a + "\" 35", "journal-delete"), kKilled);
        ASSERT_TRUE(std::filesystem::exists(a + "-journal"));
        ASSERT_EQ(reader.Call(kOpGetNext, 0), 0);  // rolls the dead writer's journal back; 40 ... read ahead
        ASSERT_EQ(reader.record, Row(30));
        EXPECT_FALSE(std::filesystem::exists(a + "-journal"));

        std::string command = c.commit;
        command.replace(command.find("\"A\""), 3, "\"" + a + "\"");
        ASSERT_EQ(RunChild(command), c.exitCode);
        ASSERT_EQ(reader.Call(kOpGetNext, 0), 0);
        EXPECT_EQ(reader.record, c.next);
    }
}

// A file that another program switched to WAL mode would hide every other process's commit from the change
// counter in its header. The open sets it back to DELETE mode (a commit of another process is then seen by the
// next get next), or, while that program still has it open, refuses it with 85 and says why.
TEST_F(BtrieveProcessTest, AFileSwitchedToWalModeIsSetBackAtOpenOrRefused) {
    if (OnServer()) GTEST_SKIP() << "a file's journal mode";
    auto switchToWal = [&](sqlite3*& db) {
        ASSERT_EQ(sqlite3_open(a.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; SELECT count(*) FROM records", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    };
    auto headerVersion = [&] {
        std::ifstream in(a, std::ios::binary);
        char header[20] = {};
        in.read(header, sizeof header);
        return static_cast<int>(header[18]);
    };
    {
        sqlite3* holder = nullptr;
        switchToWal(holder);
        EngineFile file(kLength);
        EXPECT_EQ(file.Open(a), kStatusFileLocked);
        EXPECT_NE(LastErrorText().find("WAL"), std::string::npos) << LastErrorText();
        EXPECT_NE(LastErrorText().find("A.BTR"), std::string::npos) << LastErrorText();
        sqlite3_close(holder);
    }
    sqlite3* other = nullptr;
    switchToWal(other);
    sqlite3_close(other);
    ASSERT_EQ(headerVersion(), 2);

    EngineFile reader(kLength);
    ASSERT_EQ(reader.Open(a), 0);
    EXPECT_EQ(headerVersion(), 1) << "back in DELETE mode";
    for (int n = 10; n <= 100; n += 10) ASSERT_EQ(reader.Insert(Row(n)), 0);
    ASSERT_EQ(reader.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 20).bytes), 0);
    ASSERT_EQ(reader.Call(kOpGetNext, 0), 0);  // 30, with 40 ... read ahead
    ASSERT_EQ(RunChild("insert-commit \"" + a + "\" 35"), 0);
    ASSERT_EQ(reader.Call(kOpGetNext, 0), 0);
    EXPECT_EQ(reader.record, Row(35));
}

// While this process's transaction holds A, another process reads A's committed rows, and its writes wait
// for the busy timeout and then answer 85, inside a transaction or not. After the end they succeed.
TEST_F(BtrieveProcessTest, AHeldFileKeepsOtherProcessesWritesOut) {
    EngineFile file(kLength);
    ASSERT_EQ(file.Open(a), 0);
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(file.Insert(Row(50)), 0);

    auto plain = Start("insert \"" + a + "\" 60");
    auto transaction = Start("insert-commit \"" + a + "\" 61");
    ASSERT_TRUE(plain && transaction);
    EXPECT_EQ(RunChild("count \"" + a + "\""), 3) << "committed rows only";
    EXPECT_EQ(plain->Wait(), kStatusFileLocked);
    EXPECT_EQ(transaction->Wait(), kStatusFileLocked);
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);

    EXPECT_EQ(RunChild("insert \"" + a + "\" 60"), 0);
    EXPECT_EQ(RunChild("insert-commit \"" + a + "\" 61"), 0);
    EXPECT_EQ(Count(a), 6u);
}

// Test-and-set on record 2's owner. This process takes the record with a lock-biased get inside a transaction;
// the child's no-wait get answers 84, its waiting get returns once this process committed, and it finds the
// record taken. The child's transaction wrote B first, so A joins it as an attached file.
TEST_F(BtrieveProcessTest, ALockBiasedGetMakesTestAndSetSafe) {
    const std::string ready = Fifo("ready");
    const int readyFd = ::open(ready.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(readyFd, 0);
    EngineFile file(kLength);
    ASSERT_EQ(file.Open(a), 0);
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(file.Get(kOpGetEqual + kBiasSingleWait, 0, Record(4).Int(0, 4, 2).bytes), 0);
    ASSERT_EQ(file.record, Row(2, 0));

    auto child = Start("claim \"" + a + "\" 2 2 - \"" + ready + "\" \"" + b + "\"");
    ASSERT_TRUE(child);
    pollfd p{readyFd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 20000), 1) << "the child saw 84 and waits for the record; it ended with "
                                       << (child->Finished() ? child->ExitCode() : -1);
    ::close(readyFd);
    ASSERT_EQ(file.Update(Row(2, 1)), 0);
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
    EXPECT_EQ(child->Wait(), 11) << "the child found the record taken";

    ASSERT_EQ(file.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 2).bytes), 0);
    EXPECT_EQ(file.record, Row(2, 1));
    EXPECT_EQ(Count(b), 2u) << "the child's insert into B was rolled back with its abort";
}

// Two processes race for record 3; a gate lets them start together. Exactly one wins.
TEST_F(BtrieveProcessTest, TwoProcessesRaceAndExactlyOneWins) {
    const std::string gate = Fifo("gate");
    auto first = Start("claim \"" + a + "\" 3 7 \"" + gate + "\" -");
    auto second = Start("claim \"" + a + "\" 3 8 \"" + gate + "\" -");
    ASSERT_TRUE(first && second);
    const int gateFd = ::open(gate.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a child to open it
    ASSERT_GE(gateFd, 0);
    ASSERT_EQ(::write(gateFd, "gg", 2), 2);
    const int one = first->Wait();
    const int two = second->Wait();
    ::close(gateFd);
    EXPECT_TRUE((one == 10 && two == 11) || (one == 11 && two == 10)) << one << " " << two;

    EngineFile file(kLength);
    ASSERT_EQ(file.Open(a), 0);
    ASSERT_EQ(file.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 3).bytes), 0);
    EXPECT_EQ(file.record, Row(3, one == 10 ? 7 : 8));
}

// --- Whole-file copy and replacement of live files ---

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// A writer killed before and inside its commit leaves A with a hot journal; the copy is taken after the engine
// repaired A, so it holds the last committed transaction, and A reads the same afterwards.
TEST_F(BtrieveProcessTest, ACopyOfAFileAKilledWriterLeftHoldsTheLastCommit) {
    struct Case {
        const char* killAt;
        int rows;
        uint32_t expected;
    };
    const std::vector<Case> cases = OnServer() ? std::vector<Case>{{"between-writes", 300, 3}}
                                               : std::vector<Case>{
                                                     {"between-writes", 20000, 3},
                                                     {"commit-first-database-write", 300, 3},
                                                     {"commit-super-journal-delete", 300, 3},
                                                     {"commit-journal-delete", 300, 3 + 301},
                                                 };
    const std::string copy = Linux("copy/A.BTR");
    std::filesystem::create_directories(Linux("copy"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killAt);
        ASSERT_EQ(RunChild("commit \"" + a + "\" \"" + b + "\" " + std::to_string(c.rows), c.killAt), kKilled);
        if (!OnServer()) ASSERT_TRUE(std::filesystem::exists(a + "-journal"));
        ASSERT_EQ(CopyDataFile(a, copy), 0);
        EXPECT_FALSE(std::filesystem::exists(copy + "-journal"));
        EXPECT_EQ(Count(copy), c.expected);
        EXPECT_EQ(Count(a), c.expected);
        Reset();
    }
}

// The child commits 20 rows at a time into a file of some megabytes while this process copies it: every copy
// is a sound database holding exactly the rows of one of the child's commits, and no commit of the child fails.
TEST_F(BtrieveProcessTest, ACopyTakenWhileAnotherProcessCommitsHoldsOneOfItsCommits) {
    {
        EngineFile file(kLength);
        ASSERT_EQ(file.Open(a), 0);
        ASSERT_EQ(BeginBulk(file.positionBlock), 0);
        for (int i = 0; i < 20000; ++i) ASSERT_EQ(file.Insert(Row(100 + i)), 0);
        ASSERT_EQ(EndBulk(file.positionBlock, true), 0);
    }
    const uint32_t base = 3 + 20000;
    const std::string ready = Fifo("ready");
    const std::string log = root.File("commits.log");
    const int readyFd = ::open(ready.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(readyFd, 0);
    auto child = Start("commit-loop \"" + a + "\" 1000000 100 20 \"" + ready + "\" \"" + log + "\"");
    ASSERT_TRUE(child);
    pollfd p{readyFd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 20000), 1) << "the child's first commit";
    ::close(readyFd);

    std::vector<uint32_t> copies;
    std::filesystem::create_directories(Linux("copies"));
    for (int i = 0; i < 6; ++i) {
        // (In a folder of its own: on the server back-end the data folder holds no files.)
        const std::string copy = Linux("copies/copy" + std::to_string(i) + ".btr");
        ASSERT_EQ(CopyDataFile(a, copy), 0);
        EXPECT_EQ(IntegrityCheck(copy), "ok");
        copies.push_back(Count(copy));
    }
    EXPECT_EQ(child->Wait(), 0) << "every commit of the child succeeded";
    std::set<uint32_t> committed;
    std::ifstream lines(log);
    for (uint32_t n; lines >> n;) committed.insert(base + n);
    EXPECT_EQ(committed.size(), 100u);
    for (uint32_t n : copies) EXPECT_TRUE(committed.count(n)) << n << " rows is no commit's state";
    EXPECT_EQ(Count(a), base + 2000);
}

TEST_F(BtrieveProcessTest, ACopyRefusesWhatItCannotCopyAndLeavesNothingBehind) {
    if (OnServer()) GTEST_SKIP() << "about files in the data folder; see the server's own copy test";
    struct timespec when[2] = {{1500000000, 123456789}, {1500000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, a.c_str(), when, 0), 0);
    ASSERT_EQ(CopyDataFile("C:\\A.BTR", "C:\\copy.btr"), 0);
    struct stat st;
    ASSERT_EQ(::stat(Linux("copy.btr").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1500000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
    EXPECT_EQ(Count(Linux("copy.btr")), 3u);

    std::filesystem::create_directories(Linux("out/A.BTR/inside"));  // a folder where the copy should go
    {
        std::ofstream text(Linux("notes.btr"));
        text << "plain text, not a data file\n";
    }
    struct Case {
        std::string source, target;
        int16_t status;
    } cases[] = {
        {Linux("missing.btr"), Linux("out/missing.btr"), kStatusFileNotFound},
        {Linux("notes.btr"), Linux("out/notes.btr"), kStatusNotADataFile},
        {a, Linux("nofolder/A.BTR"), kStatusCreateIoError},
        {a, Linux("out/A.BTR"), kStatusCreateIoError},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CopyDataFile(c.source, c.target), c.status) << c.target;
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(Linux("out"))) left.push_back(e.path().filename());
        EXPECT_EQ(left, std::vector<std::string>{"A.BTR"}) << c.target;
    }
    EXPECT_TRUE(std::filesystem::exists(Linux("out/A.BTR/inside")));
}

// Replacement waits for nobody: while another process holds the target open it answers 88 and the target
// stays byte for byte; with nobody holding it the new file is in place, and a dead writer's journal beside
// the old file is gone rather than played into the new one.
TEST_F(BtrieveProcessTest, AReplacementPutsANewFileOnlyWhereNobodyHoldsTheTarget) {
    if (OnServer()) GTEST_SKIP() << "about files in the data folder; see the server's own copy test";
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string fresh = Linux("fresh.btr");
    ASSERT_EQ(Create(fresh, Spec(), 0), 0);
    {
        EngineFile file(kLength);
        ASSERT_EQ(file.Open(fresh), 0);
        for (int i = 50; i < 55; ++i) ASSERT_EQ(file.Insert(Row(i)), 0);
    }

    const std::string gate = Fifo("gate");
    auto holder = Start("claim \"" + a + "\" 1 9 \"" + gate + "\" -");
    ASSERT_TRUE(holder);
    const int gateFd = ::open(gate.c_str(), O_WRONLY | O_CLOEXEC);  // returns once the child holds A open
    ASSERT_GE(gateFd, 0);
    const std::string before = bytes(a);
    EXPECT_EQ(ReplaceDataFile(a, fresh), kStatusIncompatibleMode);
    EXPECT_EQ(bytes(a), before);
    EXPECT_TRUE(std::filesystem::exists(fresh));
    ASSERT_EQ(::write(gateFd, "g", 1), 1);
    ::close(gateFd);
    EXPECT_EQ(holder->Wait(), 10);

    ASSERT_EQ(RunChild("commit \"" + a + "\" \"" + b + "\" 20000", "between-writes"), kKilled);
    ASSERT_TRUE(std::filesystem::exists(a + "-journal"));
    ASSERT_EQ(ReplaceDataFile("C:\\A.BTR", "C:\\fresh.btr"), 0);
    EXPECT_FALSE(std::filesystem::exists(a + "-journal"));
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(IntegrityCheck(a), "ok");
    EngineFile file(kLength);
    ASSERT_EQ(file.Open(a), 0);
    std::vector<std::string> numbers = file.StepWalk(0, 4);
    ASSERT_EQ(numbers.size(), 5u);
    EXPECT_EQ(numbers.front(), Record(4).Int(0, 4, 50).bytes);
    ASSERT_EQ(file.Close(), 0);

    // A missing target is simply created; a missing new file is 12.
    ASSERT_EQ(Create(fresh, Spec(), 0), 0);
    EXPECT_EQ(ReplaceDataFile(Linux("new.btr"), fresh), 0);
    EXPECT_EQ(Count(Linux("new.btr")), 0u);
    EXPECT_EQ(ReplaceDataFile(Linux("new.btr"), Linux("gone.btr")), kStatusFileNotFound);
}

// On a server, a copy exports the table to a self-contained file of the file format (positions kept) that
// the file back-end opens as it is, and a replacement imports such a file as the table, only while no client
// holds the table open: 88 otherwise, the table untouched. A missing table is 12, a missing file 12, a file
// that is no data file 30.
TEST_F(BtrieveProcessTest, AServerTableTravelsAsADataFileAndBack) {
    if (!OnServer()) GTEST_SKIP() << "the file back-end copies files as they are (tests above)";
    std::filesystem::create_directories(Linux("zip"));
    const std::string exported = Linux("zip/A.BTR");
    {
        EngineFile file(kLength);
        ASSERT_EQ(file.Open(a), 0);
        ASSERT_EQ(file.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 2).bytes), 0);
        ASSERT_EQ(file.Delete(), 0);  // a gap in the positions
        ASSERT_EQ(file.Insert(Row(7)), 0);
    }
    ASSERT_EQ(CopyDataFile("C:\\A.BTR", exported), 0);
    EXPECT_EQ(IntegrityCheck(exported), "ok");
    std::vector<std::string> positions;
    auto walk = [&positions](EngineFile& file) {
        positions.clear();
        for (int16_t s = file.Call(kOpStepFirst, 0); s == 0; s = file.Call(kOpStepNext, 0)) {
            uint32_t position = 0, length = 4;
            EXPECT_EQ(file.CallWith(kOpGetPosition, &position, length, 0), 0);
            int32_t number = 0;
            std::memcpy(&number, file.record.data(), 4);
            positions.push_back(std::to_string(position) + ":" + std::to_string(number));
        }
        return positions;
    };
    std::vector<std::string> onServer;
    {
        EngineFile file(kLength);
        ASSERT_EQ(file.Open(a), 0);
        onServer = walk(file);
    }
    ASSERT_EQ(onServer.size(), 3u);
    {
        // The exported file lies outside every server folder: the file back-end opens it.
        EngineFile file(kLength);
        ASSERT_EQ(file.Open(exported), 0);
        EXPECT_EQ(walk(file), onServer) << "the same records at the same positions";
    }

    // Back into B, while a child holds B open: refused; then with nobody holding it.
    const std::string gate = Fifo("gate");
    auto holder = Start("claim \"" + b + "\" 1 9 \"" + gate + "\" -");
    ASSERT_TRUE(holder);
    const int gateFd = ::open(gate.c_str(), O_WRONLY | O_CLOEXEC);  // returns once the child holds B open
    ASSERT_GE(gateFd, 0);
    EXPECT_EQ(ReplaceDataFile(b, exported), kStatusIncompatibleMode);
    EXPECT_TRUE(std::filesystem::exists(exported));
    ASSERT_EQ(::write(gateFd, "g", 1), 1);
    ::close(gateFd);
    EXPECT_EQ(holder->Wait(), 10);
    EXPECT_EQ(Count(b), 2u) << "the refused replacement left B as it was";
    int16_t status = ReplaceDataFile(b, exported);
    // A server notices a client's end by itself, a moment later.
    for (int tries = 0; status == kStatusIncompatibleMode && tries < 100; ++tries) {
        ::usleep(50000);
        status = ReplaceDataFile(b, exported);
    }
    ASSERT_EQ(status, 0);
    EXPECT_FALSE(std::filesystem::exists(exported)) << "used up, as a renamed file is";
    EngineFile file(kLength);
    ASSERT_EQ(file.Open(b), 0);
    EXPECT_EQ(walk(file), onServer);
    ASSERT_EQ(file.Insert(Row(8)), 0);
    uint32_t position = 0, length = 4;
    ASSERT_EQ(file.CallWith(kOpGetPosition, &position, length, 0), 0);
    EXPECT_GT(position, std::stoul(onServer.back().substr(0, onServer.back().find(':')))) << "positions go on";

    EXPECT_EQ(CopyDataFile(Linux("missing.btr"), Linux("zip/missing.btr")), kStatusFileNotFound);
    EXPECT_NE(LastErrorText().find("\"missing.btr\""), std::string::npos) << LastErrorText();
    EXPECT_EQ(ReplaceDataFile(b, Linux("zip/gone.btr")), kStatusFileNotFound);
    {
        std::ofstream text(Linux("zip/notes.btr"));
        text << "plain text, not a data file\n";
    }
    EXPECT_EQ(ReplaceDataFile(b, Linux("zip/notes.btr")), kStatusNotADataFile);
    EXPECT_EQ(Count(b), 4u);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(Linux("zip"))) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"notes.btr"}) << "no temporary file stays";
}

// Two workstations (two installation roots, each with its own HORALIS.INI naming the same service and
// schema) write the same three tables at once: 1,000 transactions each, one row into every table per
// transaction. Every table ends with all 2,000 rows: none lost, none applied to one table only.
TEST_F(BtrieveProcessTest, TwoWorkstationsShareOneServer) {
    if (!OnServer()) GTEST_SKIP() << "workstations share a server; files are shared by one machine";
    for (const char* name : {"C:\\T1.BTR", "C:\\T2.BTR", "C:\\T3.BTR"}) ASSERT_EQ(Create(name, Spec()), 0);
    testsupport::TempRoot other;  // the second workstation; HORALIS_ROOT points at it while it lives
    std::filesystem::create_directories(other.File("drive_c"));
    ASSERT_TRUE(win::WritePrivateProfileString("Database Servers", "C:\\",
                                               ("service=horalis_test schema=" + ServerSchemaOf(root.Path())).c_str(),
                                               "HORALIS.INI"));
    const std::string files = "C:\\T1.BTR C:\\T2.BTR C:\\T3.BTR ";
    auto second = Start("transactions " + files + "200000 1000");
    ::setenv("HORALIS_ROOT", root.Path().c_str(), 1);
    auto first = Start("transactions " + files + "100000 1000");
    ::setenv("HORALIS_ROOT", other.Path().c_str(), 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Wait(), 0);
    EXPECT_EQ(second->Wait(), 0);
    ::setenv("HORALIS_ROOT", root.Path().c_str(), 1);
    std::vector<std::string> expected;
    for (int base : {100000, 200000})
        for (int i = 0; i < 1000; ++i) expected.push_back(Record(4).Int(0, 4, base + i).bytes);
    for (const char* name : {"C:\\T1.BTR", "C:\\T2.BTR", "C:\\T3.BTR"}) {
        EngineFile file(kLength);
        ASSERT_EQ(file.Open(name), 0);
        EXPECT_EQ(file.Walk(0, 0, 4), expected) << name;
    }
}

}  // namespace
