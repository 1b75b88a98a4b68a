// The engine when its database server goes away and comes back: a server that restarts under a holder lock,
// a holder whose own server process stalls, a server that stops answering in the middle of a transaction or
// at its commit, and reads of a read snapshot that the server answers late. The server is reached through a
// ServerProxy, which takes the server away from this test alone (the test server is shared with other tests).
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/FileCopy.h"
#include "platform/btrieve/HolderLock.h"
#include "platform/btrieve/ServerConnection.h"
#include "platform/btrieve/ServerSession.h"
#include "platform/btrieve/tests/EngineFixture.h"
#include "platform/testing/PrivateServer.h"
#include "platform/testing/ServerProxy.h"

using namespace btrieve;
using namespace btrievetest;

namespace {

constexpr uint16_t kLength = 16;
std::string NumberSpec() { return SpecBuffer(kLength, 1, {{1, 4, 0, kTypeInteger}}); }
std::string Row(int number) { return Record(kLength, ' ').Int(0, 4, number).bytes; }

// A table (or a data file) made with these rows.
void MakeTable(const std::string& path, const std::vector<int>& numbers) {
    ASSERT_EQ(Create(path, NumberSpec(), 0), 0) << LastErrorText();
    EngineFile file(kLength);
    ASSERT_EQ(file.Open(path), 0) << LastErrorText();
    for (int n : numbers) ASSERT_EQ(file.Insert(Row(n)), 0) << LastErrorText();
}

// The numbers a table holds, in key order ({-1} when it does not open).
std::vector<int> Numbers(const std::string& path) {
    EngineFile file(kLength);
    if (file.Open(path) != 0) return {-1};
    std::vector<int> out;
    for (const std::string& key : file.Walk(0, 0, 4)) {
        int32_t n = 0;
        std::memcpy(&n, key.data(), 4);
        out.push_back(n);
    }
    return out;
}

// Opens `path` on a server that answers again, once the pause after failed tries to connect has passed
// (polled, at most 10 s): the open's status.
int16_t OpenOnceBack(EngineFile& file, const std::string& path) {
    int16_t opened = -1;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         opened != 0 && std::chrono::steady_clock::now() < until;)
        opened = file.Open(path);
    return opened;
}

// The writes outside an engine transaction whose answer may be lost, each on its own table: a lone insert
// (of 2 into A, which holds 1), a lone delete (of 1 from B, which holds 1, 2 and 3), the replacement of C (which
// holds 1) by a file of 5 to 9, and the creation of D. Each runs in a server transaction of its own.
enum class Write { LoneInsert, LoneDelete, Replacement, Creation };

struct WriteTables {
    explicit WriteTables(const std::string& file) : file(file) {
        MakeTable("C:\\A.BTR", {1});
        MakeTable("C:\\B.BTR", {1, 2, 3});
        MakeTable("C:\\C.BTR", {1});
        MakeTable(file, {5, 6, 7, 8, 9});
    }
    // Runs the write; `sent` is called before it. `text`: LastErrorText after it.
    int16_t Run(Write write, const std::function<void()>& sent, std::string& text) const {
        EngineFile a(kLength);
        int16_t status = -1;
        switch (write) {
            case Write::LoneInsert:
                if (a.Open("C:\\A.BTR") != 0) break;
                sent();
                status = a.Insert(Row(2));
                break;
            case Write::LoneDelete:
                if (a.Open("C:\\B.BTR") != 0 || a.Get(kOpGetFirst, 0) != 0) break;
                ServerSession::EndSnapshots();  // the delete's transaction is the next the session sends
                sent();
                status = a.Delete();
                break;
            case Write::Replacement:
                sent();
                status = ReplaceDataFile("C:\\C.BTR", file);
                break;
            case Write::Creation:
                sent();
                status = Create("C:\\D.BTR", NumberSpec(), 0);
                break;
        }
        text = LastErrorText();
        return status;
    }
    // What the table holds once the server did the write.
    static std::vector<int> Done(Write write) {
        switch (write) {
            case Write::LoneInsert:
                return Numbers("C:\\A.BTR");
            case Write::LoneDelete:
                return Numbers("C:\\B.BTR");
            case Write::Replacement:
                return Numbers("C:\\C.BTR");
            case Write::Creation:
                return Numbers("C:\\D.BTR");
        }
        return {};
    }
    // The table a check at the commit of the write goes on, and the rows' event it follows: the row itself for
    // a lone write, the table's specification row for a replacement and a creation (written in their
    // transaction).
    static std::string CheckedAt(Write write, const std::string& schema) {
        switch (write) {
            case Write::LoneInsert:
                return "AFTER INSERT ON " + schema + ".\"a.btr\"";
            case Write::LoneDelete:
                return "AFTER DELETE ON " + schema + ".\"b.btr\"";
            default:
                return "AFTER INSERT OR UPDATE ON " + schema + ".\"$spec\"";
        }
    }
    std::string file;
};

