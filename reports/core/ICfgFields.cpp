#include "reports/core/ICfgFields.h"

#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"

namespace reports {
namespace {

struct Catalogue {
    CodedList displayNames;
    CodedList columnNames;
    CodedList labourFields;
};

Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

std::string NameOf(const CodedList& list, int code) {
    for (const CodedName& entry : list)
        if (entry.code == code) return entry.name;
    return "";
}

constexpr const char* kFixedNames[] = {"Full Name", "Cost Center",       "Department", "Job Class",      "Employee #",
                                       "Pay Class", "Badge No",          "Payroll Id", "Telephone #",    "Hire Date",
                                       "Activity",  "Social Security #", "Birthday",   "Retirement Date"};
constexpr const char* kColumns[] = {"RptFullName", "RptCstCenter", "RptDpt",       "RptJobClass",    "RptEmpNo",
                                    "RptPayClass", "RptBadgeNo",   "RptPayrollId", "RptTelephoneNo", "RptHireDate",
                                    "RptActivity", "RptSSN",       "RptBirthDay",  "RptRetDate"};

}  // namespace

void BuildFieldCatalogue(db::TtbTable& userDefinedNames) {
    Catalogue& c = TheCatalogue();
    c.displayNames.clear();
    c.columnNames.clear();
    c.labourFields.clear();
    for (int code = 0; code < 14; ++code) c.displayNames.push_back({kFixedNames[code], code});

    userDefinedNames.Open();
    try {
        userDefinedNames.First();
        for (int n = 1; n <= 10; ++n) {
            const std::string name =
                userDefinedNames.IsEmpty()
                    ? std::string()
                    : rtl::Trim(userDefinedNames.FieldByName("Field" + std::to_string(n))->AsString());
            c.displayNames.push_back({name, 13 + n});
        }
    } catch (...) {
        userDefinedNames.Close();
        throw;
    }
    userDefinedNames.Close();

    for (int code = 0; code < 14; ++code) c.columnNames.push_back({kColumns[code], code});
    for (int n = 1; n <= 10; ++n) c.columnNames.push_back({"RptUDF" + std::to_string(n), 13 + n});

    c.labourFields = {{"Date", kLabourDate}, {"Cost Center", 1},           {"Department", 2},
                      {"Job Class", 3},      {"Pay Code", kLabourPayCode}, {"Zone", kLabourZone}};
}

std::string FieldDisplayName(int code) { return NameOf(TheCatalogue().displayNames, code); }

std::string FieldColumnName(int code) { return NameOf(TheCatalogue().columnNames, code); }

std::string LabourFieldName(int code) { return NameOf(TheCatalogue().labourFields, code); }

int FieldCodeOfName(const std::string& displayName) {
    for (const CodedName& entry : TheCatalogue().displayNames)
        if (rtl::SameText(entry.name, displayName)) return entry.code;
    return -1;
}

void ListReportFields(CodedList& strings, bool sortableOnly) {
    strings.clear();
    const int last = sortableOnly ? kSortableFieldCount - 1 : kReportFieldCount - 1;
    for (const CodedName& entry : TheCatalogue().displayNames)
        if (entry.code >= 1 && entry.code <= last) strings.push_back(entry);
}

void ListLabourFields(CodedList& strings) { strings = TheCatalogue().labourFields; }

}  // namespace reports
