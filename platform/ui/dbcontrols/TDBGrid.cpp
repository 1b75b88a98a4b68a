/*
 * Shows a data set as a window of rows around the table's cursor rather than every row. The Link
 * turns data-source notices into DataChanged, Scrolled and repaints; these mark the window dirty_,
 * and EnsureRows reads it again with ReadRowsAround when the grid paints or is asked about its
 * rows. SyncGrid then sizes the underlying TableGrid to the window and puts its active cell on the
 * cursor's row, with syncing_ set so that cell change is not taken for a user move. User moves
 * from keys, wheel and clicks go through MoveCursorBy, which moves the table and lets the notices
 * redraw; typing opens a CellEditor over the cell whose text HideEditor writes into the field.
 * Visible columns of the columns list map in order to grid columns after the indicator column.
 */
#include "platform/ui/dbcontrols/TDBGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "platform/db/PictureMatcher.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/Canvas.h"
#include "platform/ui/controls/Events.h"

namespace ui {

namespace {

// Pixel width of the indicator column and of the button over its title cell.
constexpr int kIndicatorWidth = 12;

// The in-place editor: Enter and Escape end it, the arrow keys up and down leave it for the grid.
class CellEditor : public QLineEdit {
public:
    explicit CellEditor(QWidget* parent) : QLineEdit(parent) { setFrame(false); }
    std::function<void(bool write)> OnEnd;
    std::function<void(int distance)> OnMove;
    // Asked before a typed or pasted text goes in, with the text it would make.
    std::function<bool(const QString& after)> CanType;

protected:
    // The CanType check runs before key dispatch, so a paste or printable character that would
    // leave text the mask can no longer complete is dropped with a beep; Enter, Escape and the
    // arrows print nothing and pass straight on.
    void keyPressEvent(QKeyEvent* event) override {
        const bool paste = event->matches(QKeySequence::Paste);
        const QString typed = paste ? QApplication::clipboard()->text() : event->text();
        const bool inserts = paste || (!typed.isEmpty() && typed[0].isPrint() &&
                                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
        if (inserts && CanType) {
            QString after = text();
            int start = cursorPosition(), length = 0;
            if (hasSelectedText()) {
                start = selectionStart();
                length = static_cast<int>(selectedText().size());
            }
            // after is the editor text with the selection, or nothing at the cursor, replaced by
            // what was typed; e.g. "ab" with the cursor between a and b and "x" typed gives "axb".
            after.replace(start, length, typed);
            if (!CanType(after)) {
                MessageBeep();
                return;
            }
        }
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter writes and Escape drops, both through OnEnd; returning keeps the line edit
                // from handling them too.
                return Fire(OnEnd, true);
            case Qt::Key_Escape:
                return Fire(OnEnd, false);
            case Qt::Key_Up:
                // Up and Down move the table cursor; MoveCursorBy closes the editor first, writing
                // its text.
                return Fire(OnMove, -1);
            case Qt::Key_Down:
                return Fire(OnMove, 1);
            default:
                QLineEdit::keyPressEvent(event);
        }
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // Clicking away writes the text like Enter; when HideEditor itself moved the focus, the
        // editor is already marked closed and this call does nothing.
        Fire(OnEnd, true);
    }
};

}  // namespace

// The grid's link to its data source: every notice becomes a repaint, and a post asks the in-place
// editor for its text. Notices sent while a grid reads its rows (RowWindow.h) change nothing.
class TDBGrid::Link : public db::TDataLink {
public:
    explicit Link(TDBGrid& grid) : grid_(grid) {}

protected:
    void ActiveChanged() override { grid_.ActiveChanged(); }
    void EditingChanged() override {
        // Leaving edit or insert state: the rows are read again. Entering it changes only the marks.
        if (!Editing()) grid_.DataChanged();
        grid_.Invalidate();
    }
    void DataSetChanged() override {
        // Re-enabling controls after a row read sends this notice; without the check each read
        // would mark the window dirty again and read it anew on every paint.
        if (!IsReadingRows(DataSet())) grid_.DataChanged();
    }
    void DataSetScrolled() override {
        if (!IsReadingRows(DataSet())) grid_.Scrolled();
    }
    // A field change in the current row only repaints; paintEvent reads that row from the table's
    // buffer.
    void RecordChanged(db::TField*) override { grid_.CurrentRowChanged(); }
    void LayoutChanged() override {
        grid_.LayoutColumns();
        grid_.DataChanged();
    }
    // A post asks for pending data: an open editor's text goes into the field, or the post is
    // stopped by an error.
    void UpdateData() override { grid_.UpdateData(); }

private:
    TDBGrid& grid_;
};

TDBGrid::TDBGrid(QWidget* parent) : TableGrid(parent), link_(std::make_unique<Link>(*this)) {
    MultiSelect = false;
    RowSelection = false;
    ColSelection = false;
    SetDefaultRowHeight(QFontMetrics(font()).height() + 4);
    // Every grid column uses cellKind_, whose owner-draw hook sends all painting to PaintGridCell.
    cellKind_.OnOwnerDraw = [this](TableGrid&, Canvas& canvas, const QRect& rect, int row, int col,
                                   const CellAttributes& attributes, const std::any&,
                                   bool& done) { PaintGridCell(canvas, rect, row, col, attributes, done); };
    // Cell changes made by TableGrid (clicks, keys it handles) reach SelectCell, which moves the
    // table cursor to match.
    TableGrid::OnSelectCell = [this](int row, int col, bool& canSelect) { SelectCell(row, col, canSelect); };
    TableGrid::OnClick = [this] {
        if (TColumn* column = ColumnOfGridCol(ActiveCol())) Fire(OnCellClick, *column);
    };
    TableGrid::OnDblClick = [this] { Fire(OnDblClick); };
    columns_.OnChange = [this] {
        // An emptied list goes back to one column per field.
        if (columns_.DefaultColumns() && columns_.Count() == 0 && !shownFields_.empty())
            columns_.RebuildDefault(shownFields_);
        else
            LayoutColumns();
    };
    // The selection reaches the table through the grid, so it follows a rebound data source.
    selectedRows_.DataSet = [this] { return DataSet(); };
    selectedRows_.OnChange = [this] { Invalidate(); };
    indicatorButton_ = new QToolButton(this);
    indicatorButton_->setObjectName("IndicatorButton");
    indicatorButton_->setFocusPolicy(Qt::NoFocus);
    connect(indicatorButton_, &QToolButton::clicked, this, [this] { Fire(OnIndicatorClick); });
    LayoutColumns();
}

TDBGrid::~TDBGrid() {
    // The link goes first, so that no notice reaches a grid being destroyed.
    link_.reset();
}

db::TDataSource* TDBGrid::DataSource() const { return link_->DataSource(); }

void TDBGrid::SetDataSource(db::TDataSource* source) {
    // An open editor is dropped unwritten before the source changes.
    HideEditor(false);
    link_->SetDataSource(source);
    DataChanged();
}

// Null while the link is not active, so callers treat a closed table like none.
db::TtbTable* TDBGrid::DataSet() const { return link_->Active() ? link_->DataSet() : nullptr; }

void TDBGrid::SetOptions(TGridOptions options) {
    // Editing switched off drops an open edit.
    if (!(options & dgEditing)) HideEditor(false);
    options_ = options;
    if (!(options_ & dgMultiSelect)) selectedRows_.Clear();
    LayoutColumns();
    dirty_ = true;
    Invalidate();
}

void TDBGrid::SetReadOnly(bool value) {
    readOnly_ = value;
    if (readOnly_) HideEditor(false);
}

bool TDBGrid::CanEdit() const {
    db::TtbTable* table = DataSet();
    return (options_ & dgEditing) && !readOnly_ && table && !table->ReadOnly();
}

int TDBGrid::SelectedIndex() const {
    const std::vector<int> shown = VisibleColumns();
    // Grid columns after the indicator map in order to the visible columns; e.g. with the
    // indicator shown and columns 0 and 2 visible, grid column 2 gives index 2 and grid column 0
    // gives -1.
    const int at = ActiveCol() - IndicatorOffset();
    return at >= 0 && at < static_cast<int>(shown.size()) ? shown[at] : -1;
}

void TDBGrid::SetSelectedIndex(int column) {
    const std::vector<int> shown = VisibleColumns();
    auto it = std::find(shown.begin(), shown.end(), column);
    if (it == shown.end()) return;
    SetActiveCell(ActiveRow(), IndicatorOffset() + static_cast<int>(it - shown.begin()));
}

db::TField* TDBGrid::SelectedField() const {
    db::TtbTable* table = DataSet();
    const int index = SelectedIndex();
    if (!table || index < 0) return nullptr;
    return table->FindField(columns_.Items(index).FieldName());
}

std::vector<int> TDBGrid::VisibleColumns() const {
    std::vector<int> shown;
    for (int i = 0; i < columns_.Count(); ++i)
        if (columns_.Items(i).Visible()) shown.push_back(i);
    return shown;
}

TColumn* TDBGrid::ColumnOfGridCol(int gridCol) const {
    const std::vector<int> shown = VisibleColumns();
    const int at = gridCol - IndicatorOffset();
    return at >= 0 && at < static_cast<int>(shown.size()) ? &columns_.Items(shown[at]) : nullptr;
}

int TDBGrid::FieldIndexOf(const TColumn& column) const {
    db::TtbTable* table = DataSet();
    db::TField* field = table ? table->FindField(column.FieldName()) : nullptr;
    return field ? field->Index() : -1;
}

int TDBGrid::DefaultWidth(const TColumn& column) const {
    if (column.Width() > 0) return column.Width();
    const QFontMetrics metrics(font());
    int chars = 10;
    if (db::TtbTable* table = DataSet())
        if (db::TField* field = table->FindField(column.FieldName()))
            chars = field->DataType() == db::TFieldType::ftString ? field->Size() : 10;
    // A column without its own width gets its field's character count (a string field's size, else
    // 10) clamped to 4..40 average characters, or the title plus 6 pixels if wider, then 4 more;
    // e.g. a 60-character string field gets 40 characters' width.
    const int width = std::max(metrics.averageCharWidth() * std::clamp(chars, 4, 40),
                               metrics.horizontalAdvance(column.TitleText()) + 6);
    return width + 4;
}

int TDBGrid::Capacity() const {
    // A grid not yet shown has not laid out its viewport: its own size tells.
    const int viewportHeight = isVisible() ? viewport()->height() : maximumViewportSize().height();
    // The title row's height comes off the viewport and at least one row is answered; e.g. 200
    // pixels with 20-pixel rows and a title row holds 9.
    const int height = viewportHeight - (TitleOffset() ? DefaultRowHeight() : 0);
    return std::max(1, height / std::max(1, DefaultRowHeight()));
}

// ---- following the table -------------------------------------------------------------------------

void TDBGrid::ActiveChanged() {
    HideEditor(false);
    DataChanged();
}

void TDBGrid::DataChanged() {
    db::TtbTable* table = DataSet();
    std::vector<std::string> fields;
    if (table)
        for (int i = 0; i < table->FieldCount(); ++i) fields.push_back(table->Fields(i)->FieldName());
    // Notice of an insert just begun opens the new row in the present window instead of reading
    // the rows again, so the rows around it stay as shown.
    if (table == shownTable_ && OpenInsertRow()) return;
    if (table != shownTable_ || fields != shownFields_) {
        // Another table (a rebound source) or other fields: default columns follow, selections go.
        shownTable_ = table;
        shownFields_ = fields;
        selectedRows_.Clear();
        window_ = RowWindow{};
        if (columns_.DefaultColumns())
            columns_.RebuildDefault(fields);
        else
            LayoutColumns();
    }
    // Rows are read lazily by EnsureRows on the next paint or query, so a burst of notices costs
    // one read.
    dirty_ = true;
    Invalidate();
}

void TDBGrid::Scrolled() {
    db::TtbTable* table = DataSet();
    // Only a clean window of a browsing, non-empty table is searched for the new cursor row.
    if (!dirty_ && table && table->State() == db::TDataSetState::dsBrowse && !table->IsEmpty()) {
        // A move inside the rows in view needs no reading.
        const db::TBookmark here = table->GetBookmark();
        for (int i = 0; i < static_cast<int>(window_.Rows.size()); ++i) {
            if (window_.Rows[i].SameRow(here)) {
                window_.Current = i;
                SyncGrid();
                return;
            }
        }
    }
    // A move outside the window marks it dirty; the old Current then serves as the preferred place
    // for the next read.
    if (OpenInsertRow()) return;
    dirty_ = true;
    Invalidate();
}

bool TDBGrid::OpenInsertRow() {
    db::TtbTable* table = DataSet();
    if (dirty_ || insertOpen_ || !table || table->State() != db::TDataSetState::dsInsert) return false;
    // A new row opens at the cursor's place, pushing the rows below it down; the rows are read again
    // once it is posted or dropped.
    insertOpen_ = true;
    // Current -1 (nothing read yet) clamps to 0.
    const int at = std::clamp(window_.Current, 0, static_cast<int>(window_.Rows.size()));
    window_.Rows.insert(window_.Rows.begin() + at, CurrentRowOf(*table));
    window_.Current = at;
    // The window keeps within Capacity: a new row that ends up last (at equal to the old row
    // count) pushes the top row out, otherwise the bottom row drops; e.g. capacity 5, five rows,
    // Current 2 gives six rows and the sixth is dropped, the new row at 2.
    if (static_cast<int>(window_.Rows.size()) > Capacity()) {
        if (at == static_cast<int>(window_.Rows.size()) - 1) {
            window_.Rows.erase(window_.Rows.begin());
            --window_.Current;
        } else {
            window_.Rows.pop_back();
        }
    }
    SyncGrid();
    return true;
}

void TDBGrid::CurrentRowChanged() { Invalidate(); }

void TDBGrid::EnsureRows() {
    if (!dirty_) return;
    dirty_ = false;
    db::TtbTable* table = DataSet();
    // Browsing again, or no table, ends the opened insert row, so the next insert can open one.
    if (!table || table->State() == db::TDataSetState::dsBrowse) insertOpen_ = false;
    if (!table) {
        window_ = RowWindow{};
    } else if (table->State() == db::TDataSetState::dsBrowse) {
        // The cursor's old index is the preferred place, so its row stays at the same height on
        // screen where the table's ends allow.
        window_ = ReadRowsAround(*table, Capacity(), std::max(0, window_.Current));
    } else if (window_.Rows.empty() || window_.Current < 0) {
        // Editing without rows read before: the row being edited alone.
        window_ = ReadRowsAround(*table, 1, 0);
    }
    // Editing with rows already read keeps them; the current row's texts come from liveRow_ when
    // painted.
    SyncGrid();
}

void TDBGrid::LayoutColumns() {
    const std::vector<int> shown = VisibleColumns();
    // syncing_ keeps the cell changes caused by resizing the grid from moving the table cursor.
    syncing_ = true;
    SetColCount(IndicatorOffset() + static_cast<int>(shown.size()));
    if (LockedCols() != IndicatorOffset()) SetLockedCols(IndicatorOffset());
    for (int c = 0; c < ColCount(); ++c) SetColumnCell(c, &cellKind_);
    if (IndicatorOffset()) SetColWidth(0, kIndicatorWidth);
    for (int i = 0; i < static_cast<int>(shown.size()); ++i)
        SetColWidth(IndicatorOffset() + i, DefaultWidth(columns_.Items(shown[i])));
    syncing_ = false;
    SyncGrid();
    PlaceIndicatorButton();
}

void TDBGrid::PlaceIndicatorButton() {
    const bool shown = TitleOffset() && IndicatorOffset();
    indicatorButton_->setVisible(shown);
    if (!shown) return;
    // The corner cell lies in the frame's viewport; the button is a child of the grid itself.
    const QRect cell = CellRect(0, 0);
    // Before layout the corner cell may be empty; the default row height serves then.
    const int height = cell.isEmpty() ? DefaultRowHeight() : cell.height();
    indicatorButton_->setGeometry(QRect(viewport()->mapTo(this, QPoint(0, 0)), QSize(kIndicatorWidth, height)));
    indicatorButton_->raise();
}

void TDBGrid::SyncGrid() {
    syncing_ = true;
    const int rows = TitleOffset() + static_cast<int>(window_.Rows.size());
    if (RowCount() != std::max(rows, TitleOffset())) SetRowCount(rows);
    if (LockedRows() != TitleOffset()) SetLockedRows(TitleOffset());
    if (window_.Current >= 0) {
        // The active cell keeps its column, moved off the indicator and clamped to the last
        // column; only its row follows the cursor.
        const int col = std::max(ActiveCol(), IndicatorOffset());
        SetActiveCell(TitleOffset() + window_.Current, std::min(col, ColCount() - 1));
    }
    syncing_ = false;
    Invalidate();
}

// ---- painting ------------------------------------------------------------------------------------

void TDBGrid::paintEvent(QPaintEvent* event) {
    // A read that raises is caught by GuardedInvoke, and the paint goes on with the window as it
    // stands.
    GuardedInvoke([this] { EnsureRows(); });
    db::TtbTable* table = DataSet();
    // While editing or inserting, the current row is read once per paint from the table's buffer,
    // so unposted values show.
    liveRow_ = table && table->State() != db::TDataSetState::dsBrowse ? CurrentRowOf(*table) : TGridRow{};
    TableGrid::paintEvent(event);
}

bool TDBGrid::ShowsSelection() const { return hasFocus() || (options_ & dgAlwaysShowSelection) || editorOpen_; }

void TDBGrid::PaintGridCell(Canvas& canvas, const QRect& rect, int row, int col, const CellAttributes& attributes,
                            bool& done) {
    done = true;
    // Title row and indicator column get the locked colours; a title cell shows its column's
    // title, an indicator cell the row mark.
    if (row < TitleOffset() || col < IndicatorOffset()) {
        canvas.BrushColor = LockedColor;
        canvas.FontColor = LockedFontColor;
        canvas.FillRect(rect);
        if (row < TitleOffset()) {
            if (TColumn* column = ColumnOfGridCol(col)) {
                const QString title = column->TitleText();
                canvas.TextRect(rect, rect.x() + 2, rect.y() + (rect.height() - canvas.TextHeight(title)) / 2, title);
            }
        } else {
            PaintIndicator(canvas, rect, row - TitleOffset());
        }
        return;
    }
    const int visibleRow = row - TitleOffset();
    TColumn* column = ColumnOfGridCol(col);
    // Grid rows past the window, or a column without entry, stay unpainted.
    if (!column || visibleRow >= static_cast<int>(window_.Rows.size())) return;
    db::TtbTable* table = DataSet();
    // The cursor's row draws from liveRow_ outside browse state, other rows from the window as
    // read.
    const bool live = visibleRow == window_.Current && table && table->State() != db::TDataSetState::dsBrowse;
    const TGridRow& data = live ? liveRow_ : window_.Rows[visibleRow];
    const int fieldIndex = FieldIndexOf(*column);
    const QString text = fieldIndex >= 0 && fieldIndex < static_cast<int>(data.Texts.size())
                             ? QString::fromStdString(data.Texts[fieldIndex])
                             : QString();
    TGridDrawState state = 0;
    const bool current = visibleRow == window_.Current;
    // The cursor's row looks selected only while the selection is shown, the whole row with
    // dgRowSelect and else only its active cell; a multi-selected row is marked whether or not the
    // grid has focus.
    if (ShowsSelection() && current && ((options_ & dgRowSelect) || attributes.Active)) state |= gdSelected;
    if ((options_ & dgMultiSelect) && selectedRows_.Find(data.Bookmark)) state |= gdSelected;
    if (attributes.Active && hasFocus()) state |= gdFocused;
    drawingRow_ = &data;
    const int dataCol = column->Index();
    // Default drawing comes first, so an OnDrawColumnCell handler paints over it.
    if (DefaultDrawing) DefaultDrawColumnCell(canvas, rect, dataCol, *column, text, state);
    Fire(OnDrawColumnCell, *this, canvas, rect, dataCol, *column, text, state);
    drawingRow_ = nullptr;
}

void TDBGrid::DefaultDrawColumnCell(Canvas& canvas, const QRect& rect, int, TColumn& column, const QString& text,
                                    TGridDrawState state) {
    const bool selected = state & gdSelected;
    canvas.BrushColor = selected ? SelectedColor : Color;
    canvas.FontColor = selected ? SelectedFontColor : FontColor;
    canvas.FillRect(rect);
    if (text.isEmpty()) return;
    int x = rect.x() + 2;
    // Text starts 2 pixels in; right alignment ends it 2 pixels before the edge, and centring,
    // tested last, wins over both.
    if (column.Alignment() & Qt::AlignRight) x = rect.right() - 2 - canvas.TextWidth(text);
    if (column.Alignment() & Qt::AlignHCenter) x = rect.x() + (rect.width() - canvas.TextWidth(text)) / 2;
    canvas.TextRect(rect, x, rect.y() + (rect.height() - canvas.TextHeight(text)) / 2, text);
}

void TDBGrid::PaintIndicator(Canvas& canvas, const QRect& rect, int visibleRow) {
    if (visibleRow != window_.Current) return;
    db::TtbTable* table = DataSet();
    QString mark = QString(QChar(0x25BA));  // the pointer at the current row
    if (table && table->State() == db::TDataSetState::dsEdit) mark = "I";
    if (table && table->State() == db::TDataSetState::dsInsert) mark = "*";
    canvas.TextRect(rect, rect.x() + (rect.width() - canvas.TextWidth(mark)) / 2,
                    rect.y() + (rect.height() - canvas.TextHeight(mark)) / 2, mark);
}

// ---- reading what is shown -----------------------------------------------------------------------

int TDBGrid::VisibleRowCount() {
    EnsureRows();
    return static_cast<int>(window_.Rows.size());
}

int TDBGrid::ActiveRecord() {
    EnsureRows();
    return window_.Current;
}

QString TDBGrid::CellText(int visibleRow, int dataCol) {
    EnsureRows();
    db::TtbTable* table = DataSet();
    if (!table || visibleRow < 0 || visibleRow >= static_cast<int>(window_.Rows.size()) || dataCol < 0 ||
        dataCol >= columns_.Count())
        return {};
    const bool live = visibleRow == window_.Current && table->State() != db::TDataSetState::dsBrowse;
    // The cursor's row outside browse state is read fresh from the table, so the editor opens with
    // unposted text.
    const TGridRow data = live ? CurrentRowOf(*table) : window_.Rows[visibleRow];
    const int fieldIndex = FieldIndexOf(columns_.Items(dataCol));
    return fieldIndex >= 0 && fieldIndex < static_cast<int>(data.Texts.size())
               ? QString::fromStdString(data.Texts[fieldIndex])
               : QString();
}

// ---- moving the cursor ---------------------------------------------------------------------------

void TDBGrid::SelectCell(int row, int col, bool& canSelect) {
    // Active-cell changes from SyncGrid and LayoutColumns are the grid following the table, not
    // user moves.
    if (syncing_) return;
    // Moving to another column writes the open editor first; a text its mask refuses keeps the
    // cell.
    if (editorOpen_ && col != editorCol_ && !HideEditor(true)) {
        canSelect = false;
        return;
    }
    const int visibleRow = row - TitleOffset();
    EnsureRows();
    // The table moves by the row distance in the window; e.g. Current 3 and visible row 5 chosen
    // gives MoveBy(2).
    if (window_.Current >= 0 && visibleRow != window_.Current) MoveCursorBy(visibleRow - window_.Current);
    canSelect = true;
}

void TDBGrid::MoveCursorBy(int distance) {
    db::TtbTable* table = DataSet();
    if (!table || distance == 0) return;
    // An editor text that the mask refuses blocks the move.
    if (!HideEditor(true)) return;
    // When the rows must be read again (a post on the way), the cursor's row keeps the place the
    // move gives it.
    const int target = std::clamp(window_.Current + distance, 0, Capacity() - 1);
    table->MoveBy(distance);
    // dirty_ is set here only when a notice asked for a new read; e.g. moving down 1 from row 8 of
    // a 10-row window gives target 9, so the cursor shows on the last row of the new window.
    if (dirty_) window_.Current = target;
    EnsureRows();
}

void TDBGrid::SelectRange(int fromRow, int toRow) {
    if (fromRow < 0 || toRow < 0) return;
    // Indices are window rows; those past its end are skipped, so a range selects only rows in
    // view.
    for (int r = std::min(fromRow, toRow); r <= std::max(fromRow, toRow); ++r)
        if (r < static_cast<int>(window_.Rows.size())) selectedRows_.Select(window_.Rows[r].Bookmark, true);
}

void TDBGrid::mousePressEvent(QMouseEvent* event) {
    int row = 0;
    int col = 0;
    if (event->button() != Qt::LeftButton || !CellAt(event->position().toPoint(), row, col)) {
        TableGrid::mousePressEvent(event);
        return;
    }
    // A title click only fires OnTitleClick; the cursor and selection stay.
    if (row < TitleOffset()) {
        if (TColumn* column = ColumnOfGridCol(col)) Fire(OnTitleClick, *column);
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (col < IndicatorOffset()) {
        setFocus(Qt::MouseFocusReason);
        // The indicator column is handled here: focus is taken and the cursor moved by the row's
        // distance from the current one.
        GuardedInvoke([&] { MoveCursorBy(row - TitleOffset() - ActiveRecord()); });
    } else {
        TableGrid::mousePressEvent(event);
    }
    if (!(options_ & dgMultiSelect)) return;
    // With multi-select, after the move Ctrl toggles the row reached and makes it the anchor,
    // Shift selects from the anchor (or the row itself when none) to it, and a plain click clears
    // the selection and sets the anchor.
    GuardedInvoke([&] {
        const int current = ActiveRecord();
        if (ctrl) {
            selectedRows_.SetCurrentRowSelected(!selectedRows_.CurrentRowSelected());
            anchorRow_ = current;
        } else if (shift) {
            SelectRange(anchorRow_ < 0 ? current : anchorRow_, current);
        } else {
            selectedRows_.Clear();
            anchorRow_ = current;
        }
    });
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    int row = 0;
    int col = 0;
    // A double click on the indicator column fires OnDblClick without TableGrid handling it.
    if (event->button() == Qt::LeftButton && CellAt(event->position().toPoint(), row, col) && row >= TitleOffset() &&
        col < IndicatorOffset()) {
        Fire(OnDblClick);
        return;
    }
    TableGrid::mouseDoubleClickEvent(event);
}

void TDBGrid::wheelEvent(QWheelEvent* event) {
    // One wheel notch is 120 units; up moves the cursor up a row per notch, and less than a notch
    // moves nothing.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) GuardedInvoke([&] { MoveCursorBy(-steps); });
    // Accepted even when nothing moved, so the wheel never passes to a parent.
    event->accept();
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    // OnKeyDown may set key to 0 to swallow the key.
    Fire(OnKeyDown, key, event->modifiers());
    if (key == 0) return;
    if (!event->text().isEmpty() && event->text()[0].isPrint()) {
        QChar typed = event->text()[0];
        Fire(OnKeyPress, typed);
        // OnKeyPress may null the character to swallow it.
        if (typed.isNull()) return;
    }
    HandleKey(event);
}

void TDBGrid::keyReleaseEvent(QKeyEvent* event) {
    int key = event->key();
    Fire(OnKeyUp, key, event->modifiers());
    if (key != 0) TableGrid::keyReleaseEvent(event);
}

void TDBGrid::HandleKey(QKeyEvent* event) {
    db::TtbTable* table = DataSet();
    if (!table) return TableGrid::keyPressEvent(event);
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool multi = options_ & dgMultiSelect;
    // A page is one row less than the window holds, at least 1; e.g. 10 rows page by 9.
    const int page = std::max(1, Capacity() - 1);
    // With multi-select, Shift marks both the row left and the row reached; a move without Shift
    // clears the selection.
    auto move = [&](const std::function<void()>& action) {
        GuardedInvoke([&] {
            if (multi && shift) selectedRows_.SetCurrentRowSelected(true);
            if (multi && !shift) selectedRows_.Clear();
            action();
            if (multi && shift) selectedRows_.SetCurrentRowSelected(true);
        });
    };
    switch (event->key()) {
        case Qt::Key_Up:
            return move([&] { MoveCursorBy(-1); });
        case Qt::Key_Down:
            return move([&] { MoveCursorBy(1); });
        case Qt::Key_PageUp:
            return move([&] { MoveCursorBy(-page); });
        case Qt::Key_PageDown:
            return move([&] { MoveCursorBy(page); });
        case Qt::Key_Home:
            // Plain Home and End go on to TableGrid.
            if (!ctrl) break;
            return move([&] { table->First(); });
        case Qt::Key_End:
            if (!ctrl) break;
            return move([&] { table->Last(); });
        case Qt::Key_Insert:
            if (!CanEdit() || ctrl || shift) break;
            // The table's insert notice then opens the new row in the window (OpenInsertRow).
            return GuardedInvoke([&] { table->Insert(); });
        case Qt::Key_Delete:
            if (!CanEdit() || !ctrl) break;
            // Ctrl+Delete removes the current row, asking first with dgConfirmDelete; an empty
            // table is left alone.
            return GuardedInvoke([&] {
                if (table->IsEmpty()) return;
                if ((options_ & dgConfirmDelete) && MessageDlg("Delete record?", mtConfirmation, mbOKCancel) != mrOk)
                    return;
                table->Delete();
            });
        case Qt::Key_Escape:
            // Escape cancels a pending edit or insert; while browsing it goes on to TableGrid.
            if (table->State() == db::TDataSetState::dsBrowse) break;
            return GuardedInvoke([&] { table->Cancel(); });
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!CanEdit()) break;
            // F2 and Enter open the editor on the cell's present text, all selected.
            return GuardedInvoke([&] { ShowEditor(CellText(ActiveRecord(), SelectedIndex()), false); });
        default:
            // A printable key opens the editor with that character in place of the cell's text.
            if (CanEdit() && !ctrl && !event->text().isEmpty() && event->text()[0].isPrint())
                return GuardedInvoke([&] { ShowEditor(event->text(), true); });
            break;
    }
    TableGrid::keyPressEvent(event);
}

void TDBGrid::resizeEvent(QResizeEvent* event) {
    TableGrid::resizeEvent(event);
    PlaceIndicatorButton();
    // A window that no longer matches the new height is read again on the next paint.
    if (static_cast<int>(window_.Rows.size()) != Capacity()) dirty_ = true;
}

void TDBGrid::focusInEvent(QFocusEvent* event) {
    TableGrid::focusInEvent(event);
    // Selection colours depend on focus through ShowsSelection, so gaining or losing it repaints.
    Invalidate();
}

void TDBGrid::focusOutEvent(QFocusEvent* event) {
    TableGrid::focusOutEvent(event);
    Invalidate();
}

// ---- editing in place ----------------------------------------------------------------------------

void TDBGrid::ShowEditor(const QString& initialText, bool replace) {
    TColumn* column = ColumnOfGridCol(ActiveCol());
    // No editor on a read-only column, a column without a field, or an empty window.
    if (!column || column->ReadOnly() || !SelectedField() || ActiveRecord() < 0) return;
    // Made once, as a child of the viewport, and reused.
    if (!editor_) {
        auto* editor = new CellEditor(viewport());
        editor->OnEnd = [this](bool write) { HideEditor(write); };
        editor->OnMove = [this](int distance) { MoveCursorBy(distance); };
        // Typing is checked against the table's mask for the edited field only when it validates
        // on entry; an empty text always passes.
        editor->CanType = [this](const QString& after) {
            const db::TPictureMask* mask = EditorMask();
            return !mask || !mask->ValidateOnEntry || after.isEmpty() ||
                   db::PictureMatcher(mask->Mask).CanComplete(after.toStdString());
        };
        editor_ = editor;
    }
    // The cell is scrolled into view before the editor takes its rectangle.
    MakeCellVisible(ActiveRow(), ActiveCol());
    editorCol_ = ActiveCol();
    editor_->setGeometry(CellRect(ActiveRow(), ActiveCol()));
    editor_->setText(initialText);
    if (!replace) editor_->selectAll();
    editorOpen_ = true;
    editor_->show();
    editor_->setFocus();
}

const db::TPictureMask* TDBGrid::EditorMask() const {
    TColumn* column = ColumnOfGridCol(editorCol_);
    db::TtbTable* table = DataSet();
    return column && table ? table->FindPictureMask(column->FieldName()) : nullptr;
}

bool TDBGrid::HideEditor(bool write) {
    // Nothing open counts as success, so moves and posts may call this freely.
    if (!editorOpen_) return true;
    const QString text = editor_->text();
    if (write) {
        const db::TPictureMask* mask = EditorMask();
        if (mask && mask->Required && !db::PictureMatcher(mask->Mask).Accepts(text.toStdString())) {
            // The user stays in the cell until the text matches, is emptied or is dropped with Escape.
            MessageBeep();
            editor_->selectAll();
            editor_->setFocus();
            return false;
        }
    }
    // Cleared before hiding: hiding moves the focus, and the editor's focus-out then calls here
    // again and returns at once.
    editorOpen_ = false;
    editor_->hide();
    setFocus();
    if (!write) return true;
    db::TField* field = nullptr;
    if (TColumn* column = ColumnOfGridCol(editorCol_))
        if (db::TtbTable* table = DataSet()) field = table->FindField(column->FieldName());
    // An unchanged text leaves the table out of edit state.
    if (!field || QString::fromStdString(field->AsString()) == text) return true;
    // A table that will not enter edit state drops the text, still answering success.
    if (!link_->Edit()) return true;
    // The field may belong to a new edit buffer now: look it up again.
    if (TColumn* column = ColumnOfGridCol(editorCol_))
        DataSet()->FieldByName(column->FieldName())->SetAsString(text.toStdString());
    return true;
}

void TDBGrid::UpdateData() {
    // A post with an editor text the mask refuses is stopped, the text in the error message.
    if (!HideEditor(true)) throw EInvalidGridInput("Invalid input value: " + editor_->text().toStdString());
}

}  // namespace ui
