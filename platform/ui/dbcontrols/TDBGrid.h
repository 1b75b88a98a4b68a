// The data-aware grid: the rows of a data source's table around its cursor, one column per field
// the column list names, the current row marked in the indicator column.
//
// The grid follows the table: a move of the cursor, a filter or range change, a post or a delete
// shows up at the next paint (or at once through the reading functions below); clicking a row, the
// arrow and page keys and the wheel move the table's cursor. The rows shown are read as RowWindow.h
// says. With dgMultiSelect, Ctrl+click toggles a row's selection and Shift+click or Shift+arrow adds
// rows; the selection is kept as bookmarks (SelectedRows). With dgEditing and not ReadOnly, typing,
// F2 or Enter edit the current cell in place; Enter or leaving the cell writes the text into the field
// (the table posts when its cursor moves or through a navigator), Escape drops the change; Insert and
// Ctrl+Delete insert and delete rows.
//
// Picture masks: a column whose field has a picture mask in its table (TtbTable::PictureMasks) checks
// the in-place editor against it: with ValidateOnEntry a typed or pasted character that leaves the text
// unable to match is refused (a beep); with Required a cell left holding a text that is not empty and does
// not match the whole mask keeps the editor open (a beep), and a post that asks for the grid's data then
// fails with EInvalidGridInput.
//
// The indicator button: with dgTitles and dgIndicator a small button stands in the corner cell above the
// indicator column; a click on it fires OnIndicatorClick.
//
// Cells: with DefaultDrawing the grid paints each cell's text, then OnDrawColumnCell may paint over
// it; without, OnDrawColumnCell paints every data cell itself (DefaultDrawColumnCell does the default
// on request). While a cell is drawn, DrawingRow() is its row.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/TDataSource.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/controls/TableGrid.h"
#include "platform/ui/dbcontrols/RowWindow.h"
#include "platform/ui/dbcontrols/TBookmarkList.h"
#include "platform/ui/dbcontrols/TDBGridColumns.h"

class QLineEdit;
class QToolButton;

namespace db {
class TField;
}

namespace ui {

// A post asked for the grid's data while its editor holds a text that the field's mask refuses.
class EInvalidGridInput : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

enum TGridOption : unsigned {
    dgEditing = 1,
    dgTitles = 2,
    dgIndicator = 4,
    dgRowSelect = 8,
    dgAlwaysShowSelection = 16,
    dgMultiSelect = 32,
    dgConfirmDelete = 64,
};
using TGridOptions = unsigned;

enum TGridDrawStateFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

class TDBGrid : public TableGrid {
    Q_OBJECT

public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    db::TDataSource* DataSource() const;
    // Attaching, detaching (null) and re-attaching are allowed at any time.
    void SetDataSource(db::TDataSource* source);
    db::TtbTable* DataSet() const;

    TDBGridColumns& Columns() { return columns_; }
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    TBookmarkList& SelectedRows() { return selectedRows_; }

    // The column of the active cell, and its field (null without one).
    int SelectedIndex() const;
    void SetSelectedIndex(int column);
    db::TField* SelectedField() const;

    bool DefaultDrawing = true;
    std::function<void(TDBGrid& sender, Canvas& canvas, const QRect& rect, int dataCol, TColumn& column,
                       const QString& text, TGridDrawState state)>
        OnDrawColumnCell;
    // A click on a data cell, after the cursor moved to its row.
    std::function<void(TColumn& column)> OnCellClick;
    std::function<void()> OnDblClick;
    std::function<void(TColumn& column)> OnTitleClick;
    // A click on the indicator button.
    std::function<void()> OnIndicatorClick;
    QToolButton* IndicatorButton() const { return indicatorButton_; }
    // Keys pressed in the grid, before it acts on them: a handler that sets key to 0 keeps the grid
    // from acting. OnKeyPress gets the typed character of a key that types one.
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(QChar& key)> OnKeyPress;
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyUp;

    void DefaultDrawColumnCell(Canvas& canvas, const QRect& rect, int dataCol, TColumn& column, const QString& text,
                               TGridDrawState state);
    // The row being drawn (valid inside OnDrawColumnCell).
    const TGridRow& DrawingRow() const { return *drawingRow_; }

    // What the grid shows, read afresh when the table changed since the last paint: the rows in view,
    // the index of the cursor's row among them (-1 without rows), and a cell's text.
    int VisibleRowCount();
    int ActiveRecord();
    QString CellText(int visibleRow, int dataCol);
    // The grid row (0-based) and grid column of a data cell, for clicking in tests and layouts.
    int GridRowOf(int visibleRow) const { return visibleRow + TitleOffset(); }
    int GridColOf(int dataCol) const { return dataCol + IndicatorOffset(); }

    // Ends an in-place edit, writing its text into the field; raises EInvalidGridInput when the field's
    // mask refuses the text (the editor stays open).
    void UpdateData();
    // True while the in-place editor is open.
    bool EditorOpen() const { return editorOpen_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class Link;
    friend class Link;

    int TitleOffset() const { return (options_ & dgTitles) ? 1 : 0; }
    int IndicatorOffset() const { return (options_ & dgIndicator) ? 1 : 0; }
    bool CanEdit() const;
    int Capacity() const;
    std::vector<int> VisibleColumns() const;
    TColumn* ColumnOfGridCol(int gridCol) const;
    int FieldIndexOf(const TColumn& column) const;
    int DefaultWidth(const TColumn& column) const;

    // Data events.
    void DataChanged();
    void Scrolled();
    bool OpenInsertRow();
    void CurrentRowChanged();
    void ActiveChanged();
    void LayoutColumns();
    void EnsureRows();
    void SyncGrid();

    void PaintGridCell(Canvas& canvas, const QRect& rect, int row, int col, const CellAttributes& attributes,
                       bool& done);
    void PaintIndicator(Canvas& canvas, const QRect& rect, int visibleRow);
    void SelectCell(int row, int col, bool& canSelect);
    void MoveCursorBy(int distance);
    void SelectRange(int fromRow, int toRow);
    bool ShowsSelection() const;
    void HandleKey(QKeyEvent* event);

    void ShowEditor(const QString& initialText, bool replace);
    // Closes the editor; false (the editor left open) when write is asked and the field's mask refuses
    // the text.
    bool HideEditor(bool write);
    const db::TPictureMask* EditorMask() const;
    void PlaceIndicatorButton();

    std::unique_ptr<Link> link_;
    TDBGridColumns columns_;
    TBookmarkList selectedRows_;
    TableCell cellKind_;
    TGridOptions options_ = dgEditing | dgTitles | dgIndicator | dgConfirmDelete;
    bool readOnly_ = false;

    RowWindow window_;
    bool dirty_ = true;
    bool insertOpen_ = false;  // the window holds a row being inserted
    bool syncing_ = false;
    int anchorRow_ = -1;
    const TGridRow* drawingRow_ = nullptr;
    TGridRow liveRow_;
    db::TtbTable* shownTable_ = nullptr;
    std::vector<std::string> shownFields_;
    std::vector<int> fieldIndexes_;  // per column, the field's index in the table (-1 when missing)

    QToolButton* indicatorButton_ = nullptr;
    QLineEdit* editor_ = nullptr;
    int editorCol_ = -1;
    bool editorOpen_ = false;
};

// The same grid under the data-aware pack's name.
using TwwDBGrid = TDBGrid;

}  // namespace ui
