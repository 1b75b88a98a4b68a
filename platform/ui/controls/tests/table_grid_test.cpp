/*
 * Tests TableGrid and its helpers in three parts: GridSelection's normalising and clipping of cell
 * rectangles, then a fixture set up as a schedule editor, then Canvas measuring without a painter.
 * The fixture drives the grid through scrolling, painting, hidden columns, mouse and key
 * selection, events, count changes and thumb tracking. Its owner-draw hook records each painted
 * (row, col), so a test can check which cells one paint pass touched. An empty CellRect serves as
 * the sign that a cell is off screen or hidden.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <set>
#include <utility>

#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/Canvas.h"
#include "platform/ui/controls/TableGrid.h"

namespace ui {
namespace {

TEST(GridSelectionTest, KeepsSeveralNormalisedRectanglesAndClipsThem) {
    // Span takes two corners in any order and yields a normalised range: Span(5, 7, 2, 3) becomes
    // {2, 3, 5, 7}, i.e. rows 2 to 5 and columns 3 to 7.
    GridSelection selection;
    selection.Add(CellRange::Span(5, 7, 2, 3));
    selection.Add({10, 10, 10, 10});
    // SetCurrent replaces the last rectangle instead of adding one, so the count stays 2.
    selection.SetCurrent(CellRange::Span(10, 10, 12, 8));
    ASSERT_EQ(selection.Count(), 2);
    EXPECT_EQ(selection.At(0), (CellRange{2, 3, 5, 7}));
    EXPECT_EQ(selection.At(1), (CellRange{10, 8, 12, 10}));
    // (4, 4) lies inside rows 2 to 5 and columns 3 to 7; (6, 4) is one row past the first
    // rectangle.
    EXPECT_TRUE(selection.Contains(4, 4));
    EXPECT_FALSE(selection.Contains(6, 4));
    // Clip takes row and column counts: with 11 rows and 9 columns, {10, 8, 12, 10} is cut to its
    // one cell at the last valid indices, row 10 and column 8.
    selection.Clip(11, 9);
    ASSERT_EQ(selection.Count(), 2);
    EXPECT_EQ(selection.At(1), (CellRange{10, 8, 10, 8}));
    // With 8 rows, the rectangle starting at row 10 lies wholly outside and is dropped.
    selection.Clip(8, 9);
    EXPECT_EQ(selection.Count(), 1);
}

// The schedule editor's grid: one heading row, sixteen locked columns of which fifteen are hidden,
// 500 rows by 78 columns, every painted cell recorded.
class ScheduleGridTest : public ::testing::Test {
protected:
    // At 900x600 with 110-pixel columns and 40-pixel rows, about 9 columns and 16 rows fit. Hiding
    // columns 1 to 15 leaves column 0 as the only shown locked column. Every data column from 16
    // to 77 uses the dates cell, whose owner draw records the cell, draws it and sets done.
    void SetUp() override {
        grid.resize(900, 600);
        grid.setFont(QFont("Times New Roman", 10));
        grid.SetRowCount(500);
        grid.SetColCount(78);
        grid.SetLockedRows(1);
        grid.SetLockedCols(16);
        grid.SetDefaultColWidth(110);
        grid.SetDefaultRowHeight(40);
        grid.RowSelection = true;
        grid.ColSelection = true;
        for (int c = 1; c <= 15; ++c) grid.SetColHidden(c, true);
        // Every cell's data is the QString "row,col", which the owner draw reads back with
        // any_cast.
        grid.OnGetCellData = [](int row, int col, std::any& data) { data = QString("%1,%2").arg(row).arg(col); };
        dates.OnOwnerDraw = [this](TableGrid&, Canvas& canvas, const QRect& rect, int row, int col,
                                   const CellAttributes& attributes, const std::any& data, bool& done) {
            painted.insert({row, col});
            canvas.BrushColor = attributes.Color;
            canvas.FillRect(rect);
            canvas.FontColor = attributes.FontColor;
            canvas.TextOut(rect.x() + 4, rect.y() + 4, std::any_cast<QString>(data));
            canvas.PenColor = Qt::gray;
            canvas.MoveTo(rect.left(), rect.center().y());
            canvas.LineTo(rect.right(), rect.center().y());
            done = true;
        };
        for (int c = 16; c < 78; ++c) grid.SetColumnCell(c, &dates);
        grid.show();
        QApplication::processEvents();
    }

    void Paint() {
        painted.clear();
        // repaint paints at once, unlike update, so painted is complete when Paint returns.
        grid.viewport()->repaint();
    }

    QPoint Center(int row, int col) { return grid.CellRect(row, col).center(); }

    TableGrid grid;
    TableCell dates;
    std::set<std::pair<int, int>> painted;
};

TEST_F(ScheduleGridTest, ScrolledToTheFarCornerStillShowsTheLockedPartAndPaintsOnlyShownCells) {
    // Values far past the end clamp to the last scroll position, as the scroll bars at their
    // maximums show.
    grid.SetTopRow(100000);
    grid.SetLeftCol(100000);
    Paint();

    EXPECT_EQ(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
    EXPECT_EQ(grid.horizontalScrollBar()->value(), grid.horizontalScrollBar()->maximum());
    // The locked heading row and the employee column stay, the last row and column are reached.
    EXPECT_FALSE(grid.CellRect(0, 0).isEmpty());
    EXPECT_FALSE(grid.CellRect(499, 0).isEmpty());
    EXPECT_FALSE(grid.CellRect(0, 77).isEmpty());
    EXPECT_TRUE(painted.count({499, 77}));
    EXPECT_TRUE(painted.count({0, 77}));
    // Row 1 has been scrolled out of view, so its first data cell is not painted.
    EXPECT_FALSE(painted.count({1, 16}));

    // Only cells on screen were painted, never a hidden column, and the whole screen is a handful.
    const int shownRows = 600 / 40 + 1;
    const int shownCols = 900 / 110 + 1;
    EXPECT_LE(painted.size(), static_cast<size_t>(shownRows * shownCols));
    for (const auto& [row, col] : painted) {
        EXPECT_FALSE(grid.CellRect(row, col).isEmpty()) << row << "," << col;
        EXPECT_TRUE(col == 0 || col >= 16) << col;
    }
    ui::SaveScreenshot(grid, "table_grid_scrolled");
}

TEST_F(ScheduleGridTest, SizesGrownWhilePaintingTakeEffectAfterThePass) {
    // This owner draw widens any column narrower than the text plus 10 to that need plus 100, and
    // sets row 3 to four text lines, while the paint is still running.
    dates.OnOwnerDraw = [this](TableGrid& g, Canvas& canvas, const QRect& rect, int row, int col, const CellAttributes&,
                               const std::any&, bool& done) {
        painted.insert({row, col});
        const int need = canvas.TextWidth("99:99 - 99:99") + 10;
        if (need >= g.ColWidth(col)) g.SetColWidth(col, need + 100);
        if (row == 3) g.SetRowHeight(row, 4 * canvas.TextHeight("X") + 10);
        done = true;
    };
    // With 30-pixel columns, column 30 is on screen before the pass that widens them.
    grid.SetDefaultColWidth(30);
    EXPECT_FALSE(grid.CellRect(1, 30).isEmpty());
    Paint();
    // The pass that grew the columns asked for another one, laid out with the new sizes.
    QApplication::processEvents();
    EXPECT_GT(grid.ColWidth(16), 100);
    EXPECT_GT(grid.RowHeight(3), 40);
    // Once widened, column 30 is off screen. Column 17 starts right after column 0 and column 16,
    // because hidden columns take no room.
    EXPECT_TRUE(grid.CellRect(1, 30).isEmpty());
    EXPECT_EQ(grid.CellRect(1, 17).left(), grid.ColWidth(0) + grid.ColWidth(16));
    EXPECT_TRUE(painted.count({1, 20}));
    // The cell's rectangle is one pixel shorter than its row's height.
    EXPECT_EQ(grid.CellRect(3, 16).height() + 1, grid.RowHeight(3));
}

TEST_F(ScheduleGridTest, HiddenColumnsAreSkippedAndComeBackWhenShown) {
    Paint();
    // Hidden column 5 has no rectangle and no width: column 16 begins where column 0 ends.
    EXPECT_TRUE(grid.CellRect(1, 5).isEmpty());
    EXPECT_EQ(grid.CellRect(1, 16).left(), grid.ColWidth(0));
    grid.SetColHidden(5, false);
    Paint();
    // Once shown, column 5 sits after column 0 and pushes column 16 right by its width.
    EXPECT_EQ(grid.CellRect(1, 5).left(), grid.ColWidth(0));
    EXPECT_EQ(grid.CellRect(1, 16).left(), grid.ColWidth(0) + grid.ColWidth(5));
}

TEST_F(ScheduleGridTest, SeveralSelectedRectanglesAreReadBack) {
    // A drag over cells, a Ctrl-click on a row heading, a Ctrl-click on a column heading.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, Center(2, 17));
    QTest::mouseMove(grid.viewport(), Center(4, 19));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, Center(4, 19));
    // Ctrl-clicking row 7's heading adds that row over the data columns 16 to 77 only, not the
    // locked ones.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, Center(7, 0));
    // Ctrl-clicking column 20's heading adds that column over the data rows 1 to 499, leaving the
    // active cell at row 7 and column 20.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, Center(0, 20));
    ASSERT_EQ(grid.SelectionCount(), 3);
    EXPECT_EQ(grid.Selection(0), (CellRange{2, 17, 4, 19}));
    EXPECT_EQ(grid.Selection(1), (CellRange{7, 16, 7, 77}));
    EXPECT_EQ(grid.Selection(2), (CellRange{1, 20, 499, 20}));
    EXPECT_EQ(grid.ActiveRow(), 7);
    EXPECT_EQ(grid.ActiveCol(), 20);

    // A plain click keeps only the active cell; a shift-click spans from it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Center(3, 18));
    EXPECT_FALSE(grid.HasSelection());
    EXPECT_EQ(grid.ActiveRow(), 3);
    // A shift-click from the active cell (3, 18) to (5, 16) gives the normalised {3, 16, 5, 18}.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, Center(5, 16));
    ASSERT_EQ(grid.SelectionCount(), 1);
    EXPECT_EQ(grid.Selection(0), (CellRange{3, 16, 5, 18}));

    // Rows by dragging over their headings.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, Center(2, 0));
    QTest::mouseMove(grid.viewport(), Center(6, 0));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, Center(6, 0));
    ASSERT_EQ(grid.SelectionCount(), 1);
    EXPECT_EQ(grid.Selection(0), (CellRange{2, 16, 6, 77}));
    ui::SaveScreenshot(grid, "table_grid_selection");
}

TEST_F(ScheduleGridTest, KeysMoveTheActiveCellExtendTheSelectionAndRaiseClipboardEvents) {
    std::vector<std::string> events;
    grid.OnClipboardCopy = [&] { events.push_back("copy"); };
    grid.OnClipboardCut = [&] { events.push_back("cut"); };
    grid.OnClipboardPaste = [&] { events.push_back("paste"); };
    grid.OnActiveCellChanged = [&](int row, int col) {
        events.push_back(std::to_string(row) + "," + std::to_string(col));
    };
    grid.SetActiveCell(1, 16);
    grid.setFocus();
    // From the anchor (1, 16), Shift+Right and Shift+Down move the active cell to (1, 17) and then
    // (2, 17), and the selection spans from the anchor.
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(grid.SelectionCount(), 1);
    EXPECT_EQ(grid.Selection(0), (CellRange{1, 16, 2, 17}));
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    // Left without Shift drops the selection and moves to (2, 16); the clipboard keys raise only
    // their events.
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_FALSE(grid.HasSelection());
    EXPECT_EQ(events, (std::vector<std::string>{"1,17", "2,17", "copy", "cut", "paste", "2,16"}));

    // Moving off the screen scrolls the active cell into view; the locked column never becomes active.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.ActiveRow(), 499);
    EXPECT_EQ(grid.ActiveCol(), 77);
    EXPECT_FALSE(grid.CellRect(499, 77).isEmpty());
    // Home goes to the first data column, 16, and scrolling returns LeftCol to 16, the first
    // scrollable column.
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.ActiveCol(), 16);
    EXPECT_EQ(grid.LeftCol(), 16);
}

TEST_F(ScheduleGridTest, SelectCellCanRefuseAndDoubleClickReachesTheOwner) {
    int doubleClicks = 0;
    // Row 4 is refused, so the click below leaves the active row at 2.
    grid.OnSelectCell = [](int row, int, bool& canSelect) { canSelect = row != 4; };
    grid.OnDblClick = [&] { ++doubleClicks; };
    grid.SetActiveCell(2, 16);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Center(4, 17));
    EXPECT_EQ(grid.ActiveRow(), 2);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, Center(3, 17));
    EXPECT_EQ(doubleClicks, 1);
    // A double click on the heading row does not reach OnDblClick.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, Center(0, 17));
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(ScheduleGridTest, CountChangesAreReportedAndShrinkTheSelection) {
    std::vector<std::pair<int, int>> rows;
    std::vector<std::pair<int, int>> cols;
    grid.OnRowsChanged = [&](int oldCount, int newCount) { rows.push_back({oldCount, newCount}); };
    grid.OnColumnsChanged = [&](int oldCount, int newCount) { cols.push_back({oldCount, newCount}); };
    grid.AddSelection({10, 20, 30, 40});
    grid.SetTopRow(400);
    grid.SetActiveCell(450, 70);
    grid.SetRowCount(2);
    grid.SetColCount(2);
    // The count is already 2, so nothing is reported a second time.
    grid.SetColCount(2);
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{500, 2}}));
    EXPECT_EQ(cols, (std::vector<std::pair<int, int>>{{78, 2}}));
    // The rectangle {10, 20, 30, 40} lies outside 2x2 and is dropped; TopRow and the active cell
    // clamp to index 1.
    EXPECT_FALSE(grid.HasSelection());
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.ActiveRow(), 1);
    EXPECT_EQ(grid.ActiveCol(), 1);
    grid.SetColCount(20);
    grid.SetRowCount(3);
    EXPECT_EQ(grid.ActiveCol(), 16);  // back among the data cells
    // With no rows and no columns a paint pass draws no cell.
    grid.SetRowCount(0);
    grid.SetColCount(0);
    Paint();
    EXPECT_TRUE(painted.empty());
}

TEST_F(ScheduleGridTest, ThumbTrackingScrollsWhileTheScrollBoxIsDragged) {
    QScrollBar* bar = grid.horizontalScrollBar();
    // Without thumb tracking, LeftCol stays put while the slider is held and moves on release. The
    // slider counts from the first scrollable column, so position 10 gives 16 + 10 = 26.
    bar->setSliderDown(true);
    bar->setSliderPosition(10);
    EXPECT_EQ(grid.LeftCol(), 16);
    bar->setSliderDown(false);
    EXPECT_EQ(grid.LeftCol(), 26);

    // With thumb tracking, LeftCol follows during the drag: position 20 gives 36.
    grid.SetThumbTrack(true);
    bar->setSliderDown(true);
    bar->setSliderPosition(20);
    EXPECT_EQ(grid.LeftCol(), 36);
    bar->setSliderDown(false);
}

TEST(CanvasTest, MeasuresWithoutAPainter) {
    TableGrid grid;
    grid.setFont(QFont("Times New Roman", 12));
    Canvas& canvas = grid.GetCanvas();
    // Outside a paint pass there is nothing to draw on, yet TextWidth and TextHeight still measure
    // with the grid's font.
    EXPECT_FALSE(canvas.CanDraw());
    EXPECT_GT(canvas.TextWidth("WWW 99/99/9999"), canvas.TextWidth("WWW"));
    EXPECT_GT(canvas.TextHeight("WWW"), 0);
}

}  // namespace
}  // namespace ui
