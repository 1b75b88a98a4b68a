// Transactions and clients inside one process: statuses, reads of the transaction's own writes, abort, deletes
// of rows read in the transaction (on a server sent with the next statement), the limit of eleven files, clients that keep their transactions and files apart, and the connection a committed
// transaction keeps for the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/ServerConnection.h"
#include "platform/btrieve/tests/EngineFixture.h"

using namespace btrieve;
using namespace btrievetest;

namespace {

// 0 number (int 4, key 0 unique, modifiable), 4 text (string 12, not a key); 16 bytes.
constexpr uint16_t kLength = 16;
std::string NumberSpec() { return SpecBuffer(kLength, 1, {{1, 4, kKeyModifiable, kTypeInteger}}); }
std::string Row(int number, const std::string& text = "") {
    return Record(kLength, ' ').Int(0, 4, number).Str(4, text).bytes;
}
std::string Key(int number) { return Record(4).Int(0, 4, number).bytes; }

// The numbers of a file's records in key order, as one client sees them.
std::vector<int> Numbers(EngineFile& file) {
    std::vector<int> out;
    for (const std::string& n : file.Walk(0, 0, 4)) {
        if (n.size() != 4) return {-1};  // a status text
        int32_t v;
        std::memcpy(&v, n.data(), 4);
        out.push_back(v);
    }
    return out;
}

class BtrieveTransactionTest : public BtrieveTest {
protected:
    void SetUp() override {
        BtrieveTest::SetUp();
        ASSERT_EQ(Create("C:\\A.BTR", NumberSpec()), 0);
        ASSERT_EQ(Create("C:\\B.BTR", NumberSpec()), 0);
        ASSERT_EQ(a.Open("C:\\A.BTR"), 0);
        ASSERT_EQ(b.Open("C:\\B.BTR"), 0);
        ASSERT_EQ(a.Insert(Row(1)), 0);
        ASSERT_EQ(b.Insert(Row(1)), 0);
    }
    void TearDown() override {
        ClientCall(kOpStop, Client(7));
        BtrieveTest::TearDown();
    }
    // Twelve files F0 ... F11, open, each holding the given rows.
    void TwelveFiles(const std::vector<int>& rows) {
        for (int i = 0; i < 12; ++i) {
            const std::string path = "C:\\F" + std::to_string(i) + ".BTR";
            ASSERT_EQ(Create(path, NumberSpec()), 0);
            files.push_back(std::make_unique<EngineFile>(kLength));
            ASSERT_EQ(files.back()->Open(path), 0);
            for (int number : rows) ASSERT_EQ(files.back()->Insert(Row(number)), 0);
        }
    }
    std::vector<std::unique_ptr<EngineFile>> files;
    EngineFile a{kLength};
    EngineFile b{kLength};
};

TEST_F(BtrieveTransactionTest, StatusesOfBeginEndAndAbort) {
    EXPECT_EQ(ClientCall(kOpEndTransaction), kStatusNoTransaction);
    EXPECT_EQ(ClientCall(kOpAbortTransaction), kStatusNoTransaction);
    EXPECT_EQ(ClientCall(kOpBeginTransaction), 0);
    EXPECT_EQ(ClientCall(kOpBeginTransaction), kStatusTransactionActive);
    EXPECT_EQ(ClientCall(kOpBeginTransaction + kBiasSingleWait), kStatusTransactionActive);
    EXPECT_EQ(ClientCall(kOpBeginTransaction, Client(7)), 0) << "another client has a transaction of its own";
    EXPECT_EQ(ClientCall(kOpEndTransaction), 0) << "a transaction without files";
    EXPECT_EQ(ClientCall(kOpEndTransaction), kStatusNoTransaction);
    EXPECT_EQ(ClientCall(kOpAbortTransaction, Client(7)), 0);
    EXPECT_EQ(ClientCall(kOpAbortTransaction, Client(7)), kStatusNoTransaction);
    for (int s : {kStatusTransactionError, kStatusTransactionActive, kStatusNoTransaction, kStatusTooManyFiles,
                  kStatusRecordLocked, kStatusFileLocked})
        EXPECT_STRNE(StatusText(s), StatusText(9999)) << s;
}

// Inside the transaction its reads see its writes, through every open of the client; other clients see the
// committed rows; abort undoes every joined file and end makes them visible.
TEST_F(BtrieveTransactionTest, ReadsSeeTheirOwnWritesAndAbortUndoesEveryFile) {
    EngineFile secondA(kLength);
    ASSERT_EQ(secondA.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(secondA.Insert(Row(9)), 0);
    // The second open walks with rows read ahead: 1, then 9 waits in its read-ahead.
    ASSERT_EQ(secondA.Get(kOpGetFirst, 0), 0);
    EngineFile other(kLength, Client(7));
    ASSERT_EQ(other.Open("C:\\A.BTR"), 0);

    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(a.Insert(Row(5)), 0);
    ASSERT_EQ(b.Insert(Row(6)), 0);
    ASSERT_EQ(a.Get(kOpGetEqual, 0, Key(1)), 0);
    ASSERT_EQ(a.Update(Row(1, "changed")), 0);
    EXPECT_EQ(a.Get(kOpGetEqual, 0, Key(5)), 0);
    EXPECT_EQ(secondA.Call(kOpGetNext, 0), 0);
    EXPECT_EQ(secondA.record, Row(5)) << "the other open of the client sees the insert, not stale read-ahead";
    EXPECT_EQ(Numbers(a), (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(Numbers(b), (std::vector<int>{1, 6}));
    EXPECT_EQ(Numbers(other), (std::vector<int>{1, 9})) << "another client reads the committed rows";
    ASSERT_EQ(ClientCall(kOpAbortTransaction), 0);

    EXPECT_EQ(Numbers(a), (std::vector<int>{1, 9}));
    EXPECT_EQ(Numbers(b), (std::vector<int>{1}));
    ASSERT_EQ(a.Get(kOpGetEqual, 0, Key(1)), 0);
    EXPECT_EQ(a.record, Row(1));

    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(a.Get(kOpGetEqual, 0, Key(9)), 0);
    ASSERT_EQ(a.Delete(), 0);
    ASSERT_EQ(b.Insert(Row(2)), 0);
    EXPECT_EQ(a.Get(kOpGetEqual, 0, Key(9)), kStatusKeyNotFound);
    ASSERT_EQ(b.Close(), 0) << "a joined file may be closed; it stays in the transaction";
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
    EXPECT_EQ(Numbers(other), (std::vector<int>{1}));
    ASSERT_EQ(b.Open("C:\\B.BTR"), 0);
    EXPECT_EQ(Numbers(b), (std::vector<int>{1, 2}));
}

TEST_F(BtrieveTransactionTest, AFailedWriteLeavesTheTransactionGoing) {
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(a.Insert(Row(3)), 0);
    EXPECT_EQ(a.Insert(Row(3)), kStatusDuplicateKey);
    ASSERT_EQ(b.Insert(Row(4)), 0);
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
    EXPECT_EQ(Numbers(a), (std::vector<int>{1, 3}));
    EXPECT_EQ(Numbers(b), (std::vector<int>{1, 4}));
}

// A mark inside a transaction: the undo takes back only the writes since the latest mark, in every file
// (also one that joined after the mark), and the transaction goes on with the earlier writes and its locks.
// A mark set before the first file joins is taken when it joins, on a fresh connection or a kept one.
TEST_F(BtrieveTransactionTest, UndoToTheMarkKeepsTheEarlierWritesAndTheTransactionGoing) {
    const ClientBytes none{};
    EXPECT_EQ(MarkTransaction(none), kStatusNoTransaction);
    EXPECT_EQ(UndoToMark(none), kStatusNoTransaction);
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    EXPECT_EQ(UndoToMark(none), kStatusTransactionError) << "no mark yet";
    ASSERT_EQ(MarkTransaction(none), 0) << "before any file joined";
    ASSERT_EQ(a.Insert(Row(2)), 0);
    ASSERT_EQ(MarkTransaction(none), 0) << "replaces the first mark";
    ASSERT_EQ(a.Insert(Row(3)), 0);
    ASSERT_EQ(b.Insert(Row(3)), 0);
    ASSERT_EQ(a.Get(kOpGetEqual, 0, Key(1)), 0);
    ASSERT_EQ(a.Update(Row(1, "changed")), 0);
    EXPECT_EQ(Numbers(a), (std::vector<int>{1, 2, 3})) << "rows read ahead before the undo";
    ASSERT_EQ(UndoToMark(none), 0);
    EXPECT_EQ(Numbers(a), (std::vector<int>{1, 2}));
    EXPECT_EQ(Numbers(b), (std::vector<int>{1}));
    ASSERT_EQ(a.Get(kOpGetEqual, 0, Key(1)), 0);
    EXPECT_EQ(a.record, Row(1));
    EXPECT_FALSE(OutsideWriterCommits(Linux("B.BTR"))) << "the undo keeps the files locked";
    ASSERT_EQ(b.Insert(Row(4)), 0);
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
    EXPECT_EQ(Numbers(a), (std::vector<int>{1, 2}));
    EXPECT_EQ(Numbers(b), (std::vector<int>{1, 4}));

    // The next transaction's first file, A, is the kept connection's own; then one whose first file is B.
    for (EngineFile* first : {&a, &b}) {
        const std::vector<int> before = Numbers(*first);
        ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
        ASSERT_EQ(MarkTransaction(none), 0);
        ASSERT_EQ(first->Insert(Row(7)), 0);
        ASSERT_EQ(UndoToMark(none), 0);
        EXPECT_EQ(Numbers(*first), before);
        ASSERT_EQ(first->Insert(Row(8)), 0);
        ASSERT_EQ(UndoToMark(none), 0) << "the mark stays after an undo";
        ASSERT_EQ(first->Insert(Row(9)), 0);
        ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
        std::vector<int> after = before;
        after.push_back(9);
        EXPECT_EQ(Numbers(*first), after);
    }
}

// Deletes of rows the transaction read: its own reads see them gone at once, a commit keeps them, an abort and an
// undo to the mark take them back. On a server, where the transaction holds the table against every other
// writer, such a delete's answer is known: the deletes go to the server with the connection's next statement,
// so a walk that deletes the rows it reads sends none until then.
TEST_F(BtrieveTransactionTest, DeletesOfRowsReadInTheTransaction) {
    for (int n = 2; n <= 8; ++n) ASSERT_EQ(a.Insert(Row(n)), 0);
    const ClientBytes none{};
    const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* what;
        std::function<int16_t()> end;
        std::vector<int> left;
    } cases[] = {
        {"commit", [] { return ClientCall(kOpEndTransaction); }, {1, 2, 6, 7, 8}},
        {"abort", [] { return ClientCall(kOpAbortTransaction); }, all},
        {"undo to the mark",
         [&none] {
             const int16_t status = UndoToMark(none);
             return status != 0 ? status : ClientCall(kOpEndTransaction);
         },
         all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
        ASSERT_EQ(MarkTransaction(none), 0);
        ASSERT_EQ(a.Get(kOpGetEqual + kBiasSingleWait, 0, Key(3)), 0);  // A joins; rows from 3 on read in it
        const uint64_t before = ServerConnection::RoundTrips();
        for (int n = 3; n <= 5; ++n) {
            ASSERT_EQ(a.Delete(), 0);
            ASSERT_EQ(a.Call(kOpGetNext, 0), 0);
            EXPECT_EQ(a.record, Row(n + 1));
        }
        if (OnServer()) EXPECT_EQ(ServerConnection::RoundTrips() - before, 0u) << "nothing sent yet";
        EXPECT_EQ(Numbers(a), (std::vector<int>{1, 2, 6, 7, 8}));
        ASSERT_EQ(c.end(), 0);
        EXPECT_EQ(Numbers(a), c.left);
        for (int n = 3; n <= 5; ++n)
            if (a.Get(kOpGetEqual, 0, Key(n)) == kStatusKeyNotFound) ASSERT_EQ(a.Insert(Row(n)), 0);
    }
}

// An update that writes back the record as read changes nothing: inside a transaction on a server, which holds
// the table against every other writer, it is answered without a statement.
TEST_F(BtrieveTransactionTest, AnUpdateThatChangesNothingInATransaction) {
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(a.Get(kOpGetEqual + kBiasSingleWait, 0, Key(1)), 0);
    for (const std::string& text : {"", "changed", "changed"}) {
        SCOPED_TRACE(text);
        const bool same = a.record == Row(1, text);
        const uint64_t before = ServerConnection::RoundTrips();
        ASSERT_EQ(a.Update(Row(1, text)), 0);
        if (OnServer() && same) EXPECT_EQ(ServerConnection::RoundTrips() - before, 0u);
        ASSERT_EQ(a.Get(kOpGetEqual, 0, Key(1)), 0);
        EXPECT_EQ(a.record, Row(1, text));
    }
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
    ASSERT_EQ(a.Get(kOpGetEqual, 0, Key(1)), 0);
    EXPECT_EQ(a.record, Row(1, "changed"));
}

// Inserts into a file whose keys all allow duplicates (no insert can be refused): each answers its position at
// once, positions grow in the order of the inserts, the transaction's reads see the rows in key order (equal
// keys in the order inserted) and in physical order, a commit keeps them and an abort takes them back. On a
// server the rows go to the server with the connection's next statement, a run of them in one.
TEST_F(BtrieveTransactionTest, InsertsIntoAFileWithoutAUniqueKey) {
    ASSERT_EQ(Create("C:\\H.BTR", SpecBuffer(kLength, 1, {{1, 4, kKeyDuplicates, kTypeInteger}})), 0);
    EngineFile h(kLength);
    ASSERT_EQ(h.Open("C:\\H.BTR"), 0);
    ASSERT_EQ(h.Insert(Row(4, "before")), 0);
    std::vector<std::string> inserted{Row(5, "first"), Row(3), Row(5, "second"), Row(4, "after"), Row(1)};
    for (int n = 0; n < 40; ++n) inserted.push_back(Row(n % 7, "row " + std::to_string(n)));
    std::vector<std::string> inKeyOrder{Row(4, "before")};
    inKeyOrder.insert(inKeyOrder.end(), inserted.begin(), inserted.end());
    std::stable_sort(inKeyOrder.begin(), inKeyOrder.end(), [](const std::string& x, const std::string& y) {
        int32_t a = 0, b = 0;
        std::memcpy(&a, x.data(), 4);
        std::memcpy(&b, y.data(), 4);
        return a < b;
    });
    const auto texts = [](const std::vector<std::string>& records) {
        std::vector<std::string> out;
        for (const std::string& r : records) out.push_back(r.substr(0, 16));
        return out;
    };
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "abort");
        ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
        ASSERT_EQ(h.Insert(Row(9)), 0);  // the file joins
        ASSERT_EQ(h.Get(kOpGetEqual, 0, Record(4).Int(0, 4, 9).bytes), 0);
        ASSERT_EQ(h.Delete(), 0);
        const uint64_t before = ServerConnection::RoundTrips();
        uint32_t last = 0;
        for (const std::string& row : inserted) {
            ASSERT_EQ(h.Insert(row), 0);
            uint8_t buffer[4] = {};
            uint32_t length = sizeof buffer;
            ASSERT_EQ(h.CallWith(kOpGetPosition, buffer, length, 0), 0);
            uint32_t position = 0;
            std::memcpy(&position, buffer, sizeof position);
            EXPECT_GT(position, last) << "in the order of the inserts";
            last = position;
        }
        if (OnServer()) EXPECT_LE(ServerConnection::RoundTrips() - before, 12u) << inserted.size() << " inserts";
        EXPECT_EQ(texts(h.Walk(0, 0, kLength)), texts(inKeyOrder));
        std::vector<std::string> physical{Row(4, "before")};
        physical.insert(physical.end(), inserted.begin(), inserted.end());
        EXPECT_EQ(texts(h.StepWalk(0, kLength)), texts(physical));
        ASSERT_EQ(ClientCall(commit ? kOpEndTransaction : kOpAbortTransaction), 0);
        EXPECT_EQ(texts(h.Walk(0, 0, kLength)), texts(commit ? inKeyOrder : std::vector<std::string>{Row(4, "before")}));
    }
}

// A connection that drops while deletes wait to be sent takes its transaction with it: the commit answers that
// the connection was lost, and the rows stay.
TEST_F(BtrieveTransactionTest, DeletesWaitingToBeSentAreLostWithTheirConnection) {
    if (!OnServer()) GTEST_SKIP() << "a server's connection";
    for (int n = 2; n <= 4; ++n) ASSERT_EQ(a.Insert(Row(n)), 0);
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(a.Get(kOpGetEqual + kBiasSingleWait, 0, Key(2)), 0);
    ASSERT_EQ(a.Delete(), 0);
    ASSERT_EQ(a.Call(kOpGetNext, 0), 0);
    ASSERT_EQ(a.Delete(), 0);
    ASSERT_GE(DropServerConnections(true), 1);
    EXPECT_EQ(ClientCall(kOpEndTransaction), kStatusRecordManagerInactive);
    EXPECT_EQ(Numbers(a), (std::vector<int>{1, 2, 3, 4}));
}

// A mark ends with its transaction, also with one that wrote nothing (on the connection a committed
// transaction kept): the next transaction has no mark, and its undo answers 36 and takes nothing back.
TEST_F(BtrieveTransactionTest, AMarkEndsWithItsTransaction) {
    const ClientBytes none{};
    for (const uint16_t end : {kOpEndTransaction, kOpAbortTransaction}) {
        SCOPED_TRACE(end);
        ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
        ASSERT_EQ(a.Insert(Row(end)), 0);
        ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
        ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
        ASSERT_EQ(MarkTransaction(none), 0);
        ASSERT_EQ(ClientCall(end), 0);
        ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
        ASSERT_EQ(a.Insert(Row(10 + end)), 0);
        EXPECT_EQ(UndoToMark(none), kStatusTransactionError);
        ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
    }
    EXPECT_EQ(Numbers(a), (std::vector<int>{1, kOpEndTransaction, kOpAbortTransaction, 10 + kOpEndTransaction,
                                            10 + kOpAbortTransaction}));
}

// Eleven files join; the twelfth answers 40; abort leaves the eleven as they were, and the next transaction
// starts with no file attached.
TEST_F(BtrieveTransactionTest, ElevenFilesJoinAndTheTwelfthAnswers40) {
    ASSERT_NO_FATAL_FAILURE(TwelveFiles({1}));
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    for (int i = 0; i < 11; ++i) ASSERT_EQ(files[i]->Insert(Row(2)), 0) << i;
    EXPECT_EQ(files[11]->Insert(Row(2)), kStatusTooManyFiles);
    EXPECT_EQ(files[11]->Get(kOpGetFirst + kBiasSingleWait, 0), kStatusTooManyFiles);
    EXPECT_EQ(files[0]->Insert(Row(3)), 0) << "a joined file still writes";
    ASSERT_EQ(ClientCall(kOpAbortTransaction), 0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Numbers(*files[i]), (std::vector<int>{1})) << i;

    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    for (int i = 11; i >= 1; --i) ASSERT_EQ(files[i]->Insert(Row(2)), 0) << i;
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
    for (int i = 1; i < 12; ++i) EXPECT_EQ(Numbers(*files[i]), (std::vector<int>{1, 2})) << i;
}

// A committed transaction keeps its connection for the client's next one: between them no file is locked,
// the next transaction sees what others committed meanwhile, walks elsewhere drop the rows they read ahead,
// and a file closed by every open is let go (create may replace it), also when it closed inside the
// transaction.
TEST_F(BtrieveTransactionTest, TheConnectionKeptForTheNextTransactionHoldsNothingBetweenThem) {
    const std::string pathA = Linux("A.BTR"), pathB = Linux("B.BTR");
    EngineFile other(kLength, Client(7)), walker(kLength);
    ASSERT_EQ(other.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(walker.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(a.Insert(Row(2)), 0);
    ASSERT_EQ(b.Insert(Row(2)), 0);
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
    EXPECT_TRUE(OutsideWriterCommits(pathA));
    EXPECT_TRUE(OutsideWriterCommits(pathB));

    ASSERT_EQ(other.Insert(Row(5)), 0);
    ASSERT_EQ(walker.Get(kOpGetFirst, 0), 0);
    ASSERT_EQ(walker.Call(kOpGetNext, 0), 0);  // 2, with 5 read ahead
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(a.Insert(Row(3)), 0);
    ASSERT_EQ(b.Insert(Row(3)), 0);
    EXPECT_EQ(Numbers(a), (std::vector<int>{1, 2, 3, 5})) << "the other client's row and its own";
    EXPECT_EQ(other.Insert(Row(6)), kStatusFileLocked);
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
    ASSERT_EQ(walker.Call(kOpGetNext, 0), 0);
    EXPECT_EQ(Numbers(other), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(walker.record, Row(3)) << "the row committed after the read-ahead";
    EXPECT_TRUE(OutsideWriterCommits(pathA));

    // A closed everywhere: the kept connection lets go of it.
    for (EngineFile* f : {&a, &other, &walker}) ASSERT_EQ(f->Close(), 0);
    EXPECT_EQ(Create("C:\\A.BTR", NumberSpec(), 0), 0);
    // B closed inside the next transaction: let go at its end.
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(b.Insert(Row(4)), 0);
    ASSERT_EQ(b.Close(), 0);
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
    EXPECT_EQ(Create("C:\\B.BTR", NumberSpec(), 0), 0);
}

// The kept connection attaches the next transaction's files in place of those it does not use, up to eleven
// joined files; a transaction that starts with another file than the kept main one connects afresh.
TEST_F(BtrieveTransactionTest, TheKeptConnectionMakesRoomForTheNextTransactionsFiles) {
    ASSERT_NO_FATAL_FAILURE(TwelveFiles({}));
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    for (int i = 0; i <= 10; ++i) ASSERT_EQ(files[i]->Insert(Row(1)), 0) << i;
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);

    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    for (int i : {0, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9}) ASSERT_EQ(files[i]->Insert(Row(2)), 0) << i;
    EXPECT_EQ(files[10]->Insert(Row(2)), kStatusTooManyFiles);
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);

    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    for (int i : {5, 10, 11}) ASSERT_EQ(files[i]->Insert(Row(3)), 0) << i;
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
    const std::vector<std::vector<int>> expected = {{1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2, 3},
                                                    {1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 3}, {2, 3}};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Numbers(*files[i]), expected[i]) << i;
}

// Two clients of one process: the second cannot wait for the first (85 or 84 at once), has its own
// transaction beside it, and its stop leaves the first's files and transaction alone.
TEST_F(BtrieveTransactionTest, TwoClientsOfOneProcess) {
    const ClientBytes second = Client(7);
    EngineFile secondA(kLength, second), secondB(kLength, second);
    ASSERT_EQ(secondA.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(secondB.Open("C:\\B.BTR"), 0);

    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(a.Insert(Row(2)), 0);
    EXPECT_EQ(secondA.Insert(Row(3)), kStatusFileLocked) << "outside a transaction";
    ASSERT_EQ(ClientCall(kOpBeginTransaction, second), 0);
    EXPECT_EQ(secondA.Insert(Row(3)), kStatusFileLocked) << "inside its own transaction";
    EXPECT_EQ(secondA.Get(kOpGetFirst + kBiasSingleWait, 0), kStatusRecordLocked);
    EXPECT_EQ(secondA.Get(kOpGetFirst + kBiasSingleNoWait, 0), kStatusRecordLocked);
    EXPECT_EQ(Numbers(secondA), (std::vector<int>{1})) << "it reads the committed rows";
    ASSERT_EQ(secondB.Insert(Row(4)), 0);
    EXPECT_EQ(b.Insert(Row(5)), kStatusFileLocked) << "the first client cannot wait for the second either";
    ASSERT_EQ(ClientCall(kOpEndTransaction, second), 0);

    ASSERT_EQ(ClientCall(kOpStop, second), 0);
    EXPECT_EQ(secondA.Get(kOpGetFirst, 0), kStatusFileNotOpen);
    EXPECT_EQ(a.Get(kOpGetEqual, 0, Key(2)), 0) << "the first client's file stays open, in its transaction";
    ASSERT_EQ(b.Insert(Row(5)), 0);
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
    EXPECT_EQ(Numbers(a), (std::vector<int>{1, 2}));
    EXPECT_EQ(Numbers(b), (std::vector<int>{1, 4, 5}));

    // And the other way round: BTRCALL's stop rolls back its own transaction, the other client's stays.
    ASSERT_EQ(secondA.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(ClientCall(kOpBeginTransaction, second), 0);
    ASSERT_EQ(secondA.Insert(Row(8)), 0);
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(b.Insert(Row(9)), 0);
    ASSERT_EQ(ClientCall(kOpStop), 0);
    ASSERT_EQ(ClientCall(kOpEndTransaction, second), 0);
    EXPECT_EQ(Numbers(secondA), (std::vector<int>{1, 2, 8}));
    ASSERT_EQ(b.Open("C:\\B.BTR"), 0);
    EXPECT_EQ(Numbers(b), (std::vector<int>{1, 4, 5}));
}

// A get with a lock bias joins the file without writing it: it is locked until end or abort. Outside a
// transaction a lock bias locks nothing.
TEST_F(BtrieveTransactionTest, ALockBiasedGetHoldsTheFile) {
    EngineFile other(kLength, Client(7));
    ASSERT_EQ(other.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(a.Get(kOpGetEqual + kBiasSingleWait, 0, Key(1)), 0);
    EXPECT_EQ(other.Insert(Row(2)), 0);

    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(a.Get(kOpGetEqual + kBiasMultipleNoWait, 0, Key(1)), 0);
    EXPECT_EQ(other.Insert(Row(3)), kStatusFileLocked);
    ASSERT_EQ(a.Update(Row(1, "mine")), 0);
    ASSERT_EQ(ClientCall(kOpAbortTransaction), 0);
    EXPECT_EQ(other.Insert(Row(3)), 0);
    ASSERT_EQ(other.Get(kOpGetEqual, 0, Key(1)), 0);
    EXPECT_EQ(other.record, Row(1));
}

// A bulk write and a transaction of this process never wait for each other.
TEST_F(BtrieveTransactionTest, BulkWritesAndTransactionsExcludeEachOther) {
    EngineFile other(kLength, Client(7));
    ASSERT_EQ(other.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(BeginBulk(other.positionBlock), 0);
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    EXPECT_EQ(a.Insert(Row(2)), kStatusFileLocked);
    ASSERT_EQ(EndBulk(other.positionBlock, true), 0);
    ASSERT_EQ(a.Insert(Row(2)), 0);
    EXPECT_EQ(BeginBulk(other.positionBlock), kStatusFileLocked);
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
    EXPECT_EQ(Numbers(other), (std::vector<int>{1, 2}));
}

// Gets answered from rows read ahead see this process's writes at once: another open's insert, another
// client's transaction once it commits (not before), the client's own transaction, and its abort taking the
// row away again. A get with a lock bias never takes a row read ahead: it locks the file first (84 while
// another client holds it) and then reads it.
TEST_F(BtrieveTransactionTest, GetsAnsweredAheadSeeThisProcesssWritesAndLockingGetsLockFirst) {
    for (int n = 10; n <= 100; n += 10) ASSERT_EQ(a.Insert(Row(n)), 0);
    // Gets that move on, as range reads day after day do: the rows read ahead grow.
    for (int n = 10; n <= 40; n += 10) ASSERT_EQ(a.Get(kOpGetGreaterOrEqual, 0, Key(n - 5)), 0);
    auto next = [&](int from) {
        const int16_t status = a.Get(kOpGetGreaterOrEqual, 0, Key(from));
        int32_t number = -status;
        if (status == 0) std::memcpy(&number, a.record.data(), 4);
        return number;
    };

    EngineFile other(kLength);
    ASSERT_EQ(other.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(other.Insert(Row(45)), 0);
    EXPECT_EQ(next(41), 45) << "another open's insert";

    EngineFile client(kLength, Client(7));
    ASSERT_EQ(client.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(ClientCall(kOpBeginTransaction, Client(7)), 0);
    ASSERT_EQ(client.Insert(Row(55)), 0);
    EXPECT_EQ(next(51), 60) << "another client's insert, not committed yet";
    ASSERT_EQ(ClientCall(kOpEndTransaction, Client(7)), 0);
    EXPECT_EQ(next(52), 55) << "committed";

    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(other.Insert(Row(65)), 0);
    EXPECT_EQ(next(61), 65) << "the client's own transaction";
    ASSERT_EQ(ClientCall(kOpAbortTransaction), 0);
    EXPECT_EQ(next(62), 70) << "aborted";

    EXPECT_EQ(next(71), 80);
    ASSERT_EQ(ClientCall(kOpBeginTransaction, Client(7)), 0);
    ASSERT_EQ(client.Get(kOpGetEqual + kBiasSingleNoWait, 0, Key(10)), 0);  // holds A, writes nothing
    ASSERT_EQ(a.Call(kOpGetNext, 0), 0);
    EXPECT_EQ(a.record, Row(90)) << "a get without a lock bias reads on";
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    EXPECT_EQ(a.Call(kOpGetNext + kBiasSingleNoWait, 0), kStatusRecordLocked);
    ASSERT_EQ(ClientCall(kOpAbortTransaction, Client(7)), 0);
    ASSERT_EQ(a.Call(kOpGetNext + kBiasSingleNoWait, 0), 0);
    EXPECT_EQ(a.record, Row(100));
    EXPECT_FALSE(OutsideWriterCommits(Linux("A.BTR"))) << "the get locked the file";
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0);
    EXPECT_TRUE(OutsideWriterCommits(Linux("A.BTR")));
}

// Whether a writer of another process could commit to the file now: SQLite's exclusive lock, without waiting.

// Inside a read hold a file read through its own connection keeps its shared lock; this process's own
// writes (another client's write through its connection, a transaction's commit) release every hold first
// and succeed, later reads see them, and the end of the hold leaves other processes free to commit.
TEST_F(BtrieveTransactionTest, AReadHoldKeepsTheSharedLockUntilThisProcessWritesOrTheHoldEnds) {
    if (OnServer()) GTEST_SKIP() << "a server's readers take no lock that a read hold could keep";
    const std::string pathA = Linux("A.BTR"), pathB = Linux("B.BTR");
    BeginReadHold();
    ASSERT_EQ(a.Get(kOpGetFirst, 0), 0);
    EXPECT_FALSE(OutsideWriterCommits(pathA)) << "the read keeps the shared lock";
    EXPECT_TRUE(OutsideWriterCommits(pathB)) << "a file not read is not held";

    EngineFile other(kLength, Client(7));
    ASSERT_EQ(other.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(other.Insert(Row(5)), 0) << "a write through its own connection commits";
    EXPECT_TRUE(OutsideWriterCommits(pathA));
    EXPECT_EQ(Numbers(a), (std::vector<int>{1, 5}));
    EXPECT_FALSE(OutsideWriterCommits(pathA)) << "read again, held again";

    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(a.Insert(Row(6)), 0);  // A joins the transaction
    ASSERT_EQ(b.Get(kOpGetFirst, 0), 0);
    EXPECT_FALSE(OutsideWriterCommits(pathB));
    EXPECT_EQ(Numbers(other), (std::vector<int>{1, 5})) << "a file in a transaction is read as committed";
    ASSERT_EQ(ClientCall(kOpEndTransaction), 0) << "the commit finds no shared lock of this process";
    EXPECT_EQ(Numbers(other), (std::vector<int>{1, 5, 6}));

    BeginReadHold();  // nested: the inner end releases nothing
    EXPECT_EQ(Numbers(b), (std::vector<int>{1}));
    EndReadHold();
    EXPECT_FALSE(OutsideWriterCommits(pathB));
    EndReadHold();
    EXPECT_TRUE(OutsideWriterCommits(pathA));
    EXPECT_TRUE(OutsideWriterCommits(pathB));
}

}  // namespace
