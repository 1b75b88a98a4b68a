// One part of a client's engine transaction: the files of one back-end (and service) that commit together.
// Transaction keeps one part per back-end and service it joined and calls each in turn; every storage makes
// its own (Storage::NewTransactionPart): FileTransaction for SQLite files, ServerTransaction per service.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/btrieve/FileLocks.h"

namespace btrieve {

class DataFile;
struct OpenFile;

class TransactionPart {
public:
    virtual ~TransactionPart() = default;

    // Whether the file behind `open` joins this part (its back-end, and its service on a server).
    virtual bool Takes(const OpenFile& open) const = 0;
    // Whether the part's commit can fail for a reason outside this process (a server, its connection): such
    // parts commit first, so that their failure still rolls back the parts behind them.
    virtual bool CommitsRemotely() const = 0;

    // The file's view inside this part; nullptr when it has not joined.
    virtual DataFile* Find(const FileIdentity& identity) const = 0;
    virtual int JoinedCount() const = 0;
    // Joins the file behind `open` (which this part Takes) and takes its write lock.
    virtual int16_t Join(const OpenFile& open, bool wait) = 0;
    virtual int16_t Commit() = 0;
    virtual void Rollback() = 0;
    virtual int16_t Mark() = 0;
    virtual int16_t UndoToMark() = 0;

    // Whether an ended transaction kept the part's connection for the next one.
    virtual bool Connected() const = 0;
    // The local files the part's connection holds (their lock descriptors stay open while it does).
    virtual std::vector<FileIdentity> AttachedFiles() const { return {}; }
    virtual void Close() = 0;

protected:
    TransactionPart() = default;
    TransactionPart(const TransactionPart&) = delete;
    TransactionPart& operator=(const TransactionPart&) = delete;
};

}  // namespace btrieve
