// Open modes between opens of one file, in this process and across processes.
//
// Every open of a file holds a shared flock on it through one descriptor per file and process; an
// exclusive open holds it exclusively, so a conflicting open anywhere answers 88. The descriptor stays open
// until the process's last open of the file closes: closing any descriptor of a file drops the POSIX locks
// SQLite holds on it in this process, so the engine never opens and closes a stray one while the file is in
// use. The file's first page is mapped read-only from the same descriptor, so that the change counter in its
// header (see DataFile::ChangeCounter) is read without a system call.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "platform/btrieve/DataFile.h"

namespace btrieve {

// A data file: its device and inode, or for a table on a database server (device and inode 0) the service,
// schema and table names.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string table;
    bool operator<(const FileIdentity& o) const {
        return std::tie(device, inode, table) < std::tie(o.device, o.inode, o.table);
    }
};

class FileLocks {
public:
    static FileLocks& Instance();

    // Registers one open of the file at `path`. Returns 0 with the file's identity and its shared state (the
    // mapping of its first page, its write count), 12 when the file is missing, 88 when the mode conflicts
    // with another open.
    int16_t Acquire(const std::string& path, bool exclusive, FileIdentity& identity, SharedState& shared);
    // One more use of a file already registered (a transaction holding it beyond its opens).
    void Retain(const FileIdentity& identity);
    // Ends one open or use; the last one closes the descriptor (after the caller closed its SQLite connection).
    void Release(const FileIdentity& identity);

    // Before a create replaces the file at `path`: 0 with a descriptor holding the file exclusively (the
    // caller closes it after the replace), 88 when an open anywhere holds the file. A missing file gives
    // 0 and fd -1.
    int16_t LockForReplace(const std::string& path, int& fd);

    // Bytes of the file's start that Acquire maps.
    static constexpr size_t kHeaderMapping = 4096;

private:
    struct Entry {
        int fd = -1;
        const uint8_t* header = nullptr;
        std::unique_ptr<uint32_t> writes;  // the address stays put while the entry lives
        int opens = 0;
        bool exclusive = false;
    };
    std::map<FileIdentity, Entry> entries_;
};

}  // namespace btrieve
