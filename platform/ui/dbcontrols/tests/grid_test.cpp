// The data-aware grid on a fixture table: following First/Next/Last and a filter change without the
// program's scroll handlers seeing its reading, clicks and keys moving the cursor, columns changed at
// run time, multi-select bookmarks, in-place editing, the owner-drawn hours column, and a screenshot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "platform/db/TField.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/Canvas.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"
#include "platform/ui/dbcontrols/tests/DbControlsFixture.h"

namespace ui {
namespace {

using testing::DbControlsTest;
using testing::kLastNames;

class GridTest : public DbControlsTest {
protected:
    void SetUp() override {
        DbControlsTest::SetUp();
        employees = Open("EMP_MASTER", " 0 - EmpNo");
        employees->AfterScroll = [this](db::TtbTable&) { ++scrolls; };
        source.SetDataSet(employees.get());
        grid.SetDataSource(&source);
        grid.Columns().Add("EmpNo", "Employee Number", 100);
        grid.Columns().Add("LstName", "Last Name", 75);
        grid.Columns().Add("FstName", "First Name", 92);
        // Room for a title row and four data rows.
        grid.resize(300, grid.DefaultRowHeight() * 5 + 2 * grid.frameWidth() + 2);
    }

    // The last names the grid shows, top to bottom, the cursor's row marked with '>'.
    std::string Shown() {
        std::string shown;
        for (int r = 0; r < grid.VisibleRowCount(); ++r) {
            if (!shown.empty()) shown += ' ';
            if (r == grid.ActiveRecord()) shown += '>';
            shown += grid.CellText(r, 1).toStdString();
        }
        return shown;
    }

