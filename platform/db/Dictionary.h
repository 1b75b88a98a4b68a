// The dictionary of one database folder (FILE.DDF, FIELD.DDF, INDEX.DDF), read whole through the
// engine. Table names are found exactly first and then without regard to case, as the name key
// ignores case; tables opened by path are found by their stored file name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/TableDef.h"

namespace db {

class TtbDatabase;

class Dictionary {
public:
    // Reads the three files of `folder` (Windows or Linux form). Raises EBtrieveError when one of
    // them cannot be opened or read; the status-12 text names the file.
    explicit Dictionary(const std::string& folder, TtbDatabase* client = nullptr);

    const std::string& Folder() const { return folder_; }
    // Table names in the order of the name key.
    std::vector<std::string> TableNames() const;
    // The table of that logical name, or null.
    const TableDef* FindTable(std::string_view name) const;
    // The first table whose stored file name equals `fileName` without regard to case, or null.
    const TableDef* FindByFileName(std::string_view fileName) const;

private:
    std::string folder_;
    std::vector<TableDef> tables_;  // name-key order
};

// Joins a folder and a name the way the folder is written: a Linux folder with "/", else "\".
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace db
