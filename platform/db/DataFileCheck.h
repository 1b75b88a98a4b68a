// Whether a file is a data file of a given table: what a restore checks before a file taken from a zip
// replaces a table, so that neither a file of another kind nor another table's records, named like the
// table's file, ever take its place. A file fits when the engine opens it as a data file, its records are at
// least as long as the table's fields reach, and its keys are the table's indexes: the same number, each with
// segments at the positions and of the lengths of the index's fields, in order, and every page of it reads:
// a file whose layout reads may still hold a damaged page that only a read reaching it meets.
//
// The dictionary's own three files are tables of fixed layouts (DdfFormat.h) and are checked against those.
#pragma once

#include <string>

#include "platform/db/TableDef.h"

namespace db {

// "" when the data file at `path` (Windows or Linux path) fits `table` (null: when it is a data file at all);
// else why not, in words that follow a file's name ("is not a data file", "holds records of another table
// than DLY_HOUR", "is damaged: Page 9: ...").
std::string DataFileMisfit(const std::string& path, const TableDef* table);

// "" when the data file at `path` (Windows or Linux path) is whole, every page read and every index held
// against its records (btrieve::CheckDataFile), and also when it is missing or no data file at all, which
// DataFileMisfit tells; else why not, in words that follow a file's name ("is damaged: Page 9: ...",
// "cannot be checked: ..." when the check could not read the file). A file of the format that the engine no
// longer opens is damaged too, named by what its header shows: "is damaged: it is empty (0 bytes)", "... its
// first page is blank: it holds no header", "... its header counts 12 pages of 4096 bytes, but the file ends
// after 45056 bytes".
std::string DataFileDamage(const std::string& path);

// The definition of a dictionary file ("FILE.DDF", "FIELD.DDF", "INDEX.DDF" in any case) as a table: its key
// fields and record length; null for any other name.
const TableDef* DictionaryFileDef(const std::string& fileName);

}  // namespace db
