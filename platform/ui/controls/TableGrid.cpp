/*
 * Paints a scrollable grid whose leading locked rows and columns stay in place while the rest
 * scroll by whole rows and columns, with hidden columns, a multi-range selection and an active
 * cell. The grid holds no cell values: each paint asks OnGetCellData for a cell's value, then the
 * cell kind's OnOwnerDraw or the default text drawing paints it. The scroll position lives in
 * topRow_ and leftCol_. UpdateScrollBars clamps both and maps them onto the bars' values, and the
 * bars' handlers map back. Layout changes made during painting are held in layoutDirty_ until
 * paintEvent ends.
 */
#include "platform/ui/controls/TableGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <string>

#include "platform/ui/controls/Canvas.h"
#include "platform/ui/controls/Events.h"

namespace ui {

namespace {

// The first index from which the sizes up to the end fit into the available space; the last index
// when not even that one fits.
int MaxStartIndex(const std::vector<int>& sizes, int available) {
    // Example: sizes 20, 30, 40 with 75 available gives 1, since 40 + 30 fits and adding 20 does
    // not; with 30 available even 40 fails, and the loop's starting value is cut to the last
    // index, 2.
    if (sizes.empty()) return 0;
    int used = 0;
    int start = static_cast<int>(sizes.size());
    for (int i = static_cast<int>(sizes.size()) - 1; i >= 0; --i) {
        used += sizes[i];
        if (used > available) break;
        start = i;
    }
    return std::min(start, static_cast<int>(sizes.size()) - 1);
}

// Only string types give text; any other type, or no value, draws an empty cell.
QString DataText(const std::any& data) {
    if (const auto* text = std::any_cast<QString>(&data)) return *text;
    if (const auto* text = std::any_cast<std::string>(&data)) return QString::fromStdString(*text);
    if (const auto* text = std::any_cast<const char*>(&data)) return QString::fromUtf8(*text);
    return {};
}

}  // namespace

TableGrid::TableGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setTracking(thumbTrack_);
    verticalScrollBar()->setTracking(thumbTrack_);
    // Bar values count rows and columns, so one step moves by one row or column.
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TableGrid::OnHorizontalScroll);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TableGrid::OnVerticalScroll);
}

TableGrid::~TableGrid() = default;

void TableGrid::SetRowCount(int count) {
    // A negative count is taken as 0.
    count = std::max(0, count);
    const int old = rowCount_;
    if (count == old) return;
    rowCount_ = count;
    // New rows take the default height and no row cell kind; shrinking drops the trailing entries.
    rowHeights_.resize(count, defaultRowHeight_);
    rowCells_.resize(count, nullptr);
    // The selection and active cell are trimmed before the layout and the event, so handlers of
    // OnRowsChanged see valid state.
    selection_.Clip(rowCount_, colCount_);
    ClampActive();
    LayoutChanged();
    Fire(OnRowsChanged, old, count);
}

void TableGrid::SetColCount(int count) {
    count = std::max(0, count);
    const int old = colCount_;
    if (count == old) return;
    colCount_ = count;
    colWidths_.resize(count, defaultColWidth_);
    colHidden_.resize(count, false);
    colCells_.resize(count, nullptr);
    selection_.Clip(rowCount_, colCount_);
    ClampActive();
    LayoutChanged();
    Fire(OnColumnsChanged, old, count);
}

void TableGrid::SetLockedRows(int count) {
    lockedRows_ = std::max(0, count);
    ClampActive();
    LayoutChanged();
}

void TableGrid::SetLockedCols(int count) {
    lockedCols_ = std::max(0, count);
    ClampActive();
    LayoutChanged();
}

void TableGrid::ClampActive() {
    // The active cell stays among the data cells while there are any; no event, as nobody moved it.
    activeRow_ = std::clamp(activeRow_, std::min(lockedRows_, std::max(0, rowCount_ - 1)), std::max(0, rowCount_ - 1));
    activeCol_ = std::clamp(activeCol_, std::min(lockedCols_, std::max(0, colCount_ - 1)), std::max(0, colCount_ - 1));
}

void TableGrid::SetDefaultRowHeight(int height) {
    defaultRowHeight_ = std::max(1, height);
    // Every row is reset to the new height, replacing heights set one by one.
    std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
    LayoutChanged();
}

