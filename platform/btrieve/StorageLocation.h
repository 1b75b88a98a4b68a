// Which back-end keeps the data files of a folder: SQLite files in the folder (the default), or tables of a
// PostgreSQL server when the installation names a libpq service for the folder.
//
// The setting is HORALIS.INI (the Windows directory's) section [Database Servers]: one key per data folder
// (Windows or Linux path), whose value is "service=<name>" and optionally " schema=<name>":
//
//   [Database Servers]
//   C:\APPS\HORALIS=service=horalis schema=horalis
//
// The service is resolved by libpq through pg_service.conf (and the password file), so no password is ever
// written in an INI file. The folder's data files are tables of the schema (by default the folder's last
// name in lower case), named as the file in lower case (Windows file names ignore case). Every workstation
// names the same service and schema for the shared folder, whatever its installation root.
//
// A folder is the setting's folder when it is the same folder on disk, whatever it is called: through a link
// or another drive letter that leads to it (device and inode where both exist, canonical paths otherwise).
// Data files are created only under the setting's own name (DataFile::Create refuses another), so that every
// workstation finds them where the setting says.
#pragma once

#include <cstdint>
#include <string>

#include "platform/btrieve/DataFile.h"

namespace btrieve {

struct StorageLocation {
    Backend backend = Backend::Files;
    std::string service;
    std::string schema;
    std::string table;
    // The setting's folder as HORALIS.INI names it, and whether the path reached it under another name.
    std::string folder;
    bool otherName = false;
    // "service "horalis", table "horalis"."f_empmst.btr"": what messages about the table name.
    std::string Describe() const;
};

// The storage of the data file at the Linux path `path`. Returns 0; 11 when the file's name cannot be a
// table name; 20 when the folder's setting is malformed (the message says why: LastErrorText).
int16_t LocateStorage(const std::string& path, StorageLocation& out);

}  // namespace btrieve