struct WriteCase {
    const char* name;
    Write write;
    int16_t status;
    const char* words;      // in LastErrorText
    std::vector<int> done;  // what the table holds once the server did what it did
    bool refuse = false;    // a check at the commit refuses the transaction
    bool stall = false;     // the session's server process stops before the write (else the commit is held)
};

class BtrieveOutageTest : public BtrieveTest {
protected:
    void SetUp() override {
        if (!OnServer()) GTEST_SKIP() << "a database server that goes away";
        BtrieveTest::SetUp();
        proxy = std::make_unique<testsupport::ServerProxy>(root.Path());
        ASSERT_TRUE(proxy->Ready());
    }
    void TearDown() override {
        proxy.reset();
        ::unsetenv("HORALIS_SERVER_TIMEOUT");
        ServerSession::SetSnapshotBound(ServerSession::kSnapshotBound);
        BtrieveTest::TearDown();
    }
    std::unique_ptr<testsupport::ServerProxy> proxy;
};

// The server restarts under the holder: while it is away the holder cannot confirm its lock (it writes
// nothing then) but has not lost it; once the server is back its next check takes the lock again, and
// another taker finds it held.
TEST_F(BtrieveOutageTest, AHolderHoldsItsLockAgainOnceARestartedServerIsBack) {
    const std::string path = "C:\\WRITER.LCK";
    HolderLock::Result result = HolderLock::Result::Failed;
    auto holder = HolderLock::TryTake(path, result);
    ASSERT_EQ(result, HolderLock::Result::Taken);
    ASSERT_TRUE(holder->Held());

    proxy->Stop();
    for (int check = 0; check < 2; ++check) {
        EXPECT_FALSE(holder->Held()) << "check " << check;
        EXPECT_FALSE(holder->Lost()) << "nobody took it";
        EXPECT_NE(LastErrorText().find("\"horalis_test\""), std::string::npos) << LastErrorText();
        EXPECT_EQ(LastErrorText().find("another process"), std::string::npos) << LastErrorText();
    }
    proxy->Start();
    EXPECT_TRUE(holder->Held());
    EXPECT_FALSE(holder->Lost());
    auto other = HolderLock::TryTake(path, result);
    EXPECT_EQ(result, HolderLock::Result::Busy);
    EXPECT_EQ(other, nullptr);
}