void TableGrid::SetDefaultColWidth(int width) {
    defaultColWidth_ = std::max(1, width);
    std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
    LayoutChanged();
}

// at() throws std::out_of_range for a column outside the grid; the setters below use it too,
// before any change.
int TableGrid::ColWidth(int col) const { return colWidths_.at(col); }

void TableGrid::SetColWidth(int col, int width) {
    width = std::max(1, width);
    if (colWidths_.at(col) == width) return;
    colWidths_[col] = width;
    LayoutChanged();
}

int TableGrid::RowHeight(int row) const { return rowHeights_.at(row); }

void TableGrid::SetRowHeight(int row, int height) {
    height = std::max(1, height);
    if (rowHeights_.at(row) == height) return;
    rowHeights_[row] = height;
    LayoutChanged();
}

bool TableGrid::ColHidden(int col) const { return colHidden_.at(col); }

void TableGrid::SetColHidden(int col, bool hidden) {
    if (colHidden_.at(col) == hidden) return;
    colHidden_[col] = hidden;
    LayoutChanged();
}

void TableGrid::SetRowCell(int row, TableCell* cell) {
    rowCells_.at(row) = cell;
    Invalidate();
}

void TableGrid::SetColumnCell(int col, TableCell* cell) {
    colCells_.at(col) = cell;
    Invalidate();
}

TableCell* TableGrid::CellKind(int row, int col) const {
    // A row's cell kind takes precedence over its column's; with neither, the result is null and
    // default drawing applies.
    if (row >= 0 && row < rowCount_ && rowCells_[row]) return rowCells_[row];
    if (col >= 0 && col < colCount_) return colCells_[col];
    return nullptr;
}

void TableGrid::SetTopRow(int row) {
    // The top row is kept between the first data row and the last position from which the
    // remaining rows still fill the view.
    const int top = std::clamp(row, lockedRows_, std::max(lockedRows_, MaxTopRow()));
    if (top == topRow_) return;
    topRow_ = top;
    UpdateScrollBars();
    Invalidate();
}

void TableGrid::SetLeftCol(int col) {
    const std::vector<int> cols = ScrollCols();
    if (cols.empty()) return;
    // A hidden column stands for the next shown one.
    auto it = std::lower_bound(cols.begin(), cols.end(), col);
    int left = it == cols.end() ? cols.back() : *it;
    left = std::min(left, MaxLeftCol());
    if (left == leftCol_) return;
    leftCol_ = left;
    UpdateScrollBars();
    Invalidate();
}

void TableGrid::SetThumbTrack(bool on) {
    thumbTrack_ = on;
    horizontalScrollBar()->setTracking(on);
    verticalScrollBar()->setTracking(on);
}

void TableGrid::MakeCellVisible(int row, int col) {
    if (row >= lockedRows_ && row < rowCount_) {
        if (row < topRow_) {
            SetTopRow(row);
        } else {
            // From the target row, earlier rows are added while they fit, giving the lowest top
            // row that still shows it. Example: rows 20 high, 70 available, row 10: rows 10, 9 and
            // 8 use 60, row 7 would make 80, so the top becomes 8. The view only scrolls forward
            // here, as a top already at or past that row shows the cell.
            const int available = viewport()->height() - LockedHeight();
            int top = row;
            int used = rowHeights_[row];
            while (top - 1 >= lockedRows_ && used + rowHeights_[top - 1] <= available) used += rowHeights_[--top];
            if (top > topRow_) SetTopRow(top);
        }
    }
    if (col >= lockedCols_ && col < colCount_ && !colHidden_[col]) {
        if (col < leftCol_) {
            SetLeftCol(col);
        } else {
            // The same search runs over shown scrollable columns only, so hidden columns add no
            // width.
            const int available = viewport()->width() - LockedWidth();
            const std::vector<int> cols = ScrollCols();
            auto pos = std::lower_bound(cols.begin(), cols.end(), col) - cols.begin();
            int used = colWidths_[col];
            while (pos - 1 >= 0 && used + colWidths_[cols[pos - 1]] <= available) used += colWidths_[cols[--pos]];
            if (cols[pos] > leftCol_) SetLeftCol(cols[pos]);
        }
    }
}

void TableGrid::SetActiveCell(int row, int col) { MoveActive(row, col); }

