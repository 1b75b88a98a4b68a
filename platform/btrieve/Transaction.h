// One client's transaction (begin 19, end 20, abort 21) over the data files it joins, whichever back-end
// keeps them.
//
// A file joins at the client's first write to it inside the transaction, or at a get with a lock bias; from
// then on the client reads and writes it through the transaction. Each file joins the transaction's part
// for its back-end (TransactionPart, made by the file's Storage): SQLite files join one FileTransaction (one
// connection, atomic across its files through SQLite's super-journal); tables on a database server join one
// ServerTransaction per service (one server transaction, atomic across its tables). A transaction over
// files of both kinds, or over two services, commits each part in turn: atomic within each part only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/btrieve/FileTransaction.h"
#include "platform/btrieve/TransactionPart.h"

namespace btrieve {

struct OpenFile;

class Transaction {
public:
    // Files one transaction takes, over every back-end.
    static constexpr int kMaxFiles = FileTransaction::kMaxFiles;

    Transaction() = default;
    ~Transaction() = default;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // The file's view inside this transaction; nullptr when it has not joined.
    DataFile* Find(const FileIdentity& identity) const;
    // Joins the file behind `open` to its part (made at the back-end's first file) and takes its write lock
    // (see FileTransaction::Join and ServerTransaction::Join). 40 when kMaxFiles files joined already.
    int16_t Join(const OpenFile& open, bool wait);
    // Commits every joined file, or none of them (within one back-end and service). The transaction is over
    // either way; the connections stay for the next one.
    int16_t Commit();
    // Rolls back and ends the connections.
    void Rollback();
    // A mark in the running transaction: UndoToMark undoes every write since the latest Mark, in every
    // part, and the transaction goes on with its files and locks (see FileTransaction::Mark and
    // ServerTransaction::Mark). Status of the first part that fails.
    int16_t Mark();
    int16_t UndoToMark();

    // Whether an ended transaction kept a connection for the next one.
    bool Connected() const;
    // The local files a kept connection holds (their lock descriptors stay open while it does).
    std::vector<FileIdentity> AttachedFiles() const;
    void Close();

private:
    int JoinedCount() const;

    // In commit order: the parts that commit remotely first, each group in the order it joined.
    std::vector<std::unique_ptr<TransactionPart>> parts_;
    bool marked_ = false;  // a part that joins later takes the mark at its start
};

}  // namespace btrieve
