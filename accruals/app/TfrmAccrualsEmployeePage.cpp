// The main window's employee page: the working set's employees with their policy, dates and balances, the
// pay-code views of both tabs, the page's buttons and the commands "&Find Employee", "&Inactive Employee
// Info" and "&Update Accruals To Today".
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "accruals/app/AcrlBalanceCell.h"
#include "accruals/app/AcrlDateCalendar.h"
#include "accruals/app/AcrlMissingBalances.h"
#include "accruals/app/AcrlPaycodeFilters.h"
#include "accruals/app/AcrlPaycodeLists.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrlLogs.h"
#include "accruals/app/TfrmEmpHist.h"
#include "accruals/app/TfrmInactiveEmp.h"
#include "accruals/app/TfrmManualAdjust.h"
#include "accruals/app/TfrmReportSelect.h"
#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlBalanceFilter.h"
#include "accruals/engine/AcrlCalendar.h"
#include "accruals/engine/AcrlLibHost.h"
#include "accruals/policydialogs/TfrmAcrlGlobal.h"
#include "accruals/policydialogs/TfrmChangePolicy.h"
#include "platform/db/Variant.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/Events.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"
#include "shared/selection/TFRangeAccrual.h"

namespace accruals {
namespace {

// Makes a captioned button with a tooltip whose clicks run through ui::GuardedInvoke. The parent
// is the connection's context object, so Qt drops the connection when the parent is destroyed. The
// lambda holds its own copy of the handler.
QPushButton* PageButton(QWidget* parent, const char* caption, const char* hint, const std::function<void()>& click) {
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    QObject::connect(button, &QPushButton::clicked, parent, [click] { ui::GuardedInvoke(click); });
    return button;
}

// Makes a data-bound edit. A picture is set only when the picture string has a first character, so
// passing "" leaves the edit without one. The width is fixed in pixels.
ui::TDBEdit* FieldEdit(QWidget* parent, db::TDataSource& source, const char* field, const char* picture, bool readOnly,
                       int width) {
    auto* edit = new ui::TDBEdit(parent);
    if (*picture) edit->SetPicture(picture);
    edit->SetReadOnly(readOnly);
    edit->SetDataSource(&source);
    edit->SetDataField(field);
    edit->setFixedWidth(width);
    return edit;
}

// Builds the two-column paycode/hours grid used on both tabs. Every cell is drawn by
// DrawBalanceCell. Both tabs bind it to dtsMyAcrlDet and differ only in the Hours column width: 65
// on "By Employee" and 60 on "By Policy".
ui::TDBGrid* BalanceGrid(QWidget* parent, db::TDataSource& source, int hoursWidth) {
    auto* grid = new ui::TDBGrid(parent);
    grid->Columns().Add("ADETPaycode", "Paycode", 55);
    grid->Columns().Add("ADETHours", "Hours", hoursWidth);
    grid->SetReadOnly(true);
    grid->OnDrawColumnCell = [](ui::TDBGrid&, ui::Canvas& canvas, const QRect& rect, int, ui::TColumn& column,
                                const QString& text,
                                ui::TGridDrawState state) { DrawBalanceCell(canvas, rect, column, text, state); };
    grid->SetDataSource(&source);
    return grid;
}

// Runs a handler on every mouse move over a widget's free area.
class MouseMoveHook : public QObject {
public:
    // The hook is parented to the widget, so Qt deletes it together with the widget. Mouse
    // tracking is switched on because Qt otherwise sends move events only while a button is held.
    MouseMoveHook(QWidget* widget, std::function<void()> moved) : QObject(widget), moved_(std::move(moved)) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }

protected:
    // Returning false lets the event continue on to the widget, so the hook only observes. Only
    // events sent to this widget itself arrive here; events for its child controls do not.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) ui::GuardedInvoke(moved_);
        return false;
    }

private:
    std::function<void()> moved_;
};

}  // namespace

