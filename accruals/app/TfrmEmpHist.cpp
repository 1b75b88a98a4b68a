/*
 * Builds and runs the employee history window over the shared data module. Data-bound labels and
 * dates follow the current employee, three read-only grids over the same history source differ
 * only in their hour columns, and two radio groups choose the visible grid and the kind of history
 * rows. The pay-code ticks and the kind become filters on tblAcrlDet and tblAcrlHist through
 * clbPaycodeViewClickCheck, and each change re-evaluates "&Print". Printing narrows the history
 * filter, copies the rows and runs the report, then puts the window's filter back.
 */
#include "accruals/app/TfrmEmpHist.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accruals/app/AcrlPaycodeLists.h"
#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlReportTables.h"
#include "platform/report/TCrpe.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/Events.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"
#include "platform/ui/dbcontrols/TDBText.h"

namespace accruals {
namespace {

// A read-only date box bound to one field, shown as month/day/four-digit year.
ui::TDBEdit* DateField(QWidget* parent, db::TDataSource& source, const char* field) {
    auto* edit = new ui::TDBEdit(parent);
    edit->SetReadOnly(true);
    edit->SetPicture("MM/DD/yyyy");
    edit->SetDataSource(&source);
    edit->SetDataField(field);
    edit->setFixedWidth(90);
    return edit;
}

// One read-only history panel of ten rows.
ui::TDBGrid* HistoryGrid(QWidget* parent, db::TDataSource& source,
                         const std::vector<std::pair<const char*, const char*>>& hours) {
    // Pay code and date come first, then the given hour columns at 92 pixels each, then comments;
    // the minimum height fits ten 20-pixel rows under a 24-pixel header, 224 pixels.
    auto* grid = new ui::TDBGrid(parent);
    grid->Columns().Add("HISTPayCode", "Paycode", 55);
    grid->Columns().Add("HISTDate", "Date", 75);
    for (const auto& [field, title] : hours) grid->Columns().Add(field, title, 92);
    grid->Columns().Add("HISTComments", "Comments", 240);
    grid->SetReadOnly(true);
    grid->SetOptions(grid->Options() | ui::dgRowSelect);
    grid->SetDataSource(&source);
    grid->setMinimumHeight(10 * 20 + 24);
    return grid;
}

QRadioButton* Choice(QGroupBox* group, QVBoxLayout* layout, const char* caption, const std::function<void()>& click) {
    // The handler is tied to the group box, so it goes away with it, and runs through
    // GuardedInvoke; clicked fires only for user clicks, not for setChecked.
    auto* button = new QRadioButton(caption, group);
    layout->addWidget(button);
    QObject::connect(button, &QRadioButton::clicked, group, [click] { ui::GuardedInvoke(click); });
    return button;
}

}  // namespace

TfrmEmpHist::TfrmEmpHist(TAccrualDataModule& dataModule, const ui::CheckListBox& mainView, QWidget* owner)
    : ui::TForm(owner), dm_(dataModule), mainView_(mainView), crpe_(std::make_unique<report::TCrpe>(this)) {
    crpe_->WindowState = report::TCrpeWindowState::wsMaximized;
    SetClassName("TfrmEmpHist");
    SetCaption("Employee History");
    SetBorderStyle(ui::bsDialog);
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* who = new QFormLayout;
    auto* name = new QHBoxLayout;
    lblEmpNo = new ui::TDBText(this);
    lblEmpNo->SetDataSource(&dm_.dsEmpMaster);
    lblEmpNo->SetDataField("EmpNo");
    lblShtName = new ui::TDBText(this);
    lblShtName->SetDataSource(&dm_.dsEmpMaster);
    lblShtName->SetDataField("ShtName");
    name->addWidget(lblEmpNo);
    name->addWidget(lblShtName, 1);
    who->addRow("Employee", name);
    edtHireDate = DateField(this, dm_.dsEmpMaster, "HireDate");
    edtEffectiveDate = DateField(this, dm_.dsEmpPolicy, "EMPJobDate");
    edtBalancesAsOf = DateField(this, dm_.dsAcrlPrev, "PREVCalcDate");
    who->addRow("Hire Date", edtHireDate);
    who->addRow("Effective Date", edtEffectiveDate);
    who->addRow("Balances as of : ", edtBalancesAsOf);
    top->addLayout(who, 2);

    navEmployees = new ui::TDBNavigator(this);
    navEmployees->SetVisibleButtons(ui::NavButtons({ui::nbFirst, ui::nbPrior, ui::nbNext, ui::nbLast}));
    navEmployees->SetHints({"First Employee", "Previous Employee ", "Next Employeee", "Last Employee"});
    navEmployees->SetDataSource(&dm_.dsEmpMaster);
    navEmployees->OnClick = [this](ui::TNavigateBtn) { EmployeeChanged(); };
    top->addWidget(navEmployees, 0, Qt::AlignTop);

    // Each group box is the parent of its own buttons, so Qt's automatic exclusivity keeps the
    // panel choice and the kind choice independent.
    rgShowWhich = new QGroupBox("What to show", this);
    auto* which = new QVBoxLayout(rgShowWhich);
    rbAwardedAndUnawarded = Choice(rgShowWhich, which, "Awarded and unawarded hours", [this] { ShowPanel(0); });
    rbOnlyAwarded = Choice(rgShowWhich, which, "Only awarded hours", [this] { ShowPanel(1); });
    rbOnlyUnawarded = Choice(rgShowWhich, which, "Only unawarded hours", [this] { ShowPanel(2); });
    top->addWidget(rgShowWhich, 1);
    rgAccrualDeccrual = new QGroupBox("What to show", this);
    auto* kind = new QVBoxLayout(rgAccrualDeccrual);
    const auto kindChanged = [this] { clbPaycodeViewClickCheck(); };
    rbAccruedAndTaken = Choice(rgAccrualDeccrual, kind, "Accrued and Taken Benefits", kindChanged);
    rbOnlyAccrued = Choice(rgAccrualDeccrual, kind, "Only Accrued Benefits", kindChanged);
    rbOnlyTaken = Choice(rgAccrualDeccrual, kind, "Only Taken Benefits", kindChanged);
    // The kind starts as all rows; FormActivate does not reset it, so the user's choice survives
    // later activations.
    rbAccruedAndTaken->setChecked(true);
    top->addWidget(rgAccrualDeccrual, 1);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* panels = new QVBoxLayout;
    // All three grids read dsAcrlHist, so the same filtered rows back each panel and ShowPanel
    // only decides which one is visible.
    grdAll = HistoryGrid(this, dm_.dsAcrlHist,
                         {{"HISTOldHoursAwarded", "Old Awarded"},
                          {"HISTNewHoursAwarded", "New Awarded"},
                          {"HISTOldHoursUnawarde", "Old Unawarded"},
                          {"HISTNewHoursUnawarde", "New Unawarded"}});
    grdAwarded = HistoryGrid(this, dm_.dsAcrlHist,
                             {{"HISTOldHoursAwarded", "Old Awarded"}, {"HISTNewHoursAwarded", "New Awarded"}});
    grdUnawarded = HistoryGrid(this, dm_.dsAcrlHist,
                               {{"HISTOldHoursUnawarde", "Old Unawarded"}, {"HISTNewHoursUnawarde", "New Unawarded"}});
    for (ui::TDBGrid* grid : {grdAll, grdAwarded, grdUnawarded}) panels->addWidget(grid);
    middle->addLayout(panels, 4);
    auto* view = new QVBoxLayout;
    view->addWidget(new QLabel("Filtered Paycode View", this));
    clbPaycodeView = new ui::CheckListBox(this);
    clbPaycodeView->OnClickCheck = [this](int) { clbPaycodeViewClickCheck(); };
    view->addWidget(clbPaycodeView);
    middle->addLayout(view, 1);
    layout->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnPrint = new QPushButton("&Print", this);
    btnClose = new QPushButton("&Close", this);
    BindModalResult(btnClose, ui::mrOk);
    SetCancelButton(btnClose);
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    rbAwardedAndUnawarded->setChecked(true);
    ShowPanel(0);
    // Opened before UpdatePrintEnabled, which treats a closed table like an empty one.
    if (!dm_.tblAcrlHist.Active()) dm_.tblAcrlHist.Open();
    UpdatePrintEnabled();
}

TfrmEmpHist::~TfrmEmpHist() = default;

void TfrmEmpHist::FormActivate() {
    // The local view is refilled from the main window's ticks before the filters are applied, so
    // ticks changed here last only until the next activation.
    CopyCheckListBox(mainView_, *clbPaycodeView);
    clbPaycodeViewClickCheck();
    rbAwardedAndUnawarded->setChecked(true);
    ShowPanel(0);
}

HistoryKind TfrmEmpHist::Kind() const {
    // With neither single-kind button checked, including the starting "Accrued and Taken" choice,
    // every kind of row is shown.
    if (rbOnlyAccrued->isChecked()) return HistoryKind::Accrued;
    if (rbOnlyTaken->isChecked()) return HistoryKind::Taken;
    return HistoryKind::All;
}

void TfrmEmpHist::clbPaycodeViewClickCheck() {
    const PaycodeItems items = PaycodeItemsOf(*clbPaycodeView);
    // Both tables are filtered from the same ticks; the history table is opened first because its
    // filter is set right after, and "&Print" is re-evaluated since the new filter may leave no
    // rows.
    dm_.tblAcrlDet.SetFilter(HistoryBalanceFilter(items));
    dm_.tblAcrlDet.SetFiltered(true);
    if (!dm_.tblAcrlHist.Active()) dm_.tblAcrlHist.Open();
    dm_.tblAcrlHist.SetFilter(HistoryFilter(items, Kind()));
    dm_.tblAcrlHist.SetFiltered(true);
    UpdatePrintEnabled();
}

void TfrmEmpHist::ShowPanel(int which) {
    // Exactly one grid is visible for 0, 1 or 2; any other value hides all three.
    grdAll->setVisible(which == 0);
    grdAwarded->setVisible(which == 1);
    grdUnawarded->setVisible(which == 2);
}

int TfrmEmpHist::ShownPanel() const {
    // isHidden is used rather than isVisible so the answer holds while the window itself is not
    // shown; with all grids hidden it reports 0.
    if (!grdAwarded->isHidden()) return 1;
    if (!grdUnawarded->isHidden()) return 2;
    return 0;
}

void TfrmEmpHist::EmployeeChanged() {
    db::TtbTable& previous = dm_.tblAcrlPrev;
    // The table is opened on first use; FindKey's result is not checked.
    if (!previous.Active()) previous.Open();
    previous.FindKey({dm_.tblEmpMaster.FieldByName("EmpNo")->AsString()});
    UpdatePrintEnabled();
}

void TfrmEmpHist::UpdatePrintEnabled() { btnPrint->setEnabled(dm_.tblAcrlHist.Active() && !dm_.tblAcrlHist.IsEmpty()); }

void TfrmEmpHist::btnPrintClick() {
    // A failure inside the modal run comes back here, not to the caller of ShowModal: it is shown as the
    // caller shows the window's failures, and the window stays open.
    try {
        PrintHistory();
    } catch (const std::exception&) {
        ui::ShowMessage("Unexpected error in HISTORY Module.");
    }
}

void TfrmEmpHist::PrintHistory() {
    db::TtbTable& history = dm_.tblAcrlHist;
    const std::string shownFilter = history.Filter();
    history.First();
    // An empty history prints nothing, and the filter has not been touched yet, so nothing needs
    // restoring.
    if (history.IsEmpty()) return;
    // The first row in the table's current order gives the report's start date; only the filter is
    // restored afterwards, not the cursor that First moved.
    const rtl::TDateTime firstDate = history.FieldByName("HISTDate")->AsDateTime();
    const std::string empNo = dm_.tblEmpMaster.FieldByName("EmpNo")->AsString();
    // The window's filter comes back whatever happens.
    struct RestoreFilter {
        db::TtbTable& table;
        // Refers to shownFilter, which stays alive because restore is declared after it and is
        // destroyed first.
        const std::string& filter;
        ~RestoreFilter() {
            try {
                table.SetFilter(filter);
            } catch (...) {
                // The filter was accepted before; setting it again does not fail.
            }
        }
    } restore{history, shownFilter};
    // Built from the shown filter, the first row's date and the current employee number.
    history.SetFilter(HistoryPrintFilter(shownFilter, firstDate, empNo));
    CopyHistoryRows(history);
    // A throw from here on still restores the filter while unwinding.
    WriteReportInfo({HistoryReport().program, firstDate, rtl::Date(), false, 0});
    crpe_->SetReportName(ReportPath(HistoryReport().file));
    crpe_->Execute();
}

}  // namespace accruals
