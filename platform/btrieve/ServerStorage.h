// The storage of a folder that HORALIS.INI puts on a PostgreSQL server: each data file is a table of the
// folder's schema (see ServerDataFile, StorageLocation and docs/engine-file-format.md). Whole files travel
// in the file format: a copy exports the table into a data file, a replacement imports one.
#pragma once

#include "platform/btrieve/Storage.h"

namespace btrieve {

class ServerStorage : public Storage {
public:
    // The storage of the table `location` names.
    explicit ServerStorage(const StorageLocation& location) : location_(location) {}
    int16_t Open(const std::string& path, bool exclusive, OpenFile& open) const override;
    int16_t Create(const std::string& path, const FileSpec& spec, bool replace) const override;
    // Exports the table, read in one snapshot, as a self-contained data file (record positions kept).
    int16_t CopyOut(const std::string& source, const std::string& target) const override;
    // The source's copy as a file in the system's temporary folder, imported as ReplaceFrom does (88 while
    // the table is open anywhere, the table then untouched).
    int16_t CopyIn(const Storage& from, const std::string& source, const std::string& target) const override;
    // Imports the file as the table in one server transaction; the file is used up as a rename would.
    int16_t ReplaceWith(const std::string& target, const std::string& newFile) const override;
    // In the system's temporary folder: a file made in the server folder would be one of its tables.
    std::string TemporaryPathFor(const std::string& target) const override;
    // The import of ReplaceWith, which refuses (88) while the table is open anywhere; the temporary file is
    // removed either way.
    int16_t ReplaceFrom(const std::string& temporary, const std::string& target) const override;
    // One part per service.
    std::unique_ptr<TransactionPart> NewTransactionPart() const override;
    // A session advisory lock on a connection of the lock's own, which the server frees when the holder's
    // process dies or its connection drops; no lock file is made.
    std::unique_ptr<HolderLock> TakeHolderLock(const std::string& path, HolderLock::Result& result,
                                               int* error) const override;
    // The folder holds no files, and the server keeps table names without their case: the data files are the
    // names `named` gives (a dictionary's) that match the mask, whether or not their table exists.
    std::vector<std::string> ListDataFiles(const std::string& folder, const std::string& mask,
                                           const std::function<std::vector<std::string>()>& named) const override;

protected:
    // The export with every record held against the keys the table stores for it (a copy encodes them afresh).
    int16_t CopyOutForCheck(const std::string& source, const std::string& target) const override;

private:
    int16_t Export(const std::string& target, bool checkKeys) const;
    StorageLocation location_;
};

}  // namespace btrieve