// Builds the employee page in a fixed order: the button panel, both tabs, the calculating label,
// the shared calendar and the menu hooks. It requires MainMenu1 to already hold an "Edit" item
// containing "Find Employee", and RecalculateAccruals1 and InactiveEmployeeInfo1 to exist, because
// their handlers are attached here.
QWidget* TfrmAccruals::BuildEmployeePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);

    // The button panel above both tabs.
    auto* panel = new QGridLayout;
    btnGlobalAssign = PageButton(page, "&Global Assign", "Make Global Assignments", [this] { btnGlobalAssignClick(); });
    btnChangePolicy = PageButton(page, "Change P&olicy", "Change Employee Policy", [this] { btnChangePolicyClick(); });
    btnManualAdjust = PageButton(page, "Manual &Adjust", "Make Manual Adjustments", [this] { btnManualAdjustClick(); });
    btnViewHistory = PageButton(page, "View &History", "View Employee Details", [this] { btnViewHistoryClick(); });
    btnReports = PageButton(page, "Repor&ts", "Print Reports", [this] { btnReportsClick(); });
    btnRecalculate = PageButton(page, "&Recalculate", "Recalculate Accrual Amounts", [this] { btnRecalculateClick(); });
    btnPickEmployee = PageButton(page, "Pic&k Employee", "Find an employee", [this] { btnPickEmployeeClick(); });
    btnViewLogs = PageButton(page, "View &Logs", "View old Accrual calculation logs", [this] { btnViewLogsClick(); });
    const QPushButton* order[] = {btnGlobalAssign, btnChangePolicy, btnManualAdjust, btnViewHistory,
                                  btnReports,      btnRecalculate,  btnPickEmployee, btnViewLogs};
    // Lays the eight buttons out in two rows of four: row i / 4, column i % 4. For example, i = 5
    // (Recalculate) goes to row 1, column 1.
    for (int i = 0; i < 8; ++i) panel->addWidget(const_cast<QPushButton*>(order[i]), i / 4, i % 4);
    layout->addLayout(panel);

    pcEmployees = new ui::PageControl(page);
    tsByEmployee = pcEmployees->AddPage("By Employee");
    tsByPolicy = pcEmployees->AddPage("By Policy");
    layout->addWidget(pcEmployees, 1);

    // "By Employee".
    auto* byEmployee = new QHBoxLayout(tsByEmployee);
    auto* list = new QVBoxLayout;
    navEmployees = new ui::TDBNavigator(tsByEmployee);
    // The navigator shows only the four moving buttons, so it cannot insert, delete or post rows.
    navEmployees->SetVisibleButtons(ui::NavButtons({ui::nbFirst, ui::nbPrior, ui::nbNext, ui::nbLast}));
    navEmployees->SetDataSource(&dm_.dsEmpMaster);
    list->addWidget(navEmployees, 0, Qt::AlignLeft);
    grdEmployees = new ui::TDBGrid(tsByEmployee);
    grdEmployees->Columns().Add("EmpNo", "Employee Number", 100);
    grdEmployees->Columns().Add("LstName", "Last Name", 75);
    grdEmployees->Columns().Add("FstName", "First Name", 92);
    grdEmployees->SetReadOnly(true);
    // Selects whole rows, keeps the selection visible when the grid loses focus, and clears
    // editing in addition to the read-only flag.
    grdEmployees->SetOptions((grdEmployees->Options() | ui::dgRowSelect | ui::dgAlwaysShowSelection) & ~ui::dgEditing);
    grdEmployees->SetDataSource(&dm_.dsEmpMaster);
    grdEmployees->OnCellClick = [this](ui::TColumn&) { grdEmployeesCellClick(); };
    // Key down, key press and key up all call grdEmployeesKey, so one keystroke rereads the
    // previous calculation date once per event.
    grdEmployees->OnKeyDown = [this](int&, Qt::KeyboardModifiers) { grdEmployeesKey(); };
    grdEmployees->OnKeyPress = [this](QChar&) { grdEmployeesKey(); };
    grdEmployees->OnKeyUp = [this](int&, Qt::KeyboardModifiers) { grdEmployeesKey(); };
    list->addWidget(grdEmployees, 1);
    auto* sort = new QHBoxLayout;
    // The captions map to index names passed as strings. SortEmployees switches tblEmpMaster to
    // that index and then resyncs the previous calculation row.
    btnSortEmpNo = PageButton(tsByEmployee, "EmpNo", "", [this] { SortEmployees("0 - EmpNo"); });
    btnSortLastName = PageButton(tsByEmployee, "Last Name", "", [this] { SortEmployees("3 - LstName"); });
    btnSortFirstName = PageButton(tsByEmployee, "First Name", "", [this] { SortEmployees("2 - FstName"); });
    for (QPushButton* b : {btnSortEmpNo, btnSortLastName, btnSortFirstName}) sort->addWidget(b);
    list->addLayout(sort);
    byEmployee->addLayout(list, 3);

    auto* details = new QVBoxLayout;
    auto* fields = new QGridLayout;
    edtLastUpdated = FieldEdit(tsByEmployee, dm_.dsAcrlPrev, "PREVCalcDate", "MM/DD/yyyy", true, 80);
    // Effective Date is the page's only editable field. The "..." button next to it binds the
    // shared calendar to this same EMPJobDate field.
    auto* effective = FieldEdit(tsByEmployee, dm_.dsEmpPolicy, "EMPJobDate", "MM/DD/yyyy", false, 80);
    edtEffectiveDate = effective;
    btnEffectiveDateCalendar = PageButton(tsByEmployee, "...", "", [this] { btnEffectiveDateCalendarClick(); });
    btnEffectiveDateCalendar->setFixedWidth(26);
    edtHireDate = FieldEdit(tsByEmployee, dm_.dsEmpMaster, "HireDate", "MM/DD/yyyy", true, 80);
    edtEmpPolicy = FieldEdit(tsByEmployee, dm_.dsEmpPolicy, "POLPolicyName", "", true, 150);
    fields->addWidget(new QLabel("Last Updated", tsByEmployee), 0, 0);
    fields->addWidget(edtLastUpdated, 0, 1);
    fields->addWidget(new QLabel("Effective Date", tsByEmployee), 1, 0);
    fields->addWidget(edtEffectiveDate, 1, 1);
    fields->addWidget(btnEffectiveDateCalendar, 1, 2);
    fields->addWidget(new QLabel("Hire Date", tsByEmployee), 2, 0);
    fields->addWidget(edtHireDate, 2, 1);
    fields->addWidget(new QLabel("Policy ", tsByEmployee), 3, 0);
    fields->addWidget(edtEmpPolicy, 3, 1, 1, 2);
    details->addLayout(fields);
    auto* balances = new QHBoxLayout;
    auto* balanceColumn = new QVBoxLayout;
    grdBalances = BalanceGrid(tsByEmployee, dm_.dtsMyAcrlDet, 65);
    grdBalances->setFixedWidth(150);
    balanceColumn->addWidget(grdBalances, 1);
    balances->addLayout(balanceColumn);
    auto* view = new QVBoxLayout;
    view->addWidget(new QLabel("Filtered Paycode View", tsByEmployee));
    clbPaycodeView = new ui::CheckListBox(tsByEmployee);
    // Checking or unchecking a paycode calls clbPaycodeViewClickCheck.
    clbPaycodeView->OnClickCheck = [this](int) { clbPaycodeViewClickCheck(); };
    view->addWidget(clbPaycodeView, 1);
    CheckBox3 = new QCheckBox("All paycodes", tsByEmployee);
    // Starts checked to match FillPaycodeLists, which checks every paycode in both lists.
    CheckBox3->setChecked(true);
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { ui::GuardedInvoke([this] { CheckBox3Click(); }); });
    view->addWidget(CheckBox3);
    balances->addLayout(view);
    details->addLayout(balances, 1);
    byEmployee->addLayout(details, 2);
    // Every mouse move over the tab's own area (not over its child controls) re-reads tblAcrlDet
    // and tblAcrlPrev through RefreshBalances.
    new MouseMoveHook(tsByEmployee, [this] { RefreshBalances(); });

    // "By Policy".
    auto* byPolicy = new QHBoxLayout(tsByPolicy);
    auto* policyColumn = new QVBoxLayout;
    policyColumn->addWidget(new QLabel("Filter By Policy", tsByPolicy));
    cmbPolicyFilter = new QComboBox(tsByPolicy);
    cmbPolicyFilter->setPlaceholderText("Select a policy name");
    cmbPolicyFilter->setToolTip("Filter By Policy");
    // activated fires only when the user picks an entry. The setCurrentIndex call in
    // FillPolicyFilterNames therefore does not refilter the table.
    connect(cmbPolicyFilter, &QComboBox::activated, this,
            [this] { ui::GuardedInvoke([this] { cmbPolicyFilterChange(); }); });
    policyColumn->addWidget(cmbPolicyFilter);
    grdPolicyEmployees = new ui::TDBGrid(tsByPolicy);
    grdPolicyEmployees->Columns().Add("EmpNo", "Employee Number", 100);
    grdPolicyEmployees->Columns().Add("POLPolicyName", "Policy Name", 100);
    grdPolicyEmployees->SetReadOnly(true);
    grdPolicyEmployees->SetOptions(grdPolicyEmployees->Options() & ~ui::dgEditing);
    grdPolicyEmployees->SetDataSource(&dm_.dsEmpPolicyAll);
    grdPolicyEmployees->OnCellClick = [this](ui::TColumn&) { grdPolicyEmployeesCellClick(); };
    // Releasing a key moves the master table the same way a click does, so arrow-key moves in this
    // grid also sync it.
    grdPolicyEmployees->OnKeyUp = [this](int&, Qt::KeyboardModifiers) { grdPolicyEmployeesCellClick(); };
    policyColumn->addWidget(grdPolicyEmployees, 1);
    byPolicy->addLayout(policyColumn, 3);
    grdPolicyBalances = BalanceGrid(tsByPolicy, dm_.dtsMyAcrlDet, 60);
    // This grid is display-only and shows the current rows of dtsMyAcrlDet. Its paycodes are
    // narrowed through the check list beside it.
    grdPolicyBalances->setEnabled(false);
    grdPolicyBalances->setFixedWidth(145);
    byPolicy->addWidget(grdPolicyBalances);
    auto* policyView = new QVBoxLayout;
    policyView->addWidget(new QLabel("Filtered Paycode View", tsByPolicy));
    clbPolicyPaycodeView = new ui::CheckListBox(tsByPolicy);
    // Unlike the employee tab, this list refilters tblAcrlDet directly on every check change.
    clbPolicyPaycodeView->OnClickCheck = [this](int) { FilterPolicyPaycodeView(); };
    policyView->addWidget(clbPolicyPaycodeView, 1);
    CheckBox4 = new QCheckBox("All paycodes", tsByPolicy);
    CheckBox4->setChecked(true);
    connect(CheckBox4, &QCheckBox::clicked, this, [this] { ui::GuardedInvoke([this] { CheckBox4Click(); }); });
    policyView->addWidget(CheckBox4);
    byPolicy->addLayout(policyView, 1);
    // Each time "By Policy" becomes the active page, the policy names are rebuilt and the master
    // table is moved to the selected policy row's employee.
    pcEmployees->OnChange = [this] {
        if (pcEmployees->ActivePage() == tsByPolicy) ByPolicyTabShown();
    };

    // The window's bottom line while "&Update Accruals To Today" runs.
    lblCalculating = new QLabel("Performing Accrual Calculation", page);
    lblCalculating->hide();
    layout->addWidget(lblCalculating);

    // The date calendar belongs to the window: the policy page binds it to its own dates.
    pnlCalendar = new AcrlDateCalendar(this);
    // Each date chosen in the calendar is written to the accrual log together with its field name.
    pnlCalendar->OnDateChosen = [this](const std::string& field, rtl::TDateTime date) { LogNewDate(field, date); };

    RecalculateAccruals1->OnClick = [this](ui::MenuItem&) { RecalculateAccruals1Click(); };
    InactiveEmployeeInfo1->OnClick = [this](ui::MenuItem&) { InactiveEmployeeInfo1Click(); };
    FindEmployee1 = MainMenu1->Items().Find("Edit")->Find("Find Employee");
    // Edit > Find Employee opens the same range dialog as the Pick Employee button.
    FindEmployee1->OnClick = [this](ui::MenuItem&) { btnPickEmployeeClick(); };
    return page;
}

