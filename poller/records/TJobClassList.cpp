/*
 * Reads each JOB_CLASS row into a TJobClass record, one record per row.
 */
#include "poller/records/TJobClassList.h"

#include "poller/records/ReferenceList.h"

namespace poller {

// Always answers true and does not check whether the table is open.
bool TJobClass::Load(db::TtbTable& t) {
    JobClass = t.FieldByName("JobClass")->AsString();
    JobAbrvate = t.FieldByName("JobAbrvate")->AsString();
    JobDescrip = t.FieldByName("JobDescrip")->AsString();
    RateType = t.FieldByName("RateType")->AsInteger();
    RateAmount = t.FieldByName("RateAmount")->AsFloat();
    return true;
}

void TJobClassList::Load() {
    TExtList<TJobClass>::Load();
    LoadTableRows<TJobClass>(*this, "JOB_CLASS", " 0 - JobClass");
}

}  // namespace poller
