// The schedule editor's restrictions per user on the ten user-defined fields: one list of allowed
// values per field, from ACCESS_FIELDS categories 4 to 13.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shared/selection/Categories.h"

namespace db {
class TtbTable;
}

namespace selection {

using TUserFieldValues = std::array<std::string, kUserFields>;

class TUserFieldRestrictions {
public:
    // Loads the lists of the user: with the all-values marker row, every value the field has in
    // USER_DEFINED_FIELDS (one entry per row, empty values included); otherwise the non-empty values of
    // the user's rows of that category.
    void Load(const std::string& scrambledUserId);

    const std::vector<std::string>& List(int field) const { return lists_.at(field); }
    void SetList(int field, std::vector<std::string> values) { lists_.at(field) = std::move(values); }

    // Every value passes the list of its field.
    bool Passes(const TUserFieldValues& values) const;

    // True when value is empty; false when value is not empty and list is; otherwise true when the
    // trimmed value equals a trimmed entry of list.
    static bool IsInList(const std::string& value, const std::vector<std::string>& list);

private:
    std::array<std::vector<std::string>, kUserFields> lists_;
};

// Field1..Field10 of an employee's USER_DEFINED_FIELDS row; false (and empty values) without one.
class TUserFieldReader {
public:
    TUserFieldReader();
    ~TUserFieldReader();
    bool Read(const std::string& empNo, TUserFieldValues& values);

private:
    std::unique_ptr<db::TtbTable> table_;
};

}  // namespace selection
