// Reads inside a read hold on a database server: they run in one read-only snapshot of the server and walks
// read ahead in it, so another workstation's commit is seen once the snapshot ends, and at once by a read after
// anything that ends it (this process's writes, transactions, opens, closes, lock-biased reads, the hold's
// end). A lock-biased read always reads the server; a connection the server dropped under a walk read ahead,
// and an open lost with it, are noticed at the next call. The other workstation is another process
// (btrieve_test_child).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/ServerSession.h"
#include "platform/btrieve/tests/ChildRecords.h"
#include "platform/btrieve/tests/EngineFixture.h"
#include "platform/win/Processes.h"

using namespace btrieve;
using namespace btrievetest;

namespace {

using namespace child;  // the helper program's records
std::string Key(int number) { return Record(4).Int(0, 4, number).bytes; }

int NumberOf(const std::string& record) {
    int32_t v = -1;
    std::memcpy(&v, record.data(), 4);
    return v;
}

int RunChild(const std::string& arguments) {
    auto process = win::Process::Create("\"" + std::string(HORALIS_BTRIEVE_TEST_CHILD) + "\" " + arguments);
    return process ? process->Wait() : -1;
}

class BtrieveSnapshotTest : public BtrieveTest {
protected:
    void SetUp() override {
        if (!OnServer()) GTEST_SKIP() << "a server's read snapshot (files keep other writers out instead)";
        BtrieveTest::SetUp();
        // What one snapshot answers must not depend on how fast this machine starts the other workstation.
        ServerSession::SetSnapshotBound(std::chrono::minutes(1));
        ASSERT_EQ(Create(Linux("A.BTR"), Spec()), 0);
        ASSERT_EQ(Create(Linux("B.BTR"), Spec()), 0);
        ASSERT_EQ(a.Open("C:\\A.BTR"), 0);
        ASSERT_EQ(b.Open("C:\\B.BTR"), 0);
        for (int n = 10; n <= 100; n += 10) ASSERT_EQ(a.Insert(Row(n)), 0);
        ASSERT_EQ(b.Insert(Row(1)), 0);
    }
    void TearDown() override {
        while (holds_ > 0) Unhold();
        ServerSession::SetSnapshotBound(ServerSession::kSnapshotBound);
        BtrieveTest::TearDown();
    }
    void Hold() {
        BeginReadHold();
        ++holds_;
    }
    void Unhold() {
        EndReadHold();
        --holds_;
    }
    // Inside a hold: A positioned on 30 by a walk from 20, with rows after it read ahead.
    void WalkToThirty() {
        Hold();
        ASSERT_EQ(a.Get(kOpGetEqual, 0, Key(20)), 0);
        ASSERT_EQ(a.Call(kOpGetNext, 0), 0);
        ASSERT_EQ(NumberOf(a.record), 30);
    }
    // Another workstation inserts `number` into A and commits.
    void OtherInserts(int number) {
        ASSERT_EQ(RunChild("insert \"" + Linux("A.BTR") + "\" " + std::to_string(number)), 0);
    }
    int Next() {
        const int16_t status = a.Call(kOpGetNext, 0);
        return status == 0 ? NumberOf(a.record) : -status;
    }

