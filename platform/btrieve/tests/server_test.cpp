// The holder lock on both back-ends, and the server back-end's own faults: a server that cannot be reached, a service
// that is not defined, a setting that tries to say more than a service, a missing table, and connections the server
// drops in the middle of a transaction and between calls. Each answers a clear status and LastErrorText names the
// service and the table; nothing is half-written; the next call after the server is back works.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/FileCopy.h"
#include "platform/btrieve/HolderLock.h"
#include "platform/btrieve/tests/EngineFixture.h"
#include "platform/win/PrivateProfile.h"

using namespace btrieve;
using namespace btrievetest;

namespace {

constexpr uint16_t kLength = 16;
std::string NumberSpec() { return SpecBuffer(kLength, 1, {{1, 4, 0, kTypeInteger}}); }
std::string Row(int number) { return Record(kLength, ' ').Int(0, 4, number).bytes; }

uint32_t Count(EngineFile& file) {
    const std::string stat = Stat(file);
    uint32_t n = 0;
    if (stat.size() >= 10) std::memcpy(&n, stat.data() + 6, 4);
    return n;
}

class BtrieveServerTest : public BtrieveTest {
protected:
    void SetUp() override {
        if (!OnServer()) GTEST_SKIP() << "the server back-end's own faults";
        BtrieveTest::SetUp();
    }
    void Setting(const std::string& folder, const std::string& value) {
        win::WritePrivateProfileString("Database Servers", Linux(folder).c_str(), value.c_str(), "HORALIS.INI");
    }
};

TEST_F(BtrieveServerTest, ASettingOrServerThatCannotServeAnswersWithTheServiceAndTableNamed) {
    std::filesystem::create_directories(Linux("OTHER"));
    // A private service file beside the test server's, with a service whose server is not running.
    const std::string services = root.File("pg_service.conf");
    {
        std::ifstream in(std::string(std::getenv("PGSERVICEFILE")));
        std::ofstream out(services);
        out << in.rdbuf() << "\n[nowhere]\nhost=" << root.File("no-socket") << "\ndbname=postgres\n";
    }
    const std::string previous = std::getenv("PGSERVICEFILE");
    ::setenv("PGSERVICEFILE", services.c_str(), 1);
    struct Case {
        std::string setting;
        int16_t status;
        std::vector<std::string> message;  // parts of LastErrorText
    } cases[] = {
        {"service=nosuch", kStatusRecordManagerInactive, {"\"nosuch\"", "\"other\".\"f.btr\"", "nosuch"}},
        {"service=nowhere schema=hr", kStatusRecordManagerInactive, {"\"nowhere\"", "\"hr\".\"f.btr\"", "connect"}},
        {"service=horalis_test password=secret", kStatusRecordManagerInactive, {"password"}},
        {"host=elsewhere", kStatusRecordManagerInactive, {"host"}},
        {"service=", kStatusRecordManagerInactive, {"service"}},
        // A schema is one spelling: anything the server would keep apart only when quoted is refused.
        {"service=horalis_test schema=Hr", kStatusRecordManagerInactive, {"\"Hr\"", "lower-case"}},
        {"service=horalis_test schema=a;b", kStatusRecordManagerInactive, {"\"a;b\"", "lower-case"}},
        {"service=horalis_test schema=\"q\"", kStatusRecordManagerInactive, {"lower-case"}},
        {"service=horalis_test schema=h\xc3\xa4user", kStatusRecordManagerInactive, {"lower-case"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Setting("OTHER", c.setting);
        EngineFile file(kLength);
        EXPECT_EQ(Create("C:\\OTHER\\F.BTR", NumberSpec()), c.status);
        EXPECT_EQ(file.Open("C:\\OTHER\\F.BTR"), c.status);
        for (const std::string& part : c.message)
            EXPECT_NE(LastErrorText().find(part), std::string::npos) << LastErrorText();
        EXPECT_EQ(LastErrorText().find("secret"), std::string::npos) << "a setting's value is never repeated";
    }
    ::setenv("PGSERVICEFILE", previous.c_str(), 1);

    // A name the server cannot store (not UTF-8) is an invalid file name, as a name too long for a table.
    for (const char* name : {"C:\\\xff.BTR", "C:\\F\xe4.BTR"}) {
        EngineFile file(kLength);
        EXPECT_EQ(Create(name, NumberSpec()), kStatusInvalidFileName) << name;
        EXPECT_EQ(file.Open(name), kStatusInvalidFileName) << name;
    }

    // A table that is not there: 12, named; the call after it clears the text.
    EngineFile file(kLength);
    EXPECT_EQ(file.Open("C:\\MISSING.BTR"), kStatusFileNotFound);
    EXPECT_NE(LastErrorText().find("\"missing.btr\""), std::string::npos) << LastErrorText();
    EXPECT_NE(LastErrorText().find("\"horalis_test\""), std::string::npos) << LastErrorText();
    ASSERT_EQ(Create("C:\\MISSING.BTR", NumberSpec()), 0);
    EXPECT_EQ(LastErrorText(), "");
    EXPECT_EQ(file.Open("C:\\MISSING.BTR"), 0);
}

TEST_F(BtrieveServerTest, ADroppedConnectionLeavesNothingHalfWrittenAndTheNextCallConnectsAgain) {
    ASSERT_EQ(Create("C:\\A.BTR", NumberSpec()), 0);
    ASSERT_EQ(Create("C:\\B.BTR", NumberSpec()), 0);
    EngineFile a(kLength), b(kLength);
    ASSERT_EQ(a.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(b.Open("C:\\B.BTR"), 0);
    ASSERT_EQ(a.Insert(Row(1)), 0);

    // Inside a transaction over both tables: its later calls and its end fail, nothing of it is written.
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(a.Insert(Row(2)), 0);
    ASSERT_EQ(b.Insert(Row(2)), 0);
    ASSERT_EQ(DropServerConnections(true), 1);
    EXPECT_EQ(a.Insert(Row(3)), kStatusRecordManagerInactive);
    EXPECT_NE(LastErrorText().find("\"a.btr\""), std::string::npos) << LastErrorText();
    EXPECT_NE(LastErrorText().find("\"horalis_test\""), std::string::npos) << LastErrorText();
    EXPECT_EQ(b.Insert(Row(3)), kStatusRecordManagerInactive);
    EXPECT_EQ(ClientCall(kOpEndTransaction), kStatusRecordManagerInactive);
    EXPECT_EQ(Count(a), 1u);
    EXPECT_EQ(Count(b), 0u);

    // The next transaction connects again.
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(a.Insert(Row(4)), 0);
    ASSERT_EQ(b.Insert(Row(4)), 0);
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);

    // Between calls, every connection of the process (a server restart): the next call connects again without
    // a failure, and the open still keeps other clients from opening the table exclusively.
    ASSERT_GE(DropServerConnections(false), 1);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(a.Get(kOpGetFirst, 0), 0) << "the drop is no failure outside a transaction";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nor news: the call was answered";
    ASSERT_GE(DropServerConnections(false), 1);
    ASSERT_EQ(a.Insert(Row(5)), 0) << "nor for a write";
    ASSERT_EQ(a.Get(kOpGetFirst, 0), 0);
    EXPECT_EQ(a.Walk(0, 0, 4).size(), 3u);
    EXPECT_EQ(b.Walk(0, 0, 4).size(), 1u);
    EngineFile exclusive(kLength);
    EXPECT_EQ(exclusive.Open("C:\\A.BTR", kOpenExclusive), kStatusIncompatibleMode);
}

// Inserts into a table without a unique key, inside a transaction that holds it, are answered at once and go to
// the server with the transaction's next statement. When the server refuses them (a check, a full disk) or
// ended the connection, the call that sent them answers, the transaction's later calls (on that table or
// another) answer 36 and its end
// answers the failure again, each with the server's own words (tidied) and the write it belonged to; nothing
// of the transaction is stored.
TEST_F(BtrieveServerTest, DeferredWritesThatFailAreAnsweredWithTheServersWordsAndTheWrite) {
    const std::string schema = "\"" + ServerSchemaOf(root.Path()) + "\"";
    const std::string table = schema + ".\"d.btr\"";
    auto refuses501 = [](const std::string& row) {  // Row(501)
        return "get_byte(" + row + "data, 0) = 245 AND get_byte(" + row + "data, 1) = 1";
    };
    struct Case {
        const char* name;
        std::vector<std::string> refusal;  // run by the table's owner on a connection of its own; none: a drop
        int16_t status;
        const char* words;
    };
    const Case cases[] = {
        {"a check", {"ALTER TABLE " + table + " ADD CONSTRAINT no501 CHECK (NOT (" + refuses501("") + "))"},
         kStatusIoError, "violates check constraint \"no501\""},
        // The server's own answer to a full tablespace, raised for one row.
        {"a full disk",
         {"CREATE OR REPLACE FUNCTION " + schema + ".disk_full() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN IF " +
              refuses501("NEW.") +
              " THEN RAISE EXCEPTION 'could not extend file \"base/1/2\": No space left on device' USING ERRCODE = "
              "'53100'; END IF; RETURN NEW; END$$",
          "CREATE TRIGGER disk_full BEFORE INSERT ON " + table + " FOR EACH ROW EXECUTE FUNCTION " + schema +
              ".disk_full()"},
         kStatusDiskFull, "could not extend file \"base/1/2\": No space left on device"},
        {"a dropped connection", {}, kStatusRecordManagerInactive,
         "connection lost: terminating connection due to administrator command"},
    };
    for (const Case& c : cases) {
        for (const bool sentByEnd : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (sentByEnd ? ", sent by the end" : ", sent by a later call"));
            ASSERT_EQ(Create("C:\\D.BTR", SpecBuffer(kLength, 1, {{1, 4, kKeyDuplicates, kTypeInteger}}), 0), 0);
            ASSERT_EQ(Create("C:\\U.BTR", NumberSpec(), 0), 0);
            ServerClient owner;
            for (const std::string& sql : c.refusal) ASSERT_EQ(owner.Run(sql), "");
            EngineFile d(kLength), u(kLength);
            ASSERT_EQ(d.Open("C:\\D.BTR"), 0);
            ASSERT_EQ(u.Open("C:\\U.BTR"), 0);
            ASSERT_EQ(d.Insert(Row(1)), 0) << LastErrorText();

            ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
            ASSERT_EQ(d.Insert(Row(500)), 0);
            ASSERT_EQ(d.Insert(Row(501)), 0) << "answered before it is sent";
            uint32_t position = 0, length = 4;
            ASSERT_EQ(d.CallWith(kOpGetPosition, &position, length, 0), 0);
            if (c.refusal.empty()) ASSERT_EQ(DropServerConnections(true), 1);

            auto expectReason = [&](const std::string& text) {
                EXPECT_NE(text.find(c.words), std::string::npos) << text;
                EXPECT_NE(text.find("\"horalis_test\""), std::string::npos) << text;
                EXPECT_EQ(text.find("FATAL"), std::string::npos) << text;
                EXPECT_EQ(text.find("  "), std::string::npos) << text;
                EXPECT_EQ(text.find("no answer"), std::string::npos) << text;
                if (c.refusal.empty()) return;  // nothing was sent: the connection was gone before
                EXPECT_NE(text.find("\"d.btr\""), std::string::npos) << text;
                EXPECT_NE(text.find("insert"), std::string::npos) << text;
                EXPECT_NE(text.find(" " + std::to_string(position)), std::string::npos) << text;
            };
            if (!sentByEnd) {
                EXPECT_EQ(u.Insert(Row(7)), c.status) << "the call that sends the inserts answers";
                expectReason(LastErrorText());
                const int16_t later = c.refusal.empty() ? kStatusRecordManagerInactive : kStatusTransactionError;
                EXPECT_EQ(u.Insert(Row(8)), later);
                expectReason(LastErrorText());
                // Every later call on the table the writes went to says so too.
                for (int call = 0; call < 3; ++call) {
                    EXPECT_EQ(call == 1 ? d.Insert(Row(9)) : d.Get(call ? kOpGetLast : kOpGetFirst, 0), later);
                    expectReason(LastErrorText());
                }
            }
            EXPECT_EQ(ClientCall(kOpEndTransaction), c.status);
            expectReason(LastErrorText());
            EXPECT_EQ(Count(d), 1u);
            EXPECT_EQ(Count(u), 0u);
        }
        if (c.refusal.empty()) continue;
        // Outside a transaction the insert itself answers, with the same words.
        EngineFile d(kLength);
        ASSERT_EQ(d.Open("C:\\D.BTR"), 0);
        EXPECT_EQ(d.Insert(Row(501)), c.status);
        EXPECT_NE(LastErrorText().find(c.words), std::string::npos) << LastErrorText();
        EXPECT_NE(LastErrorText().find("\"d.btr\""), std::string::npos) << LastErrorText();
        EXPECT_EQ(LastErrorText().find("ERROR"), std::string::npos) << LastErrorText();
    }
}

// A server whose process stopped (alive, not answering) keeps no call waiting without end: the wait ends
// with 20 naming the service once its bound has passed (here shortened), and the next call after the server
// answers again connects anew.
TEST_F(BtrieveServerTest, AServerThatStopsAnsweringEndsTheWaitWith20) {
    ::setenv("HORALIS_SERVER_TIMEOUT", "1", 1);
    ASSERT_EQ(Create("C:\\A.BTR", NumberSpec()), 0);
    EngineFile a(kLength);
    ASSERT_EQ(a.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(a.Insert(Row(1)), 0);
    ServerClient client;
    const std::string pid = client.Run("SELECT pid FROM pg_stat_activity WHERE application_name LIKE 'horalis %:" +
                                       std::to_string(::getpid()) + "'");
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(::kill(std::stoi(pid), SIGSTOP), 0);
    const int16_t status = a.Get(kOpGetFirst, 0);
    const std::string text = LastErrorText();
    ::kill(std::stoi(pid), SIGCONT);
    ::unsetenv("HORALIS_SERVER_TIMEOUT");
    EXPECT_EQ(status, kStatusRecordManagerInactive);
    EXPECT_NE(text.find("\"horalis_test\""), std::string::npos) << text;
    EXPECT_NE(text.find("no answer"), std::string::npos) << text;
    EXPECT_EQ(a.Get(kOpGetFirst, 0), 0);
}

// A data file restored over a table: every key answers as the file did, a null key stays out of its key's
// order, duplicates keep their order, and the unique key refuses a value it holds.
TEST_F(BtrieveServerTest, ARestoredTableAnswersOnEveryKeyAsTheFileDid) {
    std::filesystem::create_directories(root.File("drive_d"));
    const std::string source = root.File("drive_d/SRC.BTR");  // no server folder: a file
    ASSERT_EQ(
        Create(source, SpecBuffer(kLength, 2,
                                  {{1, 4, 0, kTypeInteger}, {5, 4, kKeyNullAll | kKeyDuplicates, kTypeString, ' '}})),
        0);
    {
        EngineFile file(kLength);
        ASSERT_EQ(file.Open(source), 0);
        for (auto [number, name] : {std::pair{1, "bb"}, {2, "    "}, {3, "aa"}, {4, "bb"}})
            ASSERT_EQ(file.Insert(Record(kLength, ' ').Int(0, 4, number).Str(4, name).bytes), 0);
    }
    ASSERT_EQ(Create("C:\T.BTR", NumberSpec()), 0);
    ASSERT_EQ(ReplaceDataFile("C:\T.BTR", source), 0);

    EngineFile file(kLength);
    ASSERT_EQ(file.Open("C:\T.BTR"), 0);
    auto numbers = [](const std::vector<std::string>& records) {
        std::vector<int> out;
        for (const std::string& r : records) {
            int32_t n = 0;
            std::memcpy(&n, r.data(), 4);
            out.push_back(n);
        }
        return out;
    };
    EXPECT_EQ(numbers(file.Walk(0, 0, 4)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(numbers(file.Walk(1, 0, 4)), (std::vector<int>{3, 1, 4})) << "no null key; duplicates in order";
    EXPECT_EQ(numbers(file.Walk(1, 0, 4, true)), (std::vector<int>{4, 1, 3}));
    EXPECT_EQ(file.Insert(Record(kLength, ' ').Int(0, 4, 3).Str(4, "cc").bytes), kStatusDuplicateKey);
    EXPECT_EQ(file.Insert(Record(kLength, ' ').Int(0, 4, 5).Str(4, "aa").bytes), 0);
}

// A file whose unique key holds a value twice (a file another tool wrote) is refused as a whole: the status
// a failed replacement answers, an error naming the table, the old table with its rows, the file kept.
TEST_F(BtrieveServerTest, ARestoreWhoseFileHoldsAUniqueKeyTwiceChangesNothing) {
    std::filesystem::create_directories(root.File("drive_d"));
    const std::string source = root.File("drive_d/SRC.BTR");
    ASSERT_EQ(Create(source, NumberSpec()), 0);
    {
        EngineFile file(kLength);
        ASSERT_EQ(file.Open(source), 0);
        for (int n : {5, 6, 7}) ASSERT_EQ(file.Insert(Row(n)), 0);
    }
    // The third record takes the first one's bytes; the file's own key column keeps its old value.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE records SET data = (SELECT data FROM records WHERE id = 1) WHERE id = 3",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(Create("C:\T.BTR", NumberSpec()), 0);
    {
        EngineFile file(kLength);
        ASSERT_EQ(file.Open("C:\T.BTR"), 0);
        for (int n : {1, 2}) ASSERT_EQ(file.Insert(Row(n)), 0);
    }

    EXPECT_EQ(ReplaceDataFile("C:\T.BTR", source), kStatusCreateIoError);
    EXPECT_NE(LastErrorText().find("\"t.btr\""), std::string::npos) << LastErrorText();
    EXPECT_TRUE(std::filesystem::exists(source));
    EngineFile file(kLength);
    ASSERT_EQ(file.Open("C:\T.BTR"), 0);
    EXPECT_EQ(file.Walk(0, 0, 4), (std::vector<std::string>{Row(1).substr(0, 4), Row(2).substr(0, 4)}));
    EXPECT_EQ(file.Insert(Row(3)), 0);
}

// A copy onto a server folder puts the copy in place of the table, as a replacement does: refused while the
// table is open (the table as it was), then the table holds the file's records; no file is written in the
// folder's place, and the source file stays.
TEST_F(BtrieveServerTest, ACopyOntoAServerFolderPutsItInPlaceOfTheTable) {
    std::filesystem::create_directories(root.File("drive_d"));
    const std::string source = root.File("drive_d/SRC.BTR");
    ASSERT_EQ(Create(source, NumberSpec()), 0);
    ASSERT_EQ(Create("C:\\T.BTR", NumberSpec()), 0);
    {
        EngineFile file(kLength), table(kLength);
        ASSERT_EQ(file.Open(source), 0);
        for (int n : {5, 6, 7}) ASSERT_EQ(file.Insert(Row(n)), 0);
        ASSERT_EQ(table.Open("C:\\T.BTR"), 0);
        ASSERT_EQ(table.Insert(Row(1)), 0);
        EXPECT_EQ(CopyDataFile(source, "C:\\T.BTR"), kStatusIncompatibleMode);
        EXPECT_EQ(table.Walk(0, 0, 4), (std::vector<std::string>{Row(1).substr(0, 4)}));
    }
    ASSERT_EQ(CopyDataFile(source, "C:\\T.BTR"), 0) << LastErrorText();
    EngineFile table(kLength);
    ASSERT_EQ(table.Open("C:\\T.BTR"), 0);
    EXPECT_EQ(table.Walk(0, 0, 4),
              (std::vector<std::string>{Row(5).substr(0, 4), Row(6).substr(0, 4), Row(7).substr(0, 4)}));
    EXPECT_FALSE(std::filesystem::exists(Linux("T.BTR")));
    EXPECT_TRUE(std::filesystem::exists(source));
}

// The holder lock of a flag kept in a table (the accrual writer flag), on either back-end: a live holder in
// another process keeps it (Busy); killed with SIGKILL, it lets go (on a server once the server has noticed,
// which the lock waits for a moment).
TEST_F(BtrieveTest, AHolderLockDiesWithItsHolder) {
    const std::string path = "C:\\WRITER.LCK";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        HolderLock::Result result = HolderLock::Result::Failed;
        auto lock = HolderLock::TryTake(path, result);
        const char c = result == HolderLock::Result::Taken ? 't' : 'f';
        if (::write(ready[1], &c, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 't');
    HolderLock::Result result = HolderLock::Result::Failed;
    EXPECT_EQ(HolderLock::TryTake(path, result), nullptr);
    EXPECT_EQ(result, HolderLock::Result::Busy);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    auto lock = HolderLock::TryTake(path, result);
    EXPECT_NE(lock, nullptr);
    EXPECT_EQ(result, HolderLock::Result::Taken);
    EXPECT_EQ(std::filesystem::exists(Linux("WRITER.LCK")), !OnServer()) << "a server needs no lock file";
}

}  // namespace
