// The rows a multi-select grid has selected, kept as bookmarks of its data set.
#pragma once

#include <functional>
#include <vector>

#include "platform/db/TtbTable.h"

namespace ui {

class TBookmarkList {
public:
    TBookmarkList() = default;
    TBookmarkList(const TBookmarkList&) = delete;
    TBookmarkList& operator=(const TBookmarkList&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    // In the order the rows were selected.
    const db::TBookmark& Items(int index) const { return items_.at(index); }
    bool Find(const db::TBookmark& bookmark) const;
    // The data set's current row is among the selected ones; setting it selects or deselects that row.
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool value);
    void Select(const db::TBookmark& bookmark, bool value);
    void Clear();
    // Selects every row of the data set, first to last, in place of the present selection (one change).
    void SelectAll();
    // Deletes every selected row from the data set and empties the list.
    void Delete();

    // Set by the grid.
    std::function<db::TtbTable*()> DataSet;
    std::function<void()> OnChange;

private:
    void Changed();
    std::vector<db::TBookmark> items_;
};

}  // namespace ui