void TfrmAccruals::SetLogPrefix(const std::string& prefix) {
    // Does nothing while no log window exists.
    if (logs_) logs_->SetLogPrefix(prefix);
}

void TfrmAccruals::AddLogEntry(char kind, int code, const std::string& text) {
    // Entries are dropped while the accrual library host is absent.
    if (libHost_) libHost_->AddLogEntry(kind, code, text);
}

// Wraps a command so that any std::exception becomes one generic message naming the module, for
// example "Unexpected error in GLOBAL ASSIGN Module.". Exceptions not derived from std::exception
// pass through.
void TfrmAccruals::RunModule(const char* module, const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception&) {
        ui::ShowMessage(std::string("Unexpected error in ") + module + " Module.");
    }
}

void TfrmAccruals::OpenEmployeeTables() {
    // Opens only tables that are closed, so tables that are already open keep their current row
    // and state.
    for (db::TtbTable* table : {&dm_.tblEmpMaster, &dm_.tblAllEmpMaster, &dm_.tblAcrlDet, &dm_.tblMyAcrlDet,
                                &dm_.tblEmpPolicy, &dm_.tblAcrlPrev, &dm_.tbIinactiveEmpl})
        if (!table->Active()) table->Open();
    // Gives the read-only hire date edit the palette's button color.
    edtHireDate->SetColor(edtHireDate->palette().color(QPalette::Button));
}

