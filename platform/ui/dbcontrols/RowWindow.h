// The rows a data-aware grid shows around a table's cursor, read without disturbing the table.
//
// A table has one current row; a grid shows a window of rows around it. ReadRowsAround walks the
// cursor to the neighbouring rows and back to where it stood, with the table's controls disabled and
// its BeforeScroll/AfterScroll handlers held back, so that neither the program's handlers nor detail
// tables see the walk; Eof and Bof read afterwards as they did before. Re-enabling the controls tells
// the table's data sources once that the data set changed (the cursor and the rows are as they were);
// links that draw from the rows ask IsReadingRows and ignore that notice. A table that is editing or
// inserting is not walked: the window then holds the current row alone. Plain logic, no widgets.
#pragma once

#include <string>
#include <vector>

#include "platform/db/TtbTable.h"

namespace ui {

// One row as read: its bookmark and the display text of every field, in field order.
struct TGridRow {
    db::TBookmark Bookmark;
    std::vector<std::string> Texts;

    bool SameRow(const db::TBookmark& bookmark) const;
};

struct RowWindow {
    std::vector<TGridRow> Rows;
    int Current = -1;  // index of the cursor's row in Rows; -1 when there is none
};

// The current row of an open table as it reads now (the edit or insert buffer while editing).
TGridRow CurrentRowOf(const db::TtbTable& table);

// Up to capacity rows holding the current row, which stands at index preferred when enough rows
// lie before and after it, else as near to it as the table's ends allow.
RowWindow ReadRowsAround(db::TtbTable& table, int capacity, int preferred);

// True while ReadRowsAround walks that table.
bool IsReadingRows(const db::TtbTable* table);

// Two bookmarks of the same row.
bool SameBookmark(const db::TBookmark& a, const db::TBookmark& b);

}  // namespace ui
