/*
 * Runs the schedule editor's main window. It asks for employees and a date range, loads their
 * schedule days into Days, shows them in a grid whose rows follow the shared sort engine, and lets
 * the user edit, cut, copy, paste and apply templates before saving. Row 0 is the heading row and
 * rows 1..Count() are employees in sort order; the first kDescriptiveColumns columns describe the
 * employee, and each later column is one date. Painting runs from the grid to
 * grdScheduleGetCellData, which puts a heading string, a trimmed descriptive string or a TSchedule
 * pointer into a std::any, and then to one of three owner-draw handlers chosen by row or column
 * cell. Editing commands pass EditingAllowed and change days in memory only; mnuFileSaveClick
 * writes changed days, and both a new load and closing ask to save first. The clipboard holds
 * copies of days plus ClipBlock, the rectangle they came from, and SingleCellClip tells a single
 * cell from a block.
 */
#include "schedule/app/TfrmMain.h"

#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "platform/db/TableCloser.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/Canvas.h"
#include "platform/ui/controls/Colors.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/ui/controls/ToolBar.h"
#include "platform/win/Help.h"
#include "schedule/ProgramEnd.h"
#include "schedule/SortCriteriaDialog.h"
#include "schedule/SortEngine.h"
#include "schedule/UserRights.h"
#include "schedule/app/TfrmAbout.h"
#include "schedule/app/TfrmColor.h"
#include "schedule/app/TfrmProgress.h"
#include "schedule/dialogs/TemplateRows.h"
#include "schedule/dialogs/TfrmAdvSchOperation.h"
#include "schedule/dialogs/TfrmEditSchedule.h"
#include "schedule/dialogs/TfrmEditTemplates.h"
#include "schedule/dmSchedule.h"
#include "schedule/grid/DayCellText.h"
#include "schedule/grid/ScheduleLoader.h"
#include "schedule/grid/ScheduleSaver.h"
#include "schedule/profiles/TfrmSelectEmployee.h"

