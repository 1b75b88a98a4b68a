// The state of a data-module table as the window's enabling rules read it.
#pragma once

#include "platform/db/TtbTable.h"
#include "poller/app/PollerRules.h"

namespace poller {

TTableState StateOf(db::TDataSetState state);
// Closed for a table that is not open.
TTableState TableState(const db::TtbTable& table);
// The table's current row is being edited or inserted.
bool Editing(const db::TtbTable& table);

}  // namespace poller
