/*
 * Builds the manual-adjustment window on the data module's tables. An employee grid with a
 * navigator and sort buttons reads the employee data source, a read-only edit shows the policy
 * name, and a balance grid reads the accrual detail source. Ticking pay codes in the window's own
 * checklist rebuilds the balance table's filter. "&Edit Hours" opens TdlgEditHours for the current
 * balance. "&Delete Paycode" asks first, deletes the current balance row at once and writes a log
 * entry through the host. OK and Cancel only set the modal result.
 */
#include "accruals/app/TfrmManualAdjust.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/app/AcrlBalanceCell.h"
#include "accruals/app/AcrlManualEdit.h"
#include "accruals/app/AcrlMissingBalances.h"
#include "accruals/app/AcrlPaycodeLists.h"
#include "accruals/app/TdlgEditHours.h"
#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlBalanceFilter.h"
#include "accruals/engine/AcrlLibHost.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/Events.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"
#include "shared/selection/TFRangeAccrual.h"

namespace accruals {
namespace {

// Each button's click runs through GuardedInvoke; the std::function is captured by copy, so the
// lambda keeps working after the caller's temporary is gone.
QPushButton* Button(QWidget* parent, const char* caption, const std::function<void()>& click) {
    auto* button = new QPushButton(caption, parent);
    QObject::connect(button, &QPushButton::clicked, parent, [click] { ui::GuardedInvoke(click); });
    return button;
}

}  // namespace

TfrmManualAdjust::TfrmManualAdjust(TAccrualDataModule& dataModule, AcrlLibHost& host, const ui::CheckListBox& mainView,
                                   QWidget* owner)
    : ui::TForm(owner), dm_(dataModule), host_(host), mainView_(mainView) {
    SetClassName("TfrmManualAdjust");
    SetCaption("Manually adjust accruals");
    SetBorderStyle(ui::bsDialog);
    resize(600, 440);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* employees = new QVBoxLayout;
    navEmployees = new ui::TDBNavigator(this);
    // Only the four movement buttons are shown, so the navigator cannot insert, edit or delete
    // employees.
    navEmployees->SetVisibleButtons(ui::NavButtons({ui::nbFirst, ui::nbPrior, ui::nbNext, ui::nbLast}));
    navEmployees->SetDataSource(&dm_.dsEmpMaster);
    employees->addWidget(navEmployees);
    grdEmployees = new ui::TDBGrid(this);
    grdEmployees->Columns().Add("EmpNo", "Employee Number", 100);
    grdEmployees->Columns().Add("LstName", "Last Name", 110);
    grdEmployees->Columns().Add("FstName", "First Name", 100);
    grdEmployees->SetReadOnly(true);
    // Whole-row selection stays visible even when the grid loses focus.
    grdEmployees->SetOptions(grdEmployees->Options() | ui::dgRowSelect | ui::dgAlwaysShowSelection);
    grdEmployees->SetDataSource(&dm_.dsEmpMaster);
    employees->addWidget(grdEmployees);
    auto* sort = new QHBoxLayout;
    // Each sort button passes its index name unchanged to the employee table's SetIndexName, which
    // reorders the grid.
    btnEmpNo = Button(this, "EmpNo", [this] { SortBy("0 - EmpNo"); });
    btnLastName = Button(this, "Last Name", [this] { SortBy("3 - LstName"); });
    btnFirstName = Button(this, "First Name", [this] { SortBy("2 - FstName"); });
    btnPickEmployee = Button(this, "Pic&k Employee", [this] { btnPickEmployeeClick(); });
    for (QPushButton* b : {btnEmpNo, btnLastName, btnFirstName, btnPickEmployee}) sort->addWidget(b);
    employees->addLayout(sort);
    top->addLayout(employees, 3);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel("Filtered Paycode View", this));
    clbPaycodeView = new ui::CheckListBox(this);
    // The ticked item's index is ignored: the whole filter is rebuilt from all ticks on every
    // click.
    clbPaycodeView->OnClickCheck = [this](int) { clbPaycodeViewClickCheck(); };
    side->addWidget(clbPaycodeView);
    top->addLayout(side, 1);
    layout->addLayout(top, 3);

    auto* policy = new QHBoxLayout;
    policy->addWidget(new QLabel("Employee's Policy ", this));
    edtPolicy = new ui::TDBEdit(this);
    edtPolicy->SetReadOnly(true);
    edtPolicy->SetDataSource(&dm_.dsEmpPolicy);
    edtPolicy->SetDataField("POLPolicyName");
    policy->addWidget(edtPolicy);
    layout->addLayout(policy);

