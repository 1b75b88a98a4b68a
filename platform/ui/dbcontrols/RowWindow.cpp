#include "platform/ui/dbcontrols/RowWindow.h"

#include <algorithm>

#include "platform/db/TField.h"

namespace ui {

namespace {

std::vector<const db::TtbTable*>& TablesBeingRead() {
    static std::vector<const db::TtbTable*> tables;
    return tables;
}

// Holds the scroll handlers back and the controls disabled for the walk. Finish puts the cursor
// back and re-enables the controls, whose notice may run the program's handlers and so may raise; a
// walk that did not finish (a step raised) puts back what it can in its destructor.
class Walk {
public:
    explicit Walk(db::TtbTable& table)
        : table_(table), bookmark_(table.GetBookmark()), bof_(table.Bof()), eof_(table.Eof()) {
        TablesBeingRead().push_back(&table_);
        std::swap(beforeScroll_, table_.BeforeScroll);
        std::swap(afterScroll_, table_.AfterScroll);
        table_.DisableControls();
    }
    ~Walk() {
        if (finished_) return;
        try {
            Return();
        } catch (...) {
            // The row vanished under the walk (another client deleted it): the cursor stays on a
            // neighbour; the first error is the one the caller sees.
        }
        RestoreHandlers();
        try {
            table_.EnableControls();
        } catch (...) {
            // Same: the walk's own error is on its way out.
        }
        Leave();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    void Return() {
        table_.GotoBookmark(bookmark_);
        if (eof_) table_.Next();
        if (bof_) table_.Prior();
    }

    void Finish() {
        Return();
        finished_ = true;
        RestoreHandlers();
        try {
            table_.EnableControls();
        } catch (...) {
            Leave();
            throw;
        }
        Leave();
    }

private:
    void RestoreHandlers() {
        std::swap(beforeScroll_, table_.BeforeScroll);
        std::swap(afterScroll_, table_.AfterScroll);
    }
    void Leave() {
        auto& tables = TablesBeingRead();
        tables.erase(std::find(tables.begin(), tables.end(), &table_));
    }

    db::TtbTable& table_;
    db::TBookmark bookmark_;
    bool bof_;
    bool eof_;
    bool finished_ = false;
    db::TDataSetNotifyEvent beforeScroll_;
    db::TDataSetNotifyEvent afterScroll_;
};

}  // namespace

bool SameBookmark(const db::TBookmark& a, const db::TBookmark& b) {
    return a.record == b.record && a.position == b.position;
}

bool TGridRow::SameRow(const db::TBookmark& bookmark) const { return SameBookmark(Bookmark, bookmark); }

TGridRow CurrentRowOf(const db::TtbTable& table) {
    TGridRow row;
    if (!table.Active() || (table.IsEmpty() && table.State() != db::TDataSetState::dsInsert)) return row;
    if (!table.IsEmpty()) row.Bookmark = table.GetBookmark();
    row.Texts.reserve(table.FieldCount());
    for (int i = 0; i < table.FieldCount(); ++i) row.Texts.push_back(table.Fields(i)->AsString());
    return row;
}

RowWindow ReadRowsAround(db::TtbTable& table, int capacity, int preferred) {
    RowWindow window;
    if (!table.Active() || capacity < 1) return window;
    if (table.State() != db::TDataSetState::dsBrowse) {
        if (table.State() == db::TDataSetState::dsInsert || !table.IsEmpty()) {
            window.Rows.push_back(CurrentRowOf(table));
            window.Current = 0;
        }
        return window;
    }
    if (table.IsEmpty()) return window;
    preferred = std::clamp(preferred, 0, capacity - 1);
    TGridRow current = CurrentRowOf(table);
    std::vector<TGridRow> after;
    std::vector<TGridRow> before;
    {
        Walk walk(table);
        while (static_cast<int>(after.size()) < capacity - 1) {
            table.Next();
            if (table.Eof()) break;
            after.push_back(CurrentRowOf(table));
        }
        // Rows before the current one: as many as its preferred place asks for, more when the rows
        // after it do not fill the window.
        const int wanted = std::max(preferred, capacity - 1 - static_cast<int>(after.size()));
        if (wanted > 0) {
            walk.Return();
            while (static_cast<int>(before.size()) < wanted) {
                table.Prior();
                if (table.Bof()) break;
                before.push_back(CurrentRowOf(table));
            }
        }
        walk.Finish();
    }
    const int afterCount = std::min(static_cast<int>(after.size()), capacity - 1 - static_cast<int>(before.size()));
    window.Rows.assign(std::make_move_iterator(before.rbegin()), std::make_move_iterator(before.rend()));
    window.Current = static_cast<int>(window.Rows.size());
    window.Rows.push_back(std::move(current));
    window.Rows.insert(window.Rows.end(), std::make_move_iterator(after.begin()),
                       std::make_move_iterator(after.begin() + afterCount));
    return window;
}

bool IsReadingRows(const db::TtbTable* table) {
    const auto& tables = TablesBeingRead();
    return std::find(tables.begin(), tables.end(), table) != tables.end();
}

}  // namespace ui