namespace schedule {

namespace {

// Headings of the descriptive columns. The first six are fixed; the blank ones belong to the
// user-defined columns, whose headings come from displayCaptions_ in grdScheduleGetCellData.
constexpr const char* kColumnHeadings[kDescriptiveColumns] = {
    "Employee", "Short Name", "Pay Class", "Cost Center", "Department", "Job Class", "", "", "", "", "", "", "",
    "",         "",           ""};

QString Q(const std::string& text) { return QString::fromStdString(text); }

// What GetCellData hands to the painters: a text for headings and descriptive cells, a day for date cells.
const std::string* TextOf(const std::any& data) { return std::any_cast<std::string>(&data); }
// Null both when the any is empty and when it holds a string, so a painter can tell a day cell
// from a heading or an empty cell.
TSchedule* DayOf(const std::any& data) {
    TSchedule* const* day = std::any_cast<TSchedule*>(&data);
    return day ? *day : nullptr;
}

// Fills the cell with its background, then places one line so its centre meets the cell's centre;
// for example, a 100-pixel cell with 40-pixel text starts the text at left + 30.
void DrawCentred(ui::Canvas& canvas, const QRect& rect, const ui::CellAttributes& attributes, const std::string& text) {
    canvas.BrushColor = attributes.Color;
    canvas.FillRect(rect);
    canvas.Font = attributes.Font;
    canvas.FontColor = attributes.FontColor;
    const QString line = Q(text);
    const int x = rect.left() + (rect.width() - canvas.TextWidth(line)) / 2;
    const int y = rect.top() + (rect.height() - canvas.TextHeight(line)) / 2;
    canvas.TextRect(rect, x, y, line);
}

}  // namespace

// Builds the menus, the tool bar and the grid in that order, because the tool bar reuses the
// pop-up Delete menu and the column settings need both the Display items and the grid. The grid
// starts as 2 by 2 and takes its real size in mnuFileNewClick.
TfrmMain::TfrmMain(QWidget* owner) : ui::TForm(owner) {
    SetClassName("TfrmMain");
    setObjectName("frmMain");
    SetCaption("HorSchedule");
    resize(750, 373);

    tblUDFNames.SetDatabaseName("Time & Attendance");
    tblUDFNames.SetTableName("USER_DEFINED_NAMES");

    // Display captions must exist before BuildMenus, which names the Display items after them.
    // Tags 6 to 15 keep the generic names until ReadUserDefinedCaptions replaces them.
    for (int tag = 1; tag <= 5; ++tag) displayCaptions_[tag] = kColumnHeadings[tag];
    for (int n = 1; n <= 10; ++n) displayCaptions_[5 + n] = "User Defined Field #" + std::to_string(n);

    BuildMenus();
    BuildToolBar();

    grdSchedule = new ui::TableGrid(this);
    grdSchedule->setObjectName("grdSchedule");
    QFont font("Times New Roman");
    font.setPointSize(10);
    grdSchedule->setFont(font);
    grdSchedule->SetRowCount(2);
    grdSchedule->SetColCount(2);
    // One locked heading row and all descriptive columns locked, so the employee data stays in
    // view while the date columns scroll.
    grdSchedule->SetLockedRows(1);
    grdSchedule->SetLockedCols(kDescriptiveColumns);
    grdSchedule->RowSelection = true;
    grdSchedule->ColSelection = true;
    grdSchedule->SetThumbTrack(true);
    // Row 0 paints through the date-header cell; the data columns get their painters from
    // SetColumnCell once a schedule has loaded.
    grdSchedule->SetRowCell(0, &grdDateHeader);
    grdDateHeader.OnOwnerDraw = [this](auto&&... args) { grdDateHeaderOwnerDraw(args...); };
    grdEmployeeHeaders.OnOwnerDraw = [this](auto&&... args) { grdEmployeeHeadersOwnerDraw(args...); };
    grdSchDisplay.OnOwnerDraw = [this](auto&&... args) { grdSchDisplayOwnerDraw(args...); };
    grdSchedule->OnGetCellData = [this](int row, int col, std::any& data) { grdScheduleGetCellData(row, col, data); };
    // Any change of the row or column count repaints the whole grid.
    grdSchedule->OnRowsChanged = [this](int, int) { grdSchedule->Invalidate(); };
    grdSchedule->OnColumnsChanged = [this](int, int) { grdSchedule->Invalidate(); };
    grdSchedule->OnDblClick = [this] { grdScheduleDblClick(); };
    // The grid's clipboard keys go through the menu handlers, so the read-only gate applies to
    // them just as it does to the menu.
    grdSchedule->OnClipboardCopy = [this] { mnuEditCopyClick(); };
    grdSchedule->OnClipboardCut = [this] { mnuEditCutClick(); };
    grdSchedule->OnClipboardPaste = [this] { mnuEditPasteClick(); };
    popupMenu_->AttachTo(grdSchedule);

    StatusBar1 = new ui::StatusBar(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mainMenu_->Bar());
    layout->addWidget(ToolBar1);
    layout->addWidget(grdSchedule, 1);
    layout->addWidget(StatusBar1);

    // Runs last because it checks Display items and hides grid columns. While the grid has only
    // two columns, only columns 0 and 1 are affected; the rest follow after a load.
    LoadColumnSettings();
}

TfrmMain::~TfrmMain() = default;

// Several items of the main menu and the pop-up menu lead to the same handler, so the Edit menu,
// the pop-up and the tool bar act alike.
void TfrmMain::BuildMenus() {
    mainMenu_ = std::make_unique<ui::MainMenu>(this);
    ui::MenuItem& bar = mainMenu_->Items();

    ui::MenuItem* file = bar.Add("&File");
    mnuFileNew = file->Add("&New...");
    mnuFileNew->SetShortCut(QKeySequence("Ctrl+N"));
    mnuFileNew->OnClick = [this](ui::MenuItem&) { mnuFileNewClick(); };
    mnuFileSave = file->Add("&Save");
    mnuFileSave->SetShortCut(QKeySequence("Ctrl+S"));
    mnuFileSave->OnClick = [this](ui::MenuItem&) { mnuFileSaveClick(); };
    mnuFileExit = file->Add("E&xit");
    mnuFileExit->OnClick = [this](ui::MenuItem&) { mnuFileExitClick(); };

    ui::MenuItem* edit = bar.Add("&Edit");
    mnuEditCut = edit->Add("Cu&t");
    mnuEditCut->SetShortCut(QKeySequence("Ctrl+X"));
    mnuEditCut->OnClick = [this](ui::MenuItem&) { mnuEditCutClick(); };
    mnuEditCopy = edit->Add("&Copy");
    mnuEditCopy->SetShortCut(QKeySequence("Ctrl+C"));
    mnuEditCopy->OnClick = [this](ui::MenuItem&) { mnuEditCopyClick(); };
    mnuEditPaste = edit->Add("&Paste");
    mnuEditPaste->SetShortCut(QKeySequence("Ctrl+V"));
    mnuEditPaste->OnClick = [this](ui::MenuItem&) { mnuEditPasteClick(); };
    mnuEditDelete = edit->Add("&Delete");
    // With a selection, deleting clears whole days whatever the sub-item; shift one, two or both
    // applies only to the active day (see DeleteShiftsCommand).
    mnuEditDelete->Add("Shift &one only")->OnClick = [this](ui::MenuItem&) { mnuOptionsSetDayOffShiftOneClick(); };
    mnuEditDelete->Add("Shift &two only")->OnClick = [this](ui::MenuItem&) { mnuOptionsSetDayOffShiftTwoClick(); };
    mnuEditDelete->Add("&Both")->OnClick = [this](ui::MenuItem&) { mnuOptionsSetDayOffShiftBothClick(); };

    ui::MenuItem* data = bar.Add("&Data");
    mnuDataSort = data->Add("&Sort...");
    mnuDataSort->OnClick = [this](ui::MenuItem&) { mnuDataSortClick(); };

    mnuHelp = bar.Add("&Help");
    const char* const helpItems[] = {"Help",     "Contents", "Search for Help on", "How to use help",
                                     "Keyboard", "Glossary", "How do I?"};
    // Each help item's Tag is its index in helpItems, which is the number HelpItemClick switches
    // on.
    for (int i = 0; i < 7; ++i) {
        ui::MenuItem* item = mnuHelp->Add(helpItems[i]);
        item->Tag = i;
        item->OnClick = [this](ui::MenuItem& sender) { HelpItemClick(sender.Tag); };
    }
    mnuHelp->Add("About HorSchedule")->OnClick = [this](ui::MenuItem&) { AboutHoralis1Click(); };

    popupMenu_ = std::make_unique<ui::PopupMenu>();
    ui::MenuItem& popup = popupMenu_->Items();
    mnuPopupDelete = popup.Add("Delete");
    mnuPopupDelete->Add("Shift one only")->OnClick = [this](ui::MenuItem&) { mnuOptionsSetDayOffShiftOneClick(); };
    mnuPopupDelete->Add("Shift two only")->OnClick = [this](ui::MenuItem&) { mnuOptionsSetDayOffShiftTwoClick(); };
    mnuPopupDelete->Add("Both")->OnClick = [this](ui::MenuItem&) { mnuOptionsSetDayOffShiftBothClick(); };
    mnuScheduleAbsence = popup.Add("Schedule Absence");
    // Left empty here; FormCreate adds one item per absence pay code.
    mnuScheduleAbsence->MakeSubMenu();
    RefreshGrid1 = popup.Add("Refresh Grid/Update changes");
    RefreshGrid1->OnClick = [this](ui::MenuItem&) { RefreshGrid1Click(); };
    mnuOptionsColors = popup.Add("Colors...");
    mnuOptionsColors->OnClick = [this](ui::MenuItem&) { mnuOptionsColorsClick(); };
    mnuOptionsDisplay = popup.Add("Display");
    // Tag is the descriptive column that the item shows or hides; displayItems_ keeps the items so
    // their captions and check marks can be updated later.
    for (int tag = 1; tag < kDescriptiveColumns; ++tag) {
        ui::MenuItem* item = mnuOptionsDisplay->Add(Q(displayCaptions_[tag]));
        item->Tag = tag;
        item->OnClick = [this](ui::MenuItem& sender) { mnuOptionsDisplayItemClick(sender); };
        displayItems_[tag] = item;
    }
    mnuSortBy = popup.Add("Sort by...");
    mnuSortBy->OnClick = [this](ui::MenuItem&) { mnuDataSortClick(); };
    popup.Add("Cut")->OnClick = [this](ui::MenuItem&) { mnuEditCutClick(); };
    popup.Add("Copy")->OnClick = [this](ui::MenuItem&) { mnuEditCopyClick(); };
    popup.Add("Paste")->OnClick = [this](ui::MenuItem&) { mnuEditPasteClick(); };
}

// Must run after BuildMenus, because the Delete button uses the submenu that BuildMenus hangs
// under mnuPopupDelete.
void TfrmMain::BuildToolBar() {
    ToolBar1 = new ui::ToolBar(this);
    btnNew = ToolBar1->AddButton("&New...");
    btnNew->OnClick = [this] { mnuFileNewClick(); };
    btnSave = ToolBar1->AddButton("&Save");
    btnSave->OnClick = [this] { mnuFileSaveClick(); };
    ToolBar1->AddSeparator();
    btnCut = ToolBar1->AddButton("Cu&t");
    btnCut->OnClick = [this] { mnuEditCutClick(); };
    btnCopy = ToolBar1->AddButton("&Copy");
    btnCopy->OnClick = [this] { mnuEditCopyClick(); };
    btnPaste = ToolBar1->AddButton("&Paste");
    btnPaste->OnClick = [this] { mnuEditPasteClick(); };
    btnDelete = ToolBar1->AddButton("Delete");
    // The tool button "Delete" drops the pop-up menu's Delete items down.
    btnDelete->setMenu(mnuPopupDelete->SubMenu());
    btnDelete->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->AddSeparator();
    btnEditTemplate = ToolBar1->AddButton("Template", "Edit Template");
    btnEditTemplate->OnClick = [this] { btnEditTemplateClick(); };
    lblTemplate = new QLabel("Template:  ");
    ToolBar1->AddControl(lblTemplate);
    cmbTemplates = new ui::ComboBox(nullptr, ui::ComboStyle::DropDownList);
    cmbTemplates->setObjectName("cmbTemplates");
    cmbTemplates->setMinimumWidth(120);
    ToolBar1->AddControl(cmbTemplates);
    // A choice of the item already shown is no change: the template is not applied again.
    cmbTemplates->OnChange = [this] { cmbTemplatesChange(); };
}

// creating_ is true only while this runs. The Done guard resets it on every exit, including the
// EProgramEnd that mnuFileNewClick throws when the user cancels the first employee choice.
void TfrmMain::FormCreate() {
    creating_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{creating_};
    CheckPreviousInstance(*this);
    // Rights are settled before the first load, so the caption and every editing command see the
    // final ReadOnlyUser.
    ReadOnlyUser = CheckUserRights();
    // Set before anything is loaded or shown.
    rtl::FormatSettings().ShortDateFormat = "mm/dd/yyyy";
    ToolBar1->setEnabled(true);
    // Colours are read once here, and again only after OK in the colour dialog.
    Colors = ReadColors();
    BuildAbsenceItems();
    FillTemplateCombo();
    // Must come after BuildMenus has made displayItems_, whose captions it rewrites.
    ReadUserDefinedCaptions();
    // Opens the employee choice at once; a cancel here ends the program.
    mnuFileNewClick();
}

// The program number comes from the executable's file name, so a path ending in VM3370.EXE gives
// VM3370, which UserRights compares in capitals. The result is kept in ReadOnlyUser and also
// returned.
bool TfrmMain::CheckUserRights() {
    ReadOnlyUser =
        schedule::CheckUserRights(HoralisSecurity1.EncryptedUserID(), ProgramNumberOf(ui::Application().ExeName()));
    return ReadOnlyUser;
}

// Adds one Schedule Absence item per pay code of Paytype 1, in table order. The item's caption is
// the pay code that ScheduleAbsenceClick puts into the entry.
void TfrmMain::BuildAbsenceItems() {
    db::TtbTable& codes = dmSchedule->tblPayCode;
    for (codes.First(); !codes.Eof(); codes.Next()) {
        if (codes.FieldByName("Paytype")->AsInteger() != 1) continue;
        ui::MenuItem* item = mnuScheduleAbsence->Add(Q(codes.FieldByName("PayCode")->AsString()));
        item->OnClick = [this](ui::MenuItem& sender) { ScheduleAbsenceClick(sender); };
    }
}

// Lists only templates that have a pay code, showing Abbrev and keeping TempNo as item data for
// LocateTemplate in cmbTemplatesChange. It runs again after the template window closes, so edits
// show up.
void TfrmMain::FillTemplateCombo() {
    cmbTemplates->Clear();
    db::TtbTable& templates = dmSchedule->tblTemplates;
    templates.Open();
    for (templates.First(); !templates.Eof(); templates.Next()) {
        if (templates.FieldByName("PayCode")->AsString().empty()) continue;
        cmbTemplates->AddItem(Q(templates.FieldByName("Abbrev")->AsString()),
                              templates.FieldByName("TempNo")->AsInteger());
    }
    templates.Close();
    // A filled list shows no template, so that choosing any is a change.
    cmbTemplates->SetItemIndex(-1);
}

// The captions of the ten user-defined columns come from the USER_DEFINED_NAMES row with the
// marker employee number compared below. Only the first such row is used; without one, the generic
// names stay. Both the heading text and the Display item change.
void TfrmMain::ReadUserDefinedCaptions() {
    tblUDFNames.Open();
    for (tblUDFNames.First(); !tblUDFNames.Eof(); tblUDFNames.Next()) {
        if (tblUDFNames.FieldByName("Employee Number")->AsString() != "XXXXXXXXXX") continue;
        for (int n = 1; n <= 10; ++n) {
            displayCaptions_[5 + n] = tblUDFNames.FieldByName("Field" + std::to_string(n))->AsString();
            displayItems_[5 + n]->SetCaption(Q(displayCaptions_[5 + n]));
        }
        break;
    }
    tblUDFNames.Close();
}

// Any tag outside 0..kDescriptiveColumns-1 gives an empty caption.
std::string TfrmMain::DisplayCaption(int tag) const {
    return tag >= 0 && tag < kDescriptiveColumns ? displayCaptions_[tag] : std::string();
}

// hidden_ is indexed by column, and a checked Display item means the column is shown. Column 0 has
// no menu item, so this window never toggles its stored flag.
void TfrmMain::LoadColumnSettings() {
    hidden_ = ReadHiddenColumns();
    for (int tag = 1; tag < kDescriptiveColumns; ++tag) displayItems_[tag]->SetChecked(!hidden_[tag]);
    ApplyColumnVisibility();
}

void TfrmMain::SaveColumnSettings() { WriteHiddenColumns(hidden_); }

// Touches only columns that exist, so on the two-column empty grid it affects columns 0 and 1
// only; it must run again once the descriptive columns are added.
void TfrmMain::ApplyColumnVisibility() {
    for (int col = 0; col < std::min(kDescriptiveColumns, grdSchedule->ColCount()); ++col)
        grdSchedule->SetColHidden(col, hidden_[col]);
}

// Tags outside 1..kDescriptiveColumns-1 are ignored. The flipped flag is kept in hidden_ and
// written on close by SaveColumnSettings.
void TfrmMain::mnuOptionsDisplayItemClick(ui::MenuItem& sender) {
    const int col = sender.Tag;
    if (col < 1 || col >= kDescriptiveColumns) return;
    hidden_[col] = !hidden_[col];
    sender.SetChecked(!hidden_[col]);
    ApplyColumnVisibility();
    grdSchedule->Invalidate();
}

// Yes saves and lets the caller go on, No goes on without saving, and Cancel or any other answer
// stops the caller.
bool TfrmMain::SaveChangesBeforeLeaving() {
    switch (ui::MessageDlg(kSaveChangesQuestion, ui::mtConfirmation, ui::mbYesNoCancel)) {
        case ui::mrYes:
            mnuFileSaveClick();
            return true;
        case ui::mrNo:
            return true;
        default:
            return false;
    }
}

// Cancelling the employee dialog keeps the loaded schedule if there is one; during FormCreate it
// throws EProgramEnd(0) to end start-up; otherwise it ends the application.
void TfrmMain::mnuFileNewClick() {
    // Changes are not dropped without the question that leaving the program asks.
    if (AnyDayModified() && !SaveChangesBeforeLeaving()) return;
    auto dialog = ui::Create<TfrmSelectEmployee>(this);
    if (dialog->ShowModal() != ui::mrOk) {
        if (HasLoaded) return;
        if (creating_) throw EProgramEnd(0);
        ui::Application().Terminate();
        return;
    }
    // The old days and grid size are dropped before the new load, so a cancelled load leaves an
    // empty grid rather than stale data.
    Days.Clear();
    grdSchedule->SetRowCount(2);
    grdSchedule->SetColCount(2);
    std::vector<std::string> employees;
    std::string profileName;
    dialog->GetSelection(employees, profileName, GridStartDate, GridEndDate);
    grdSchedule->show();
    // The selection dialog is released before the long load.
    dialog.reset();

    // The sort engine takes the chosen employees; its row order is the grid's row order, with
    // Count() employees starting at row 1.
    TSortEngine& engine = TheSortEngine();
    engine.LoadEmployees(&employees);

    bool completed = false;
    {
        // The progress window lives only for this block and closes when the load ends.
        auto progress = ui::Create<TfrmProgress>();
        progress->ProgressBar->setRange(0, engine.Count());
        progress->ProgressBar->setValue(0);
        progress->Show();
        TLoadObserver observer;
        // Messages are processed after each day so the window repaints and a cancel can be seen
        // through Cancelled.
        observer.AfterDay = [] { ui::Application().ProcessMessages(); };
        observer.AfterEmployee = [&](int index) { progress->ProgressBar->setValue(index); };
        observer.Cancelled = [&] { return progress->Cancelled(); };
        completed = LoadScheduleDays(employees, GridStartDate, GridEndDate, Days, observer);
    }
    // A cancelled load leaves Days empty and HasLoaded as it was.
    if (!completed) {
        Days.Clear();
        grdSchedule->Invalidate();
        return;
    }

    engine.ApplySavedSort();
    if (!Days.Empty()) {
        // There is one date column per day, counting both ends, after the descriptive columns: the
        // 1st to the 7th of a month gives 6 + kDescriptiveColumns + 1 columns. The row count is
        // the number of employees plus the heading row.
        const int colCount = static_cast<int>(GridEndDate - GridStartDate) + kDescriptiveColumns + 1;
        grdSchedule->SetRowCount(engine.Count() + 1);
        grdSchedule->SetColCount(colCount);
        for (int col = 0; col < colCount; ++col)
            grdSchedule->SetColumnCell(col, col < kDescriptiveColumns ? &grdEmployeeHeaders : &grdSchDisplay);
    }
    // Every column and row gets one size that fits a date heading plus 10 pixels, with rows two
    // text lines high; FitCell later widens cells that need more.
    ui::Canvas& canvas = grdSchedule->GetCanvas();
    canvas.Font = grdSchedule->font();
    const QString sample = "WWW 99/99/9999";
    const int width = canvas.TextWidth(sample) + 10;
    const int height = 2 * canvas.TextHeight(sample) + 10;
    for (int col = 0; col < grdSchedule->ColCount(); ++col) grdSchedule->SetColWidth(col, width);
    for (int row = 0; row < grdSchedule->RowCount(); ++row) grdSchedule->SetRowHeight(row, height);
    // Column hiding is applied again now that the descriptive columns exist.
    ApplyColumnVisibility();

    SetCaption(GridCaption(profileName, GridStartDate, GridEndDate, ReadOnlyUser));
    update();
    grdSchedule->Invalidate();
    // Set only after a completed load; from then on, cancelling New keeps the current schedule.
    HasLoaded = true;
}

// Recalculation is requested only when at least one day was written, and its message, if any, is
// shown as an error. The day marks are reset even when nothing was written.
void TfrmMain::mnuFileSaveClick() {
    if (WriteChangedDays(Days) > 0) {
        const TRecalculationResult result = RequestRecalculation(RecalculationHooks);
        if (!result.Message.empty()) ui::MessageDlg(result.Message, ui::mtError, {ui::mbOK});
    }
    ResetDayMarks(Days);
    grdSchedule->Invalidate();
}

void TfrmMain::mnuFileExitClick() { Close(); }

// Column settings are written only when the close goes ahead.
void TfrmMain::FormCloseQuery(bool& canClose) {
    if (AnyDayModified() && !SaveChangesBeforeLeaving()) {
        canClose = false;
        return;
    }
    SaveColumnSettings();
}

void TfrmMain::mnuDataSortClick() {
    // Rows may move under a block in the clipboard, so the clipboard goes whatever the user answered.
    TheSortEngine().ChooseAndSort(ChooseSortCriteria);
    grdSchedule->Invalidate();
    Clipboard.Clear();
}

// The dialog writes the INI itself, so after OK the colours are read back from there; Cancel
// changes nothing.
void TfrmMain::mnuOptionsColorsClick() {
    auto dialog = ui::Create<TfrmColor>(this);
    if (dialog->ShowModal() == ui::mrOk) {
        Colors = ReadColors();
        grdSchedule->Invalidate();
    }
}

void TfrmMain::RefreshGrid1Click() { grdSchedule->Invalidate(); }

void TfrmMain::AboutHoralis1Click() {
    auto about = ui::Create<TfrmAbout>(this);
    about->ShowModal();
}

// item is the Tag given in BuildMenus, 0 to 6 in helpItems order; any other value does nothing.
void TfrmMain::HelpItemClick(int item) {
    ui::TApplication& app = ui::Application();
    switch (item) {
        case 0:  // Help
            app.HelpFile = "VM1000.HLP";
            app.HelpContext(593);
            break;
        case 1:  // Contents
            app.HelpFile = "VM1000.HLP";
            app.HelpCommand(win::HELP_CONTENTS, 0L);
            break;
        case 2:  // Search for Help on
            app.HelpFile = "VM1000.HLP";
            app.HelpCommand(win::HELP_PARTIALKEY, std::string());
            break;
        case 3:  // How to use help
            app.HelpFile = "winhelp.hlp";
            app.HelpCommand(win::HELP_CONTENTS, 0L);
            break;
        case 4:  // Keyboard
            app.HelpFile = "VM1000.HLP";
            app.HelpContext(16);
            break;
        case 5:  // Glossary
            app.HelpFile = "horgloss.hlp";
            app.HelpCommand(win::HELP_CONTENTS, 0L);
            break;
        case 6:  // How do I?
            app.HelpFile = "VM1000.HLP";
            app.HelpContext(4);
            break;
        default:
            break;
    }
}

// The editing commands change days in memory only; a read-only user's commands stop at the gate.

std::string TfrmMain::EmployeeOfRow(int row) const {
    // Column 0 of the sort engine holds the employee number. The heading row and rows past Count()
    // give an empty string, which callers take as no employee.
    const TSortEngine& engine = TheSortEngine();
    if (row < 1 || row > engine.Count()) return {};
    return engine.GetValue(0, row);
}

// Null when the row has no employee or the employee has no day for the column's date; ColumnDate
// maps a date column to its day.
TSchedule* TfrmMain::DayAt(int row, int col) const {
    const std::string empNo = EmployeeOfRow(row);
    return empNo.empty() ? nullptr : Days.Find(empNo, ColumnDate(col));
}

TSchedule* TfrmMain::ActiveDay() const { return DayAt(grdSchedule->ActiveRow(), grdSchedule->ActiveCol()); }

void TfrmMain::ForEachSelectedCell(const std::function<void(int row, int col)>& action) const {
    // Every rectangle in turn, its columns from left to right and each column from top to bottom.
    for (const ui::CellRange& range : grdSchedule->Selections())
        for (int col = range.Left; col <= range.Right; ++col)
            for (int row = range.Top; row <= range.Bottom; ++row) action(row, col);
}

// Edits the active day in place in a modal dialog; a read-only user, or a cell without a day, gets
// nothing.
void TfrmMain::grdScheduleDblClick() {
    if (!EditingAllowed()) return;
    TSchedule* day = ActiveDay();
    if (!day) return;
    ui::FormPtr<TfrmEditSchedule> dialog = TfrmEditSchedule::CreateForDay(this, *day);
    dialog->ShowModal();
    grdSchedule->Invalidate();
    dialog.reset();
    grdSchedule->Invalidate();
}

// The clicked item's caption is the pay code. An active day is needed even when a selection
// exists. Without a selection, the add dialog handles the active day; with one, the hours dialog
// fills entry, and unless it is cancelled the entry goes to every selected day.
void TfrmMain::ScheduleAbsenceClick(ui::MenuItem& sender) {
    if (!EditingAllowed()) return;
    TSchedule* day = ActiveDay();
    if (!day) return;
    TPayCodeEntry entry;
    entry.PayCode = sender.Caption().toStdString();
    if (!grdSchedule->HasSelection()) {
        // The pay-code dialog adds the entry to the day itself.
        OpenPayCodeDialog(this, *day, kPayCodeAdd, entry);
    } else if (OpenPayCodeDialog(this, *day, kPayCodeHours, entry) != ui::mrCancel) {
        ApplyEntryToBlock(entry);
    }
    grdSchedule->Invalidate();
}

// Cells without a day, such as descriptive columns or the heading row, are skipped.
void TfrmMain::ApplyEntryToBlock(const TPayCodeEntry& entry) {
    ForEachSelectedCell([&](int row, int col) {
        if (TSchedule* day = DayAt(row, col)) ApplyEntry(*day, entry);
    });
}

// A selection wins over the active cell and clears each selected day completely; which applies
// only to the single active day. With nothing to act on, there is no repaint.
void TfrmMain::DeleteShiftsCommand(TShiftsToDelete which) {
    if (!EditingAllowed()) return;
    if (grdSchedule->HasSelection()) {
        ClearSelectionBlock();
    } else if (TSchedule* day = ActiveDay()) {
        DeleteShifts(*day, which);
    } else {
        return;
    }
    grdSchedule->Invalidate();
}

void TfrmMain::ClearSelectionBlock() {
    ForEachSelectedCell([&](int row, int col) {
        if (TSchedule* day = DayAt(row, col)) ClearDay(*day);
    });
}

void TfrmMain::mnuOptionsSetDayOffShiftOneClick() { DeleteShiftsCommand(TShiftsToDelete::One); }
void TfrmMain::mnuOptionsSetDayOffShiftTwoClick() { DeleteShiftsCommand(TShiftsToDelete::Two); }
void TfrmMain::mnuOptionsSetDayOffShiftBothClick() { DeleteShiftsCommand(TShiftsToDelete::Both); }

// True only when every cell of the box is selected; this rejects a selection that does not fill
// its bounding rectangle.
bool TfrmMain::IsSelectionBlock(const TCellBox& box) const {
    for (int row = box.FirstRow; row <= box.LastRow; ++row)
        for (int col = box.FirstCol; col <= box.LastCol; ++col)
            if (!grdSchedule->IsCellSelected(row, col)) return false;
    return true;
}

// Widens ClipBlock to cover range and copies its days into the clipboard. A FirstCol of 0 marks
// the box as unset, because CollectSelectionBlock zeroes it, so the first range seeds the box at
// its own top-left before the min and max are taken.
void TfrmMain::CopySelectionBlock(const ui::CellRange& range) {
    if (ClipBlock.FirstCol == 0) ClipBlock = {range.Top, range.Left, range.Top, range.Left};
    ClipBlock.FirstRow = std::min(ClipBlock.FirstRow, range.Top);
    ClipBlock.FirstCol = std::min(ClipBlock.FirstCol, range.Left);
    ClipBlock.LastRow = std::max(ClipBlock.LastRow, range.Bottom);
    ClipBlock.LastCol = std::max(ClipBlock.LastCol, range.Right);
    for (int col = range.Left; col <= range.Right; ++col)
        for (int row = range.Top; row <= range.Bottom; ++row)
            if (const TSchedule* day = DayAt(row, col)) Clipboard.Insert(CopyOfDay(*day));
}

// Ranges of rows 2-3 and rows 4-5, both in columns 20-21, give a box of rows 2-5 and columns 20-21
// that is fully selected, so it is kept. Rows 2-3 in column 20 with rows 4-5 in column 22 give a
// box that includes unselected cells, so the clipboard is emptied and the message shown.
bool TfrmMain::CollectSelectionBlock() {
    ClipBlock = {};
    for (const ui::CellRange& range : grdSchedule->Selections()) CopySelectionBlock(range);
    if (IsSelectionBlock(ClipBlock)) return true;
    Clipboard.Clear();
    ui::ShowMessage(kMultipleSelectionsText);
    return false;
}

// A rejected block leaves the clipboard empty, so a following paste does nothing; SingleCellClip
// changes only once a block copy has succeeded.
void TfrmMain::grdScheduleClipboardCopy() {
    Clipboard.Clear();
    if (grdSchedule->HasSelection()) {
        if (CollectSelectionBlock()) SingleCellClip = false;
        return;
    }
    SingleCellClip = true;
    if (const TSchedule* day = ActiveDay()) Clipboard.Insert(CopyOfDay(*day));
}

// Collects the block the same way as copying, then finds each copied day again in Days and cuts it
// there. A single cut cell keeps its modified mark and is not flagged as removed.
void TfrmMain::grdScheduleClipboardCut() {
    Clipboard.Clear();
    if (grdSchedule->HasSelection()) {
        if (!CollectSelectionBlock()) return;
        SingleCellClip = false;
        Clipboard.ForEach([&](TSchedule& copy) {
            TSchedule* day = Days.Find(copy.EmpNo(), copy.SchDate());
            if (!day) return;
            CutDay(*day);
            // The save deletes the stored shifts of a removed day and writes nothing else for it.
            day->ClearModified();
            day->SetRemoved(true);
        });
    } else {
        SingleCellClip = true;
        if (TSchedule* day = ActiveDay()) {
            Clipboard.Insert(CopyOfDay(*day));
            CutDay(*day);
        }
    }
    grdSchedule->Invalidate();
}

// Every selected cell that has a day gets the source's contents, and a day removed by an earlier
// cut counts as present again.
void TfrmMain::PasteIntoBlock(const ui::CellRange& range, const TSchedule& source) {
    for (int col = range.Left; col <= range.Right; ++col)
        for (int row = range.Top; row <= range.Bottom; ++row)
            if (TSchedule* day = DayAt(row, col)) {
                day->CopyFrom(source);
                day->SetRemoved(false);
            }
}

// first is the clipboard's first day in ForEach order. A single-cell clip goes to the active day,
// or to every selected cell when the clipboard holds exactly one day.
void TfrmMain::grdScheduleClipboardPaste() {
    if (Clipboard.Empty()) return;
    const TSchedule* first = nullptr;
    Clipboard.ForEach([&](TSchedule& day) {
        if (!first) first = &day;
    });
    if (SingleCellClip) {
        if (!grdSchedule->HasSelection()) {
            if (TSchedule* day = ActiveDay()) day->CopyFrom(*first);
        } else if (Clipboard.Count() == 1) {
            for (const ui::CellRange& range : grdSchedule->Selections()) PasteIntoBlock(range, *first);
        }
        grdSchedule->Invalidate();
        return;
    }
    // A block: from the top-left cell of the selection, or the active cell; pairs beyond the grid are skipped.
    int originRow = grdSchedule->ActiveRow();
    int originCol = grdSchedule->ActiveCol();
    if (grdSchedule->HasSelection()) {
        // Seeded with the largest int so the first range's corner replaces it.
        originRow = originCol = std::numeric_limits<int>::max();
        for (const ui::CellRange& range : grdSchedule->Selections()) {
            originRow = std::min(originRow, range.Top);
            originCol = std::min(originCol, range.Left);
        }
    }
    const int lastRow = grdSchedule->RowCount() - 1;
    const int lastCol = grdSchedule->ColCount() - 1;
    // Each offset pairs a clipboard cell with a target cell. With ClipBlock at rows 2-3 and
    // columns 20-21 and the origin at row 5, column 30, offset (1,1) copies the day of the
    // employee now in row 3, at column 21's date, onto row 6, column 31. The source employee is
    // read from the current row order, which is why sorting empties the clipboard.
    for (int dr = 0; dr <= ClipBlock.LastRow - ClipBlock.FirstRow; ++dr) {
        for (int dc = 0; dc <= ClipBlock.LastCol - ClipBlock.FirstCol; ++dc) {
            if (originRow + dr > lastRow || originCol + dc > lastCol) continue;
            const std::string sourceEmployee = EmployeeOfRow(ClipBlock.FirstRow + dr);
            const TSchedule* source =
                sourceEmployee.empty() ? nullptr : Clipboard.Find(sourceEmployee, ColumnDate(ClipBlock.FirstCol + dc));
            // Cells whose source day was not copied, such as descriptive columns, are skipped.
            if (!source) continue;
            if (TSchedule* target = DayAt(originRow + dr, originCol + dc)) target->CopyFrom(*source);
            grdSchedule->Invalidate();
        }
    }
}

// Copying passes the same gate as the commands that change days.
void TfrmMain::mnuEditCopyClick() {
    if (!EditingAllowed()) return;
    grdScheduleClipboardCopy();
}

void TfrmMain::mnuEditCutClick() {
    if (!EditingAllowed()) return;
    grdScheduleClipboardCut();
}

void TfrmMain::mnuEditPasteClick() {
    if (!EditingAllowed()) return;
    grdScheduleClipboardPaste();
}

// Applies the chosen template's shift to the active cell, or to every selected cell. closer closes
// the templates table on each return. An active employee row is needed even when there is a
// selection.
void TfrmMain::cmbTemplatesChange() {
    if (!EditingAllowed()) return;
    const int index = cmbTemplates->ItemIndex();
    if (index < 0) return;
    db::TtbTable& templates = dmSchedule->tblTemplates;
    templates.Open();
    db::TableCloser closer{&templates};
    if (!LocateTemplate(templates, cmbTemplates->ItemData(index))) return;
    const TShiftRecord templateShift = TemplateShift(templates);
    const std::string empNo = EmployeeOfRow(grdSchedule->ActiveRow());
    if (empNo.empty()) return;
    // The day is built for the active cell's employee and date.
    TSchedule source = TemplateDay(empNo, ColumnDate(grdSchedule->ActiveCol()), templateShift);
    if (!grdSchedule->HasSelection()) {
        if (TSchedule* day = ActiveDay()) day->CopyFrom(source);
    } else {
        // For a selection, the source loses its employee and date before it is copied into each
        // cell. The clipboard is emptied before and after, and SingleCellClip ends false, so any
        // earlier copy is gone once a template has been applied.
        Clipboard.Clear();
        SingleCellClip = true;
        source.SetEmpNo("");
        source.SetSchDate(0);
        for (const ui::CellRange& range : grdSchedule->Selections()) PasteIntoBlock(range, source);
        Clipboard.Clear();
        SingleCellClip = false;
    }
    grdSchedule->Invalidate();
}

// The template window is open to every user.
void TfrmMain::btnEditTemplateClick() {
    ui::FormPtr<TfrmEditTemplates> window = ui::Create<TfrmEditTemplates>(this);
    window->ShowModal();
    // Refilling also resets the combo to show no template.
    FillTemplateCombo();
}

// Leaves data empty while nothing is loaded, for rows past the last employee, and for date cells
// without a day; the painters then fill only the background. Row 0 gives fixed headings for
// columns 0-5, user-defined captions for the rest of the descriptive columns, and a date heading
// for date columns.
void TfrmMain::grdScheduleGetCellData(int row, int col, std::any& data) {
    const TSortEngine& engine = TheSortEngine();
    if (engine.Count() == 0 || Days.Empty()) return;
    if (row == 0) {
        if (col < 6)
            data = std::string(kColumnHeadings[col]);
        else if (col < kDescriptiveColumns)
            data = displayCaptions_[col];
        else
            data = DateHeading(ColumnDate(col));
        return;
    }
    if (row > engine.Count()) return;
    if (col < kDescriptiveColumns) {
        // Descriptive values are trimmed before display.
        data = rtl::Trim(engine.GetValue(col, row));
        return;
    }
    // Date cells carry the TSchedule pointer found in Days, not a text.
    if (TSchedule* day = Days.Find(engine.GetValue(0, row), ColumnDate(col))) data = day;
}

// Sets done for every cell. The text is centred only when employees are loaded and data holds a
// string; otherwise only the background is filled.
void TfrmMain::grdDateHeaderOwnerDraw(ui::TableGrid&, ui::Canvas& canvas, const QRect& rect, int, int,
                                      const ui::CellAttributes& attributes, const std::any& data, bool& done) {
    done = true;
    const std::string* text = TextOf(data);
    if (TheSortEngine().Count() > 0 && text) {
        DrawCentred(canvas, rect, attributes, *text);
        return;
    }
    canvas.BrushColor = attributes.Color;
    canvas.FillRect(rect);
}

// The top-left corner is blanked and data rows with text are centred; other cells do not set done
// and are left to the grid.
void TfrmMain::grdEmployeeHeadersOwnerDraw(ui::TableGrid&, ui::Canvas& canvas, const QRect& rect, int row, int col,
                                           const ui::CellAttributes& attributes, const std::any& data, bool& done) {
    if (row == 0 && col == 0) {
        canvas.BrushColor = attributes.Color;
        canvas.FillRect(rect);
        done = true;
        return;
    }
    const std::string* text = TextOf(data);
    if (row >= 1 && text) {
        DrawCentred(canvas, rect, attributes, *text);
        done = true;
    }
}

// Grows a column to fit one time range plus 10 pixels, and a row to fit the given number of text
// lines plus 10; it never shrinks either. It is called while painting, so the first paint of a
// two-shift day can enlarge its row to four lines.
void TfrmMain::FitCell(int row, int col, int lines) {
    ui::Canvas& canvas = grdSchedule->GetCanvas();
    const QString sample = "99:99 - 99:99";
    const int width = canvas.TextWidth(sample);
    const int height = canvas.TextHeight(sample);
    if (width + 10 >= grdSchedule->ColWidth(col)) grdSchedule->SetColWidth(col, width + 10);
    if (lines * height + 10 >= grdSchedule->RowHeight(row)) grdSchedule->SetRowHeight(row, lines * height + 10);
}

// The two lines, times above code, share one x taken from the column width rather than rect's
// width, and are centred vertically as a pair.
void TfrmMain::DrawShiftCell(ui::Canvas& canvas, const QRect& rect, int colWidth, const TShiftRecord& shift) {
    canvas.FillRect(rect);
    const QString line1 = Q(ShiftTimesLine(shift));
    const QString line2 = Q(ShiftCodeLine(shift));
    const int w = canvas.TextWidth(line1);
    const int h = canvas.TextHeight(line1);
    const int x = rect.left() + (colWidth - w) / 2;
    const int y = rect.top() + (rect.height() - 2 * h) / 2;
    canvas.TextRect(rect, x, y, line1);
    canvas.TextRect(rect, x, y + h, line2);
}

// Sets done for every cell. A cell without a day is only filled. Otherwise DayCellKind picks the
// layout, and the text colour from DayTextColor, using the stored Colors and the active and
// selected state, also draws the shift divider.
void TfrmMain::grdSchDisplayOwnerDraw(ui::TableGrid& grid, ui::Canvas& canvas, const QRect& rect, int row, int col,
                                      const ui::CellAttributes& attributes, const std::any& data, bool& done) {
    done = true;
    canvas.Font = attributes.Font;
    canvas.BrushColor = attributes.Color;
    TSchedule* day = DayOf(data);
    if (!day) {
        canvas.FillRect(rect);
        return;
    }
    const TDayCellKind kind = DayCellKind(*day);
    canvas.FontColor = ui::ToQColor(DayTextColor(*day, kind, attributes.Active, attributes.Selected, Colors));
    canvas.PenColor = canvas.FontColor;
    const int colWidth = grid.ColWidth(col);
    // Both shifts are read up front; each kind below uses only the ones it needs.
    TShiftRecord one, two;
    day->GetShift(one, 0);
    day->GetShift(two, 1);
    switch (kind) {
        case TDayCellKind::Holiday: {
            THolidayRecord holiday;
            day->FindHoliday(holiday);
            canvas.FillRect(rect);
            // One holiday line, 10 pixels in from the top-left corner.
            canvas.TextRect(rect, rect.left() + 10, rect.top() + 10, Q(HolidayLine(holiday)));
            break;
        }
        case TDayCellKind::TimeOff: {
            canvas.FillRect(rect);
            // One line per pay-code entry, starting half a line below the top; the line that
            // reaches the bottom is clipped to the cell and ends the list.
            for (int n = 0; n < day->EntryCount(); ++n) {
                TPayCodeEntry entry;
                day->GetEntry(entry, n);
                const std::string text = TimeOffLine(entry);
                const QString line = Q(text);
                const int h = canvas.TextHeight(line);
                const int top = rect.top() + h / 2 + n * h;
                const int x = rect.left() + h / static_cast<int>(std::max<size_t>(1, text.size()));
                QRect clip(rect.left(), top, rect.width(), h);
                const bool last = top + h >= rect.bottom();
                if (last) clip.setBottom(rect.bottom());
                canvas.TextRect(clip, x, top, line);
                if (last) break;
            }
            break;
        }
        case TDayCellKind::TwoShifts: {
            FitCell(row, col, 4);
            canvas.FillRect(rect);
            const int middle = rect.top() + rect.height() / 2;
            // The top half holds shift one only when it has times; the divider, and shift two in
            // the bottom half, are drawn either way.
            if (HasTimes(one))
                DrawShiftCell(canvas, QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right(), middle)), colWidth,
                              one);
            canvas.MoveTo(rect.left(), middle);
            canvas.LineTo(rect.right(), middle);
            DrawShiftCell(canvas, QRect(QPoint(rect.left(), middle + 1), rect.bottomRight()), colWidth, two);
            break;
        }
        case TDayCellKind::OneShift:
            FitCell(row, col, 2);
            canvas.FillRect(rect);
            DrawShiftCell(canvas, rect, colWidth, one);
            break;
        case TDayCellKind::OpenSchedule: {
            FitCell(row, col, 2);
            canvas.FillRect(rect);
            // The open-schedule text sits above shift one's pay code, padded to three characters,
            // and each line is centred across the column.
            const QString line1 = kOpenScheduleText;
            const QString line2 = Q(PadRight(one.PayCode, 3));
            const int h = canvas.TextHeight(line1);
            const int y = rect.top() + (rect.height() - 2 * h) / 2;
            canvas.TextRect(rect, rect.left() + (colWidth - canvas.TextWidth(line1)) / 2, y, line1);
            canvas.TextRect(rect, rect.left() + (colWidth - canvas.TextWidth(line2)) / 2, y + h, line2);
            break;
        }
        case TDayCellKind::Empty:
            canvas.FillRect(rect);
            break;
    }
}

}  // namespace schedule