bool TableGrid::MoveActive(int row, int col) {
    if (row < 0 || row >= rowCount_ || col < 0 || col >= colCount_) return false;
    // Staying on the same cell counts as success without events.
    if (row == activeRow_ && col == activeCol_) return true;
    bool canSelect = true;
    // Handlers may set canSelect to false to keep the active cell where it is.
    Fire(OnSelectCell, row, col, canSelect);
    if (!canSelect) return false;
    activeRow_ = row;
    activeCol_ = col;
    Invalidate();
    Fire(OnActiveCellChanged, row, col);
    return true;
}

void TableGrid::AddSelection(const CellRange& range) {
    selection_.Add(range);
    selection_.Clip(rowCount_, colCount_);
    Invalidate();
}

void TableGrid::ClearSelections() {
    selection_.Clear();
    Invalidate();
}

Canvas& TableGrid::GetCanvas() {
    // During a paint pass the canvas of the cell being drawn is returned; otherwise a measuring
    // canvas is created once and given the current font on each call.
    if (paintCanvas_) return *paintCanvas_;
    if (!measureCanvas_) measureCanvas_ = std::make_unique<Canvas>(font());
    measureCanvas_->Font = font();
    return *measureCanvas_;
}

QRect TableGrid::CellRect(int row, int col) const {
    const auto rows = ShownRows();
    const auto cols = ShownCols();
    auto r = std::find_if(rows.begin(), rows.end(), [&](const Span& s) { return s.index == row; });
    auto c = std::find_if(cols.begin(), cols.end(), [&](const Span& s) { return s.index == col; });
    if (r == rows.end() || c == cols.end()) return {};
    // Only shown cells have a rect; the width and height leave out the grid line, which
    // InvalidateCell adds back.
    return QRect(c->pos, r->pos, c->size - 1, r->size - 1);
}

// Coordinates are viewport pixels; only shown rows and columns are hit, so a point beyond the last
// cell gives false and leaves row and col unchanged.
bool TableGrid::CellAt(const QPoint& pos, int& row, int& col) const {
    const auto rows = ShownRows();
    const auto cols = ShownCols();
    auto r = std::find_if(rows.begin(), rows.end(),
                          [&](const Span& s) { return pos.y() >= s.pos && pos.y() < s.pos + s.size; });
    auto c = std::find_if(cols.begin(), cols.end(),
                          [&](const Span& s) { return pos.x() >= s.pos && pos.x() < s.pos + s.size; });
    if (r == rows.end() || c == cols.end()) return false;
    row = r->index;
    col = c->index;
    return true;
}

void TableGrid::Invalidate() {
    // While a pass runs, requests are dropped and that pass paints the current state.
    if (!painting_) viewport()->update();
}

void TableGrid::InvalidateCell(int row, int col) {
    const QRect rect = CellRect(row, col);
    if (!rect.isEmpty() && !painting_) viewport()->update(rect.adjusted(0, 0, 1, 1));
}

void TableGrid::CopyToClipboard() { Fire(OnClipboardCopy); }
void TableGrid::CutToClipboard() { Fire(OnClipboardCut); }
void TableGrid::PasteFromClipboard() { Fire(OnClipboardPaste); }

std::vector<TableGrid::Span> TableGrid::ShownRows() const {
    std::vector<Span> spans;
    const int height = viewport()->height();
    int y = 0;
    // Locked rows come first from the top edge, then scrolled rows from topRow_; once y reaches
    // the viewport height no more rows are added, so the last one may be only partly shown.
    for (int r = 0; r < std::min(lockedRows_, rowCount_) && y < height; ++r) {
        spans.push_back({r, y, rowHeights_[r]});
        y += rowHeights_[r];
    }
    for (int r = std::max(topRow_, lockedRows_); r < rowCount_ && y < height; ++r) {
        spans.push_back({r, y, rowHeights_[r]});
        y += rowHeights_[r];
    }
    return spans;
}

std::vector<TableGrid::Span> TableGrid::ShownCols() const {
    std::vector<Span> spans;
    const int width = viewport()->width();
    int x = 0;
    for (int c = 0; c < std::min(lockedCols_, colCount_) && x < width; ++c) {
        if (colHidden_[c]) continue;
        spans.push_back({c, x, colWidths_[c]});
        x += colWidths_[c];
    }
    for (int c = std::max(leftCol_, lockedCols_); c < colCount_ && x < width; ++c) {
        if (colHidden_[c]) continue;
        spans.push_back({c, x, colWidths_[c]});
        x += colWidths_[c];
    }
    return spans;
}

