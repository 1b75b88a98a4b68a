// Index names as the programs write them: the index number right-aligned in two characters, " - ",
// and the key fields joined by "+" (" 0 - EmpNo", "10 - EmpNo+CalcDate+PayCode"). Only the number
// selects the index: "0 - EmpNo", "1 - EmpNo + ADETPayCode", other letter case and fewer key fields
// all name the same index.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// The dictionary's spelling of an index name.
std::string FormatIndexName(int number, const std::vector<std::string>& fieldNames);

// The index number an index name selects; nothing for a name that does not start with a number
// (after leading blanks).
std::optional<int> ParseIndexNumber(std::string_view indexName);

// The field names of an IndexFieldNames text ("LOC_ID;TERM_ADDR"), trimmed, empty entries dropped.
std::vector<std::string> SplitIndexFieldNames(std::string_view text);

}  // namespace db
