/*
 * Copies chosen settings to employees through its own table cursors, which are opened beside the
 * form's cursors on the same database. For each employee, ApplyTo locates and loads the template
 * row, then, inside one transaction, edits the template fields, rewrites the message row and
 * replaces the terminal assignments before committing. On any error it cancels pending edits,
 * rolls back, re-reads the tables and rethrows, which ends Run at that employee.
 */
#include "termsetup/vm4401/TGlobalApply.h"

#include "platform/db/TtbDatabase.h"
#include "termsetup/vm4401/TEmpTermAssignmentList.h"
#include "termsetup/vm4401/TEmployeeMessage.h"
#include "termsetup/vm4401/TEmployeeTemplate.h"

namespace termsetup {

namespace {

// Session and database come from the given table, so Database() of the new cursor is the one whose
// transaction covers its edits.
void Bind(db::TtbTable& table, const db::TtbTable& like, const char* tableName, const std::string& indexName) {
    table.SetSessionName(like.SessionName());
    table.SetDatabaseName(like.DatabaseName());
    table.SetTableName(tableName);
    table.SetIndexName(indexName);
}

}  // namespace

TGlobalApply::TGlobalApply(const db::TtbTable& templates, const TGlobalChoices& choices) : choices_(choices) {
    // The template cursor takes over the form's current index, so Locate's nearest-key search runs
    // on the same key as the form.
    Bind(tblTemplate, templates, "BIO_EMP_HNDTMPL", templates.IndexName());
    tblTemplate.Open();
    if (choices_.messages) {
        Bind(tblMessage, templates, "BIO_EMP_MESSAGE", " 0 - EMPNO");
        tblMessage.Open();
    }
    if (choices_.terminals) {
        Bind(tblAssign, templates, "BIO_EMP_TERMASSIGN", " 2 - EMPNO");
        tblAssign.Open();
    }
}

TGlobalApply::~TGlobalApply() {
    // The tables close in reverse order of opening. Tables that were never opened, because their
    // box was not chosen, fail the Active test and are skipped.
    for (db::TtbTable* table : {&tblAssign, &tblMessage, &tblTemplate})
        if (table->Active()) table->Close();
}

void TGlobalApply::Run(const std::vector<std::string>& empNos, const TEmployeeTemplate& source,
                       const TEmployeeMessage& message, const std::vector<int>& terminals) {
    for (const std::string& empNo : empNos) ApplyTo(empNo, source, message, terminals);
}

void TGlobalApply::ApplyTo(const std::string& empNo, const TEmployeeTemplate& source, const TEmployeeMessage& message,
                           const std::vector<int>& terminals) {
    TEmployeeTemplate target;
    // An employee whose template cannot be found or read is skipped before any transaction starts.
    if (!TEmployeeTemplate::Locate(empNo, &tblTemplate) || !target.LoadFromDataSet(&tblTemplate)) return;

    db::TtbDatabase* database = tblTemplate.Database();
    database->StartTransaction();
    try {
        if (choices_.authority || choices_.threshold || choices_.lockOut) {
            // The row goes into edit before the values change. target holds the stored row, so
            // fields that were not chosen are written back unchanged. For example, with only the
            // threshold chosen, AUTHORITY and TIMEZONE are posted as they were loaded.
            tblTemplate.Edit();
            if (choices_.authority) target.AUTHORITY = source.AUTHORITY;
            if (choices_.threshold) target.REJECTTHRESHOLD = source.REJECTTHRESHOLD;
            if (choices_.lockOut) target.TIMEZONE = source.TIMEZONE;
            target.Save(&tblTemplate);
        }
        if (choices_.messages) {
            TEmployeeMessage own;
            own.FindByEmpNo(empNo, &tblMessage);
            // EMPNO is set from the list entry, so the saved message belongs to this employee
            // whatever FindByEmpNo left in the record.
            own.EMPNO = empNo;
            own.LINE1 = message.LINE1;
            own.LINE2 = message.LINE2;
            own.CLEAR_LINES = message.CLEAR_LINES;
            own.DELETE_AFTER_SWIPE = message.DELETE_AFTER_SWIPE;
            own.Save(&tblMessage);
        }
        if (choices_.terminals) TEmpTermAssignmentList::ReplaceForEmployee(empNo, terminals, &tblAssign);
        database->Commit();
    } catch (...) {
        // Only tables in edit or insert state are cancelled, and unopened tables are skipped.
        for (db::TtbTable* table : {&tblTemplate, &tblMessage, &tblAssign})
            if (table->Active() && table->State() != db::TDataSetState::dsBrowse) table->Cancel();
        // A failed commit has ended the transaction already: its own error is the one to report.
        if (database->InTransaction()) database->Rollback();
        // After the rollback, each open cursor is read again so that it holds the stored rows
        // rather than the abandoned ones.
        for (db::TtbTable* table : {&tblTemplate, &tblMessage, &tblAssign})
            if (table->Active()) table->Refresh();
        // Rethrowing leaves the employees after this one unchanged, because Run does not catch.
        throw;
    }
}

}  // namespace termsetup
