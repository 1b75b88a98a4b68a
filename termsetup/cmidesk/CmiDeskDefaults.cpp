#include "termsetup/cmidesk/CmiDeskDefaults.h"

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"

namespace termsetup {

namespace {

constexpr const char* kDatabase = "Time & Attendance";

void OpenTable(db::TtbTable& table, const std::string& tableName) {
    table.SetDatabaseName(kDatabase);
    table.SetTableName(tableName);
    table.SetReadOnly(true);
    table.Open();
}

}  // namespace

std::string CompanyPromptText() {
    db::TtbTable sysConfig;
    OpenTable(sysConfig, "SYS_CONFIG");
    sysConfig.First();
    std::string text = sysConfig.Eof() ? std::string() : sysConfig.FieldByName("CompName")->AsString();
    sysConfig.Close();
    return rtl::Trim(text);
}

std::string MainPromptNote(const std::string& companyName) {
    constexpr int kPromptWidth = 16;
    if (static_cast<int>(companyName.size()) <= kPromptWidth) return {};
    return "The company name \"" + companyName + "\" is longer than the " + std::to_string(kPromptWidth) +
           " characters of a prompt: the terminal shows \"" + rtl::Copy(companyName, 1, kPromptWidth) + "\".";
}

int TableRows(const std::string& tableName) {
    db::TtbTable table;
    OpenTable(table, tableName);
    const int rows = table.RecordCount();
    table.Close();
    return rows;
}

int SupervisorRows() {
    db::TtbTable employees;
    OpenTable(employees, "EMP_MASTER");
    int supervisors = 0;
    for (employees.First(); !employees.Eof(); employees.Next())
        if (rtl::Trunc(employees.FieldByName("BaseRate")->AsFloat()) != 0) ++supervisors;
    employees.Close();
    return supervisors;
}

std::string StartFile(const std::vector<std::string>& parameters) {
    if (parameters.size() >= 2 && parameters[0] == "L") return parameters[1];
    return {};
}

}  // namespace termsetup
