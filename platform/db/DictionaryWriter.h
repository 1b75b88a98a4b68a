// Writes a database folder's dictionary (FILE.DDF, FIELD.DDF, INDEX.DDF) from table layouts and
// creates each table's empty data file. Used by the suite fixture, tools and tests.
#pragma once

#include <string>
#include <vector>

#include "platform/db/TableLayout.h"

namespace db {

// Replaces the three dictionary files of `folder` (Windows or Linux form) with entries for `tables`:
// table ids from 1, field ids from 1 across the dictionary, fields in record order. Each dictionary
// file is built under a temporary name and renamed over the old one (in a folder on a database server:
// imported as the table in one step). Data files are created where their location says (a path with a
// drive or from a root as it stands, any other from `folder`); an existing data file is kept as it is.
// Raises EDatabaseError for a layout the dictionary cannot hold (names too long, a segment naming no
// field, an index without segments) before writing anything.
void WriteDictionary(const std::string& folder, const std::vector<TableLayout>& tables);

// The data file path of a table location in a dictionary folder: "f_x.btr" and "..\f_x.btr" are taken from
// the folder, "C:\DATA\f_x.btr" and "\DATA\f_x.btr" stand as they are.
std::string DataFilePath(const std::string& folder, const std::string& location);

}  // namespace db
