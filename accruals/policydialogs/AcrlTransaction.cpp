#include "accruals/policydialogs/AcrlTransaction.h"

#include "accruals/engine/AccrualDataModule.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbSession.h"
#include "platform/db/TtbTable.h"

namespace accruals {

AcrlTransaction::AcrlTransaction(TAccrualDataModule& dm)
    : dm_(dm), database_(db::Sessions(dm.tblAcrlPol.SessionName()).OpenDatabase(dm.tblAcrlPol.DatabaseName())) {
    if (!database_.InTransaction()) {
        database_.StartTransaction();
        owner_ = true;
    }
}

AcrlTransaction::~AcrlTransaction() {
    if (!done_) {
        try {
            Rollback();
        } catch (...) {
            // A destructor cannot report; the engine aborts an unfinished transaction when the client ends.
        }
    }
}

void AcrlTransaction::Commit() {
    done_ = true;
    if (owner_) database_.Commit();
}

void AcrlTransaction::Rollback() {
    done_ = true;
    if (!owner_) return;
    // Every component that shares the database: a control or a dialog may have left one in edit or insert
    // state, and each may stand on a row the rollback took away.
    db::TtbTable* const tables[] = {
        &dm_.tblAcrlPol,    &dm_.tblAcrlAppl,    &dm_.tblAcrlDet,      &dm_.tblAcrlHist,
        &dm_.tblAcrlRules,  &dm_.tblEmpPolicy,   &dm_.tblEmpPolicyAll, &dm_.tblAcrlPayCode,
        &dm_.tblAcrlPrev,   &dm_.tblMyAcrlDet,   &dm_.tblMyAcrlRules,  &dm_.tblHoursToAward,
        &dm_.tblRuleRepeat, &dm_.tblNewFeatures, &dm_.tblEmpMaster,    &dm_.tblNoIntervalHrs};
    for (db::TtbTable* table : tables)
        if (table->Active() && table->State() != db::TDataSetState::dsBrowse) table->Cancel();
    database_.Rollback();
    for (db::TtbTable* table : tables)
        if (table->Active()) table->Refresh();
}

}  // namespace accruals
