// The range dialog `TFRange` of the accrual manager (caption "Select a range of employees"): one active
// category at a time among cost center, department, job class, pay class, policy ("All", "Select",
// "No Policy") and one user-defined field chosen by its display name; the category lists come from every
// user's ACCESS_FIELDS rows on each activation. The "Employee" button lists the working set's employees of
// the active category in the accrual employee dialog, whose "Filter" and "No Filter" leave the result as the
// filter of the data module's working table. The dialog creates its employee dialog and frees it when it
// closes.
#pragma once

#include <QRadioButton>
#include <functional>
#include <string>

#include "platform/ui/controls/ComboBox.h"
#include "shared/selection/AccrualSelection.h"
#include "shared/selection/TFEmployeeAccrual.h"
#include "shared/selection/TFRangeCore.h"

namespace selection::accrual {

class TFRange : public TFRangeCore {
    Q_OBJECT

public:
    TFRange(db::TtbTable& workingTable, std::function<std::string()> employeeFilter, QWidget* owner = nullptr);
    ~TFRange() override;

    QRadioButton* RBAllPolicy;
    QRadioButton* PPolicy;
    QRadioButton* RBNoPolicy;
    ui::ListBox* ListPolicy;
    ui::ComboBox* cmbUserDefined;
    ui::ListBox* ListUserDefined;

    // The employee dialog while the range dialog is open (null after it closed).
    TFEmployee* AccrualEmployeeDialog() const { return employee_.get(); }

    // 0 cost center, 1 department, 2 job class, 3 pay class, 4 policy, 5..14 Field1..Field10, 41 no policy.
    int GetCategory() const { return category_; }
    void SetCategory(int category) { category_ = category; }

    void btnEmployeeClick();
    void btnOKClick() { SetModalResult(ui::mrOk); }
    void btnCancelClick() { SetModalResult(ui::mrCancel); }
    void cmbUserDefinedChange();
    void PPolicyClick() { SelectClick(kPolicyPanel); }
    void RBAllPolicyClick() { AllClick(kPolicyPanel); }
    void RBNoPolicyClick();
    void ListPolicyClick() { ListClick(kPolicyPanel); }
    void DispPolicy() { Display(kPolicyPanel); }
    void DispUserDefined() { Display(kUserPanel); }
    // TEmployeeSource: the working set's employees of the active category.
    std::vector<std::string> MatchingEmployeeItems() override;

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose(ui::TCloseAction& action) override;

    void Display(int panel) override;
    void SelectClick(int panel) override;
    void AllClick(int panel) override;
    void ListClick(int panel) override;

private:
    static constexpr int kPolicyPanel = 4;
    static constexpr int kUserPanel = 5;

    TFRange(ui::FormPtr<TFEmployee> employee, QWidget* owner);
    void FillLists();
    // Every "All" action and every click into a list starts the employee list and the field choice anew.
    void ChoicesChanged();

    ui::FormPtr<TFEmployee> employee_;
    int category_ = ctCostCenter;
    int userField_ = 0;  // 1..10 while a user-defined field is active
    bool fillFailed_ = false;
};

}  // namespace selection::accrual