// Refills both check lists from tblPayCode in table order, then checks every entry. The walk
// leaves tblPayCode at its end.
void TfrmAccruals::FillPaycodeLists() {
    clbPaycodeView->Clear();
    clbPolicyPaycodeView->Clear();
    db::TtbTable& payCodes = dm_.tblPayCode;
    if (!payCodes.Active()) payCodes.Open();
    for (payCodes.First(); !payCodes.Eof(); payCodes.Next()) {
        const QString code = QString::fromStdString(payCodes.FieldByName("PayCode")->AsString());
        clbPaycodeView->AddItem(code);
        clbPolicyPaycodeView->AddItem(code);
    }
    for (ui::CheckListBox* list : {clbPaycodeView, clbPolicyPaycodeView})
        for (int i = 0; i < list->Count(); ++i) list->SetChecked(i, true);
}

// Positions tblAcrlPrev on the current employee's row by number, which the Last Updated edit
// shows. The master index is switched to "0 - EmpNo" around the lookup and restored to the
// caller's index whether the lookup succeeds or throws.
void TfrmAccruals::ShowPrevCalcDate() {
    db::TtbTable& employees = dm_.tblEmpMaster;
    const std::string indexName = employees.IndexName();
    try {
        employees.SetIndexName("0 - EmpNo");
        const std::string empNo = employees.FieldByName("EmpNo")->AsString();
        if (!dm_.tblAcrlPrev.Active()) dm_.tblAcrlPrev.Open();
        dm_.tblAcrlPrev.FindKey({empNo});
    } catch (...) {
        employees.SetIndexName(indexName);
        throw;
    }
    employees.SetIndexName(indexName);
}

