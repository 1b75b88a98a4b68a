// The storage of a folder that keeps its data files as SQLite files in the folder (see SqliteDataFile and
// docs/engine-file-format.md): the default for every folder HORALIS.INI does not put on a server.
#pragma once

#include "platform/btrieve/Storage.h"

namespace btrieve {

class FilesStorage : public Storage {
public:
    FilesStorage() = default;
    int16_t Open(const std::string& path, bool exclusive, OpenFile& open) const override;
    int16_t Create(const std::string& path, const FileSpec& spec, bool replace) const override;
    // SQLite's online backup of every page in one step under a read lock, with the source's modification time.
    int16_t CopyOut(const std::string& source, const std::string& target) const override;
    // SQLite's integrity check of the file, opened as any open is (a dead writer's journal rolled back first).
    int16_t CheckPages(const std::string& path) const override;
    // The source's copy as a file (CopyOut).
    int16_t CopyIn(const Storage& from, const std::string& source, const std::string& target) const override;
    // A rename under the exclusive hold create takes before replacing.
    int16_t ReplaceWith(const std::string& target, const std::string& newFile) const override;
    // Beside the target, so that the rename stays on one file system.
    std::string TemporaryPathFor(const std::string& target) const override;
    // A rename: opens of the old file read on in it.
    int16_t ReplaceFrom(const std::string& temporary, const std::string& target) const override;
    std::unique_ptr<TransactionPart> NewTransactionPart() const override;
    // An exclusive record lock on the lock file (win::RecordLock), which the kernel frees when the holder dies.
    std::unique_ptr<HolderLock> TakeHolderLock(const std::string& path, HolderLock::Result& result,
                                               int* error) const override;
    // The folder's files that match the mask.
    std::vector<std::string> ListDataFiles(const std::string& folder, const std::string& mask,
                                           const std::function<std::vector<std::string>()>& named) const override;
};

}  // namespace btrieve