// Only the holder's own server process stalls (alive, not answering) past the bound, then goes on: the holder
// cannot confirm its lock meanwhile, neither on the stalled connection nor on a new one (the old session
// still holds the lock), but keeps it, and another process is refused all along; once the stalled session
// ends, the holder holds the lock on its new connection. So it does whatever date settings the sessions have
// (a workstation's PGDATESTYLE and PGTZ here): with a non-ISO style a session's start printed as text names its
// zone by an abbreviation that the server reads back as another zone for some (IST: India and Israel).
TEST_F(BtrieveOutageTest, AHolderWhoseServerProcessStallsKeepsItsLock) {
    struct Case {
        const char* name;
        const char* dateStyle;  // PGDATESTYLE and PGTZ of the sessions (unset: the server's)
        const char* timeZone;
    };
    const Case cases[] = {
        {"the server's date settings", nullptr, nullptr},
        {"DateStyle 'SQL, DMY' and TimeZone 'Asia/Kolkata'", "SQL, DMY", "Asia/Kolkata"},
    };
    const std::string path = "C:\\WRITER.LCK";
    // Another process's try: 0 taken, 1 busy, 2 failed.
    const auto anotherProcessTakes = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            HolderLock::Result r = HolderLock::Result::Failed;
            auto lock = HolderLock::TryTake(path, r);
            ::_exit(r == HolderLock::Result::Taken ? 0 : r == HolderLock::Result::Busy ? 1 : 2);
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto [variable, value] : {std::pair{"PGDATESTYLE", c.dateStyle}, {"PGTZ", c.timeZone}})
            value ? ::setenv(variable, value, 1) : ::unsetenv(variable);
        HolderLock::Result result = HolderLock::Result::Failed;
        auto holder = HolderLock::TryTake(path, result);
        ASSERT_EQ(result, HolderLock::Result::Taken);
        ASSERT_TRUE(holder->Held());
        ServerClient watch;
        const std::string pid = watch.Run(
            "SELECT l.pid FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid WHERE "
            "l.locktype = 'advisory' AND l.granted AND a." +
            OwnConnections());
        ASSERT_FALSE(pid.empty());
        if (c.dateStyle) {
            ASSERT_EQ(watch.Run("SELECT current_setting('DateStyle') || ' ' || current_setting('TimeZone')"),
                      std::string(c.dateStyle) + " " + c.timeZone);
        }

        ::setenv("HORALIS_SERVER_TIMEOUT", "1", 1);  // the bound: 2 s
        ASSERT_EQ(::kill(std::stoi(pid), SIGSTOP), 0);
        for (const char* check : {"the stalled connection", "a new connection"}) {
            EXPECT_FALSE(holder->Held()) << check;
            EXPECT_FALSE(holder->Lost()) << check;
            EXPECT_NE(LastErrorText().find("\"horalis_test\""), std::string::npos) << LastErrorText();
            EXPECT_EQ(LastErrorText().find("another process"), std::string::npos) << LastErrorText();
        }
        EXPECT_EQ(anotherProcessTakes(), 1) << "busy while the stalled session holds the lock";
        ::kill(std::stoi(pid), SIGCONT);
        ASSERT_TRUE(watch.WaitUntil("SELECT count(*) = 0 FROM pg_stat_activity WHERE pid = $1", {pid}));
        EXPECT_TRUE(holder->Held()) << LastErrorText();
        EXPECT_FALSE(holder->Lost());
        EXPECT_EQ(LastErrorText().find("another process"), std::string::npos) << LastErrorText();
        EXPECT_EQ(anotherProcessTakes(), 1) << "busy: the holder has it again";
        ::unsetenv("HORALIS_SERVER_TIMEOUT");
    }
    ::unsetenv("PGDATESTYLE");
    ::unsetenv("PGTZ");
}