    void Click(int visibleRow, int dataCol, Qt::KeyboardModifiers modifiers = {}) {
        const QRect cell = grid.CellRect(grid.GridRowOf(visibleRow), grid.GridColOf(dataCol));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    std::unique_ptr<db::TtbTable> employees;
    db::TDataSource source;
    TDBGrid grid;
    int scrolls = 0;
};

TEST_F(GridTest, FollowsTheCursorAndAFilterWithoutDisturbingTheTable) {
    employees->First();
    EXPECT_EQ(Shown(), ">Adams Baker Chen Diaz");
    employees->Next();
    employees->Next();
    EXPECT_EQ(Shown(), "Adams Baker >Chen Diaz");
    employees->Next();
    employees->Next();  // past the bottom: the rows scroll by one
    EXPECT_EQ(Shown(), "Baker Chen Diaz >Evans");
    employees->Last();
    EXPECT_EQ(Shown(), "Gray Hayes Ito >Jones");
    employees->Prior();
    employees->Prior();
    employees->Prior();
    employees->Prior();
    EXPECT_EQ(Shown(), ">Fox Gray Hayes Ito");
    EXPECT_EQ(scrolls, 10);  // the program's moves only; the grid's reading is not seen

    // With the table's controls disabled the grid stays as it was; enabling them shows the cursor's row.
    employees->First();
    EXPECT_EQ(Shown(), ">Adams Baker Chen Diaz");
    employees->DisableControls();
    employees->Next();
    employees->Next();
    EXPECT_EQ(Shown(), ">Adams Baker Chen Diaz");
    employees->EnableControls();
    EXPECT_EQ(employees->FieldByName("LstName")->AsString(), "Chen");
    EXPECT_EQ(Shown(), ">Chen Diaz Evans Fox");
    scrolls = 0;

    // A filter: the grid shows the passing rows only.
    employees->SetFilter("ActInact = 1");
    employees->SetFiltered(true);
    EXPECT_EQ(Shown(), ">Adams Diaz Gray Jones");
    employees->SetFilter("FstName = 'Ann'");
    EXPECT_EQ(Shown(), ">Baker Diaz Fox Hayes");
    employees->SetFilter("LstName = 'Nobody'");
    EXPECT_EQ(Shown(), "");
    employees->SetFiltered(false);
    EXPECT_EQ(grid.VisibleRowCount(), 4);

    // A program walk while the grid reads after every step still ends, with Eof and Bof as they were.
    int rows = 0;
    for (employees->First(); !employees->Eof(); employees->Next()) {
        ++rows;
        grid.VisibleRowCount();
        EXPECT_FALSE(employees->Eof());
    }
    EXPECT_EQ(rows, 10);
    grid.repaint();
    EXPECT_TRUE(employees->Eof());
    employees->First();
    grid.repaint();
    EXPECT_TRUE(employees->Bof());
}

// A reading that fails half-way (here the program's filter handler) leaves the table as it was: its
// controls enabled, its scroll handlers in place, the cursor where it stood.
TEST_F(GridTest, AFailedReadingLeavesTheTableAsItWas) {
    bool fail = false;
    employees->OnFilterRecord = [&](db::TtbTable& table, bool& accept) {
        if (fail && table.FieldByName("EmpNo")->AsString() == "1007") throw rtl::Exception("filter failed");
        accept = true;
    };
    employees->SetFiltered(true);
    employees->First();
    EXPECT_EQ(Shown(), ">Adams Baker Chen Diaz");
    for (int i = 0; i < 5; ++i) employees->Next();  // 1006: the grid must read on to show it
    fail = true;
    EXPECT_THROW(grid.VisibleRowCount(), rtl::Exception);
    EXPECT_FALSE(employees->ControlsDisabled());
    EXPECT_EQ(employees->FieldByName("EmpNo")->AsString(), "1006");
    fail = false;
    scrolls = 0;
    employees->Prior();
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(employees->FieldByName("EmpNo")->AsString(), "1005");
    EXPECT_EQ(Shown(), "Baker Chen Diaz >Evans");
}

TEST_F(GridTest, ClicksKeysAndColumnsChangedAtRunTime) {
    grid.SetOptions(dgTitles | dgIndicator | dgRowSelect | dgAlwaysShowSelection);
    grid.SetReadOnly(true);
    std::vector<std::string> clicks;
    grid.OnCellClick = [&](TColumn& column) {
        clicks.push_back(column.FieldName() + ":" + employees->FieldByName("LstName")->AsString());
    };
    int doubleClicks = 0;
    grid.OnDblClick = [&] { ++doubleClicks; };
    grid.show();
    employees->First();
    grid.VisibleRowCount();
    Click(2, 2);
    EXPECT_EQ(employees->FieldByName("EmpNo")->AsString(), "1003");
    Click(3, 0);
    EXPECT_EQ(clicks, (std::vector<std::string>{"FstName:Chen", "EmpNo:Diaz"}));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {},
                       grid.CellRect(grid.GridRowOf(3), grid.GridColOf(0)).center());
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(grid.SelectedIndex(), 0);
    EXPECT_EQ(grid.SelectedField()->FieldName(), "EmpNo");

    std::vector<int> keys;
    grid.OnKeyDown = [&](int& key, Qt::KeyboardModifiers) {
        keys.push_back(key);
        if (key == Qt::Key_Up) key = 0;  // the program takes this one
    };
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(employees->FieldByName("LstName")->AsString(), "Diaz");
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Up, Qt::Key_Down}));
    EXPECT_EQ(employees->FieldByName("LstName")->AsString(), "Evans");
    EXPECT_EQ(Shown(), "Baker Chen Diaz >Evans");
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(employees->FieldByName("LstName")->AsString(), "Jones");
    QTest::keyClick(&grid, Qt::Key_PageUp);
    EXPECT_EQ(employees->FieldByName("LstName")->AsString(), "Gray");
    QTest::keyClicks(&grid, "x");  // read-only: no editing
    EXPECT_EQ(employees->State(), db::TDataSetState::dsBrowse);

    // Widths and titles changed at run time lay the grid out again.
    grid.Columns()[1].SetWidth(140);
    grid.Columns()[1].Title().SetCaption("Surname");
    EXPECT_EQ(grid.ColWidth(grid.GridColOf(1)), 140);
    EXPECT_EQ(grid.Columns()[1].TitleText(), "Surname");
    grid.Columns()[0].SetVisible(false);
    EXPECT_EQ(grid.ColCount(), 3);  // indicator and two columns
    grid.Columns().Clear();         // back to one column per field
    EXPECT_EQ(grid.Columns().Count(), employees->FieldCount());
    EXPECT_EQ(grid.Columns()[0].TitleText(), "EmpNo");
}

