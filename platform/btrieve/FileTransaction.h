// The part of one client's transaction (begin 19, end 20, abort 21) over the SQLite files it joins.
//
// A file joins at the client's first write to it inside the transaction, or at a get with a lock bias. From
// then on the client reads and writes it through the transaction's own SQLite connection: the first file
// joined is that connection's main database (a real file, so that SQLite commits several files atomically
// through a super-journal), the others are attached as t1 ... t10, all in DELETE journal mode. Joining takes
// the file's write lock (SQLite's RESERVED lock), held until end or abort: other processes still read the
// committed rows, their writes wait for the busy timeout and then answer 85.
//
// A committed transaction keeps its connection, its attached files and their prepared statements for the
// client's next transaction (a unit of work repeated per record, such as a calculation per employee, pays
// for them once). Between transactions the connection holds no lock and no open statement. The next
// transaction uses it when its first file is the connection's main database, else it connects afresh; a
// file it joins that is not attached yet takes the place of one the transaction does not use once ten are
// attached. An abort, a failed commit or Close ends the connection.
//
// A mark (a SQLite savepoint over every attached file) lets one unit of work inside a longer transaction be
// taken back alone: UndoToMark undoes the writes made since the latest Mark and the transaction, its files
// and their locks go on.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/btrieve/FileLocks.h"
#include "platform/btrieve/SqliteDataFile.h"
#include "platform/btrieve/TransactionPart.h"

namespace btrieve {

struct OpenFile;

class FileTransaction : public TransactionPart {
public:
    // Files one transaction takes: the main database and ten attached ones.
    static constexpr int kMaxFiles = 11;

    FileTransaction() = default;
    // Rolls back what was not committed.
    ~FileTransaction() override;

    // Every SQLite file joins the one part; its commit is local, so it goes last.
    bool Takes(const OpenFile& open) const override;
    bool CommitsRemotely() const override { return false; }

    // The file's view inside this transaction; nullptr when it has not joined.
    DataFile* Find(const FileIdentity& identity) const override;
    // Joins the file behind `open` and takes its write lock. `wait`: wait the busy timeout for another
    // process's lock, else give up at once. Returns 0; 40 when the transaction holds kMaxFiles files already;
    // 85 when another process holds the file; 36 when the transaction can no longer be used; 2 on other
    // failures. A file that could not be locked may try again later.
    int16_t Join(const OpenFile& open, bool wait) override;
    // Commits every joined file, or none of them. The transaction is over either way; after a commit the
    // connection stays for the next one.
    int16_t Commit() override;
    // Rolls back and ends the connection.
    void Rollback() override;
    // Sets the transaction's mark, replacing the one before; a transaction no file joined yet takes it when
    // its first file joins. 36 when the transaction can no longer be used.
    int16_t Mark() override;
    // Undoes every write since the latest mark (nothing when no file joined since a mark set before the
    // first); the mark stays. 36 without a mark or when the transaction can no longer be used.
    int16_t UndoToMark() override;
    // The identities of the joined files.
    std::vector<FileIdentity> Files() const;
    int JoinedCount() const override { return static_cast<int>(Files().size()); }

    // Whether an ended transaction kept its connection for the next one.
    bool Connected() const override { return db_ != nullptr; }
    // The files the connection has attached: joined, or kept from an earlier transaction.
    std::vector<FileIdentity> AttachedFiles() const override;
    // Ends the connection: what is not committed is rolled back, every file detached.
    void Close() override;

private:
    struct Member {
        FileIdentity identity;
        std::string schema;
        std::unique_ptr<SqliteDataFile> view;  // null until the file's write lock was first taken
        bool joined = false;                   // joined the running transaction
        sqlite3_stmt* lock = nullptr;          // Lock's statement, finalized with the connection or the detach
    };
    int16_t Connect(const std::string& path);
    int16_t Attach(const std::string& path, const std::string& schema);
    int16_t Lock(Member& member, bool wait);
    // BEGIN was issued: the mark asked for before the first join is taken now.
    int16_t Started();
    // A schema name for one more attached file; detaches a file the running transaction does not use when
    // the connection is full. Empty when there is no room.
    std::string FreeSchema();
    // The transaction is over: the joined files' rows read ahead elsewhere are dropped.
    void EndJoins();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;  // prepared once per connection
    sqlite3_stmt* commit_ = nullptr;
    bool running_ = false;  // BEGIN issued on db_ and not ended by this object
    bool marked_ = false;   // the running transaction has a mark (taken as the savepoint "m" once running_)
    bool markTaken_ = false;
    std::vector<Member> members_;
};

}  // namespace btrieve