// The answer to a transaction's commit is lost (the transaction's server process stalls before it reads the
// COMMIT, or the server stops answering, past the bound): the end does not answer before it knows what the
// server did, asking on a new connection: stored answers 0, refused at the commit 20, and an outcome the
// server could not tell within the bound 38, whose text says it may have been stored (and it is, once the
// server goes on).
TEST_F(BtrieveOutageTest, AnEndWhoseCommitAnswerIsLostAnswersWhatTheServerDid) {
    struct Case {
        const char* name;
        bool stopServer;   // the whole server stops answering (else only the transaction's server process)
        bool refuse;       // a check at the commit refuses the transaction
        bool goesOnAsked;  // the stalled process goes on once the engine asks what became of the commit
        int16_t status;
        const char* words;  // in LastErrorText
        int stored;         // rows stored once the server goes on
    };
    const Case cases[] = {
        {"stored", false, false, true, kStatusSuccess, "", 1},
        {"refused at the commit", false, true, true, kStatusRecordManagerInactive,
         "no answer within 2 s; the server did not store the transaction", 0},
        {"not ended within the bound", false, false, false, kStatusCommitUnknown,
         "no answer within 2 s; whether the server stored the transaction is unknown", 1},
        {"a server that cannot be asked", true, false, false, kStatusCommitUnknown, "it could not be asked", 1},
    };
    const std::string schema = QuoteIdentifier(ServerSchemaOf(root.Path()));
    const std::string table = schema + "." + QuoteIdentifier("a.btr");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unsetenv("HORALIS_SERVER_TIMEOUT");
        ASSERT_EQ(Create("C:\\A.BTR", NumberSpec(), 0), 0) << LastErrorText();
        ServerClient owner;
        if (c.refuse) {
            ASSERT_EQ(owner.Run("CREATE OR REPLACE FUNCTION " + schema +
                                ".refuse() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'refused at "
                                "the commit'; END$$"),
                      "");
            ASSERT_EQ(owner.Run("CREATE CONSTRAINT TRIGGER refuse AFTER INSERT ON " + table +
                                " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION " + schema + ".refuse()"),
                      "");
        }
        EngineFile a(kLength);
        ASSERT_EQ(a.Open("C:\\A.BTR"), 0);
        ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
        ASSERT_EQ(a.Insert(Row(1)), 0);
        const std::string pid =
            owner.Run("SELECT pid FROM pg_stat_activity WHERE " + OwnConnections() + " AND backend_xid IS NOT NULL");
        ASSERT_FALSE(pid.empty());

        ::setenv("HORALIS_SERVER_TIMEOUT", "1", 1);  // the bound: 2 s
        if (c.stopServer)
            proxy->Freeze();
        else
            ASSERT_EQ(::kill(std::stoi(pid), SIGSTOP), 0);
        // The stalled process goes on when a connection of this process asks what became of its transaction.
        std::thread goOn;
        if (c.goesOnAsked)
            goOn = std::thread([&] {
                ServerClient watch;
                watch.WaitUntil("SELECT count(*) > 0 FROM pg_stat_activity WHERE " + OwnConnections() +
                                " AND query LIKE 'SELECT txid_status%'");
                ::kill(std::stoi(pid), SIGCONT);
            });
        const int16_t status = ClientCall(kOpEndTransaction);
        const std::string text = LastErrorText();
        if (goOn.joinable()) goOn.join();
        if (!c.stopServer) {
            EXPECT_EQ(owner.Run("SELECT count(*) FROM " + table), c.goesOnAsked ? std::to_string(c.stored) : "0");
        }
        ::kill(std::stoi(pid), SIGCONT);
        proxy->Thaw();
        EXPECT_EQ(status, c.status) << text;
        EXPECT_NE(text.find(c.words), std::string::npos) << text;
        if (c.status != kStatusSuccess) {
            EXPECT_NE(text.find("\"horalis_test\", commit"), std::string::npos) << text;
        }
        if (c.status == kStatusCommitUnknown) {
            EXPECT_NE(text.find("it may have stored it"), std::string::npos) << text;
        }
        // Once the server goes on, it did what the end answered (or, for 38, what it may have done).
        EXPECT_TRUE(owner.WaitUntil(
            "SELECT count(*) = 0 FROM pg_stat_activity WHERE pid = $1 AND backend_xid IS NOT NULL", {pid}));
        EXPECT_EQ(owner.Run("SELECT count(*) FROM " + table), std::to_string(c.stored));
        a.Close();
    }
}

