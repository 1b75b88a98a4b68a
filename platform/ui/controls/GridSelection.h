// The table grid's selection: several rectangles of cells, the last one being the one that a drag
// or a shift-move extends. Plain logic, no widgets.
#pragma once

#include <vector>

namespace ui {

// A rectangle of cells, inclusive on all four sides, always normalised (Top <= Bottom, Left <= Right).
struct CellRange {
    int Top = 0;
    int Left = 0;
    int Bottom = 0;
    int Right = 0;

    static CellRange Span(int row1, int col1, int row2, int col2);
    bool Contains(int row, int col) const { return row >= Top && row <= Bottom && col >= Left && col <= Right; }
    bool operator==(const CellRange&) const = default;
};

class GridSelection {
public:
    void Clear() { ranges_.clear(); }
    // Adds a new rectangle, which becomes the current one.
    void Add(const CellRange& range);
    // Replaces the current rectangle (adds it when there is none).
    void SetCurrent(const CellRange& range);
    bool Empty() const { return ranges_.empty(); }
    int Count() const { return static_cast<int>(ranges_.size()); }
    const CellRange& At(int index) const { return ranges_.at(index); }
    const std::vector<CellRange>& Ranges() const { return ranges_; }
    bool Contains(int row, int col) const;
    // Drops the parts of rectangles beyond the last row or column; rectangles left empty go.
    void Clip(int rowCount, int colCount);

private:
    std::vector<CellRange> ranges_;
};

}  // namespace ui
