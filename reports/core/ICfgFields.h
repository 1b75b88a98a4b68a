// The report field catalogue: the names the user sees for the employee information fields, the columns
// of the configuration work table they map to, the codes profiles store, and the labour-distribution
// fields. One catalogue lives as long as the program; BuildFieldCatalogue refills it, so that the
// user-defined fields show their current names.
#pragma once

#include <string>
#include <vector>

namespace db {
class TtbTable;
}

namespace reports {

// A list entry pairing a text with a number (a field code, a RepId).
struct CodedName {
    std::string name;
    int code = 0;
    bool operator==(const CodedName&) const = default;
};
using CodedList = std::vector<CodedName>;

constexpr int kReportFieldCount = 24;   // codes 0 to 23
constexpr int kSortableFieldCount = 8;  // codes 0 to 7
constexpr int kLabourDate = 24, kLabourPayCode = 25, kLabourZone = 26;

// Empties the lists and fills them again: the fixed names of codes 0 to 13, the names of the ten
// user-defined fields from the first row of USER_DEFINED_NAMES (opened through userDefinedNames and closed
// again), the configuration columns and the labour-distribution fields.
void BuildFieldCatalogue(db::TtbTable& userDefinedNames);

// The entry of a code; empty for a code the catalogue does not hold.
std::string FieldDisplayName(int code);
std::string FieldColumnName(int code);
std::string LabourFieldName(int code);
// The code of the first report field with that display name (letter case ignored); -1 when none.
int FieldCodeOfName(const std::string& displayName);

// Replaces strings with the report fields 1 to 23 (1 to 7 when sortableOnly), each with its code.
void ListReportFields(CodedList& strings, bool sortableOnly);
// Replaces strings with the six labour-distribution fields and their codes.
void ListLabourFields(CodedList& strings);

}  // namespace reports
