// The engine when its database server goes away and comes back: a server that restarts under a holder lock,
// a server that stops answering in the middle of a transaction, and reads of a read snapshot that the server
// answers late. The server is reached through a ServerProxy, which takes the server away from this test
// alone (the test server is shared with other tests).
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/HolderLock.h"
#include "platform/btrieve/ServerSession.h"
#include "platform/btrieve/tests/EngineFixture.h"
#include "platform/testing/ServerProxy.h"

using namespace btrieve;
using namespace btrievetest;

namespace {

constexpr uint16_t kLength = 16;
std::string NumberSpec() { return SpecBuffer(kLength, 1, {{1, 4, 0, kTypeInteger}}); }
std::string Row(int number) { return Record(kLength, ' ').Int(0, 4, number).bytes; }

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
    int16_t opened = -1;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         opened != 0 && std::chrono::steady_clock::now() < until;)
        opened = a.Open("C:\\A.BTR");
    ASSERT_EQ(opened, 0) << LastErrorText();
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