// Ascending order of the data columns that are not hidden; the lower_bound searches rely on it.
std::vector<int> TableGrid::ScrollCols() const {
    std::vector<int> cols;
    for (int c = lockedCols_; c < colCount_; ++c)
        if (!colHidden_[c]) cols.push_back(c);
    return cols;
}

int TableGrid::LockedWidth() const {
    int width = 0;
    for (int c = 0; c < std::min(lockedCols_, colCount_); ++c)
        if (!colHidden_[c]) width += colWidths_[c];
    return width;
}

int TableGrid::LockedHeight() const {
    int height = 0;
    for (int r = 0; r < std::min(lockedRows_, rowCount_); ++r) height += rowHeights_[r];
    return height;
}

int TableGrid::MaxTopRow() const {
    if (rowCount_ <= lockedRows_) return lockedRows_;
    std::vector<int> heights(rowHeights_.begin() + lockedRows_, rowHeights_.end());
    // The start is searched among the data rows only, then offset by the locked rows, e.g. 2
    // locked rows and a start of 5 give row 7.
    return lockedRows_ + MaxStartIndex(heights, viewport()->height() - LockedHeight());
}

int TableGrid::MaxLeftCol() const {
    const std::vector<int> cols = ScrollCols();
    if (cols.empty()) return lockedCols_;
    std::vector<int> widths;
    widths.reserve(cols.size());
    for (int c : cols) widths.push_back(colWidths_[c]);
    // The result is a column index, not a position in ScrollCols.
    return cols[MaxStartIndex(widths, viewport()->width() - LockedWidth())];
}

void TableGrid::LayoutChanged() {
    // During painting only note it: the pass ends first, then the grid lays out and repaints.
    if (painting_) {
        layoutDirty_ = true;
        return;
    }
    UpdateScrollBars();
    viewport()->update();
}

void TableGrid::UpdateScrollBars() {
    // setRange and setValue below emit valueChanged; this flag keeps the handlers from writing
    // back into topRow_ and leftCol_.
    syncingBars_ = true;
    // Keep the first scrolled row and column valid for the current counts, sizes and hidden columns.
    topRow_ = std::clamp(topRow_, lockedRows_, std::max(lockedRows_, MaxTopRow()));
    const std::vector<int> cols = ScrollCols();
    if (cols.empty()) {
        leftCol_ = lockedCols_;
    } else {
        auto it = std::lower_bound(cols.begin(), cols.end(), leftCol_);
        // A hidden left column moves on to the next shown one, as in SetLeftCol.
        leftCol_ = std::min(it == cols.end() ? cols.back() : *it, MaxLeftCol());
    }
    const int maxTop = MaxTopRow() - lockedRows_;
    verticalScrollBar()->setRange(0, std::max(0, maxTop));
    // The page step counts scrolled rows in view, a partly shown last row included.
    verticalScrollBar()->setPageStep(std::max(1, static_cast<int>(ShownRows().size()) - lockedRows_));
    verticalScrollBar()->setValue(topRow_ - lockedRows_);
    if (cols.empty()) {
        horizontalScrollBar()->setRange(0, 0);
    } else {
        // The horizontal value is a position in ScrollCols, not a column index, so hidden columns
        // take no scroll step.
        const int maxLeft = static_cast<int>(std::lower_bound(cols.begin(), cols.end(), MaxLeftCol()) - cols.begin());
        horizontalScrollBar()->setRange(0, maxLeft);
        horizontalScrollBar()->setPageStep(std::max(1, static_cast<int>(ShownCols().size()) - lockedCols_));
        horizontalScrollBar()->setValue(
            static_cast<int>(std::lower_bound(cols.begin(), cols.end(), leftCol_) - cols.begin()));
    }
    syncingBars_ = false;
}

void TableGrid::OnHorizontalScroll(int value) {
    if (syncingBars_) return;
    const std::vector<int> cols = ScrollCols();
    // The value indexes ScrollCols; anything outside it is ignored.
    if (value < 0 || value >= static_cast<int>(cols.size())) return;
    leftCol_ = cols[value];
    viewport()->update();
}

