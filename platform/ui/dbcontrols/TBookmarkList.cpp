/*
 * Keeps a grid's selected rows as a vector of bookmarks in the order they were selected, compared
 * with SameBookmark, and reaches the data set only through the DataSet callback the grid sets.
 * Changes end in Changed, which runs OnChange so the grid can repaint; Select and Clear skip it
 * when nothing would change. SelectAll and Delete walk the table with its controls disabled and
 * re-enable them both when they finish and when a step raises, reporting the change either way.
 */
#include "platform/ui/dbcontrols/TBookmarkList.h"

#include <algorithm>

#include "platform/ui/dbcontrols/RowWindow.h"

namespace ui {

namespace {

// Answers the table only when the callback is set and gives an open table with at least one row; a
// closed or empty table gives null, so the callers below leave the list alone (SelectAll still
// empties it).
db::TtbTable* OpenTable(const std::function<db::TtbTable*()>& dataSet) {
    db::TtbTable* table = dataSet ? dataSet() : nullptr;
    return table && table->Active() && !table->IsEmpty() ? table : nullptr;
}

}  // namespace

bool TBookmarkList::Find(const db::TBookmark& bookmark) const {
    return std::any_of(items_.begin(), items_.end(), [&](const db::TBookmark& b) { return SameBookmark(b, bookmark); });
}

bool TBookmarkList::CurrentRowSelected() const {
    db::TtbTable* table = OpenTable(DataSet);
    return table && Find(table->GetBookmark());
}

void TBookmarkList::SetCurrentRowSelected(bool value) {
    if (db::TtbTable* table = OpenTable(DataSet)) Select(table->GetBookmark(), value);
}

void TBookmarkList::Select(const db::TBookmark& bookmark, bool value) {
    // An invalid bookmark is ignored, and so is a request that matches the present state, which
    // keeps duplicates out of the list and spares a needless OnChange.
    if (!bookmark.Valid() || Find(bookmark) == value) return;
    if (value)
        items_.push_back(bookmark);
    else
        items_.erase(std::remove_if(items_.begin(), items_.end(),
                                    [&](const db::TBookmark& b) { return SameBookmark(b, bookmark); }),
                     items_.end());
    Changed();
}

void TBookmarkList::Clear() {
    if (items_.empty()) return;
    items_.clear();
    Changed();
}

void TBookmarkList::SelectAll() {
    // The old selection goes before the walk, so a closed or empty table leaves the list empty and
    // the change is still reported.
    items_.clear();
    if (db::TtbTable* table = OpenTable(DataSet)) {
        // Every row is new to the list: no search for it (which would make a large table's walk quadratic).
        table->DisableControls();
        try {
            for (table->First(); !table->Eof(); table->Next()) items_.push_back(table->GetBookmark());
        } catch (...) {
            // Rows reached before the failure stay selected; controls come back and the change is
            // reported before the error goes on.
            table->EnableControls();
            Changed();
            throw;
        }
        table->EnableControls();
    }
    Changed();
}

void TBookmarkList::Delete() {
    db::TtbTable* table = OpenTable(DataSet);
    if (!table) return;
    // A failing delete leaves the rows not yet deleted selected.
    std::size_t deleted = 0;
    table->DisableControls();
    try {
        for (; deleted < items_.size(); ++deleted) {
            table->GotoBookmark(items_[deleted]);
            table->Delete();
        }
    } catch (...) {
        // Bookmarks before index deleted are rows already gone; e.g. three selected and the second
        // Delete raising: deleted is 1, only the first bookmark is erased and the other two stay.
        items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(deleted));
        table->EnableControls();
        Changed();
        throw;
    }
    items_.clear();
    table->EnableControls();
    Changed();
}

void TBookmarkList::Changed() {
    if (OnChange) OnChange();
}

}  // namespace ui