// Refreshes only the tables that are in browse state.
void TfrmAccruals::RefreshBalances() {
    // A row being edited is left alone: re-reading would throw its change away.
    for (db::TtbTable* table : {&dm_.tblAcrlDet, &dm_.tblAcrlPrev})
        if (table->State() == db::TDataSetState::dsBrowse) table->Refresh();
}

void TfrmAccruals::CopyCheckListBox(const ui::CheckListBox& source, ui::CheckListBox& dest) {
    // The call is qualified so it reaches the namespace function of the same name instead of
    // recursing into this member.
    accruals::CopyCheckListBox(source, dest);
}

void TfrmAccruals::FilterPolicyPaycodeView() {
    // Builds the filter text from the paycodes of the policy tab's list and switches filtering on
    // for tblAcrlDet.
    dm_.tblAcrlDet.SetFilter(BalanceFilter(PaycodeItemsOf(*clbPolicyPaycodeView)));
    dm_.tblAcrlDet.SetFiltered(true);
}

void TfrmAccruals::CheckBox4Click() {
    // Sets every item to the box's new state, then applies the filter once.
    for (int i = 0; i < clbPolicyPaycodeView->Count(); ++i) clbPolicyPaycodeView->SetChecked(i, CheckBox4->isChecked());
    FilterPolicyPaycodeView();
}

void TfrmAccruals::SortEmployees(const std::string& indexName) {
    dm_.tblEmpMaster.SetIndexName(indexName);
    ShowPrevCalcDate();
}

void TfrmAccruals::ByPolicyTabShown() {
    FillPolicyFilterNames();
    grdPolicyEmployeesCellClick();
}

