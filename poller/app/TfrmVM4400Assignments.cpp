// The main window's Assignments page: every terminal of every location on one side, the employees assigned
// to the selected terminals on the other; new assignments through the employee selection dialogs, deletes
// with the hand-template question, and the private clipboard's lists of employee numbers.
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>
#include <sstream>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "poller/app/AssignmentsPage.h"
#include "poller/app/TfrmVM4400.h"
#include "poller/data/TClip.h"
#include "poller/data/Tdm.h"
#include "poller/dialogs/TfrmDelEmpAsgn.h"
#include "poller/records/TEmployeeList.h"
#include "poller/records/TLocation.h"
#include "poller/records/TLocationList.h"
#include "poller/records/TTerminal.h"
#include "poller/records/Utils.h"
#include "shared/selection/TFEmployee.h"
#include "shared/selection/TFRangeBasic.h"

namespace poller {

namespace {
// The private clipboard's format of a list of employee numbers.
constexpr uint8_t kEmployeeNumbers = 1;

// The notebook disabled for the lifetime of the object, enabled again in every case.
class TNotebookOff {
public:
    // The constructor disables the notebook and the destructor enables it, so the early returns of
    // NewAssignments and DeleteAssignments, and any exception thrown under them, still leave it
    // enabled.
    explicit TNotebookOff(QWidget& notebook) : notebook_(notebook) { notebook_.setEnabled(false); }
    ~TNotebookOff() { notebook_.setEnabled(true); }
    TNotebookOff(const TNotebookOff&) = delete;
    TNotebookOff& operator=(const TNotebookOff&) = delete;

private:
    QWidget& notebook_;
};

// The distance from a list box's left edge to its first character.
constexpr int kListIndent = 2;

// Column headings are flat push buttons with left-aligned text and no padding. They read like
// labels, start at the button's own edge and still emit clicked, which the employee headings use
// for sorting.
QPushButton* Heading(const char* caption, const char* name, QWidget* parent) {
    auto* heading = new QPushButton(caption, parent);
    heading->setObjectName(name);
    heading->setFlat(true);
    heading->setStyleSheet("text-align: left; padding: 0px;");
    return heading;
}
}  // namespace

// The page must already carry a box layout, since it is cast without a check; the grid is appended
// to it with stretch 1.
void TfrmVM4400::BuildAssignmentsPage(QWidget* page) {
    auto* layout = static_cast<QBoxLayout*>(page->layout());
    auto* grid = new QGridLayout;
    layout->addLayout(grid, 1);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Heading widths are counted in widths of '0' in the system's fixed font, the font both lists
    // use, so each heading stands over its column of characters in the list lines.
    const int charWidth = QFontMetrics(fixed).horizontalAdvance('0');

    lblLocName = Heading("Location &Name", "lblLocName", page);
    lblTermNo = Heading("Term No", "lblTermNo", page);
    lblTermName = Heading("Terminal Name", "lblTermName", page);
    lblLocName->setFixedWidth(charWidth * 22);
    lblTermNo->setFixedWidth(charWidth * 8);
    // The headings stand over the list's columns of blanks: the list's frame and item margin come first.
    auto* locHeadings = new QHBoxLayout;
    locHeadings->setContentsMargins(kListIndent, 0, 0, 0);
    locHeadings->setSpacing(0);
    for (QPushButton* h : {lblLocName, lblTermNo, lblTermName}) locHeadings->addWidget(h);
    locHeadings->addStretch(1);
    lstLocTerm = new ui::ListBox(page);
    lstLocTerm->setObjectName("lstLocTerm");
    lstLocTerm->SetMultiSelect(true);
    lstLocTerm->setFont(fixed);
    // Sorting is on, so items leave their insertion order. Each terminal's SeqId travels with its
    // item as item data, which RefreshAssignedEmployees reads.
    lstLocTerm->setSortingEnabled(true);

    lblEmpID = Heading("ID", "lblEmpID", page);
    lblBadgeNo = Heading("Badge No", "lblBadgeNo", page);
    lblEmpName = Heading("Employee Name", "lblEmpName", page);
    // With 11 and 10 characters, the ID stands over columns 1 to 11, the badge over 12 to 21 and
    // the name from 22 on. The sort ranges of lblEmpIDClick, lblBadgeNoClick and lblEmpNameClick
    // start at 1, 12 and 22.
    lblEmpID->setFixedWidth(charWidth * 11);
    lblBadgeNo->setFixedWidth(charWidth * 10);
    auto* empHeadings = new QHBoxLayout;
    empHeadings->setContentsMargins(kListIndent, 0, 0, 0);
    empHeadings->setSpacing(0);
    for (QPushButton* h : {lblEmpID, lblBadgeNo, lblEmpName}) empHeadings->addWidget(h);
    empHeadings->addStretch(1);
    lstEmployee = new ui::ListBox(page);
    lstEmployee->setObjectName("lstEmployee");
    lstEmployee->SetMultiSelect(true);
    lstEmployee->setFont(fixed);
    // UpdateAssignmentsMenus enables the first five items of this pop-up menu along with their
    // Edit-menu twins.
    mnuEdit.AttachTo(lstEmployee);

    grid->addLayout(locHeadings, 0, 0);
    grid->addWidget(lstLocTerm, 1, 0);
    grid->addLayout(empHeadings, 0, 1);
    grid->addWidget(lstEmployee, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    lstLocTerm->OnClick = [this] { lstLocTermClick(); };
    connect(lstLocTerm, &QListWidget::itemSelectionChanged, this, [this] {
        // Keys and code change the selection too: the employees follow it.
        if (!lstLocTerm->signalsBlocked()) lstLocTermClick();
    });
    connect(lblEmpID, &QPushButton::clicked, this, [this] { lblEmpIDClick(); });
    connect(lblBadgeNo, &QPushButton::clicked, this, [this] { lblBadgeNoClick(); });
    connect(lblEmpName, &QPushButton::clicked, this, [this] { lblEmpNameClick(); });
}

// The toolbar is shared with other pages. Here only New and Delete get hints, the three between
// get none, and the navigator buttons are all disabled.
void TfrmVM4400::SetupAssignmentsPage() {
    const char* hints[] = {"New Assignment", "", "", "", "Delete Assignment"};
    ui::ToolButton* buttons[] = {btnNew, btnEdit, btnSave, btnCancel, btnDelete};
    for (int i = 0; i < 5; ++i) buttons[i]->SetHint(hints[i]);
    // The navigator is detached from any table here.
    for (ui::ToolButton* b : {navFirst, navPrior, navNext, navLast}) b->setEnabled(false);
    lastControl_ = nullptr;
    // The blocker holds until the function returns, so neither Clear nor the items added below
    // emit itemSelectionChanged. No employee refresh runs for a half-filled list.
    const QSignalBlocker quiet(lstLocTerm);
    lstLocTerm->Clear();
    lstEmployee->Clear();
    TLocationList locations;
    locations.Load();
    // Each terminal of each location becomes one line built by LocTermLine. AssignEmployees and
    // DeleteAssignments parse that text back with ParseLocTermLine, so the two must agree on the
    // layout.
    for (const auto& location : locations) {
        location->LoadTerminals();
        for (int i = 0; i < location->TerminalCount(); ++i) {
            const TTerminal& terminal = location->Terminals(i);
            lstLocTerm->AddItem(
                QString::fromStdString(LocTermLine(location->Name(), terminal.TermNoText(), terminal.TermName())),
                terminal.SeqId());
        }
    }
}

void TfrmVM4400::lstLocTermClick() {
    TWaitCursor wait;
    RefreshAssignedEmployees();
}

// Collects the assigned employee numbers of each selected terminal by the SeqId stored as item
// data. No selection leaves the list empty, one terminal shows its own numbers, and two or more
// are combined through IntersectLists; lines appear in the order of the resulting numbers.
void TfrmVM4400::RefreshAssignedEmployees() {
    Tdm* dm = Tdm::Instance();
    std::vector<std::vector<std::string>> perTerminal;
    // NextSelectedIndex moves i on to the next selected item; the loop ends once i is no longer a
    // valid index of the list.
    for (int i = FirstSelectedIndex(*lstLocTerm); IsValidIndex(i, lstLocTerm->Count());
         NextSelectedIndex(*lstLocTerm, i)) {
        std::vector<std::string> numbers;
        dm->GetAssignedEmployees(lstLocTerm->ItemData(i), numbers);
        perTerminal.push_back(std::move(numbers));
    }
    std::vector<std::string> numbers;
    if (perTerminal.size() == 1)
        numbers = std::move(perTerminal.front());
    else if (perTerminal.size() > 1)
        IntersectLists(perTerminal, numbers);
    lstEmployee->Clear();
    if (numbers.empty()) return;
    TEmployeeList employees;
    employees.Load();
    for (const std::string& number : numbers) {
        const TEmployee* employee = employees.FindByEmpNo(number);
        // A number with no employee record still gets a line from NotFoundEmployeeLine, so its
        // assignment stays visible and can be deleted.
        lstEmployee->AddItem(QString::fromStdString(employee ? employee->ListLine() : NotFoundEmployeeLine(number)));
    }
}

// Finds each selected terminal again by the location and terminal names parsed from its line and
// adds the numbers to it. A location or terminal that is not found is passed over without a
// message, and the list is refreshed once at the end.
void TfrmVM4400::AssignEmployees(const std::vector<std::string>& empNos) {
    for (int i = FirstSelectedIndex(*lstLocTerm); IsValidIndex(i, lstLocTerm->Count());
         NextSelectedIndex(*lstLocTerm, i)) {
        const TLocTermParts parts = ParseLocTermLine(lstLocTerm->Items(i).toStdString());
        TLocation location;
        if (location.FindByName(parts.locationName)) {
            location.LoadTerminals();
            TTerminal* terminal = nullptr;
            if (location.FindTerminalByName(parts.termName, terminal) && terminal) terminal->AddAssignments(empNos);
        }
        // Events are processed between terminals so the window keeps repainting during a long run.
        ui::Application().ProcessMessages();
    }
    RefreshAssignedEmployees();
}

void TfrmVM4400::NewAssignments() {
    TWaitCursor wait;
    TNotebookOff off(*nbk);
    auto employee = ui::Create<selection::TFEmployee>(this);
    auto range = ui::Create<selection::basic::TFRange>(*employee, this);
    // Cancelling leaves through the destructors of off and wait, and nothing is assigned.
    if (range->ShowModal() != ui::mrOk) return;
    wait.Refresh();
    std::vector<std::string> empNos;
    range->GetSelectedEmployees(empNos);
    AssignEmployees(empNos);
}

// Works in two passes. The first builds working: one location per distinct name among the selected
// lines, with only the selected terminals marked, plus the lines for the confirmation dialog. The
// second deletes each selected employee from each marked terminal. With silent set, as from
// CutAssignments, neither question is asked and hand templates are kept.
void TfrmVM4400::DeleteAssignments(bool silent) {
    Tdm* dm = Tdm::Instance();
    TNotebookOff off(*nbk);
    TWaitCursor wait;
    TLocationList working;
    std::vector<std::string> lines;
    for (int i = FirstSelectedIndex(*lstLocTerm); IsValidIndex(i, lstLocTerm->Count());
         NextSelectedIndex(*lstLocTerm, i)) {
        const std::string line = lstLocTerm->Items(i).toStdString();
        const TLocTermParts parts = ParseLocTermLine(line);
        TLocation* location = nullptr;
        for (const auto& known : working)
            if (known->Name() == parts.locationName) location = known.get();
        if (!location) {
            auto loaded = std::make_unique<TLocation>();
            // A location that cannot be found by name is skipped, and its line is left out of the
            // confirmation.
            if (!loaded->FindByName(parts.locationName)) continue;
            loaded->LoadTerminals();
            loaded->UnselectAllTerminals();
            location = working.Add(std::move(loaded));
        }
        // The terminal number comes from the line text, with 0 when the text is no number, and is
        // narrowed to uint8_t.
        location->SelectTerminalByNumber(static_cast<uint8_t>(rtl::StrToIntDef(parts.termNo, 0)), true);
        lines.push_back(line);
    }
    if (!silent && TfrmDelEmpAsgn::Execute(lines, this) != ui::mrYes) return;
    bool all = false;
    for (int i = FirstSelectedIndex(*lstEmployee); IsValidIndex(i, lstEmployee->Count());
         NextSelectedIndex(*lstEmployee, i)) {
        const std::string employeeLine = lstEmployee->Items(i).toStdString();
        const std::string empNo = EmployeeNumberOfLine(employeeLine);
        for (const auto& location : working)
            for (int t = 0; t < location->TerminalCount(); ++t)
                if (location->Terminals(t).Selected()) dm->DeleteTermAssignment(location->Terminals(t).SeqId(), empNo);
        // The question comes only after this employee's deletions, when no terminal assignment is
        // left and a hand template exists. Example with three employees: All on the first deletes
        // the template of the first and of each later one that qualifies, without asking again.
        // Cancel on the second keeps the deletions already made for the first two, leaves the
        // third untouched and ends after a refresh.
        if (!silent && !dm->HasTermAssignment(empNo) && dm->HandTemplateExists(empNo)) {
            ui::TModalResult answer = ui::mrAll;
            if (!all) {
                answer =
                    ConfirmBox("Employee: " + employeeLine + "\n" + "This employee has no more terminal assignments." +
                                   "\n" + "Would you like to delete the hand template from the database?",
                               {ui::mbYes, ui::mbNo, ui::mbCancel, ui::mbAll});
                wait.Refresh();
            }
            if (answer == ui::mrCancel) {
                RefreshAssignedEmployees();
                return;
            }
            if (answer == ui::mrAll) all = true;
            if (answer == ui::mrYes || answer == ui::mrAll) dm->DeleteHandTemplate(empNo);
        }
        ui::Application().ProcessMessages();
    }
    RefreshAssignedEmployees();
}

// Trims each selected employee's number and ends it with CR LF, so numbers A and B give A, CR LF,
// B, CR LF. The text is stored under kEmployeeNumbers even when nothing is selected.
void TfrmVM4400::CopyEmployeeNumbers() {
    std::string text;
    for (int i = FirstSelectedIndex(*lstEmployee); IsValidIndex(i, lstEmployee->Count());
         NextSelectedIndex(*lstEmployee, i))
        text += rtl::Trim(EmployeeNumberOfLine(lstEmployee->Items(i).toStdString())) + "\r\n";
    clip_->SetText(kEmployeeNumbers, text);
}

void TfrmVM4400::CopyAssignments() {
    TWaitCursor wait;
    CopyEmployeeNumbers();
}

// Copies first, then deletes silently, with no confirmation and no hand-template question, so hand
// templates stay.
void TfrmVM4400::CutAssignments() {
    TWaitCursor wait;
    CopyEmployeeNumbers();
    DeleteAssignments(true);
}

void TfrmVM4400::PasteAssignments() {
    if (!clip_->HasFormat(kEmployeeNumbers)) return;
    TWaitCursor wait;
    std::string text;
    clip_->GetText(kEmployeeNumbers, text);
    std::vector<std::string> numbers;
    std::istringstream lines(text);
    // getline splits at LF only, so each line still carries the CR that CopyEmployeeNumbers wrote
    // until it is trimmed. Blank lines are dropped, and the numbers go to every selected terminal.
    for (std::string line; std::getline(lines, line);) {
        line = rtl::Trim(line);
        if (!line.empty()) numbers.push_back(line);
    }
    AssignEmployees(numbers);
}

void TfrmVM4400::SelectAllEmployees() {
    lstEmployee->hide();
    lstEmployee->SelectAll();
    lstEmployee->show();
}

// Rebuilds the list from its own lines, ordered by SortListByColumn over columns from to to. The
// items are new, so the previous selection is lost.
void TfrmVM4400::SortEmployees(int from, int to) {
    TWaitCursor wait;
    lstEmployee->hide();
    std::vector<std::string> lines;
    for (int i = 0; i < lstEmployee->Count(); ++i) lines.push_back(lstEmployee->Items(i).toStdString());
    lstEmployee->Clear();
    for (const std::string& line : SortListByColumn(lines, from, to))
        lstEmployee->AddItem(QString::fromStdString(line));
    lstEmployee->show();
}

void TfrmVM4400::lblEmpIDClick() { SortEmployees(1, 10); }
void TfrmVM4400::lblBadgeNoClick() { SortEmployees(12, 20); }
// The name range runs from column 22 to INT_MAX / 2, a bound beyond any line's length.
void TfrmVM4400::lblEmpNameClick() { SortEmployees(22, INT_MAX / 2); }

// Only New and Delete follow AssignmentsEnabling; Edit, Save and Cancel stay disabled on this page
// whatever the selection.
void TfrmVM4400::UpdateAssignmentsButtons() {
    TAssignmentsInput in;
    in.editable = editable_;
    in.terminalSelected = lstLocTerm->SelCount() > 0;
    in.employeeSelected = lstEmployee->SelCount() > 0;
    const TAssignmentsEnabling e = AssignmentsEnabling(in);
    btnNew->setEnabled(e.recNew);
    btnDelete->setEnabled(e.recDelete);
    for (ui::ToolButton* b : {btnEdit, btnSave, btnCancel}) b->setEnabled(false);
}

void TfrmVM4400::UpdateAssignmentsMenus() {
    TAssignmentsInput in;
    in.editable = editable_;
    in.terminalSelected = lstLocTerm->SelCount() > 0;
    in.employeeSelected = lstEmployee->SelCount() > 0;
    in.employeesListed = lstEmployee->Count() > 0;
    // The menus also depend on whether any employee is listed and whether the private clipboard
    // holds employee numbers, which Paste needs.
    in.clipboardHoldsNumbers = clip_->HasFormat(kEmployeeNumbers);
    const TAssignmentsEnabling e = AssignmentsEnabling(in);
    mniPages[pgAssignments]->SetEnabled(false);
    mniNew->SetEnabled(e.recNew);
    mniRecDelete->SetEnabled(e.recDelete);
    mniCut->SetEnabled(e.cut);
    mniCopy->SetEnabled(e.copy);
    mniDelete->SetEnabled(e.editDelete);
    mniPaste->SetEnabled(e.paste);
    mniSelectAll->SetEnabled(e.selectAll);
    // The pop-up menu's items (Cut, Copy, Paste, Delete, Select All) follow their Edit-menu twins.
    const bool popup[] = {e.cut, e.copy, e.paste, e.editDelete, e.selectAll};
    // Both bounds hold: a menu with fewer than five items gets only as many, and popup is never
    // read past its five entries.
    for (int i = 0; i < mnuEdit.Items().Count() && i < 5; ++i) mnuEdit.Items().Items(i)->SetEnabled(popup[i]);
    for (ui::MenuItem* item : {mniModify, mniSave, mniCancel}) item->SetEnabled(false);
}

}  // namespace poller