// A write outside an engine transaction whose answer is lost: it runs in a server transaction of its own, whose
// number is noted before the write. Held at the commit (a check at the commit waits for a lock of the test's, and
// fails after it when refusing) past the bound, it answers what the server did, asked on a new connection: 0
// stored, 20 refused. A lone write whose server process stopped before it (past the bound) never reached the
// COMMIT: 20, and the server stores nothing once it goes on.
TEST_F(BtrieveOutageTest, AWriteOutsideATransactionWhoseAnswerIsLostAnswersWhatTheServerDid) {
    const char* refused = "no answer within 2 s; the server did not store the transaction";
    const std::vector<WriteCase> cases = {
        {"a lone insert whose server process stops before it", Write::LoneInsert, kStatusRecordManagerInactive,
         "connection lost: no answer within 2 s", {1}, false, true},
        {"a lone insert stored", Write::LoneInsert, kStatusSuccess, "", {1, 2}},
        {"a lone delete refused at the commit", Write::LoneDelete, kStatusRecordManagerInactive, refused, {1, 2, 3},
         true},
        {"a replacement refused at the commit", Write::Replacement, kStatusRecordManagerInactive, refused, {1}, true},
        {"a replacement stored", Write::Replacement, kStatusSuccess, "", {5, 6, 7, 8, 9}},
        {"a creation stored", Write::Creation, kStatusSuccess, "", {}},
    };
    const WriteTables tables(root.File("replacement.btr"));
    const std::string schema = QuoteIdentifier(ServerSchemaOf(root.Path()));
    ServerClient owner;
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string checked = WriteTables::CheckedAt(c.write, schema);
        if (!c.stall) {
            ASSERT_EQ(
                owner.Run("CREATE OR REPLACE FUNCTION " + schema +
                          ".hold() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN PERFORM set_config('lock_timeout', "
                          "'0', true); PERFORM pg_advisory_xact_lock(4242); " +
                          (c.refuse ? "RAISE EXCEPTION 'refused at the commit'; " : "") + "RETURN NULL; END$$"),
                "");
            ASSERT_EQ(owner.Run("CREATE CONSTRAINT TRIGGER hold " + checked +
                                " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION " + schema + ".hold()"),
                      "");
            ASSERT_EQ(owner.Run("SELECT pg_advisory_lock(4242)::text"), "");
        }
        ::setenv("HORALIS_SERVER_TIMEOUT", "1", 1);  // the bound: 2 s
        std::string pid, text;
        std::thread goOn;
        const int16_t status = tables.Run(
            c.write,
            [&] {
                if (c.stall) {
                    // The session is this process's newest connection (an older one given up may still end).
                    pid = owner.Run("SELECT pid FROM pg_stat_activity WHERE " + OwnConnections() +
                                    " ORDER BY backend_start DESC LIMIT 1");
                    ASSERT_FALSE(pid.empty());
                    ASSERT_EQ(::kill(std::stoi(pid), SIGSTOP), 0);
                    return;
                }
                // The commit goes on once the engine asks what became of it.
                goOn = std::thread([&] {
                    ServerClient watch;
                    watch.WaitUntil("SELECT count(*) > 0 FROM pg_stat_activity WHERE " + OwnConnections() +
                                    " AND query LIKE 'SELECT txid_status%'");
                    owner.Run("SELECT pg_advisory_unlock(4242)");
                });
            },
            text);
        if (goOn.joinable()) goOn.join();
        if (!pid.empty()) ::kill(std::stoi(pid), SIGCONT);
        ::unsetenv("HORALIS_SERVER_TIMEOUT");
        EXPECT_EQ(status, c.status) << text;
        EXPECT_NE(text.find(c.words), std::string::npos) << text;
        if (!c.stall) {
            ASSERT_EQ(owner.Run("DROP TRIGGER hold ON " + checked.substr(checked.find(" ON ") + 4)), "");
        }
        // Once the server goes on, it did what the write answered.
        EXPECT_EQ(WriteTables::Done(c.write), c.done);
        if (!pid.empty()) {
            // The stopped session ends once the engine's new connection replaced it, and stored nothing.
            EXPECT_TRUE(owner.WaitUntil("SELECT count(*) = 0 FROM pg_stat_activity WHERE pid = $1", {pid}));
            EXPECT_EQ(WriteTables::Done(c.write), c.done);
        }
    }
}

