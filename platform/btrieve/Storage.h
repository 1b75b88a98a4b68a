// Where a folder's data files are kept, and what the engine does there with whole files: one object per
// back-end, chosen from the folder's setting (StorageLocation) by StorageFor. The engine's life cycle goes
// through it (open, create, copy, replace, transactions, the holder lock, listing a folder), so no other
// code asks which back-end a file is on; each record's operations then go through the DataFile it opened.
//
// FilesStorage keeps SQLite files in the folder; ServerStorage keeps tables of a PostgreSQL server.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/btrieve/FileSpecification.h"
#include "platform/btrieve/HolderLock.h"
#include "platform/btrieve/StorageLocation.h"

namespace btrieve {

struct OpenFile;
class TransactionPart;

class Storage {
public:
    virtual ~Storage() = default;
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // Opens the data file at the Linux path `path` into `open` (its DataFile, identity and open lock), as
    // BTRCALL's open answers: 0, 12, 30, 88, 20 and so on. On failure `open` may hold a lock its destructor
    // releases.
    virtual int16_t Open(const std::string& path, bool exclusive, OpenFile& open) const = 0;
    // See DataFile::Create.
    virtual int16_t Create(const std::string& path, const FileSpec& spec, bool replace) const = 0;
    // Writes a consistent copy of the data file `source` (Linux path) as a data file of the file format at
    // `target`, a file in any folder (see CopyDataFile for the statuses).
    virtual int16_t CopyOut(const std::string& source, const std::string& target) const = 0;
    // Reads every page of the data file `path` (Linux path) and every index against its records (see
    // CheckDataFile). This default checks the copy CopyOut makes, in the system's temporary folder: a storage
    // that keeps no file of the file format checks what its copies would hold.
    virtual int16_t CheckPages(const std::string& path) const;
    // Writes a consistent copy of the data file `source` of the storage `from` at `target`, a data file of this
    // storage (Linux paths; see CopyDataFile for the statuses).
    virtual int16_t CopyIn(const Storage& from, const std::string& source, const std::string& target) const = 0;
    // Puts the data file `newFile` (a file of the file format, Linux path) in place of `target`, only while
    // no client holds the target open (see ReplaceDataFile).
    virtual int16_t ReplaceWith(const std::string& target, const std::string& newFile) const = 0;
    // Where a new data file is built for ReplaceFrom to put in place of `target` (Linux paths).
    virtual std::string TemporaryPathFor(const std::string& target) const = 0;
    // Puts the finished data file `temporary` (made at TemporaryPathFor) in place of `target` in one step
    // (see ReplaceDataFileFrom).
    virtual int16_t ReplaceFrom(const std::string& temporary, const std::string& target) const = 0;
    // An empty part for a transaction that joins a file of this storage.
    virtual std::unique_ptr<TransactionPart> NewTransactionPart() const = 0;
    // See HolderLock::TryTake; `path` is a Linux path.
    virtual std::unique_ptr<HolderLock> TakeHolderLock(const std::string& path, HolderLock::Result& result,
                                                       int* error) const = 0;
    // See ListDataFiles.
    virtual std::vector<std::string> ListDataFiles(const std::string& folder, const std::string& mask,
                                                   const std::function<std::vector<std::string>()>& named) const = 0;

protected:
    Storage() = default;
    // The copy CheckPages checks (CopyOut unless a storage holds more than its copy shows).
    virtual int16_t CopyOutForCheck(const std::string& source, const std::string& target) const {
        return CopyOut(source, target);
    }
};

// The storage of the folder `location` names.
std::shared_ptr<const Storage> StorageFor(const StorageLocation& location);

// The storage of the data file at the Linux path `path` (LocateStorage, then StorageFor); the status is
// LocateStorage's, `location` its answer.
int16_t StorageOf(const std::string& path, StorageLocation& location, std::shared_ptr<const Storage>& out);

}  // namespace btrieve
