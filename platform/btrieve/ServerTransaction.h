// The part of one client's engine transaction on one database server service: one server transaction on a
// connection of the client's own, over every table of the service the client joins.
//
// Joining locks the table in SHARE ROW EXCLUSIVE mode until the end: other clients, on any workstation, go
// on reading the committed rows, and their writes wait at most the lock timeout (5 seconds), then answer 85;
// a join without wait (a lock-biased get +200/+400) uses NOWAIT. A lock that is not granted leaves the
// transaction going (it is taken inside a savepoint). Commit makes every write of every joined table visible
// at once; a client that dies, or whose connection drops, leaves nothing of its transaction (the server rolls
// it back). A dropped connection is never replaced inside the transaction: its later calls answer 20 and the
// end answers 20; the next transaction connects again. An end whose COMMIT was sent and not answered answers
// what the server did, asked on a new connection by the transaction's number, which its first write noted
// (ServerConnection::Commit: 0, 20, or 38 when it cannot tell); a transaction that only joined and read has
// no number and nothing to store, and such an end answers 0.
//
// A mark (the savepoint "m") lets one unit of work inside a longer transaction be taken back alone: UndoToMark
// undoes the writes since the latest Mark and the transaction goes on, with the locks of the tables joined
// before the mark. The server gives up the locks taken after the mark with the undo; they are taken again
// without waiting, and a table that another client took in between leaves the transaction (nothing of its
// writes is left) and joins again, waiting as usual, at its next write. A mark ends with its transaction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/btrieve/FileLocks.h"
#include "platform/btrieve/ServerConnection.h"
#include "platform/btrieve/ServerDataFile.h"
#include "platform/btrieve/TransactionPart.h"

namespace btrieve {

class ServerTransaction : public TransactionPart {
public:
    explicit ServerTransaction(const std::string& service) : connection_(service) {}
    ~ServerTransaction() override { Close(); }

    // The tables of this part's service join it; its commit goes to the server, so it goes first.
    bool Takes(const OpenFile& open) const override;
    bool CommitsRemotely() const override { return true; }

    const std::string& Service() const { return connection_.Service(); }
    DataFile* Find(const FileIdentity& identity) const override;
    int JoinedCount() const override;
    // Joins the table of `open` and locks it. Returns 0; 85 when another client holds it (within the lock
    // timeout when `wait`); 12 when the table is gone; 20 when the server cannot be reached; 36 when the
    // server transaction failed.
    int16_t Join(const ServerDataFile& open, const FileIdentity& identity, bool wait);
    int16_t Join(const OpenFile& open, bool wait) override;
    int16_t Commit() override;
    void Rollback() override;
    // Sets the mark, replacing the one before; a transaction no table joined yet takes it at its first join.
    // 20 when the connection dropped; 36 when the server transaction failed.
    int16_t Mark() override;
    // Undoes every write since the latest mark (nothing when no table joined since a mark set before the
    // first); the mark stays, and a server transaction that failed after it goes on. Returns 0; 36 without a
    // mark or when the transaction cannot go on; 20 when the connection dropped.
    int16_t UndoToMark() override;
    bool Connected() const override { return !connection_.Broken(); }
    void Close() override;

private:
    struct Member {
        FileIdentity identity;
        std::unique_ptr<ServerDataFile> view;
        bool joined = false;
        bool sinceMark = false;  // joined after the latest mark: the savepoint holds its lock
    };
    void EndJoins();

    ServerConnection connection_;
    bool running_ = false;
    bool marked_ = false;  // the transaction has a mark (the savepoint "m" once running_)
    std::vector<Member> members_;
};

}  // namespace btrieve
