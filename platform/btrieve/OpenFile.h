// One open of a data file: its storage and data file, its cursor, its mode and the client that opened it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/btrieve/Cursor.h"
#include "platform/btrieve/DataFile.h"
#include "platform/btrieve/FileLocks.h"

namespace btrieve {

// A client of the engine; BTRCALL is the process's default client (all zero).
using ClientId = std::array<uint8_t, 16>;

class Storage;

struct OpenFile {
    std::shared_ptr<const Storage> storage;  // the folder's, which opened the file
    std::unique_ptr<DataFile> file;
    Cursor cursor;
    FileIdentity identity;
    std::string path;  // the Linux path it was opened by

    bool holdsLock = false;  // this open is registered with FileLocks
    ClientId client{};
    bool readOnly = false;

    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    // Closes the file's connection before releasing its lock descriptor.
    ~OpenFile() {
        file.reset();
        if (holdsLock) FileLocks::Instance().Release(identity);
    }
};

}  // namespace btrieve
