/*
 * Reads and writes one BIO_EMP_MESSAGE row through a table that the caller opens and passes in.
 * FindByEmpNo positions the table and loads the row, or clears the record. Save writes into the
 * current row or appends one. Update finds the row by exact key and then saves. MessageText and
 * HasText work only on the two lines in memory.
 */
#include "poller/records/TEmployeeMessage.h"

#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"
#include "poller/records/Utils.h"

namespace poller {

// Used on a failed lookup so that no earlier employee's text remains.
void TEmployeeMessage::Clear() {
    EmpNo.clear();
    Line1.clear();
    Line2.clear();
    ClearLines = false;
    DeleteAfterSwipe = false;
}

bool TEmployeeMessage::Load(db::TtbTable& t) {
    // A closed table leaves every field as it was.
    if (!t.Active()) return false;
    EmpNo = t.FieldByName("EMPNO")->AsString();
    Line1 = t.FieldByName("LINE1")->AsString();
    Line2 = t.FieldByName("LINE2")->AsString();
    ClearLines = t.FieldByName("CLEAR_LINES")->AsBoolean();
    DeleteAfterSwipe = t.FieldByName("DELETE_AFTER_SWIPE")->AsBoolean();
    return true;
}

bool TEmployeeMessage::FindByEmpNo(const std::string& empNo, db::TtbTable& table) {
    if (!table.Active()) return false;
    const std::string wanted = rtl::Trim(empNo);
    table.SetIndexName(" 0 - EMPNO");
    table.FindNearest({wanted});
    // The stored number is compared untrimmed. The walk does not stop at a larger key, so when
    // nothing matches it runs to the end of the table.
    for (; !table.Eof(); table.Next())
        if (table.FieldByName("EMPNO")->AsString() == wanted) return Load(table);
    Clear();
    return false;
}

bool TEmployeeMessage::Save(db::TtbTable& table) {
    if (!table.Active()) return false;
    // Numbers are compared trimmed, so a current row holding " 12" is edited for EmpNo "12". An
    // empty table or another employee's row gets a new row instead.
    if (table.IsEmpty() || rtl::Trim(table.FieldByName("EMPNO")->AsString()) != rtl::Trim(EmpNo)) {
        table.Append();
        table.FieldByName("EMPNO")->SetAsString(EmpNo);
    } else {
        table.Edit();
    }
    table.FieldByName("LINE1")->SetAsString(Line1);
    table.FieldByName("LINE2")->SetAsString(Line2);
    table.FieldByName("CLEAR_LINES")->SetAsBoolean(ClearLines);
    table.FieldByName("DELETE_AFTER_SWIPE")->SetAsBoolean(DeleteAfterSwipe);
    table.Post();
    return true;
}

bool TEmployeeMessage::Update(db::TtbTable* table) {
    if (!table || !table->Active()) return false;
    table->SetIndexName(" 0 - EMPNO");
    if (!table->FindKey({EmpNo})) return false;
    return Save(*table);
}

std::string TEmployeeMessage::MessageText() const {
    // With Line1 "IN", Line2 starts at the 17th character, whatever Line1's length up to 16.
    return PadString(PadString(Line1, 16, ' ', shared::kPadRight) + Line2, 32, ' ', shared::kPadRight);
}

bool TEmployeeMessage::HasText() const {
    // Empty lines and lines of only blanks both count as no text.
    return Line1.find_first_not_of(' ') != std::string::npos || Line2.find_first_not_of(' ') != std::string::npos;
}

}  // namespace poller
