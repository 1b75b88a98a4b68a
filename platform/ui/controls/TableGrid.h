// The table grid with locked (frozen) heading rows and columns: a custom-painted scroll area that
// scrolls by whole rows and columns, asks its owner for each shown cell's data, and lets cell kinds
// paint cells themselves on a canvas. Only the cells on screen are asked for and painted, so a grid
// of hundreds of rows by dozens of columns costs what the window shows.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/CaptionCheck.h"
#include "platform/ui/controls/GridSelection.h"

namespace ui {

class Canvas;
class TableGrid;

// What the grid decided for one cell before it is painted.
struct CellAttributes {
    QColor Color;      // background; marks the active, selected and locked cells
    QColor FontColor;  // text colour that goes with the background
    QFont Font;
    bool Active = false;
    bool Selected = false;
    bool Locked = false;
};

// A kind of cell shared by the rows or columns that use it. A handler that paints the cell sets
// done; otherwise the grid paints the cell's data as text.
class TableCell {
public:
    using OwnerDrawHandler =
        std::function<void(TableGrid& grid, Canvas& canvas, const QRect& cellRect, int row, int col,
                           const CellAttributes& attributes, const std::any& data, bool& done)>;
    OwnerDrawHandler OnOwnerDraw;
};

class TableGrid : public QAbstractScrollArea, public TCutTextSource {
    Q_OBJECT

public:
    explicit TableGrid(QWidget* parent = nullptr);
    ~TableGrid() override;

    int RowCount() const { return rowCount_; }
    void SetRowCount(int count);
    int ColCount() const { return colCount_; }
    void SetColCount(int count);
    int LockedRows() const { return lockedRows_; }
    void SetLockedRows(int count);
    int LockedCols() const { return lockedCols_; }
    void SetLockedCols(int count);

    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int height);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    // Widths and heights may also be changed by an owner-draw handler while the grid paints; the
    // grid then lays itself out again and repaints once the current pass is over.
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);

    // Which cell kind paints a cell: the row's kind when the row has one, else the column's.
    void SetRowCell(int row, TableCell* cell);
    void SetColumnCell(int col, TableCell* cell);
    TableCell* CellKind(int row, int col) const;

    // First scrolled row and column shown after the locked ones.
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int col);
    // With thumb tracking the grid scrolls while the scroll box is dragged, else when it is released.
    bool ThumbTrack() const { return thumbTrack_; }
    void SetThumbTrack(bool on);
    void MakeCellVisible(int row, int col);

    int ActiveRow() const { return activeRow_; }
    int ActiveCol() const { return activeCol_; }
    // Moves the active cell (OnSelectCell may refuse); the selection stays as it is.
    void SetActiveCell(int row, int col);

    // Clicking a locked column selects that row, clicking a locked row selects that column.
    bool RowSelection = false;
    bool ColSelection = false;
    // Ctrl+click and Ctrl+drag add rectangles to the selection.
    bool MultiSelect = true;

    bool HasSelection() const { return !selection_.Empty(); }
    int SelectionCount() const { return selection_.Count(); }
    CellRange Selection(int index) const { return selection_.At(index); }
    const std::vector<CellRange>& Selections() const { return selection_.Ranges(); }
    bool IsCellSelected(int row, int col) const { return selection_.Contains(row, col); }
    void AddSelection(const CellRange& range);
    void ClearSelections();

    QColor Color = Qt::white;
    QColor FontColor = Qt::black;
    QColor LockedColor = QColor(0xC0, 0xC0, 0xC0);
    QColor LockedFontColor = Qt::black;
    QColor SelectedColor = QColor(0x00, 0x00, 0x80);
    QColor SelectedFontColor = Qt::white;
    QColor GridLineColor = QColor(0x80, 0x80, 0x80);

    // The grid's canvas: while a cell is painted the canvas it paints on, otherwise one that measures
    // text in the grid's font.
    Canvas& GetCanvas();
    // A cell's rectangle inside the viewport, without its grid lines; empty when the cell is not shown.
    QRect CellRect(int row, int col) const;
    bool CellAt(const QPoint& viewportPos, int& row, int& col) const;
    void Invalidate();
    void InvalidateCell(int row, int col);

    // The grid's own clipboard commands: they only raise the events; the owner moves the data.
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    // The heading texts (locked cells) that the last paint could not show whole in their cells.
    std::vector<QString> CutTexts() const override { return cutHeadings_; }

    std::function<void(int row, int col, std::any& data)> OnGetCellData;
    std::function<void(int row, int col, bool& canSelect)> OnSelectCell;
    std::function<void(int row, int col)> OnActiveCellChanged;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(int oldCount, int newCount)> OnRowsChanged;
    std::function<void(int oldCount, int newCount)> OnColumnsChanged;
    std::function<void()> OnClipboardCopy;
    std::function<void()> OnClipboardCut;
    std::function<void()> OnClipboardPaste;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Span {
        int index;
        int pos;
        int size;
    };
    enum class DragMode { None, Cells, Rows, Cols };

    std::vector<Span> ShownRows() const;
    std::vector<Span> ShownCols() const;
    std::vector<int> ScrollCols() const;
    int LockedWidth() const;
    int LockedHeight() const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void LayoutChanged();
    void ClampActive();
    void UpdateScrollBars();
    void OnHorizontalScroll(int value);
    void OnVerticalScroll(int value);
    void PaintCell(QPainter& painter, int row, int col, const QRect& rect);
    bool MoveActive(int row, int col);
    void MoveByKey(int row, int col, bool extend);
    int FirstDataCol() const;
    int StepCol(int col, int direction) const;
    CellRange RowRange(int row1, int row2) const;
    CellRange ColRange(int col1, int col2) const;

    int rowCount_ = 0;
    int colCount_ = 0;
    int lockedRows_ = 0;
    int lockedCols_ = 0;
    int defaultRowHeight_ = 20;
    int defaultColWidth_ = 64;
    std::vector<int> rowHeights_;
    std::vector<int> colWidths_;
    std::vector<bool> colHidden_;
    std::vector<TableCell*> rowCells_;
    std::vector<TableCell*> colCells_;
    int topRow_ = 0;
    int leftCol_ = 0;
    bool thumbTrack_ = false;
    int activeRow_ = 0;
    int activeCol_ = 0;
    GridSelection selection_;
    int anchorRow_ = 0;
    int anchorCol_ = 0;
    DragMode dragMode_ = DragMode::None;
    bool painting_ = false;
    bool layoutDirty_ = false;
    bool syncingBars_ = false;
    Canvas* paintCanvas_ = nullptr;
    std::vector<QString> cutHeadings_;
    std::unique_ptr<Canvas> measureCanvas_;
};

}  // namespace ui
