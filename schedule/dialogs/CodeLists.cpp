/*
 * Builds the item lists of the dialogs' code pickers. SourceOf picks a list's table and fields,
 * ReadCodeList formats one text per table row, and ItemCode takes the code back out of a chosen
 * text.
 */
#include "schedule/dialogs/CodeLists.h"

#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"

namespace schedule {

namespace {

// Where a list comes from. When numericCode is set, the code field is read as an integer and
// written in decimal.
struct TListSource {
    const char* table;
    const char* codeField;
    const char* textField;  // null: the code alone
    bool numericCode;
};

TListSource SourceOf(TCodeList list) {
    switch (list) {
        case TCodeList::CostCenter:
            return {"CST_CENTER", "CostCenter", "CostAbrvate", false};
        case TCodeList::Department:
            return {"DEPARTMENT", "DeptNo", "DeptAbrvate", false};
        case TCodeList::JobClass:
            return {"JOB_CLASS", "JobClass", "JobAbrvate", false};
        case TCodeList::LockInSchedule:
            return {"LOCK IN SCHEDULE", "ScheduleName", nullptr, false};
        case TCodeList::PayCode:
        // Both pay-code lists read the same table; ReadCodeList filters the advance list itself.
        case TCodeList::AdvancePayCode:
            return {"PAY_CODE", "PayCode", "PayAbrvate", false};
        case TCodeList::ZoneDifferential:
            return {"ZONE_DIFFERENTIAL", "ZoneDifNo", "ZoneDifAbbrev", true};
        case TCodeList::AutoBreak:
            return {"BREAK_LUNCH", "BreakNo", "BreakAbbrev", true};
        case TCodeList::ZoneName:
            return {"ZONE_NAME", "ZoneCodeNo", "ZoneAbbrev", true};
    }
    return {};
}

}  // namespace

std::vector<std::string> ReadCodeList(TCodeList list) {
    const TListSource source = SourceOf(list);
    const bool payCodes = list == TCodeList::PayCode || list == TCodeList::AdvancePayCode;
    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName(source.table);
    table.Open();
    std::vector<std::string> items;
    try {
        for (table.First(); !table.Eof(); table.Next()) {
            // The advance list leaves out every row whose Paytype is 2.
            if (list == TCodeList::AdvancePayCode && table.FieldByName("Paytype")->AsInteger() == 2) continue;
            std::string code = source.numericCode ? rtl::IntToStr(table.FieldByName(source.codeField)->AsInteger())
                                                  : table.FieldByName(source.codeField)->AsString();
            // The code is padded with blanks to three characters. Code "7" with abbreviation "XYZ"
            // becomes "7   XYZ", and ItemCode still gives "7" because it stops at the first blank.
            if (payCodes && code.size() < 3) code.resize(3, ' ');
            if (source.textField) code += " " + table.FieldByName(source.textField)->AsString();
            items.push_back(code);
        }
    } catch (...) {
        // The table is closed before the error is passed on.
        table.Close();
        throw;
    }
    table.Close();
    return items;
}

std::string ItemCode(const std::string& itemText) {
    const std::size_t blank = itemText.find(' ');
    return blank == std::string::npos ? std::string() : itemText.substr(0, blank);
}

}  // namespace schedule