// A transaction that only joined a table (a read with a lock bias) writes nothing: the server gives it no
// number of its own (nor a commit to store), and when the answer to its end is lost (its server process
// stopped) there is nothing to ask after: the end answers 0.
TEST_F(BtrieveOutageTest, ATransactionThatOnlyJoinedHasNoNumberAndItsLostEndAnswers0) {
    ASSERT_EQ(Create("C:\\A.BTR", NumberSpec(), 0), 0) << LastErrorText();
    EngineFile a(kLength);
    ASSERT_EQ(a.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(a.Insert(Row(1)), 0);
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(a.Get(kOpGetFirst + kBiasSingleWait, 0), 0);
    ServerClient owner;
    const std::string pid =
        owner.Run("SELECT pid FROM pg_stat_activity WHERE " + OwnConnections() + " AND state = 'idle in transaction'");
    ASSERT_FALSE(pid.empty());
    EXPECT_EQ(
        owner.Run("SELECT count(*) FROM pg_stat_activity WHERE " + OwnConnections() + " AND backend_xid IS NOT NULL"),
        "0");

    ::setenv("HORALIS_SERVER_TIMEOUT", "1", 1);  // the bound: 2 s
    ASSERT_EQ(::kill(std::stoi(pid), SIGSTOP), 0);
    const int16_t status = ClientCall(kOpEndTransaction);
    const std::string text = LastErrorText();
    ::kill(std::stoi(pid), SIGCONT);
    EXPECT_EQ(status, kStatusSuccess) << text;
    EXPECT_EQ(text, "");
    EXPECT_EQ(Numbers("C:\\A.BTR"), std::vector<int>{1});
}

// The same writes on a server whose commits wait for a synchronous standby that is gone (the cause a site
// meets): the server has stored each write but has not ended its transaction, so a lone write and a
// replacement answer 38 once the bound passed, and a creation asked after while the standby comes back
// answers 0. Each write is there once the standby is back. (The server's own: its setting is the whole
// server's.)
TEST_F(BtrieveTest, WritesWhoseCommitWaitsForAGoneStandbyAnswerWhatTheServerDid) {
    if (!OnServer()) GTEST_SKIP() << "a server of the test's own";
    testsupport::PrivateServer server("");
    ASSERT_TRUE(server.Ready());
    ::setenv("PGSERVICEFILE", server.ServiceFile().c_str(), 1);
    const WriteTables tables(root.File("replacement.btr"));
    {
        ServerClient admin;
        ASSERT_EQ(admin.Run("ALTER SYSTEM SET synchronous_standby_names = 'gone'"), "");
    }
    ASSERT_TRUE(server.Restart());
    const char* unknown =
        "no answer within 2 s; whether the server stored the transaction is unknown (it had not ended it 2 s later)";
    const std::vector<WriteCase> cases = {
        {"a lone insert", Write::LoneInsert, kStatusCommitUnknown, unknown, {1, 2}},
        {"a lone delete", Write::LoneDelete, kStatusCommitUnknown, unknown, {2, 3}},
        {"a replacement", Write::Replacement, kStatusCommitUnknown, unknown, {5, 6, 7, 8, 9}},
        // Last: the standby comes back while the engine asks.
        {"a creation", Write::Creation, kStatusSuccess, "", {}},
    };
    ServerClient admin;
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ::setenv("HORALIS_SERVER_TIMEOUT", "1", 1);  // the bound: 2 s
        std::thread back;
        std::string text;
        const int16_t status = tables.Run(
            c.write,
            [&] {
                if (c.status != kStatusSuccess) return;
                back = std::thread([&] {
                    ServerClient watch;
                    watch.WaitUntil("SELECT count(*) > 0 FROM pg_stat_activity WHERE " + OwnConnections() +
                                    " AND query LIKE 'SELECT txid_status%'");
                    admin.Run("ALTER SYSTEM RESET synchronous_standby_names");
                    admin.Run("SELECT pg_reload_conf()");
                });
            },
            text);
        if (back.joinable()) back.join();
        ::unsetenv("HORALIS_SERVER_TIMEOUT");
        EXPECT_EQ(status, c.status) << text;
        EXPECT_NE(text.find(c.words), std::string::npos) << text;
    }
    // The standby is back: every commit that waited for it ends.
    EXPECT_TRUE(admin.WaitUntil("SELECT count(*) = 0 FROM pg_stat_activity WHERE wait_event = 'SyncRep'"));
    for (const WriteCase& c : cases) EXPECT_EQ(WriteTables::Done(c.write), c.done) << c.name;
}

