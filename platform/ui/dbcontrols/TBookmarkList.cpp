#include "platform/ui/dbcontrols/TBookmarkList.h"

#include <algorithm>

#include "platform/ui/dbcontrols/RowWindow.h"

namespace ui {

namespace {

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

void TBookmarkList::Delete() {
    db::TtbTable* table = OpenTable(DataSet);
    if (!table) return;
    // The list shrinks row by row, so that a failing delete leaves the rows not yet deleted selected.
    table->DisableControls();
    try {
        while (!items_.empty()) {
            table->GotoBookmark(items_.front());
            table->Delete();
            items_.erase(items_.begin());
        }
    } catch (...) {
        table->EnableControls();
        Changed();
        throw;
    }
    table->EnableControls();
    Changed();
}

void TBookmarkList::Changed() {
    if (OnChange) OnChange();
}

}  // namespace ui
