// The state of one of the data module's tables as the window's rules read it.
#pragma once

#include "poller/app/PollerRules.h"

namespace db {
class TtbTable;
enum class TDataSetState;
}  // namespace db

namespace poller {

// Browse, Edit, Insert or SetKey by the table's state; Closed for a closed table or any other state.
TTableState StateOf(db::TDataSetState state);
TTableState StateOf(const db::TtbTable& table);
// The table's row is being edited or inserted.
bool Editing(const db::TtbTable& table);

}  // namespace poller
