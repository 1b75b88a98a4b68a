/*
 * Gives the window rules a table's state. StateOf maps a dataset state, TableState adds the
 * closed-table check, and Editing compares the dataset state directly with Edit and Insert.
 */
#include "poller/app/TableStates.h"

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
            return TTableState::Closed;
    }
}

TTableState TableState(const db::TtbTable& table) {
    // An inactive table answers Closed without its dataset state being consulted.
    return table.Active() ? StateOf(table.State()) : TTableState::Closed;
}

bool Editing(const db::TtbTable& table) {
    return table.State() == db::TDataSetState::dsEdit || table.State() == db::TDataSetState::dsInsert;
}

}  // namespace poller