// Collects the distinct policy names from every row, with filtering turned off for the walk. The
// filter, its on/off flag and the bookmarked row are restored afterwards, even when the walk
// throws. The std::set sorts and deduplicates, so rows named B, A, B give the combo A, B.
void TfrmAccruals::FillPolicyFilterNames() {
    db::TtbTable& all = dm_.tblEmpPolicyAll;
    if (!all.Active()) all.Open();
    const std::string filter = all.Filter();
    const bool filtered = all.Filtered();
    // The walk over every row moves the grid's mark: it goes back to the row it stood on.
    const db::TBookmark marked = all.IsEmpty() ? db::TBookmark{} : all.GetBookmark();
    auto restore = [&] {
        all.SetFilter(filter);
        all.SetFiltered(filtered);
        if (marked.Valid()) all.GotoBookmark(marked);
    };
    std::set<std::string> names;
    all.SetFiltered(false);
    try {
        for (all.First(); !all.Eof(); all.Next()) names.insert(all.FieldByName("POLPolicyName")->AsString());
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // Keeps the entry that was showing if it still exists. Otherwise findText returns -1, the
    // selection is cleared and the placeholder appears.
    const QString shown = cmbPolicyFilter->currentText();
    cmbPolicyFilter->clear();
    for (const std::string& name : names) cmbPolicyFilter->addItem(QString::fromStdString(name));
    cmbPolicyFilter->setCurrentIndex(cmbPolicyFilter->findText(shown));
}

// Shows only the chosen policy's employees and moves the master table to the first of them. If
// none match, the master row stays where it was.
void TfrmAccruals::cmbPolicyFilterChange() {
    db::TtbTable& all = dm_.tblEmpPolicyAll;
    if (!all.Active()) all.Open();
    all.SetFilter(PolicyEmployeesFilter(cmbPolicyFilter->currentText().toStdString()));
    all.SetFiltered(true);
    // FindKey searches on the active index, so the index must be by number before the lookup. The
    // index is not restored, so the "By Employee" list stays in number order afterwards.
    dm_.tblEmpMaster.SetIndexName("0 - EmpNo");
    all.First();
    if (!all.IsEmpty()) dm_.tblEmpMaster.FindKey({all.FieldByName("EmpNo")->AsString()});
}

void TfrmAccruals::grdPolicyEmployeesCellClick() {
    db::TtbTable& all = dm_.tblEmpPolicyAll;
    // An empty table leaves the master table untouched.
    if (all.IsEmpty()) return;
    dm_.tblEmpMaster.SetIndexName("0 - EmpNo");
    dm_.tblEmpMaster.FindKey({all.FieldByName("EmpNo")->AsString()});
}

// A failure reading the previous date or refreshing the balances is shown as an invalid-date
// message carrying the current employee number.
void TfrmAccruals::grdEmployeesCellClick() {
    try {
        ShowPrevCalcDate();
        RefreshBalances();
    } catch (const std::exception&) {
        ui::ShowMessage(" Employee #" + dm_.tblEmpMaster.FieldByName("EmpNo")->AsString() + " has invalid date");
    }
}

void TfrmAccruals::grdEmployeesKey() {
    try {
        // Key events only resync the previous date; they do not refresh the balances.
        ShowPrevCalcDate();
    } catch (const std::exception&) {
        ui::ShowMessage(" Employee" + dm_.tblEmpMaster.FieldByName("EmpNo")->AsString() + " has invalid date");
    }
}

// After binding, the chosen date goes to EMPJobDate and reaches LogNewDate through OnDateChosen.
void TfrmAccruals::btnEffectiveDateCalendarClick() { pnlCalendar->BindTo(dm_.dsEmpPolicy, "EMPJobDate"); }

void TfrmAccruals::LogNewDate(const std::string& fieldName, rtl::TDateTime date) {
    std::string policy;
    // The policy name is left empty unless tblAcrlPol is open and has rows.
    if (dm_.tblAcrlPol.Active() && !dm_.tblAcrlPol.IsEmpty())
        policy = dm_.tblAcrlPol.FieldByName("POLPolicyName")->AsString();
    AddLogEntry('I', 43000, LogNewDateText(fieldName, policy, date));
}

void TfrmAccruals::btnGlobalAssignClick() {
    RunModule("GLOBAL ASSIGN", [this] {
        // Without the library host an exception is thrown and the dialog never opens.
        if (!libHost_) throw rtl::Exception("The accrual library is not available.");
        // The dialog receives the shared data module, this window and the library host, plus a
        // callback that runs AddMissingBalances.
        auto dialog = ui::Create<TfrmAcrlGlobal>(PolicyDialogServices{dm_, *this, *libHost_},
                                                 [this] { AddMissingBalances(dm_, *libHost_); });
        dialog->ShowModal();
    });
}

void TfrmAccruals::btnChangePolicyClick() {
    RunModule("CHANGE POLICY", [this] {
        if (!libHost_) throw rtl::Exception("The accrual library is not available.");
        auto dialog = ui::Create<TfrmChangePolicy>(PolicyDialogServices{dm_, *this, *libHost_},
                                                   [this] { AddMissingBalances(dm_, *libHost_); });
        dialog->ShowModal();
    });
}
void TfrmAccruals::btnReportsClick() {
    RunModule("REPORT", [this] {
        // Reports need only the data module and the report printer, not the library host.
        auto dialog = ui::Create<TfrmReportSelect>(dm_, reportPrinter_);
        dialog->ShowModal();
    });
}

void TfrmAccruals::btnManualAdjustClick() {
    RunModule("MANUAL ADJUST", [this] {
        if (!libHost_) throw rtl::Exception("The accrual library is not available.");
        // The dialog starts from the main list's checks. When it closes, its own checks are copied
        // back and the main view is refiltered.
        auto dialog = ui::Create<TfrmManualAdjust>(dm_, *libHost_, *clbPaycodeView);
        dialog->ShowModal();
        CopyCheckListBox(*dialog->clbPaycodeView, *clbPaycodeView);
        clbPaycodeViewClickCheck();
    });
}

void TfrmAccruals::btnViewHistoryClick() {
    RunModule("HISTORY", [this] {
        // The employee number is read before the dialog is created, and the row is located again
        // by that number afterwards.
        const std::string empNo = dm_.tblEmpMaster.FieldByName("EmpNo")->AsString();
        auto dialog = ui::Create<TfrmEmpHist>(dm_, *clbPaycodeView);
        // By number whatever the list's order.
        dm_.tblEmpMaster.Locate("EmpNo", {empNo}, {});
        dialog->ShowModal();
        CopyCheckListBox(*dialog->clbPaycodeView, *clbPaycodeView);
        clbPaycodeViewClickCheck();
    });
}

void TfrmAccruals::btnRecalculateClick() {
    RunModule("CALCULATION", [this] {
        SetLogPrefix("ACRL");
        // Starts from the first employee before RunAccrualCalculation(true).
        dm_.tblEmpMaster.First();
        RunAccrualCalculation(true);
    });
}

void TfrmAccruals::btnPickEmployeeClick() {
    // The range dialog works on tblEmpMaster and asks GetEmployeeFilter for its filter each time
    // it needs one.
    auto range = ui::Create<selection::accrual::TFRange>(dm_.tblEmpMaster, [this] { return GetEmployeeFilter(); });
    range->ShowModal();
}

void TfrmAccruals::btnViewLogsClick() {
    // With no log window, nothing happens and the prefix is left as it was.
    if (!logs_) return;
    SetLogPrefix("ACRL");
    logs_->ShowModal();
}

void TfrmAccruals::RecalculateAccruals1Click() {
    lblCalculating->show();
    ShowCalculationProgress(true, 0);
    // The label, the bar and the cursor come back also when the calculation fails.
    struct Restore {
        TfrmAccruals& window;
        ~Restore() {
            window.lblCalculating->hide();
            window.ShowCalculationProgress(false, 0);
            window.repaint();
        }
    } restore{*this};
    // The cursor scope is declared after the guard, so it is destroyed first: the cursor returns
    // before the guard's final repaint.
    ui::TCursorScope hourglass(ui::crHourGlass);
    // Repainting before the long calculation makes the label and the progress bar visible while it
    // runs.
    repaint();
    SetLogPrefix("ACRL");
    AddLogEntry('I', 33000, "Starting program in RECALC mode.");
    // Logs today's date from rtl::Date as the target date of the update.
    AddLogEntry('I', 33000, "Update Acrrual To " + DateToText(rtl::Date()) + ".");
    RunAccrualCalculation(false);
}

void TfrmAccruals::InactiveEmployeeInfo1Click() {
    RunModule("INACTIVE PERIOD", [this] {
        // The inactive-employee window needs only the data module.
        auto window = ui::Create<TfrmInactiveEmp>(dm_);
        window->ShowModal();
    });
}

}  // namespace accruals
