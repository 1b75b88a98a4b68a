/*
 * Builds a dialog that shows the current employee's names and stored policy and offers a new
 * policy. On OK it either gives an employee without a policy a first policy or replaces the
 * existing one. Names and the current policy are read once at creation, but OK reads the employee
 * number again from the table's current row, so that row must not move while the dialog is open.
 * ReplacePolicy asks about each affected pay code before anything is written, then hands the
 * agreed deletions to ReplaceEmployeePolicy and logs the change.
 */
#include "accruals/policydialogs/TfrmChangePolicy.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLibHost.h"
#include "accruals/policydialogs/EmployeePolicyChange.h"
#include "accruals/policydialogs/PolicyRows.h"
#include "platform/db/CommitOutcome.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ComboBox.h"

namespace accruals {

TfrmChangePolicy::TfrmChangePolicy(const PolicyDialogServices& services, AddMissingBalancesFn addMissingBalances,
                                   QWidget* owner)
    : ui::TForm(owner), services_(services), addMissingBalances_(std::move(addMissingBalances)) {
    SetClassName("TfrmChangePolicy");
    SetCaption("Change Employee Policy");
    SetBorderStyle(ui::bsDialog);

    edtLastName = new QLineEdit;
    edtFirstName = new QLineEdit;
    edtCurrentPolicy = new QLineEdit;
    for (QLineEdit* edit : {edtLastName, edtFirstName, edtCurrentPolicy}) edit->setReadOnly(true);
    lblCurrentPolicy = new QLabel("Current Policy");
    cmbPolicy = new ui::ComboBox;
    // OK is enabled only while New Policy has text; it starts disabled and FormActivate applies
    // the rule again.
    cmbPolicy->OnChange = [this] { ui::Guard([this] { cmbPolicyChange(); }); };
    btnOK = new QPushButton("OK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel");
    BindModalResult(btnCancel, ui::mrCancel);
    SetCancelButton(btnCancel);
    ui::Connect(btnOK, &QPushButton::clicked, this, &TfrmChangePolicy::btnOKClick);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Last Name"), 0, 0);
    grid->addWidget(edtLastName, 0, 1);
    grid->addWidget(new QLabel("First Name"), 1, 0);
    grid->addWidget(edtFirstName, 1, 1);
    grid->addWidget(lblCurrentPolicy, 2, 0);
    grid->addWidget(edtCurrentPolicy, 2, 1);
    grid->addWidget(new QLabel("New Policy"), 3, 0);
    grid->addWidget(cmbPolicy, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(360, 170);

    // The employee shown is the one current when the dialog is created.
    db::TtbTable& employees = services_.dm.tblEmpMaster;
    if (!employees.Active()) employees.Open();
    edtLastName->setText(QString::fromStdString(employees.FieldByName("LstName")->AsString()));
    edtFirstName->setText(QString::fromStdString(employees.FieldByName("FstName")->AsString()));
    edtCurrentPolicy->setText(QString::fromStdString(StoredEmployeePolicy(services_.dm)));
    btnOK->setEnabled(false);
}

void TfrmChangePolicy::FormActivate() {
    // The list is built again on every activation; the choice already made stays.
    const QString chosen = cmbPolicy->Text();
    cmbPolicy->Clear();
    for (const std::string& policy : PolicyChoices(services_.dm)) cmbPolicy->AddItem(QString::fromStdString(policy));
    cmbPolicy->SetText(chosen);
    cmbPolicy->setFocus();
    // Current Policy is greyed out when the shown policy is the no-policy value.
    const bool hasPolicy = !IsNoPolicy(edtCurrentPolicy->text().toStdString());
    lblCurrentPolicy->setEnabled(hasPolicy);
    edtCurrentPolicy->setEnabled(hasPolicy);
    cmbPolicyChange();
}

void TfrmChangePolicy::cmbPolicyChange() { btnOK->setEnabled(!cmbPolicy->Text().isEmpty()); }

// The current policy comes from the text read at creation, while the no-policy test reads the
// stored value again. For example, with stored policy A and A chosen again, the information box
// appears and ReplacePolicy(A, A) still runs. mrOk is set on every path, including a No answer or
// an error box.
void TfrmChangePolicy::btnOKClick() {
    const std::string oldPolicy = edtCurrentPolicy->text().toStdString();
    const std::string newPolicy = cmbPolicy->Text().toStdString();
    const std::string empNo = services_.dm.tblEmpMaster.FieldByName("EmpNo")->AsString();
    if (oldPolicy != newPolicy && IsNoPolicy(StoredEmployeePolicy(services_.dm))) {
        AddFirstPolicy(newPolicy);
    } else {
        if (oldPolicy == newPolicy) ui::MessageDlg("This is your current policy", ui::mtInformation, {ui::mbOK});
        ReplacePolicy(empNo, oldPolicy, newPolicy);
    }
    SetModalResult(ui::mrOk);
}

// Unlike Global Assign, a failure here only shows the box and writes no log entry.
void TfrmChangePolicy::AddFirstPolicy(const std::string& newPolicy) {
    accruals::AddFirstPolicy(services_.dm, services_.host, addMissingBalances_, newPolicy,
                             [](const std::string& box) { ui::ShowMessage(box); });
}

void TfrmChangePolicy::ReplacePolicy(const std::string& empNo, const std::string& oldPolicy,
                                     const std::string& newPolicy) {
    // The balances the new policy has no pay code for are given up only when the user agrees to each.
    std::vector<std::string> deletions;
    // Each balance pay code that is missing from the new policy gets its own question before
    // anything is changed.
    for (const std::string& payCode : EmployeeBalancePayCodes(services_.dm)) {
        if (PolicyHasPayCode(services_.dm, newPolicy, payCode)) continue;
        ui::MessageBeep(ui::MB_ICONQUESTION);
        const ui::TModalResult answer = ui::MessageDlg(
            "This employee has accrued hours under the paycode " + payCode +
                " which does not exist in the new policy.  If you change the employee's policy the accrued hours in "
                "this paycode will be lost.\r\nDo you still want to change the employee's policy?",
            ui::mtConfirmation, {ui::mbYes, ui::mbNo});
        // The first No ends the change with nothing written, even after earlier Yes answers. For
        // example, with balances X and Y missing from the new policy, Yes for X and No for Y
        // changes nothing.
        if (answer != ui::mrYes) return;
        deletions.push_back(payCode);
    }
    AcrlLib lib(services_.host);
    std::vector<std::string> missing;
    try {
        missing = ReplaceEmployeePolicy(services_.dm, lib, oldPolicy, newPolicy, deletions);
    } catch (const std::exception& error) {
        // A commit whose outcome the database server could not tell may have changed the policy all the same.
        ui::ShowMessage(db::SaveFailureText("There was an unexpected error changing the policy.", error,
                                            "the change of the employee's policy",
                                            "look at the employee's policy before you change it again"));
        return;
    } catch (...) {
        // Other exception types get only the generic message, and the change is not logged.
        ui::ShowMessage("There was an unexpected error changing the policy.");
        return;
    }
    // Each pay code ReplaceEmployeePolicy returned gets its own box, and the change is still
    // logged as 'I' with code 39000.
    for (const std::string& payCode : missing) ui::ShowMessage("Unexpected error deleting paycode " + payCode);
    services_.host.AddLogEntry('I', 39000,
                               "#" + empNo + " policy changed from <" + oldPolicy + "> to <" + newPolicy + ">.");
}

}  // namespace accruals
