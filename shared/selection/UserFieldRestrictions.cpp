/*
 * Loads a user's allowed value lists for the ten user-defined fields from ACCESS_FIELDS and tests
 * an employee's field values against them. TUserFieldReader supplies those values from the
 * employee's USER_DEFINED_FIELDS row.
 */
#include "shared/selection/UserFieldRestrictions.h"

#include "platform/rtl/StringUtils.h"
#include "shared/selection/SuiteTable.h"

namespace selection {
namespace {

// Maps a zero-based field index to its column name: 0 gives Field1, 9 gives Field10.
std::string FieldName(int field) { return "Field" + std::to_string(field + 1); }

}  // namespace

void TUserFieldRestrictions::Load(const std::string& scrambledUserId) {
    auto access = OpenSuiteTable("ACCESS_FIELDS", " 0 - UserID+Field+FieldValue");
    std::unique_ptr<db::TtbTable> fields;
    for (int field = 0; field < kUserFields; ++field) {
        std::vector<std::string>& list = lists_[field];
        list.clear();
        const int category = kFirstUserFieldCategory + field;
        // A marker row for this field's category takes that column's value from every row, so
        // repeated and empty values stay in the list.
        if (access->FindKey({scrambledUserId, category, kAllValuesMarker})) {
            // USER_DEFINED_FIELDS is opened at most once, and only when a marker row needs it.
            if (!fields) fields = OpenSuiteTable("USER_DEFINED_FIELDS");
            for (fields->First(); !fields->Eof(); fields->Next())
                list.push_back(fields->FieldByName(FieldName(field))->AsString());
            continue;
        }
        // Without a marker, the range covers every row of this user and category. Rows with an
        // empty FieldValue are dropped.
        access->SetRange({scrambledUserId, category}, {scrambledUserId, category});
        for (access->First(); !access->Eof(); access->Next()) {
            const std::string value = access->FieldByName("FieldValue")->AsString();
            if (!value.empty()) list.push_back(value);
        }
        // The range is cancelled so the next field's FindKey searches the whole table.
        access->CancelRange();
    }
}

bool TUserFieldRestrictions::Passes(const TUserFieldValues& values) const {
    for (int field = 0; field < kUserFields; ++field)
        if (!IsInList(values[field], lists_[field])) return false;
    return true;
}

bool TUserFieldRestrictions::IsInList(const std::string& value, const std::vector<std::string>& list) {
    // An employee with no value in a field is never excluded by that field.
    if (value.empty()) return true;
    const std::string trimmed = rtl::Trim(value);
    for (const std::string& entry : list)
        if (rtl::Trim(entry) == trimmed) return true;
    return false;
}

TUserFieldReader::TUserFieldReader() : table_(OpenSuiteTable("USER_DEFINED_FIELDS", " 0 - Employee Number")) {}

TUserFieldReader::~TUserFieldReader() = default;

bool TUserFieldReader::Read(const std::string& empNo, TUserFieldValues& values) {
    values = {};
    // Numbers longer than 10 characters are refused before the key search; values are already
    // cleared for every false return.
    if (empNo.empty() || empNo.size() > 10 || !table_->FindKey({empNo})) return false;
    for (int field = 0; field < kUserFields; ++field) values[field] = table_->FieldByName(FieldName(field))->AsString();
    return true;
}

}  // namespace selection
