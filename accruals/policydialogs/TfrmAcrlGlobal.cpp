/*
 * Builds the Global Assign dialog: a read-only grid over the data module's employee table, three
 * buttons that change that table's index, a button that opens the accrual range picker on the same
 * table, and a policy list with Assign. The grid, the order buttons, the picker and the assign
 * loop all work on one employee table, so the order and range the user sets are the rows Assign
 * walks. Assign goes from the first row to the end of that table. It reassigns employees that have
 * a policy, gives a first policy to those without one, and then reports how many could not be
 * assigned.
 */
#include "accruals/policydialogs/TfrmAcrlGlobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AccrualFrame.h"
#include "accruals/engine/AcrlLibHost.h"
#include "accruals/policydialogs/DialogHelpers.h"
#include "accruals/policydialogs/EmployeePolicyChange.h"
#include "accruals/policydialogs/PolicyRows.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "shared/selection/TFRangeAccrual.h"

namespace accruals {

// addMissingBalances is kept only to be handed to AddFirstPolicy for employees that have no policy
// yet.
TfrmAcrlGlobal::TfrmAcrlGlobal(const PolicyDialogServices& services, AddMissingBalancesFn addMissingBalances,
                               QWidget* owner)
    : ui::TForm(owner), services_(services), addMissingBalances_(std::move(addMissingBalances)) {
    SetClassName("TfrmAcrlGlobal");
    SetCaption("Global Assign");
    SetBorderStyle(ui::bsDialog);

    grdEmployees = new ui::TDBGrid;
    // Row select with an always-shown selection keeps the current employee marked. The grid is
    // read-only, so rows are only shown and never edited through it.
    grdEmployees->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgRowSelect | ui::dgAlwaysShowSelection);
    grdEmployees->SetReadOnly(true);
    grdEmployees->Columns().Add("EmpNo", "Employee Number", 125);
    grdEmployees->Columns().Add("LstName", "Last Name", 140);
    grdEmployees->Columns().Add("FstName", "First Name", 140);
    grdEmployees->SetDataSource(&services_.dm.dsEmpMaster);
    btnEmpNo = new QPushButton("Employee Number");
    btnLastName = new QPushButton("Last Name");
    btnFirstName = new QPushButton("First Name");
    btnPickEmployee = new QPushButton("Pic&k Employee");
    cmbPolicy = new ui::ComboBox;
    btnAssign = new QPushButton("Assign");
    btnClose = new QPushButton("Close");
    // Close ends the modal loop with mrOk and is also set as the cancel button, so both ways out
    // give the same result.
    BindModalResult(btnClose, ui::mrOk);
    SetCancelButton(btnClose);
    ui::Connect(btnEmpNo, &QPushButton::clicked, this, &TfrmAcrlGlobal::btnEmpNoClick);
    ui::Connect(btnLastName, &QPushButton::clicked, this, &TfrmAcrlGlobal::btnLastNameClick);
    ui::Connect(btnFirstName, &QPushButton::clicked, this, &TfrmAcrlGlobal::btnFirstNameClick);
    ui::Connect(btnPickEmployee, &QPushButton::clicked, this, &TfrmAcrlGlobal::btnPickEmployeeClick);
    ui::Connect(btnAssign, &QPushButton::clicked, this, &TfrmAcrlGlobal::btnAssignClick);

    auto* order = new QHBoxLayout;
    order->addWidget(new QLabel("Order by"));
    for (QPushButton* button : {btnEmpNo, btnLastName, btnFirstName}) order->addWidget(button);
    order->addStretch();
    order->addWidget(btnPickEmployee);
    auto* assign = new QHBoxLayout;
    assign->addWidget(dialogs::Labelled("Select Policy", cmbPolicy), 1);
    assign->addWidget(btnAssign, 0, Qt::AlignBottom);
    assign->addStretch();
    assign->addWidget(btnClose, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdEmployees, 1);
    layout->addLayout(order);
    layout->addLayout(assign);
    resize(470, 400);
}