    EngineFile a{kLength}, b{kLength};
    int holds_ = 0;
};

// Another workstation commits 35 and 45 while the walk stands on 30. Inside the snapshot the walk reads as of
// one moment (40, not 35); after anything that ends the snapshot, the next read sees the commit (45).
TEST_F(BtrieveSnapshotTest, AnotherWorkstationsCommitIsSeenOnceTheSnapshotEnds) {
    EngineFile other(kLength, Client(7)), third(kLength);
    ASSERT_EQ(other.Open("C:\\B.BTR"), 0);
    const auto begin = [] { ASSERT_EQ(ClientCall(kOpBeginTransaction, Client(7)), 0); };
    struct Case {
        const char* what;
        std::function<void()> before;  // before the walk
        std::function<void()> end;
    } cases[] = {
        {"the read hold ends", [] {}, [&] { Unhold(); }},
        {"this process writes another file", [] {}, [&] { ASSERT_EQ(b.Insert(Row(2)), 0); }},
        {"another client of this process writes another file", [] {}, [&] { ASSERT_EQ(other.Insert(Row(3)), 0); }},
        {"a transaction begins", [] {}, begin},
        {"a transaction ends",
         [&] {
             begin();
             ASSERT_EQ(other.Insert(Row(4)), 0);
         },
         [] { ASSERT_EQ(ClientCall(kOpEndTransaction, Client(7)), 0); }},
        {"a file joins a transaction", begin, [&] { ASSERT_EQ(other.Insert(Row(5)), 0); }},
        {"a lock-biased read inside a transaction", begin,
         [&] { ASSERT_EQ(other.Get(kOpGetFirst + kBiasSingleWait, 0), 0); }},
        {"a lock-biased read outside transactions", [] {},
         [&] { ASSERT_EQ(b.Get(kOpGetFirst + kBiasSingleNoWait, 0), 0); }},
        {"a file opens", [] {}, [&] { ASSERT_EQ(third.Open("C:\\B.BTR"), 0); }},
        {"a file closes", [] {}, [&] { ASSERT_EQ(b.Close(), 0); }},
        {"the snapshot grew older than its bound", [] {},
         [] {
             ServerSession::SetSnapshotBound(std::chrono::milliseconds(1));
             ::usleep(2000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        WalkToThirty();
        OtherInserts(35);
        EXPECT_EQ(Next(), 40) << "inside the snapshot: as of one moment";
        OtherInserts(45);
        c.end();
        EXPECT_EQ(Next(), 45);
        EXPECT_EQ(Next(), 50);

        ClientCall(kOpAbortTransaction, Client(7));
        ServerSession::SetSnapshotBound(std::chrono::minutes(1));
        third.Close();
        while (holds_ > 0) Unhold();
        if (b.Get(kOpGetFirst, 0) == kStatusFileNotOpen) {
            ASSERT_EQ(b.Open("C:\\B.BTR"), 0);
        }
        for (int n : {35, 45}) {
            ASSERT_EQ(a.Get(kOpGetEqual, 0, Key(n)), 0);
            ASSERT_EQ(a.Delete(), 0);
        }
    }
}

// A lock-biased read of a file that the client's transaction holds already takes no lock and reads through the
// transaction: the snapshot goes on (another workstation's commit stays unseen by the walk, and no statement
// ends it), until the transaction ends.
TEST_F(BtrieveSnapshotTest, ALockBiasedReadOfAFileTheTransactionHoldsKeepsTheSnapshot) {
    EngineFile other(kLength, Client(7));
    ASSERT_EQ(other.Open("C:\\B.BTR"), 0);
    ASSERT_EQ(ClientCall(kOpBeginTransaction, Client(7)), 0);
    ASSERT_EQ(other.Insert(Row(5)), 0);  // B joins the transaction
    ASSERT_EQ(other.Get(kOpGetLast + kBiasSingleWait, 0), 0);  // its statement prepared
    WalkToThirty();
    OtherInserts(35);
    const uint64_t before = ServerConnection::RoundTrips();
    ASSERT_EQ(other.Get(kOpGetLast + kBiasSingleWait, 0), 0);
    EXPECT_EQ(NumberOf(other.record), 5) << "read through the transaction";
    EXPECT_EQ(ServerConnection::RoundTrips() - before, 1u) << "the read alone";
    EXPECT_EQ(Next(), 40) << "still the snapshot";
    OtherInserts(45);
    ASSERT_EQ(ClientCall(kOpEndTransaction, Client(7)), 0);
    EXPECT_EQ(Next(), 45) << "the transaction's end ended the snapshot";
}

// This process's own writes to the file it walks are seen by the walk's next read: through its own open,
// another client's open, and another client's transaction once it commits (before, as committed rows).
TEST_F(BtrieveSnapshotTest, AReadAfterThisProcesssOwnWriteSeesIt) {
    EngineFile other(kLength, Client(7));
    ASSERT_EQ(other.Open("C:\\A.BTR"), 0);
    WalkToThirty();
    ASSERT_EQ(other.Get(kOpGetEqual, 0, Key(40)), 0);
    ASSERT_EQ(other.Update(Row(40, 7)), 0);
    ASSERT_EQ(a.Call(kOpGetNext, 0), 0);
    EXPECT_EQ(a.record, Row(40, 7));

    ASSERT_EQ(ClientCall(kOpBeginTransaction, Client(7)), 0);
    ASSERT_EQ(other.Insert(Row(45)), 0);
    ASSERT_EQ(other.Insert(Row(55)), 0);
    EXPECT_EQ(Next(), 50) << "not committed yet";
    ASSERT_EQ(ClientCall(kOpEndTransaction, Client(7)), 0);
    EXPECT_EQ(Next(), 55);

    ASSERT_EQ(other.Insert(Row(57)), 0);
    EXPECT_EQ(Next(), 57);
}

// A lock-biased get or step never comes from rows read ahead: it reads the server and finds another
// workstation's change to the next record at once.
TEST_F(BtrieveSnapshotTest, ALockBiasedReadIsNeverServedFromRowsReadAhead) {
    for (uint16_t op : {kOpGetNext, kOpStepNext}) {
        SCOPED_TRACE(op);
        Hold();
        if (op == kOpGetNext) {
            ASSERT_EQ(a.Get(kOpGetEqual, 0, Key(20)), 0);
        } else {
            ASSERT_EQ(a.Call(kOpStepFirst, 0), 0);
            ASSERT_EQ(a.Call(kOpStepNext, 0), 0);
        }
        ASSERT_EQ(a.Call(op, 0), 0);
        ASSERT_EQ(NumberOf(a.record), 30);
        // The child takes record 40 (owner 0 -> 9) in a transaction of its own.
        ASSERT_EQ(RunChild("claim \"" + Linux("A.BTR") + "\" 40 9 - -"), 10);
        ASSERT_EQ(a.Call(op + kBiasSingleNoWait, 0), 0);
        EXPECT_EQ(a.record, Row(40, 9));
        Unhold();
        ASSERT_EQ(a.Get(kOpGetEqual, 0, Key(40)), 0);
        ASSERT_EQ(a.Update(Row(40)), 0);
    }
}

// Rows a key read fetched ahead answer later reads of the same key among them: every get answers as a
// read of the server would, on a unique key and on a key with duplicates, with reads before, after and
// between the rows kept, and across this process's own writes. The same reads outside a hold, inside one and
// inside a transaction that holds the file give the same answers.
TEST_F(BtrieveSnapshotTest, ReadsAnsweredFromRowsReadAheadAnswerAsTheServer) {
    // 0 number (unique), 4 group (duplicates, modifiable).
    const std::string spec =
        SpecBuffer(kLength, 2, {{1, 4, 0, kTypeInteger}, {5, 4, kKeyDuplicates | kKeyModifiable, kTypeInteger}});
    // Not engine operations: the record `value` gets the group `group`, is inserted with it, is deleted.
    constexpr uint16_t kSetGroup = 997, kInsert = 998, kDelete = 999;
    struct Op {
        uint16_t op;
        int8_t key;
        int value;
        int group = 0;
    };
    const std::vector<Op> ops = {
        {kOpGetGreaterOrEqual, 0, 15},
        {kOpGetGreaterOrEqual, 0, 16},
        {kOpGetEqual, 0, 17},
        {kOpGetEqual, 0, 18},
        {kOpGetGreater, 0, 17},
        {kOpGetNext, 0, 0},
        {kOpGetEqual, 0, 11},
        {kOpGetGreater, 0, 0},
        {kOpGetEqual, 0, 200},
        {kOpGetGreater, 0, 199},
        {kOpGetNext, 0, 0},
        {kOpGetPrevious, 0, 0},
        {kOpGetGreaterOrEqual, 0, 198},
        {kOpGetNext, 0, 0},
        {kOpGetLessOrEqual, 0, 101},
        {kOpGetEqual, 1, 3},
        {kOpGetNext, 1, 0},
        {kOpGetNext, 1, 0},
        {kOpGetEqual, 1, 4},
        {kOpGetGreater, 1, 3},
        {kOpGetGreater, 1, 4},
        {kOpGetEqual, 1, 7},
        {kOpGetGreaterOrEqual, 1, 2},
        {kSetGroup, 0, 23, 3},
        {kOpGetEqual, 1, 3},
        {kOpGetNext, 1, 0},
        {kOpGetEqual, 0, 23},
        {kSetGroup, 0, 14, 9},
        {kOpGetGreater, 1, 4},
        {kOpGetEqual, 1, 9},
        {kOpGetNext, 1, 0},
        {kOpGetGreaterOrEqual, 0, 12},
        {kOpGetNext, 0, 0},
        {kOpGetNext, 0, 0},
        {kOpGetEqual, 0, 14},
        {kOpGetGreaterOrEqual, 0, 20},
        {kInsert, 0, 24, 3},
        {kOpGetGreater, 0, 23},
        {kOpGetNext, 0, 0},
        {kOpGetEqual, 1, 3},
        {kOpGetNext, 1, 0},
        {kOpGetNext, 1, 0},
        {kDelete, 0, 27},
        {kOpGetGreaterOrEqual, 0, 26},
        {kOpGetPrevious, 0, 0},
        {kOpGetGreaterOrEqual, 0, 190},
        {kInsert, 0, 300, 2},
        {kOpGetGreater, 0, 199},
        {kOpGetEqual, 1, 2},
        {kOpGetNext, 1, 0},
    };
    enum class Mode { Fresh, Hold, Transaction };
    const auto run = [&](Mode mode) {
        std::vector<std::string> answers;
        EXPECT_EQ(Create(Linux("D.BTR"), spec, 0), 0);
        EngineFile d(kLength);
        EXPECT_EQ(d.Open("C:\\D.BTR"), 0);
        for (int n = 1; n <= 200; n += 2) EXPECT_EQ(d.Insert(Row(n, n % 5)), 0);
        if (mode == Mode::Hold) Hold();
        if (mode == Mode::Transaction) {
            EXPECT_EQ(ClientCall(kOpBeginTransaction), 0);
            EXPECT_EQ(d.Get(kOpGetFirst + kBiasSingleWait, 0), 0);  // D joins
        }
        for (const Op& o : ops) {
            int16_t status;
            if (o.op == kSetGroup) {
                status = d.Get(kOpGetEqual, 0, Key(o.value));
                if (status == 0) status = d.Update(Row(o.value, o.group), 0);
            } else if (o.op == kInsert) {
                status = d.Insert(Row(o.value, o.group), 0);
            } else if (o.op == kDelete) {
                status = d.Get(kOpGetEqual, 0, Key(o.value));
                if (status == 0) status = d.Delete();
            } else {
                status = d.Get(o.op, o.key, Key(o.value));
            }
            answers.push_back(
                std::to_string(status) + " " +
                (status == 0 ? std::to_string(NumberOf(d.record)) + "/" + std::to_string(NumberOf(d.record.substr(4)))
                             : ""));
        }
        if (mode == Mode::Hold) Unhold();
        if (mode == Mode::Transaction) {
            EXPECT_EQ(ClientCall(kOpEndTransaction), 0);
        }
        EXPECT_EQ(d.Close(), 0);
        return answers;
    };
    const std::vector<std::string> fresh = run(Mode::Fresh);
    EXPECT_EQ(run(Mode::Hold), fresh);
    EXPECT_EQ(run(Mode::Transaction), fresh);
}

// A walk and lookups in key order over more rows than one key read keeps: every row comes, in order, inside a
// hold and inside a transaction that holds the file, however the rows read ahead and the rows kept for key
// reads fall against each other.
TEST_F(BtrieveSnapshotTest, WalksLongerThanTheRowsKeptReadEveryRow) {
    ASSERT_EQ(Create(Linux("E.BTR"), Spec(), 0), 0);
    EngineFile e(kLength);
    ASSERT_EQ(e.Open("C:\\E.BTR"), 0);
    std::vector<int> all;
    for (int n = 1; n <= 150; ++n) {
        ASSERT_EQ(e.Insert(Row(n)), 0);
        all.push_back(n);
    }
    for (const bool transaction : {false, true}) {
        SCOPED_TRACE(transaction ? "in a transaction" : "in a hold");
        if (transaction) {
            ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
            ASSERT_EQ(e.Get(kOpGetFirst + kBiasSingleWait, 0), 0);  // E joins
        } else {
            Hold();
        }
        std::vector<int> walked, looked;
        for (int16_t s = e.Get(kOpGetEqual, 0, Key(1)); s == 0; s = e.Call(kOpGetNext, 0))
            walked.push_back(NumberOf(e.record));
        for (int n = 0; e.Get(kOpGetGreater, 0, Key(n)) == 0; n = NumberOf(e.record))
            looked.push_back(NumberOf(e.record));
        EXPECT_EQ(walked, all);
        EXPECT_EQ(looked, all);
        if (transaction) {
            ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
        } else {
            Unhold();
        }
    }
}

// Rows read ahead inside a transaction are never served in a later snapshot: another workstation may have
// committed in between. Each round reads ahead past the last row in a transaction, lets the other
// workstation insert the next number, reads other files in holds of their own (as other units of work
// would) and reads on from the same row in a hold.
TEST_F(BtrieveSnapshotTest, RowsReadAheadInATransactionAreNotServedAfterIt) {
    ASSERT_EQ(Create(Linux("E.BTR"), Spec(), 0), 0);
    EngineFile e(kLength);
    ASSERT_EQ(e.Open("C:\\E.BTR"), 0);
    for (int n : {1000, 2000, 3000, 4000, 5000, 6000}) ASSERT_EQ(e.Insert(Row(n)), 0);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const int last = 1000 + round;
        ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
        ASSERT_EQ(e.Get(kOpGetFirst + kBiasSingleWait, 0), 0);
        ASSERT_EQ(e.Get(kOpGetEqual, 0, Key(last)), 0);
        ASSERT_EQ(e.Call(kOpGetNext, 0), 0);
        ASSERT_EQ(NumberOf(e.record), 2000);
        ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
        ASSERT_EQ(RunChild("insert \"" + Linux("E.BTR") + "\" " + std::to_string(last + 1)), 0);
        for (int i = 0; i < 2; ++i) {
            Hold();
            ASSERT_EQ(b.Get(kOpGetFirst, 0), 0);
            Unhold();
        }
        Hold();
        ASSERT_EQ(e.Get(kOpGetEqual, 0, Key(last)), 0);
        ASSERT_EQ(e.Call(kOpGetNext, 0), 0);
        EXPECT_EQ(NumberOf(e.record), last + 1);
        Unhold();
    }
}

// The server drops this process's connections while a walk has rows read ahead: the next get next reads the
// server on a new connection. Dropped again, and another workstation opens A exclusively meanwhile: the open
// is lost, and the walk's next call answers 3 instead of serving a row read ahead.
TEST_F(BtrieveSnapshotTest, ADroppedConnectionOrLostOpenEndsTheRowsReadAhead) {
    WalkToThirty();
    OtherInserts(35);
    ASSERT_GE(DropServerConnections(false), 1);
    EXPECT_EQ(Next(), 35) << "the drop is no failure, and the new connection reads anew";
    EXPECT_EQ(Next(), 40);

    ASSERT_GE(DropServerConnections(false), 1);
    const std::string ready = root.File("ready"), gate = root.File("gate");
    ASSERT_EQ(::mkfifo(ready.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    const int readyFd = ::open(ready.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    auto holder = win::Process::Create("\"" + std::string(HORALIS_BTRIEVE_TEST_CHILD) + "\" hold \"" + Linux("A.BTR") +
                                       "\" exclusive \"" + ready + "\" \"" + gate + "\"");
    pollfd p{readyFd, POLLIN, 0};
    ASSERT_TRUE(holder && ::poll(&p, 1, 20000) == 1) << "the drop let go of this process's open";
    ::close(readyFd);
    EXPECT_EQ(a.Call(kOpGetNext, 0), kStatusFileNotOpen);
    EXPECT_NE(LastErrorText().find("lost"), std::string::npos) << LastErrorText();
    const int gateFd = ::open(gate.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_EQ(::write(gateFd, "g", 1), 1);
    ::close(gateFd);
    EXPECT_EQ(holder->Wait(), 0);
}

}  // namespace
