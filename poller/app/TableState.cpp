/*
 * Maps a data-module table's dataset state onto the window rules' TTableState. A closed table
 * reads as Closed whatever its dataset state, and Editing is true only for Edit and Insert.
 */
#include "poller/app/TableState.h"

#include "platform/db/TtbTable.h"

namespace poller {

TTableState StateOf(db::TDataSetState state) {
    switch (state) {
        case db::TDataSetState::dsBrowse:
            return TTableState::Browse;
        case db::TDataSetState::dsEdit:
            return TTableState::Edit;
        case db::TDataSetState::dsInsert:
            return TTableState::Insert;
        case db::TDataSetState::dsSetKey:
            return TTableState::SetKey;
        default:
            // Any dataset state beyond these four reads as Closed, which turns the record commands
            // off.
            return TTableState::Closed;
    }
}

TTableState StateOf(const db::TtbTable& table) { return table.Active() ? StateOf(table.State()) : TTableState::Closed; }

bool Editing(const db::TtbTable& table) {
    const TTableState state = StateOf(table);
    return state == TTableState::Edit || state == TTableState::Insert;
}

}  // namespace poller
