/*
 * Stores the selection's rectangles as normalised spans. Add appends one, SetCurrent replaces the
 * last, and Contains and Clip go through each rectangle in turn.
 */
#include "platform/ui/controls/GridSelection.h"

#include <algorithm>

namespace ui {

CellRange CellRange::Span(int row1, int col1, int row2, int col2) {
    // The corners may come in any order: Span(5, 3, 2, 7) gives rows 2 to 5 and columns 3 to 7.
    return CellRange{std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

void GridSelection::Add(const CellRange& range) {
    ranges_.push_back(CellRange::Span(range.Top, range.Left, range.Bottom, range.Right));
}

void GridSelection::SetCurrent(const CellRange& range) {
    if (ranges_.empty()) {
        Add(range);
        return;
    }
    ranges_.back() = CellRange::Span(range.Top, range.Left, range.Bottom, range.Right);
}

bool GridSelection::Contains(int row, int col) const {
    return std::any_of(ranges_.begin(), ranges_.end(), [&](const CellRange& r) { return r.Contains(row, col); });
}

void GridSelection::Clip(int rowCount, int colCount) {
    std::vector<CellRange> kept;
    for (CellRange r : ranges_) {
        // Only the bottom and right sides are cut. With rowCount 3, a rectangle over rows 1 to 6
        // keeps rows 1 to 2, and one over rows 4 to 6 is dropped.
        r.Bottom = std::min(r.Bottom, rowCount - 1);
        r.Right = std::min(r.Right, colCount - 1);
        if (r.Top <= r.Bottom && r.Left <= r.Right) kept.push_back(r);
    }
    ranges_ = std::move(kept);
}

}  // namespace ui
