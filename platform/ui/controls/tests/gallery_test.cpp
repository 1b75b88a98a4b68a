// One form holding one of each control, filled as the programs fill them, grabbed for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/AnimatedImage.h"
#include "platform/ui/controls/Canvas.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/ColorComboBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/DateTimeValue.h"
#include "platform/ui/controls/FileNameEdit.h"
#include "platform/ui/controls/LineList.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/MonthCalendar.h"
#include "platform/ui/controls/Notebook.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/controls/ProgressBar.h"
#include "platform/ui/controls/RadioGroup.h"
#include "platform/ui/controls/SpeedBar.h"
#include "platform/ui/controls/SpinEdit.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/ui/controls/TableGrid.h"
#include "platform/ui/controls/ToolBar.h"

namespace ui {
namespace {

// Builds the whole form and saves a screenshot. The only check is on the saved file.
TEST(ControlGalleryTest, OneOfEachControlOnAForm) {
    QWidget form;
    form.setWindowTitle("Controls");
    form.resize(1100, 860);
    // Zero margins let the menu bar, toolbars and status bar run to the window's edges.
    auto* outer = new QVBoxLayout(&form);
    outer->setContentsMargins(0, 0, 0, 0);

    MainMenu mainMenu(&form);
    MenuItem* file = mainMenu.Items().Add("&File");
    file->Add("&New...")->SetShortCut(QKeySequence("Ctrl+N"));
    // A "-" caption makes a separator item.
    file->Add("-");
    file->Add("E&xit");
    mainMenu.Items().Add("&Edit")->Add("&Copy");
    mainMenu.Items().Add("&Help")->Add("About HorSchedule");
    outer->setMenuBar(mainMenu.Bar());

    PopupMenu deleteMenu;
    for (const char* caption : {"Shift one only", "Shift two only", "Both"}) deleteMenu.Items().Add(caption);
    auto* toolBar = new ToolBar;
    toolBar->AddButton("&New...", "New");
    toolBar->AddButton("&Save", "Save");
    toolBar->AddSeparator();
    toolBar->AddButton("Delete", "Delete shifts")->SetDropdownMenu(&deleteMenu);
    toolBar->AddControl(new QLabel("Template:  "));
    auto* templates = new ComboBox;
    // Each combo item carries a data value beside its text, here 1 and 2.
    templates->AddItem("DAY", 1);
    templates->AddItem("NIGHT", 2);
    templates->SetItemIndex(0);
    toolBar->AddControl(templates);
    outer->addWidget(toolBar);
    auto* speedBar = new SpeedBar;
    for (const char* name : {"Customize", "Exit", "Help"}) speedBar->AddItem("Application", name, name, name);
    for (const char* name : {"New", "Open", "Edit", "Close"}) speedBar->AddItem("Profile", name, name, name);
    speedBar->AddItem("Window", "Cascade", "Cascade", "Cascade all windows");
    // The item is found by the name given to AddItem. "Edit" stays in the bar but hidden.
    speedBar->SetItemVisible("Edit", false);
    outer->addWidget(speedBar);

    auto* body = new QGridLayout;
    // A stretch of 1 gives the body grid all spare height, so the bars keep their natural height.
    outer->addLayout(body, 1);

    auto* pages = new PageControl;
    QWidget* individual = pages->AddPage("Individual");
    pages->AddPage("Breaks");
    pages->AddPage("Advanced");
    auto* fields = new QGridLayout(individual);
    fields->addWidget(new QLabel("Start:"), 0, 0);
    auto* start = new PictureEdit("hh:mm");
    // SetValue takes the editable characters only, so "0830" shows as "08:30". Likewise "12" in
    // the MM/DD picture fills only the first two places, and "03071999" shows as "03/07/1999".
    start->SetValue("0830");
    fields->addWidget(start, 0, 1);
    fields->addWidget(new QLabel("End:"), 1, 0);
    fields->addWidget(new PictureEdit("hh:mm"), 1, 1);
    fields->addWidget(new QLabel("Every"), 2, 0);
    auto* everyDate = new PictureEdit("MM/DD");
    everyDate->SetValue("12");
    fields->addWidget(everyDate, 2, 1);
    fields->addWidget(new QLabel("Starting date:"), 3, 0);
    auto* startingDate = new PictureEdit("mm/dd/yyyy");
    startingDate->SetValue("03071999");
    fields->addWidget(startingDate, 3, 1);
    fields->addWidget(new QLabel("Number of digit(s) :"), 4, 0);
    auto* digits = new SpinEdit;
    // The minimum and maximum are set before the value, so 2 falls inside 0 to 5.
    digits->SetMinValue(0);
    digits->SetMaxValue(5);
    digits->SetValue(2);
    fields->addWidget(digits, 4, 1);
    fields->addWidget(new QLabel("Regular"), 5, 0);
    auto* color = new ColorComboBox;
    color->SetSelected(clTeal);
    fields->addWidget(color, 5, 1);
    fields->addWidget(new QLabel("Range:"), 6, 0);
    auto* range = new ComboBox(nullptr, ComboStyle::DropDown);
    range->AddItem("Current Pay Period");
    range->SetItemIndex(0);
    fields->addWidget(range, 6, 1);
    auto* datePicker = new DateTimePicker(DateTimeKind::Date);
    datePicker->SetDate(ToDateTimeValue(QDate(1999, 3, 7)));
    fields->addWidget(datePicker, 7, 1);
    auto* timePicker = new DateTimePicker(DateTimeKind::Time);
    timePicker->SetTime(0.75);
    fields->addWidget(timePicker, 8, 1);
    // Stretching the empty row 9 keeps the field rows 0 to 8 packed at the top of the page.
    fields->setRowStretch(9, 1);
    body->addWidget(pages, 0, 0);

    auto* checks = new CheckListBox;
    // Grayed must be allowed for the third item to take the Grayed state below.
    checks->SetAllowGrayed(true);
    checks->AddItem("Active", 0);
    checks->AddItem("Inactive", 1);
    checks->AddItem("Both", 2);
    checks->SetChecked(0, true);
    checks->SetState(2, CheckBoxState::Grayed);
    body->addWidget(checks, 0, 1);

    auto* list = new ListBox;
    // Multi-select lets rows 1 and 3 both stay selected.
    list->SetMultiSelect(true);
    for (const char* item : {"100  Sales", "200  Production", "300  Shipping", "400  Office"}) list->AddItem(item);
    list->SetSelected(1, true);
    list->SetSelected(3, true);
    body->addWidget(list, 0, 2);

    auto* calendar = new MonthCalendar;
    calendar->SetDate(ToDateTimeValue(QDate(1999, 3, 7)));
    body->addWidget(calendar, 0, 3);

    auto* view = new ListView;
    for (const char* caption : {"Pay Code", "Zone", "Hours", "Pay Advance", "Date"}) view->AddColumn(caption, 80);
    // The first text is the caption for the "Pay Code" column, and the four strings fill the other
    // four columns.
    view->AddItem("VAC", {"", "08:00", "NO", ""});
    view->AddItem("SCK", {"2", "04:00", "YES", "Mar 07, 99"});
    body->addWidget(view, 1, 0);

    auto* log = new LineList;
    log->SetColor(QColor(0xC0, 0xC0, 0xC0));
    log->SetLines({"08:00:00 I00000 ---------------------", "08:00:01 I11000 Starting accrual calculations.",
                   "08:00:02 W18000 Policy <DEFAULT> is not yet effective.",
                   "08:00:03 E11200 #1001 SMITH does not belong to any policy."});
    // The colour is chosen by the character at index 9, the letter right after the "hh:mm:ss "
    // stamp. For "08:00:02 W18000 ..." that letter is W, which gives yellow. A line of nine
    // characters or fewer, or any other letter, gets an invalid QColor().
    log->OnGetLineColor = [](int, const QString& line) {
        switch (line.size() > 9 ? line[9].unicode() : 0) {
            case 'I':
                return QColor(Qt::darkGreen);
            case 'W':
                return QColor(Qt::yellow);
            case 'E':
                return QColor(Qt::red);
            default:
                return QColor();
        }
    };
    // The log spans columns 1 and 2 of body row 1.
    body->addWidget(log, 1, 1, 1, 2);

    auto* book = new Notebook;
    auto* notePage = book->AddPage("Status");
    auto* noteLayout = new QVBoxLayout(notePage);
    noteLayout->addWidget(new QLabel("Performing Accrual Calculations...."));
    auto* progress = new ProgressBar;
    progress->SetMax(10);
    progress->SetPosition(4);
    noteLayout->addWidget(progress);
    body->addWidget(book, 1, 3);

    auto* grid = new TableGrid;
    grid->setFont(QFont("Times New Roman", 10));
    grid->SetRowCount(20);
    grid->SetColCount(30);
    // One locked row and one locked column hold the headings filled in by OnGetCellData.
    grid->SetLockedRows(1);
    grid->SetLockedCols(1);
    grid->SetDefaultColWidth(100);
    grid->SetDefaultRowHeight(36);
    TableCell shifts;
    // Fills the cell with its attribute colour and centres two text lines as a block. With a row
    // height of 36 and a text height of 16, y = top + (36 - 32) / 2 = top + 2. Both lines start at
    // the x that centres the first line. Cells where (row + col) % 5 == 0, such as (2, 3), get red
    // text. Setting done tells the grid this cell is fully drawn.
    shifts.OnOwnerDraw = [](TableGrid&, Canvas& canvas, const QRect& rect, int row, int col,
                            const CellAttributes& attributes, const std::any&, bool& done) {
        canvas.BrushColor = attributes.Color;
        canvas.FillRect(rect);
        const QString line1 = "07:00 - 15:30";
        const QString line2 = "REG     08:00";
        const int h = canvas.TextHeight(line1);
        const int x = rect.left() + (rect.width() - canvas.TextWidth(line1)) / 2;
        const int y = rect.top() + (rect.height() - 2 * h) / 2;
        canvas.FontColor = (row + col) % 5 == 0 ? QColor(Qt::red) : attributes.FontColor;
        canvas.TextOut(x, y, line1);
        canvas.TextOut(x, y + h, line2);
        done = true;
    };
    // Columns 1 to 29 all point at the same shifts cell, while column 0 keeps the grid's default
    // drawing.
    for (int c = 1; c < 30; ++c) grid->SetColumnCell(c, &shifts);
    TableCell headings;  // no owner draw: the grid writes the heading texts itself
    grid->SetRowCell(0, &headings);
    // Only heading cells get data. Cell (0, 0) is "Employee", row 0 column 5 gives "Mon
    // 03/05/1999", and column 0 row 7 gives "1007". Body cells leave data untouched.
    grid->OnGetCellData = [](int row, int col, std::any& data) {
        if (row == 0 && col == 0)
            data = QString("Employee");
        else if (row == 0)
            data = QString("Mon  03/%1/1999").arg(col, 2, 10, QChar('0'));
        else if (col == 0)
            data = QString("10%1").arg(row, 2, 10, QChar('0'));
    };
    grid->AddSelection({2, 2, 3, 3});
    grid->SetActiveCell(2, 2);
    // The grid spans all four columns of row 3, and that row takes the body's spare height.
    body->addWidget(grid, 3, 0, 1, 4);
    body->setRowStretch(3, 1);

    // The report program's controls.
    auto* totals = new RadioGroup("Total Format");
    // Three columns put all three choices in one row.
    totals->SetColumns(3);
    totals->SetItems({"Dollars", "Hours", "Both"});
    totals->SetItemIndex(1);
    body->addWidget(totals, 2, 0);
    auto* destination = new RadioGroup(" Destination ");
    destination->SetColumns(2);
    destination->SetItems({"Printer / Screen", "Disk File / Screen", "Application / Screen",
                           "MAPI Mail (MS Exchange, MS Outlook, etc) / Screen"});
    destination->SetItemIndex(0);
    // Only the fourth choice, index 3, is disabled. The selected first choice stays usable.
    destination->SetItemEnabled(3, false);
    body->addWidget(destination, 2, 1, 1, 2);
    auto* files = new QWidget;
    auto* filesLayout = new QVBoxLayout(files);
    filesLayout->addWidget(new QLabel("Path to Application: "));
    auto* application = new FileNameEdit;
    application->Filter = "Programs *.exe, *.com|*.EXE;*.COM";
    // The backslashes are doubled because this is a C++ string literal.
    application->SetFileName("C:\\APPS\\EXCEL.EXE");
    filesLayout->addWidget(application);
    auto* animation = new AnimatedImage;
    // The strip holds 12 frames of 32 by 32 side by side. Frame i has a bar at y = 4 + 2i, so the
    // chosen frame 5 has its bar at y = 14.
    QPixmap strip(12 * 32, 32);
    strip.fill(Qt::white);
    {
        // The painter lives in its own block so its painting on the strip has ended before the
        // strip is handed to SetGlyph.
        QPainter painter(&strip);
        for (int i = 0; i < 12; ++i) painter.fillRect(i * 32 + 4, 4 + i * 2, 24, 8, Qt::darkBlue);
    }
    animation->SetGlyph(strip, 12);
    animation->SetGlyphNum(5);
    filesLayout->addWidget(animation);
    body->addWidget(files, 2, 3);

    auto* status = new StatusBar;
    status->AddPanel(200, "Line 3 of 4");
    status->AddPanel(100, "READ ONLY");
    outer->addWidget(status);

    form.show();
    // Processing events lets layout and painting run before the form is grabbed.
    QApplication::processEvents();
    const std::string path = ui::SaveScreenshot(form, "controls_form");
    // SaveScreenshot may return an empty path. Otherwise the file it names must exist.
    EXPECT_TRUE(path.empty() || QFile::exists(QString::fromStdString(path)));
}

}  // namespace
}  // namespace ui
