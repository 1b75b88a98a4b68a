#include "termsetup/vm4401/TEmpTermAssignmentList.h"

#include <memory>

#include "platform/db/FilterQuote.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"

namespace termsetup {

void TEmpTermAssignmentList::LoadForEmployee(const std::string& empNo, db::TtbTable* table) {
    Clear();
    if (!table || !table->Active() || table->IsEmpty()) return;
    const std::string wanted = rtl::Trim(empNo);
    table->SetIndexName(" 2 - EMPNO");
    table->FindNearest({wanted});
    for (; !table->Eof(); table->Next()) {
        if (rtl::Trim(table->FieldByName("EMPNO")->AsString()) != wanted) continue;
        auto assignment = std::make_unique<TEmpTermAssignment>();
        assignment->LoadFromDataSet(table);
        Add(std::move(assignment));
    }
}

void TEmpTermAssignmentList::ReplaceForEmployee(const std::string& empNo, const std::vector<int>& terminals,
                                                db::TtbTable* table) {
    if (!table || !table->Active()) return;
    db::TtbDatabase* database = table->Database();
    const bool own = database && !database->InTransaction();
    if (own) database->StartTransaction();
    try {
        // The employee's own filter first: a filter left set by an earlier call (another employee) would
        // hide this employee's rows. The number is quoted, so a quote inside it cannot widen the match.
        table->SetFilter("EMPNO=" + db::QuoteFilterValue(empNo));
        table->SetFiltered(true);
        table->First();
        while (!table->IsEmpty()) table->Delete();
        for (int seqId : terminals) {
            table->Append();
            table->FieldByName("TERM_SEQ_NO")->SetAsInteger(seqId);
            table->FieldByName("EMPNO")->SetAsString(empNo);
            table->Post();
        }
        if (own) database->Commit();
    } catch (...) {
        if (table->State() != db::TDataSetState::dsBrowse) table->Cancel();
        if (own) {
            // A failed commit has ended the transaction already: its own error is the one to report.
            if (database->InTransaction()) database->Rollback();
            table->Refresh();
        }
        throw;
    }
}

}  // namespace termsetup