void TableGrid::OnVerticalScroll(int value) {
    if (syncingBars_) return;
    topRow_ = lockedRows_ + value;
    viewport()->update();
}

void TableGrid::scrollContentsBy(int, int) {
    // Scrolling is by whole rows and columns through the scroll bars' values; nothing to move here.
}

void TableGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The viewport size sets how far the view may scroll, so bounds and bar ranges follow it.
    UpdateScrollBars();
}

void TableGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const auto rows = ShownRows();
    const auto cols = ShownCols();
    // The spans are computed before this flag is set; from here changes made by drawing handlers
    // are deferred.
    painting_ = true;
    layoutDirty_ = false;
    // Filled from locked cells' canvases during this pass, so it lists only texts of headings
    // drawn in this pass.
    cutHeadings_.clear();
    int right = 0;
    int bottom = 0;
    for (const Span& r : rows) {
        for (const Span& c : cols) PaintCell(painter, r.index, c.index, QRect(c.pos, r.pos, c.size, r.size));
        bottom = r.pos + r.size;
    }
    if (!cols.empty()) right = cols.back().pos + cols.back().size;
    painting_ = false;
    // The area beyond the last row and column.
    const QColor empty = palette().color(QPalette::Window);
    painter.fillRect(QRect(right, 0, viewport()->width() - right, viewport()->height()), empty);
    painter.fillRect(QRect(0, bottom, right, viewport()->height() - bottom), empty);
    // A layout change made by a handler during the pass is applied now, and a second pass paints
    // with the new layout.
    if (layoutDirty_) {
        layoutDirty_ = false;
        UpdateScrollBars();
        viewport()->update();
    }
}

void TableGrid::PaintCell(QPainter& painter, int row, int col, const QRect& rect) {
    CellAttributes attributes;
    attributes.Locked = row < lockedRows_ || col < lockedCols_;
    // Locked cells are never drawn active or selected, and locked colours win over selection
    // colours.
    attributes.Active = !attributes.Locked && row == activeRow_ && col == activeCol_;
    attributes.Selected = !attributes.Locked && selection_.Contains(row, col);
    attributes.Font = font();
    if (attributes.Locked) {
        attributes.Color = LockedColor;
        attributes.FontColor = LockedFontColor;
    } else if (attributes.Active || attributes.Selected) {
        attributes.Color = SelectedColor;
        attributes.FontColor = SelectedFontColor;
    } else {
        attributes.Color = Color;
        attributes.FontColor = FontColor;
    }

    std::any data;
    // The value is fetched before drawing and handed both to the owner-draw handler and to the
    // default drawing.
    Fire(OnGetCellData, row, col, data);

    // The grid lines take the cell's last pixel column and row.
    const QRect inner(rect.x(), rect.y(), rect.width() - 1, rect.height() - 1);
    painter.save();
    painter.setClipRect(inner);
    Canvas canvas(painter, attributes.Font);
    canvas.BrushColor = attributes.Color;
    canvas.FontColor = attributes.FontColor;
    // Set so that GetCanvas called from a handler returns the canvas of this cell.
    paintCanvas_ = &canvas;
    bool done = false;
    TableCell* kind = CellKind(row, col);
    if (kind && kind->OnOwnerDraw) Fire(kind->OnOwnerDraw, *this, canvas, inner, row, col, attributes, data, done);
    if (!done) {
        // The handler may have changed the canvas without drawing, so colours and font are set
        // again from the attributes.
        canvas.BrushColor = attributes.Color;
        canvas.FontColor = attributes.FontColor;
        canvas.Font = attributes.Font;
        canvas.FillRect(inner);
        const QString text = DataText(data);
        if (!text.isEmpty()) {
            const int y = inner.y() + (inner.height() - canvas.TextHeight(text)) / 2;
            // Headings are centred both ways; data text sits 2 pixels from the left and is centred
            // vertically.
            const int x = attributes.Locked ? inner.x() + (inner.width() - canvas.TextWidth(text)) / 2 : inner.x() + 2;
            canvas.TextOut(x, y, text);
        }
    }
    paintCanvas_ = nullptr;
    if (attributes.Locked) cutHeadings_.insert(cutHeadings_.end(), canvas.CutTexts().begin(), canvas.CutTexts().end());
    painter.restore();
    painter.setPen(GridLineColor);
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    // The dotted focus rectangle is drawn only while the grid has focus, inside the cell's inner
    // area.
    if (attributes.Active && hasFocus()) {
        painter.setPen(QPen(attributes.FontColor, 1, Qt::DotLine));
        painter.drawRect(inner.adjusted(1, 1, -2, -2));
    }
}