// The answer to a transaction's commit is lost (its server process stopped) and the server cannot be asked
// what became of it: the end's 38 and the next call name what the tries to connect met. A server whose
// connection slots are full refuses at once, in its own words, and is never said to have given no answer; one
// that gives none (frozen) is. (The server's own: its connection slots are the whole server's.)
TEST_F(BtrieveTest, AnOutcomeThatCannotBeAskedNamesWhatTheServerAnswered) {
    if (!OnServer()) GTEST_SKIP() << "a server of the test's own";
    testsupport::PrivateServer server("-c max_connections=8 -c superuser_reserved_connections=0");
    ASSERT_TRUE(server.Ready());
    const std::string shared = std::getenv("PGSERVICEFILE") ? std::getenv("PGSERVICEFILE") : "";
    ::setenv("PGSERVICEFILE", server.ServiceFile().c_str(), 1);
    struct Case {
        const char* name;
        bool fillSlots;  // else the server is frozen
        const char* answer;
    };
    const Case cases[] = {
        {"full connection slots", true,
         "cannot connect: the server refused the connection: sorry, too many clients already"},
        {"a server that gives no answer", false, "cannot connect: the server gave no answer within 2 s"},
    };
    {
        ServerClient owner;  // straight to the server: it still answers while the proxy is frozen
        testsupport::ServerProxy proxy(root.Path());
        ASSERT_TRUE(proxy.Ready());
        ASSERT_EQ(Create("C:\\A.BTR", NumberSpec(), 0), 0) << LastErrorText();
        int row = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Once the pause after the previous case's failed tries has passed, the table opens.
            EngineFile a(kLength);
            ASSERT_EQ(OpenOnceBack(a, "C:\\A.BTR"), 0) << LastErrorText();
            ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
            ASSERT_EQ(a.Insert(Row(++row)), 0);
            const std::string pid = owner.Run("SELECT pid FROM pg_stat_activity WHERE " + OwnConnections() +
                                              " AND backend_xid IS NOT NULL");
            ASSERT_FALSE(pid.empty());

            ::setenv("HORALIS_SERVER_TIMEOUT", "1", 1);  // the bound: 2 s
            ASSERT_EQ(::kill(std::stoi(pid), SIGSTOP), 0);
            std::vector<PGconn*> taken;  // the connection slots the test took
            std::string refused;
            if (c.fillSlots) {
                while (refused.empty() && taken.size() < 50) {
                    taken.push_back(PQconnectdb("service=horalis_test"));
                    if (PQstatus(taken.back()) != CONNECTION_OK) refused = PQerrorMessage(taken.back());
                }
            } else {
                proxy.Freeze();
            }
            const int16_t ended = ClientCall(kOpEndTransaction);
            const std::string endText = LastErrorText();
            const int16_t next = a.Get(kOpGetFirst, 0);
            const std::string nextText = LastErrorText();
            for (PGconn* slot : taken) PQfinish(slot);
            proxy.Thaw();
            ::kill(std::stoi(pid), SIGCONT);
            ::unsetenv("HORALIS_SERVER_TIMEOUT");
            if (c.fillSlots) {
                ASSERT_NE(refused.find("too many clients"), std::string::npos) << refused;
            }
            EXPECT_EQ(ended, kStatusCommitUnknown) << endText;
            EXPECT_NE(endText.find(std::string("(it could not be asked: ") + c.answer + "): it may have stored it"),
                      std::string::npos)
                << endText;
            EXPECT_EQ(next, kStatusRecordManagerInactive) << nextText;
            EXPECT_NE(nextText.find(c.answer), std::string::npos) << nextText;
            if (c.fillSlots) {
                EXPECT_EQ(endText.find("gave no answer"), std::string::npos) << endText;
                EXPECT_EQ(nextText.find("gave no answer"), std::string::npos) << nextText;
            }
            EXPECT_TRUE(owner.WaitUntil(
                "SELECT count(*) = 0 FROM pg_stat_activity WHERE pid = $1 AND backend_xid IS NOT NULL", {pid}));
        }
    }
    ::setenv("PGSERVICEFILE", shared.c_str(), 1);
}