TEST_F(GridTest, MultiSelectKeepsBookmarksOfTheChosenRows) {
    grid.SetOptions(dgTitles | dgIndicator | dgRowSelect | dgMultiSelect);
    grid.show();
    employees->First();
    grid.VisibleRowCount();
    Click(1, 1, Qt::ControlModifier);
    Click(3, 1, Qt::ControlModifier);
    ASSERT_EQ(grid.SelectedRows().Count(), 2);
    EXPECT_TRUE(grid.SelectedRows().CurrentRowSelected());
    Click(1, 1, Qt::ControlModifier);  // a second Ctrl+click deselects
    ASSERT_EQ(grid.SelectedRows().Count(), 1);
    Click(0, 1, Qt::ShiftModifier);  // from the last Ctrl+clicked row to this one
    EXPECT_EQ(grid.SelectedRows().Count(), 3);
    std::vector<std::string> names;
    for (int i = 0; i < grid.SelectedRows().Count(); ++i) {
        employees->GotoBookmark(grid.SelectedRows().Items(i));
        names.push_back(employees->FieldByName("LstName")->AsString());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Diaz", "Adams", "Baker"}));
    // The bookmarks survive scrolling the rows out of view, and delete exactly their rows.
    employees->Last();
    EXPECT_EQ(grid.SelectedRows().Count(), 3);
    employees->First();
    employees->Next();
    employees->Next();
    employees->Next();
    employees->Next();
    grid.SelectedRows().Delete();
    EXPECT_EQ(employees->RecordCount(), 7);
    EXPECT_EQ(grid.SelectedRows().Count(), 0);
    Click(2, 1);  // a plain click clears the selection
    EXPECT_EQ(grid.SelectedRows().Count(), 0);
    employees->First();
    EXPECT_EQ(Shown(), ">Chen Evans Fox Gray");

    // Select all replaces the selection with every row; deleting them empties the table.
    Click(0, 1, Qt::ControlModifier);
    grid.SelectedRows().SelectAll();
    EXPECT_EQ(grid.SelectedRows().Count(), 7);
    EXPECT_TRUE(grid.SelectedRows().CurrentRowSelected());
    grid.SelectedRows().Delete();
    EXPECT_EQ(employees->RecordCount(), 0);
    EXPECT_EQ(grid.SelectedRows().Count(), 0);
}

TEST_F(GridTest, EditsInPlaceAndInsertsAtTheCursor) {
    grid.show();
    employees->First();
    grid.VisibleRowCount();
    employees->Next();
    grid.SetSelectedIndex(1);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Baker");
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Booker");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(employees->State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(grid.CellText(1, 1), "Booker");
    QTest::keyClick(&grid, Qt::Key_Down);  // leaving the row posts it
    EXPECT_EQ(Stored("EMP_MASTER", {"1002"}, "LstName"), "Booker");
    EXPECT_EQ(Shown(), "Adams Booker >Chen Diaz");

    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(employees->State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(Shown(), "Adams Booker > Chen");
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(employees->State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(employees->RecordCount(), 10);
    EXPECT_EQ(grid.VisibleRowCount(), 4);
}

// The hours column drawn by the program: right-aligned, red when negative, a blank cell left empty.
TEST_F(GridTest, OwnerDrawnHoursColumnAndScreenshot) {
    auto balances = Open("ACCRUAL_DETAIL", " 1 - EmpNo+ADETPaycode");
    db::TDataSource balanceSource;
    balanceSource.SetDataSet(balances.get());
    TDBGrid hours;
    hours.SetOptions(dgTitles | dgIndicator | dgRowSelect | dgAlwaysShowSelection);
    hours.SetReadOnly(true);
    hours.SetDataSource(&balanceSource);
    hours.Columns().Add("EmpNo", "Employee", 70);
    hours.Columns().Add("ADETPaycode", "Paycode", 55);
    hours.Columns().Add("ADETHours", "Hours", 65);
    hours.resize(215, hours.DefaultRowHeight() * 7 + 2 * hours.frameWidth() + 2);
    std::vector<std::string> drawn;
    hours.OnDrawColumnCell = [&](TDBGrid& sender, Canvas& canvas, const QRect& rect, int, TColumn& column,
                                 const QString& text, TGridDrawState state) {
        if (column.FieldName() != "ADETHours") return;
        drawn.push_back(sender.DrawingRow().Texts[1]);  // the row's pay code
        canvas.BrushColor = (state & gdSelected) ? sender.SelectedColor : sender.Color;
        canvas.FillRect(rect);
        if (text.isEmpty()) return;
        canvas.FontColor = (state & gdSelected) ? sender.SelectedFontColor : QColor(Qt::black);
        if (rtl::StrToFloat(text.toStdString()) < 0) canvas.FontColor = Qt::red;
        canvas.TextOut(rect.right() - 3 - canvas.TextWidth(text), rect.top() + 2, text);
    };
    balances->Last();
    hours.show();
    QApplication::processEvents();
    const QImage image = hours.grab().toImage();
    ASSERT_EQ(hours.VisibleRowCount(), 6);
    EXPECT_EQ(hours.ActiveRecord(), 5);
    auto redPixels = [&](int visibleRow) {
        const QRect cell =
            hours.CellRect(hours.GridRowOf(visibleRow), hours.GridColOf(2)).translated(hours.viewport()->pos());
        int red = 0;
        int inked = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 80 && c.blue() < 80) ++red;
                if (c != QColor(Qt::white)) ++inked;
            }
        return std::make_pair(red, inked);
    };
    // Rows by key: 1001 PER (blank), 1001 SCK 12.50, 1001 VAC -4.00, 1002 SCK, 1002 VAC -16.25, 1003 VAC.
    EXPECT_EQ(redPixels(0), std::make_pair(0, 0));  // blank: nothing drawn
    EXPECT_EQ(redPixels(1).first, 0);
    EXPECT_GT(redPixels(1).second, 0);
    EXPECT_GT(redPixels(2).first, 0);
    EXPECT_GT(redPixels(4).first, 0);
    EXPECT_EQ(redPixels(3).first, 0);
    EXPECT_FALSE(drawn.empty());
    // The other columns keep the grid's own drawing: the selected last row shows the selection colour.
    const QRect selected = hours.CellRect(hours.GridRowOf(5), hours.GridColOf(1)).translated(hours.viewport()->pos());
    EXPECT_EQ(image.pixelColor(selected.left() + 1, selected.top() + 1), hours.SelectedColor);

    // The screenshot of a grid on the employees with a navigator, for a person to look at.
    QWidget form;
    form.setWindowTitle("Employees");
    form.resize(330, 260);
    TDBNavigator navigator(&form);
    navigator.SetVisibleButtons(NavButtons({nbFirst, nbPrior, nbNext, nbLast}));
    navigator.SetDataSource(&source);
    navigator.move(8, 8);
    TDBNavigator fullNavigator(&form);  // every button, for the look of the glyphs
    fullNavigator.SetDataSource(&source);
    fullNavigator.move(8, 200);
    grid.setParent(&form);
    grid.SetOptions(dgTitles | dgIndicator | dgRowSelect | dgAlwaysShowSelection);
    grid.setGeometry(8, 44, 314, 150);
    hours.setParent(&form);
    employees->First();
    employees->Next();
    form.show();
    hours.hide();
    QApplication::processEvents();
    SaveScreenshot(form, "dbgrid_employees");
    grid.setParent(nullptr);
    hours.setParent(nullptr);
    SaveScreenshot(hours, "dbgrid_balances");
}

}  // namespace
}  // namespace ui