int TableGrid::FirstDataCol() const {
    for (int c = lockedCols_; c < colCount_; ++c)
        if (!colHidden_[c]) return c;
    // -1 when every data column is hidden or there are none; MoveActive rejects it.
    return -1;
}

CellRange TableGrid::RowRange(int row1, int row2) const {
    // A whole row spans every data column, hidden ones included. Example: 1 locked column out of 6
    // gives columns 1 to 5.
    return CellRange::Span(row1, lockedCols_, row2, colCount_ - 1);
}

CellRange TableGrid::ColRange(int col1, int col2) const {
    return CellRange::Span(lockedRows_, col1, rowCount_ - 1, col2);
}

void TableGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    int row = 0;
    int col = 0;
    // Reset before the hit test, so a press outside the cells ends any drag.
    dragMode_ = DragMode::None;
    if (!CellAt(event->position().toPoint(), row, col)) return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Ctrl only adds to the selection when MultiSelect allows it.
    const bool ctrl = MultiSelect && (event->modifiers() & Qt::ControlModifier);
    const bool dataRow = row >= lockedRows_;
    const bool dataCol = col >= lockedCols_;
    // A press in the locked columns beside a data row selects whole rows; in the locked rows above
    // a data column, whole columns; in the locked corner, nothing.
    if (dataRow && !dataCol) {
        if (!RowSelection || colCount_ <= lockedCols_) return;
        // Shift extends from the earlier anchor only while a selection exists; otherwise the press
        // starts a new one.
        if (shift && HasSelection()) {
            selection_.SetCurrent(RowRange(anchorRow_, row));
        } else {
            if (!ctrl) selection_.Clear();
            selection_.Add(RowRange(row, row));
            anchorRow_ = row;
        }
        dragMode_ = DragMode::Rows;
        // The active column is kept when it is a data column; otherwise the first shown data
        // column is used.
        MoveActive(row, activeCol_ >= lockedCols_ ? activeCol_ : FirstDataCol());
    } else if (!dataRow && dataCol) {
        if (!ColSelection || rowCount_ <= lockedRows_) return;
        if (shift && HasSelection()) {
            selection_.SetCurrent(ColRange(anchorCol_, col));
        } else {
            if (!ctrl) selection_.Clear();
            selection_.Add(ColRange(col, col));
            anchorCol_ = col;
        }
        dragMode_ = DragMode::Cols;
        MoveActive(activeRow_ >= lockedRows_ ? activeRow_ : lockedRows_, col);
    } else if (dataRow && dataCol) {
        if (shift) {
            selection_.SetCurrent(CellRange::Span(anchorRow_, anchorCol_, row, col));
            MoveActive(row, col);
        } else {
            if (ctrl) {
                // The cell that was active joins the selection when the selection starts here.
                if (!HasSelection()) selection_.Add(CellRange{activeRow_, activeCol_, activeRow_, activeCol_});
                selection_.Add(CellRange{row, col, row, col});
            } else {
                selection_.Clear();
            }
            anchorRow_ = row;
            anchorCol_ = col;
            // A vetoed move ends the press here: no drag starts and no click fires.
            if (!MoveActive(row, col)) return;
        }
        dragMode_ = DragMode::Cells;
        Fire(OnClick);
    }
    Invalidate();
}