// The policy list is rebuilt from PolicyChoices on each activation, and the text chosen before is
// put back. For example, the user chooses "Standard", opens Pick Employee and returns: the list is
// refreshed and "Standard" is still shown.
void TfrmAcrlGlobal::FormActivate() {
    const QString chosen = cmbPolicy->Text();
    cmbPolicy->Clear();
    for (const std::string& policy : PolicyChoices(services_.dm)) cmbPolicy->AddItem(QString::fromStdString(policy));
    cmbPolicy->SetText(chosen);
}

// The grid is bound to dsEmpMaster, so changing the table's index reorders the grid. Each string
// must match an index name of tblEmpMaster exactly.
void TfrmAcrlGlobal::btnEmpNoClick() { services_.dm.tblEmpMaster.SetIndexName("0 - EmpNo"); }

void TfrmAcrlGlobal::btnLastNameClick() { services_.dm.tblEmpMaster.SetIndexName("3 - LstName"); }

void TfrmAcrlGlobal::btnFirstNameClick() { services_.dm.tblEmpMaster.SetIndexName("2 - FstName"); }

// The filter is read through a callback when the picker asks for it, not once at creation. The
// frame is captured by reference and is only used while the modal picker runs inside this method.
void TfrmAcrlGlobal::btnPickEmployeeClick() {
    AccrualFrame& frame = services_.frame;
    auto range = ui::Create<selection::accrual::TFRange>(services_.dm.tblEmpMaster,
                                                         [&frame] { return frame.GetEmployeeFilter(); });
    range->ShowModal();
}

void TfrmAcrlGlobal::DeleteEmployeeBalances() { accruals::DeleteEmployeeBalances(services_.dm); }

// An empty policy text gives a warning and changes nothing. Otherwise the loop runs on each row in
// the current order and range. For example, with 5 employees, 3 of them with policies, the 3 are
// reassigned and the 2 others get a first policy; if 1 of those fails, the count is 1.
void TfrmAcrlGlobal::btnAssignClick() {
    const std::string policy = cmbPolicy->Text().toStdString();
    if (policy.empty()) {
        ui::MessageDlg("You must select a policy before it can be assigned.", ui::mtWarning, {ui::mbOK});
        return;
    }
    db::TtbTable& employees = services_.dm.tblEmpMaster;
    if (!employees.Active()) employees.Open();
    // Only failed first assignments are counted here; reassignment failures are not.
    int notAssigned = 0;
    for (employees.First(); !employees.Eof(); employees.Next()) {
        // The employee number is read before the branch but is used only in the error entry of a
        // first assignment.
        const std::string empNo = employees.FieldByName("EmpNo")->AsString();
        // An error here is not caught: its message is shown and the remaining employees are left.
        if (!IsNoPolicy(StoredEmployeePolicy(services_.dm)))
            ReassignEmployeePolicy(services_.dm, policy);
        else if (!AssignFirstPolicy(empNo, policy))
            ++notAssigned;
    }
    // With no failures an information box is shown; otherwise a warning is shown with
    // NotAssignedText on a new line.
    if (notAssigned == 0)
        ui::MessageDlg("Assignments completed.", ui::mtInformation, {ui::mbOK});
    else
        ui::MessageDlg("Assignments completed.\r\n" + NotAssignedText(notAssigned), ui::mtWarning, {ui::mbOK});
}

// The error callback shows the box text and writes an 'E' log entry with code 38000 naming the
// employee, so each failing employee gets its own box and entry.
bool TfrmAcrlGlobal::AssignFirstPolicy(const std::string& empNo, const std::string& policy) {
    return AddFirstPolicy(services_.dm, services_.host, addMissingBalances_, policy, [&](const std::string& box) {
        ui::ShowMessage(box);
        services_.host.AddLogEntry('E', 38000, "Global assign error on employee: " + empNo);
    });
}

}  // namespace accruals