    auto* bottom = new QHBoxLayout;
    grdBalances = new ui::TDBGrid(this);
    grdBalances->Columns().Add("ADETPaycode", "Paycode", 55);
    grdBalances->Columns().Add("ADETHours", "Hours", 65);
    grdBalances->SetReadOnly(true);
    // Every balance cell is drawn by DrawBalanceCell with the column, text and state the grid
    // supplies.
    grdBalances->OnDrawColumnCell = [](ui::TDBGrid&, ui::Canvas& canvas, const QRect& rect, int, ui::TColumn& column,
                                       const QString& text, ui::TGridDrawState state) {
        DrawBalanceCell(canvas, rect, column, text, state);
    };
    grdBalances->SetDataSource(&dm_.dsAcrlDet);
    bottom->addWidget(grdBalances, 2);
    auto* commands = new QVBoxLayout;
    btnEditHours = Button(this, "&Edit Hours", [this] { btnEditHoursClick(); });
    btnDeletePaycode = Button(this, "&Delete Paycode", [this] { btnDeletePaycodeClick(); });
    commands->addWidget(btnEditHours);
    commands->addWidget(btnDeletePaycode);
    commands->addStretch();
    btnOK = new QPushButton("OK", this);
    btnCancel = new QPushButton("Cancel", this);
    // Neither button saves or undoes anything: a deletion made earlier in the window has already
    // reached the table, and Cancel leaves it deleted.
    BindModalResult(btnOK, ui::mrOk);
    BindModalResult(btnCancel, ui::mrCancel);
    SetCancelButton(btnCancel);
    commands->addWidget(btnOK);
    commands->addWidget(btnCancel);
    bottom->addLayout(commands, 1);
    layout->addLayout(bottom, 2);
}

TfrmManualAdjust::~TfrmManualAdjust() = default;

void TfrmManualAdjust::FormShow() {
    // The ticks are taken once: the user's own ticks stay until the window closes.
    CopyCheckListBox(mainView_, *clbPaycodeView);
    // Applying the copied ticks once at show time filters the balances at once; otherwise the
    // table would keep whatever filter it had until the first tick.
    clbPaycodeViewClickCheck();
}

void TfrmManualAdjust::clbPaycodeViewClickCheck() {
    dm_.tblAcrlDet.SetFilter(BalanceFilter(PaycodeItemsOf(*clbPaycodeView)));
    // The filter text is set before filtering is switched on, so the new text is the one in force
    // when filtering starts.
    dm_.tblAcrlDet.SetFiltered(true);
}

void TfrmManualAdjust::SortBy(const char* indexName) { dm_.tblEmpMaster.SetIndexName(indexName); }

void TfrmManualAdjust::btnPickEmployeeClick() {
    // The picker works directly on the employee table; its modal result is not used here.
    auto range = ui::Create<selection::accrual::TFRange>(dm_.tblEmpMaster, [] { return std::string(); });
    range->ShowModal();
}

void TfrmManualAdjust::btnEditHoursClick() {
    // Without a balance row there is nothing to edit: the dialog is not opened.
    if (!dm_.tblAcrlDet.Active() || dm_.tblAcrlDet.IsEmpty()) return;
    // The dialog receives the policy name as shown in the read-only edit, without leading or
    // trailing spaces.
    auto dialog = ui::Create<TdlgEditHours>(dm_, host_, edtPolicy->text().trimmed().toStdString());
    dialog->ShowModal();
}

void TfrmManualAdjust::btnDeletePaycodeClick() {
    db::TtbTable& balances = dm_.tblAcrlDet;
    if (!balances.Active() || balances.IsEmpty()) {
        ui::ShowMessage("There are no paycodes to delete.");
        return;
    }
    // The row's values are read before Delete, because afterwards the current row is a different
    // one; they feed both the question and the log text.
    const std::string payCode = balances.FieldByName("ADETPaycode")->AsString();
    const double hours =
        balances.FieldByName("ADETHours")->AsString().empty() ? 0 : balances.FieldByName("ADETHours")->AsFloat();
    // Any answer but Yes leaves the row untouched.
    if (ui::MessageDlg(DeleteBalanceQuestion(hours, payCode), ui::mtConfirmation, {ui::mbYes, ui::mbNo}) != ui::mrYes)
        return;
    try {
        const std::string empNo = dm_.tblEmpMaster.FieldByName("EmpNo")->AsString();
        const std::string shtName = dm_.tblEmpMaster.FieldByName("ShtName")->AsString();
        balances.Delete();
        // The log entry is written only after Delete succeeded; a failure in either call shows the
        // same message, and only std::exception is caught here.
        host_.AddLogEntry('I', 36000, BalanceDeletedLogText(hours, payCode, empNo, shtName));
    } catch (const std::exception&) {
        ui::ShowMessage("There was an unexpected error trying to delete this record.");
    }
}

void TfrmManualAdjust::AddMissingBalances(TAccrualDataModule& dm, AcrlLibHost& host) {
    // Forwards to the free function with the caller's module and host; no member of the window is
    // touched.
    accruals::AddMissingBalances(dm, host);
}

}  // namespace accruals