void TableGrid::mouseMoveEvent(QMouseEvent* event) {
    if (dragMode_ == DragMode::None || !(event->buttons() & Qt::LeftButton)) return;
    int row = 0;
    int col = 0;
    QPoint pos = event->position().toPoint();
    // Positions outside the viewport are pulled to its edge, so dragging past it keeps selecting
    // up to the last shown cell.
    pos.setX(std::clamp(pos.x(), 0, viewport()->width() - 1));
    pos.setY(std::clamp(pos.y(), 0, viewport()->height() - 1));
    if (!CellAt(pos, row, col)) return;
    switch (dragMode_) {
        case DragMode::Rows:
            if (row >= lockedRows_) selection_.SetCurrent(RowRange(anchorRow_, row));
            break;
        case DragMode::Cols:
            if (col >= lockedCols_) selection_.SetCurrent(ColRange(anchorCol_, col));
            break;
        case DragMode::Cells:
            if (row < lockedRows_ || col < lockedCols_) return;
            // Moving within the anchor cell creates no selection, so a plain click stays a single
            // active cell.
            if (!HasSelection() && row == anchorRow_ && col == anchorCol_) return;
            selection_.SetCurrent(CellRange::Span(anchorRow_, anchorCol_, row, col));
            break;
        case DragMode::None:
            break;
    }
    Invalidate();
}

void TableGrid::mouseReleaseEvent(QMouseEvent*) { dragMode_ = DragMode::None; }

void TableGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    int row = 0;
    int col = 0;
    if (event->button() != Qt::LeftButton || !CellAt(event->position().toPoint(), row, col)) return;
    // Double clicks on headings fire nothing.
    if (row >= lockedRows_ && col >= lockedCols_) Fire(OnDblClick);
}

int TableGrid::StepCol(int col, int direction) const {
    for (int c = col + direction; c >= lockedCols_ && c < colCount_; c += direction)
        if (!colHidden_[c]) return c;
    // At the edge, or when only hidden columns lie beyond, the column stays the same.
    return col;
}

void TableGrid::MoveByKey(int row, int col, bool extend) {
    // Example: Up on the first data row gives lockedRows_ - 1, which is pulled back to
    // lockedRows_.
    row = std::clamp(row, lockedRows_, rowCount_ - 1);
    col = std::clamp(col, lockedCols_, colCount_ - 1);
    if (extend) {
        selection_.SetCurrent(CellRange::Span(anchorRow_, anchorCol_, row, col));
    } else {
        // A move without Shift drops the selection and makes the new cell the anchor for a later
        // Shift move.
        selection_.Clear();
        anchorRow_ = row;
        anchorCol_ = col;
    }
    MoveActive(row, col);
    MakeCellVisible(row, col);
    Invalidate();
}

void TableGrid::keyPressEvent(QKeyEvent* event) {
    const auto mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const int key = event->key();
    // Clipboard keys are handled first, even when the grid has no data cells.
    if ((ctrl && key == Qt::Key_C) || (ctrl && key == Qt::Key_Insert)) return CopyToClipboard();
    if ((ctrl && key == Qt::Key_X) || (shift && key == Qt::Key_Delete)) return CutToClipboard();
    if ((ctrl && key == Qt::Key_V) || (shift && key == Qt::Key_Insert)) return PasteFromClipboard();
    // Without a data row or a shown data column there is nowhere to move, so the key goes to the
    // base class.
    if (rowCount_ <= lockedRows_ || FirstDataCol() < 0) return QAbstractScrollArea::keyPressEvent(event);
    // One row less than the scrolled rows in view, e.g. 12 shown rows with 1 locked gives a page
    // of 10.
    const int page = std::max(1, static_cast<int>(ShownRows().size()) - lockedRows_ - 1);
    int row = activeRow_;
    int col = activeCol_;
    switch (key) {
        case Qt::Key_Up:
            --row;
            break;
        case Qt::Key_Down:
            ++row;
            break;
        case Qt::Key_Left:
            col = StepCol(col, -1);
            break;
        case Qt::Key_Right:
            col = StepCol(col, 1);
            break;
        case Qt::Key_PageUp:
            row -= page;
            break;
        case Qt::Key_PageDown:
            row += page;
            break;
        case Qt::Key_Home:
            col = FirstDataCol();
            if (ctrl) row = lockedRows_;
            break;
        case Qt::Key_End: {
            const std::vector<int> cols = ScrollCols();
            // FirstDataCol passed above, so ScrollCols holds at least one column.
            col = cols.back();
            if (ctrl) row = rowCount_ - 1;
            break;
        }
        default:
            return QAbstractScrollArea::keyPressEvent(event);
    }
    // The first Shift move with no selection anchors it at the cell active before the move.
    if (shift && !HasSelection()) {
        anchorRow_ = activeRow_;
        anchorCol_ = activeCol_;
    }
    MoveByKey(row, col, shift);
}

}  // namespace ui
