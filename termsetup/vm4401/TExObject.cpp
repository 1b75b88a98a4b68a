/*
 * Gives every record load the same first step: clear the record, then say whether the data set has
 * a row to read.
 */
#include "termsetup/vm4401/TExObject.h"

#include "platform/db/TtbTable.h"

namespace termsetup {

bool TExObject::LoadFromDataSet(db::TtbTable* dataSet) {
    Clear();
    return dataSet && dataSet->Active() && !dataSet->IsEmpty();
}

}  // namespace termsetup
