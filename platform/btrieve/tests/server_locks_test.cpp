// The server back-end's locks between clients: an open's lock, the file specification it reads under it, the
// holder lock, the undo inside a transaction while another client waits, and the keys the locks go by. The
// other client is another process (btrieve_test_child) or a connection of the test's own; a dropped
// connection is one the server ended (pg_terminate_backend), as a restart, an idle cut or a network fault do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <thread>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/HolderLock.h"
#include "platform/btrieve/ServerConnection.h"
#include "platform/btrieve/ServerSession.h"
#include "platform/btrieve/tests/EngineFixture.h"
#include "platform/win/Processes.h"

using namespace btrieve;
using namespace btrievetest;

namespace {

constexpr uint16_t kLength = 16;
std::string NumberSpec(uint16_t length = kLength) { return SpecBuffer(length, 1, {{1, 4, 0, kTypeInteger}}); }
std::string Row(int number) { return Record(kLength, ' ').Int(0, 4, number).bytes; }

std::vector<int> Numbers(EngineFile& file) {
    std::vector<int> out;
    for (const std::string& n : file.Walk(0, 0, 4)) {
        int32_t v = -1;
        if (n.size() == 4) std::memcpy(&v, n.data(), 4);
        out.push_back(v);
    }
    return out;
}

class BtrieveServerLockTest : public BtrieveTest {
protected:
    void SetUp() override {
        if (!OnServer()) GTEST_SKIP() << "locks between clients of a database server";
        BtrieveTest::SetUp();
    }
    StorageLocation Table(const std::string& name) const {
        StorageLocation location;
        location.backend = Backend::Server;
        location.service = "horalis_test";
        location.schema = ServerSchemaOf(root.Path());
        location.table = name;
        return location;
    }
    std::string Quoted(const std::string& name) const {
        return QuoteIdentifier(ServerSchemaOf(root.Path())) + "." + QuoteIdentifier(name);
    }
    // Another process holding `file` open (exclusive or normal) until Release; false when its open failed.
    bool Hold(const std::string& file, const char* mode) {
        const std::string ready = Fifo("ready"), gate = Fifo("gate");
        const int readyFd = ::open(ready.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        holder_ = win::Process::Create("\"" + std::string(HORALIS_BTRIEVE_TEST_CHILD) + "\" hold \"" + Linux(file) + "\" " + mode +
                                       " \"" + ready + "\" \"" + gate + "\"");
        pollfd p{readyFd, POLLIN, 0};
        const bool opened = holder_ && ::poll(&p, 1, 20000) == 1;
        ::close(readyFd);
        gate_ = gate;
        return opened;
    }
    int Release() {
        const int fd = ::open(gate_.c_str(), O_WRONLY | O_CLOEXEC);
        const bool written = fd >= 0 && ::write(fd, "g", 1) == 1;
        if (fd >= 0) ::close(fd);
        return written ? holder_->Wait() : -1;
    }
    std::string Fifo(const std::string& name) {
        const std::string path = root.File(name);
        ::unlink(path.c_str());
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    std::unique_ptr<win::Process> holder_;
    std::string gate_;
};

// After its connection dropped, this process's open of A cannot take its lock again: another client opened A
// exclusively meanwhile. The open is lost: every call on it answers 3 and says why, until it is closed.
TEST_F(BtrieveServerLockTest, AnOpenWhoseLockAnotherClientTookMeanwhileIsLost) {
    ASSERT_EQ(Create("C:\\A.BTR", NumberSpec()), 0);
    EngineFile a(kLength);
    ASSERT_EQ(a.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(a.Insert(Row(1)), 0);
    ASSERT_GE(DropServerConnections(false), 1);
    ASSERT_TRUE(Hold("A.BTR", "exclusive")) << "the drop let go of this process's open";
    EXPECT_EQ(a.Insert(Row(2)), kStatusFileNotOpen);
    EXPECT_NE(LastErrorText().find("\"a.btr\""), std::string::npos) << LastErrorText();
    EXPECT_NE(LastErrorText().find("lost"), std::string::npos) << LastErrorText();
    EXPECT_EQ(a.Get(kOpGetFirst, 0), kStatusFileNotOpen);
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    EXPECT_EQ(a.Insert(Row(3)), kStatusFileNotOpen) << "nor inside a transaction";
    ASSERT_EQ(ClientCall(kOpAbortTransaction), 0);
    EXPECT_EQ(Release(), 0);
    EXPECT_EQ(a.Close(), 0);
    ASSERT_EQ(a.Open("C:\\A.BTR"), 0);
    EXPECT_EQ(Numbers(a), std::vector<int>{1}) << "nothing was written through the lost open";
}

// A replacement of A's specification commits while this process's open waits for A's lock: the open reads
// the file specification after it has the lock, so it works with the new one.
TEST_F(BtrieveServerLockTest, AnOpenReadsTheSpecificationUnderItsLock) {
    ASSERT_EQ(Create("C:\\A.BTR", NumberSpec()), 0);
    ASSERT_EQ(Create("C:\\B.BTR", NumberSpec()), 0);
    ASSERT_EQ(Create("C:\\C.BTR", NumberSpec(24)), 0);
    const std::string spec = Quoted("$spec");
    EngineFile a(24);
    int16_t opened = kStatusIncompatibleMode;
    // The open waits 300 ms for the lock: on a loaded machine the commit may come later (88), then again,
    // from A's first specification (B's).
    for (int tries = 0; tries < 5 && opened == kStatusIncompatibleMode; ++tries) {
        ServerClient replacer;
        ASSERT_EQ(replacer.Run("UPDATE " + spec + " SET spec = (SELECT spec FROM " + spec +
                               " WHERE name = 'b.btr') WHERE name = 'a.btr'"),
                  "");
        ASSERT_EQ(replacer.Run("BEGIN"), "");
        ASSERT_EQ(
            replacer.Run("SELECT pg_advisory_xact_lock(" + LockKeys(1) + ")::text", {OpenLockName(Table("a.btr"))}),
            "");
        ASSERT_EQ(replacer.Run("UPDATE " + spec + " SET spec = (SELECT spec FROM " + spec +
                               " WHERE name = 'c.btr') WHERE name = 'a.btr'"),
                  "");
        std::thread commit([&replacer] {
            ServerClient watch;
            watch.WaitUntil(EngineWaitsForALock());
            replacer.Run("COMMIT");
        });
        opened = a.Open("C:\\A.BTR");
        commit.join();
    }
    ASSERT_EQ(opened, 0);
    const std::string stat = Stat(a);
    ASSERT_GE(stat.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(stat[0]) | static_cast<uint8_t>(stat[1]) << 8, 24);
}

// Two tables whose names hash alike in 32 bits still open apart: one held exclusively by another client
// leaves the other free.
TEST_F(BtrieveServerLockTest, TablesWhoseNamesHashAlikeOpenApart) {
    ServerClient client;
    const std::string pair = client.Run(
        "SELECT min(n) || ' ' || max(n) FROM (SELECT 'f' || i || '.btr' AS n, hashtext($1 || '.f' || i || '.btr') AS h "
        "FROM generate_series(1, 300000) i) s GROUP BY h HAVING count(*) > 1 LIMIT 1",
        {ServerSchemaOf(root.Path())});
    const size_t blank = pair.find(' ');
    ASSERT_NE(blank, std::string::npos) << pair;
    const std::string first = pair.substr(0, blank), second = pair.substr(blank + 1);
    ASSERT_EQ(Create("C:\\" + first, NumberSpec()), 0);
    ASSERT_EQ(Create("C:\\" + second, NumberSpec()), 0);
    ASSERT_TRUE(Hold(first, "exclusive"));
    EngineFile other(kLength), same(kLength);
    EXPECT_EQ(other.Open("C:\\" + second), 0) << first << " and " << second;
    EXPECT_EQ(same.Open("C:\\" + first), kStatusIncompatibleMode);
    EXPECT_EQ(Release(), 0);
}

// Inside a transaction, B joins after the mark; another client waits for B. The undo lets go of B (its
// writes are gone) and the waiter gets it, but the transaction goes on with A, and B joins again later.
TEST_F(BtrieveServerLockTest, AnUndoLeavesTheTransactionGoingWhileAnotherClientWaitsForATable) {
    ASSERT_EQ(Create("C:\\A.BTR", NumberSpec()), 0);
    ASSERT_EQ(Create("C:\\B.BTR", NumberSpec()), 0);
    EngineFile a(kLength), b(kLength);
    ASSERT_EQ(a.Open("C:\\A.BTR"), 0);
    ASSERT_EQ(b.Open("C:\\B.BTR"), 0);
    ASSERT_EQ(a.Insert(Row(1)), 0);
    ASSERT_EQ(b.Insert(Row(1)), 0);
    const ClientBytes none{};
    ASSERT_EQ(ClientCall(kOpBeginTransaction), 0);
    ASSERT_EQ(a.Insert(Row(2)), 0);
    ASSERT_EQ(MarkTransaction(none), 0);
    ASSERT_EQ(b.Insert(Row(2)), 0);

    ServerClient waiter, watch;
    ASSERT_EQ(waiter.Run("SET lock_timeout = '10s'"), "");
    const std::string lock = "BEGIN; LOCK TABLE " + Quoted("b.btr") + " IN SHARE ROW EXCLUSIVE MODE";
    ASSERT_EQ(PQsendQuery(waiter.conn, lock.c_str()), 1);
    ASSERT_TRUE(watch.WaitUntil("SELECT wait_event_type = 'Lock' FROM pg_stat_activity WHERE pid = $1",
                                {std::to_string(PQbackendPID(waiter.conn))}));
    EXPECT_EQ(UndoToMark(none), 0);
    while (PGresult* r = PQgetResult(waiter.conn)) {
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
        PQclear(r);
    }
    EXPECT_EQ(a.Insert(Row(3)), 0) << "the transaction goes on";
    EXPECT_EQ(waiter.Run("ROLLBACK"), "");
    EXPECT_EQ(b.Insert(Row(3)), 0);
    EXPECT_EQ(ClientCall(kOpEndTransaction), 0);
    EXPECT_EQ(Numbers(a), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Numbers(b), (std::vector<int>{1, 3}));
}

// The holder of a holder lock learns when the lock is gone: after its connection dropped it takes the lock
// again when it is free; when another taker was quicker, the holder has lost it for good.
TEST_F(BtrieveServerLockTest, AHolderLearnsWhenItsLockIsGone) {
    const std::string path = "C:\\WRITER.LCK";
    HolderLock::Result result = HolderLock::Result::Failed;
    auto holder = HolderLock::TryTake(path, result);
    ASSERT_EQ(result, HolderLock::Result::Taken);
    EXPECT_TRUE(holder->Held());
    ASSERT_GE(DropServerConnections(false), 1);
    EXPECT_TRUE(holder->Held()) << "free after the drop: taken again";

    ASSERT_GE(DropServerConnections(false), 1);
    auto other = HolderLock::TryTake(path, result);
    ASSERT_EQ(result, HolderLock::Result::Taken) << "the drop let go of the holder's lock";
    EXPECT_FALSE(holder->Held());
    EXPECT_NE(LastErrorText().find("lost"), std::string::npos) << LastErrorText();
    other.reset();
    EXPECT_FALSE(holder->Held()) << "a lock lost once stays lost: the other taker may have written";
}

// A holder ends a session that it takes for its own old one (its connection was given up while the session
// lived on) only when the session's process id, start and connection name all match, checked in the statement
// that ends it: another workstation's program may bear the same connection name (the same host name and
// process id: identical images) and get the old session's process id from the server for its own session.
TEST_F(BtrieveServerLockTest, AHolderEndsOnlyItsOwnOldSessionNotOneThatTookItsProcessId) {
    ServerConnection other("horalis_test");  // named as this process's connections, as the other's would be
    int64_t start = 0;
    ASSERT_EQ(other.SessionStart(start, "other"), 0) << LastErrorText();
    const int pid = other.BackendPid();
    struct Case {
        const char* name;
        int64_t start;               // the old session's start, as the holder noted it
        std::string connectionName;  // the session's
        bool ended;
    };
    const std::string own = ServerConnection::ApplicationName();
    const Case cases[] = {
        {"a later session that took the old one's process id", start - 1000000, own, false},
        {"a session of another name", start, "horalis otherhost:1", false},
        {"the holder's own old session", start, own, true},
    };
    ServerConnection holder("horalis_test");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(other.Exec("SET application_name = '" + c.connectionName + "'", "other"), 0);
        bool ended = !c.ended;
        ASSERT_EQ(holder.EndOwnSession(pid, c.start, ended, "holder"), 0) << LastErrorText();
        EXPECT_EQ(ended, c.ended);
        if (!c.ended) {
            Result r;
            EXPECT_EQ(other.Exec("SELECT 1", r, "other"), 0);
            EXPECT_EQ(other.BackendPid(), pid) << "the session lives on";
        }
    }
    ServerClient watch;
    EXPECT_TRUE(watch.WaitUntil("SELECT count(*) = 0 FROM pg_stat_activity WHERE pid = $1", {std::to_string(pid)}));
}

}  // namespace