// A server that stops answering in the middle of a transaction: the call that meets it waits the bound and
// answers 20; the abort, the reads and closes after it, and a check of the holder lock answer at once, for
// nothing more is sent to a server known to give no answer (nor a connection made to it but one short try,
// and none for a pause after that failed). Once the server answers again, calls connect anew.
TEST_F(BtrieveOutageTest, AfterAServerStopsAnsweringTheRestOfTheWorkTakesNoSecondWait) {
    ::setenv("HORALIS_SERVER_TIMEOUT", "1", 1);  // the bound: 2 s
    ASSERT_EQ(Create("C:\\A.BTR", NumberSpec()), 0) << LastErrorText();
    ASSERT_EQ(Create("C:\\B.BTR", NumberSpec()), 0);
    HolderLock::Result result = HolderLock::Result::Failed;
    auto holder = HolderLock::TryTake("C:\\WRITER.LCK", result);
    ASSERT_EQ(result, HolderLock::Result::Taken);
    {
        EngineFile a(kLength), b(kLength), c(kLength);
        ASSERT_EQ(a.Open("C:\\A.BTR"), 0);
        ASSERT_EQ(b.Open("C:\\B.BTR"), 0);
        ASSERT_EQ(c.Open("C:\\B.BTR"), 0);
        ASSERT_EQ(a.Insert(Row(1)), 0);
        ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
        ASSERT_EQ(a.Insert(Row(2)), 0);
        ASSERT_EQ(b.Get(kOpGetFirst + 100, 0), kStatusEndOfFile);  // B joins the transaction

        proxy->Freeze();
        const auto stopped = std::chrono::steady_clock::now();
        EXPECT_EQ(a.Insert(Row(3)), kStatusRecordManagerInactive);
        EXPECT_NE(LastErrorText().find("no answer"), std::string::npos) << LastErrorText();
        const auto answered = std::chrono::steady_clock::now();
        EXPECT_EQ(ClientCall(kOpAbortTransaction), 0);
        EXPECT_EQ(a.Get(kOpGetFirst, 0), kStatusRecordManagerInactive);
        EXPECT_EQ(b.Get(kOpGetFirst, 0), kStatusRecordManagerInactive);
        EXPECT_FALSE(holder->Held());
        EXPECT_FALSE(holder->Lost());
        EXPECT_EQ(a.Close(), 0);
        EXPECT_EQ(b.Close(), 0);
        EXPECT_EQ(c.Close(), 0);
        const auto done = std::chrono::steady_clock::now();
        const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
        EXPECT_LT(seconds(answered - stopped), 2 + 2) << "one bound for the call that met the stop";
        EXPECT_LT(seconds(done - answered), 2 + 1.5) << "no second bound for what follows it";
    }
    // The server answers again: calls connect anew once the pause after the failed try has passed (polled).
    proxy->Thaw();
    EngineFile a(kLength);
    ASSERT_EQ(OpenOnceBack(a, "C:\\A.BTR"), 0) << LastErrorText();
    EXPECT_EQ(a.Walk(0, 0, 4).size(), 1u) << "nothing of the transaction was stored";
    EXPECT_TRUE(holder->Held()) << "the holder's lock was never taken by another";
}

// A read in a read snapshot that the server answers only after the snapshot's bound (here it waits for
// another client's lock, and could as well wait for a process that was stopped): its rows are older than
// the bound by then, so it is read again outside the snapshot and sees what the other client committed.
TEST_F(BtrieveOutageTest, AReadAnsweredAfterTheSnapshotsBoundIsNotServedFromIt) {
    ServerSession::SetSnapshotBound(std::chrono::milliseconds(300));
    ASSERT_EQ(Create(Linux("A.BTR"), NumberSpec()), 0);
    ASSERT_EQ(Create(Linux("B.BTR"), NumberSpec()), 0);
    EngineFile a(kLength), b(kLength);
    ASSERT_EQ(a.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(b.Open("C:\\B.BTR"), 0);
    ASSERT_EQ(a.Insert(Row(1)), 0);
    ASSERT_EQ(b.Insert(Row(1)), 0);

    BeginReadHold();
    ASSERT_EQ(a.Get(kOpGetFirst, 0), 0);  // the snapshot's moment
    ServerClient other, watch;
    const std::string table = QuoteIdentifier(ServerSchemaOf(root.Path())) + "." + QuoteIdentifier("b.btr");
    // The other client locks B, marks its row (byte 5, outside the key) and commits a second later (the
    // server's own pause).
    const std::string work = "BEGIN; LOCK TABLE " + table + " IN ACCESS EXCLUSIVE MODE; UPDATE " + table +
                             " SET data = overlay(data placing '\\x07'::bytea from 5); SELECT pg_sleep(1); COMMIT";
    ASSERT_EQ(PQsendQuery(other.conn, work.c_str()), 1);
    ASSERT_TRUE(watch.WaitUntil("SELECT count(*) > 0 FROM pg_locks WHERE pid = $1 AND mode = 'AccessExclusiveLock'",
                                {std::to_string(PQbackendPID(other.conn))}));
    EXPECT_EQ(b.Get(kOpGetFirst, 0), 0);
    EXPECT_EQ(b.record[4], '\x07') << "a row of the snapshot's moment, a second older than its bound";
    EndReadHold();
    while (PGresult* r = PQgetResult(other.conn)) PQclear(r);
}

}  // namespace
