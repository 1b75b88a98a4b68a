// TfrmAcrlGlobal ("Global Assign"): assigns one policy to every employee of the working set as its order and
// filter show it. An employee who has a policy gets the chosen one and loses all balances (also when the
// policy does not change); an employee without one gets it and zero balances. Opened from the employee page;
// the caller shows "Unexpected error in GLOBAL ASSIGN Module." for an exception that leaves it.
#pragma once

#include <string>

#include "accruals/policydialogs/PolicyDialogServices.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class ComboBox;
class TDBGrid;
}  // namespace ui

namespace accruals {

class TfrmAcrlGlobal : public ui::TForm {
    Q_OBJECT
public:
    TfrmAcrlGlobal(const PolicyDialogServices& services, AddMissingBalancesFn addMissingBalances,
                   QWidget* owner = nullptr);

    void btnEmpNoClick();
    void btnLastNameClick();
    void btnFirstNameClick();
    void btnPickEmployeeClick();
    void btnAssignClick();
    // Deletes every balance row of the current employee.
    void DeleteEmployeeBalances();

    ui::TDBGrid* grdEmployees = nullptr;
    QPushButton* btnEmpNo = nullptr;         // "Employee Number"
    QPushButton* btnLastName = nullptr;      // "Last Name"
    QPushButton* btnFirstName = nullptr;     // "First Name"
    QPushButton* btnPickEmployee = nullptr;  // "Pic&k Employee"
    ui::ComboBox* cmbPolicy = nullptr;       // "Select Policy"
    QPushButton* btnAssign = nullptr;        // "Assign"
    QPushButton* btnClose = nullptr;         // "Close"

protected:
    void FormActivate() override;

private:
    // The policy row of an employee without a policy, then its zero balances. False when the policy row was not
    // stored (or its commit's outcome is unknown): the box and the error entry said so, and nothing is logged
    // as set.
    bool AssignFirstPolicy(const std::string& empNo, const std::string& policy);

    PolicyDialogServices services_;
    AddMissingBalancesFn addMissingBalances_;
};

}  // namespace accruals
