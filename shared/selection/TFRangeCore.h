// The shared core of the range dialogs `TFRange`: the four code categories cost center, department, job
// class and pay class, each with an "All" and a "Select" button and a list of which one is shown at a
// time, the "Employee" button that shows the employee dialog, and "OK" and "Cancel". The variants
// (full::TFRange of the schedule editor, basic::TFRange of the poller and the terminal settings editor)
// fill the lists by their own rules and add their own pages; a variant with other categories builds its
// panels with AddCategory.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <array>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/controls/ListBox.h"
#include "shared/selection/Categories.h"
#include "shared/selection/EmployeeMatch.h"
#include "shared/selection/TFEmployee.h"

namespace selection {

class TUserFieldRestrictions;

// One category: its "All" and "Select" buttons, its list and the caption shown above the list.
struct TCategoryPanel {
    QString Caption;
    QRadioButton* All = nullptr;
    QRadioButton* Select = nullptr;
    ui::ListBox* List = nullptr;
};

class TFRangeCore : public ui::TForm, public TEmployeeSource {
    Q_OBJECT

public:
    // employee: the employee dialog that belongs to this range dialog (its source becomes this dialog).
    TFRangeCore(TFEmployee* employee, QWidget* owner);
    ~TFRangeCore() override;

    // The category buttons and lists, by the names of the forms.
    QRadioButton* RBAllCostC;
    QRadioButton* PCostCenter;
    ui::ListBox* ListCostCenter;
    QRadioButton* RBAllDept;
    QRadioButton* PDepartment;
    ui::ListBox* ListDepartment;
    QRadioButton* RBAllJobCl;
    QRadioButton* PJobClass;
    ui::ListBox* ListJobClass;
    QRadioButton* RBAllPayCl;
    QRadioButton* PPayClass;
    ui::ListBox* ListPayClass;
    QLabel* lblList;  // caption of the shown list
    QPushButton* BEmployee;
    QPushButton* OK;
    QPushButton* Cancel;

    TFEmployee& EmployeeDialog() const { return *employee_; }

    // Per category: show its list, "Select", "All" and a click into its list.
    void DispCostCenter() { Display(ctCostCenter); }
    void PCostCenterClick() { SelectClick(ctCostCenter); }
    void RBAllCostCClick() { AllClick(ctCostCenter); }
    void ListCostCenterClick() { ListClick(ctCostCenter); }
    void DispDepartment() { Display(ctDepartment); }
    void PDepartmentClick() { SelectClick(ctDepartment); }
    void RBAllDeptClick() { AllClick(ctDepartment); }
    void ListDepartmentClick() { ListClick(ctDepartment); }
    void DispJobClass() { Display(ctJobClass); }
    void PJobClassClick() { SelectClick(ctJobClass); }
    void RBAllJobClClick() { AllClick(ctJobClass); }
    void ListJobClassClick() { ListClick(ctJobClass); }
    void DispPayClass() { Display(ctPayClass); }
    void PPayClassClick() { SelectClick(ctPayClass); }
    void RBAllPayClClick() { AllClick(ctPayClass); }
    void ListPayClassClick() { ListClick(ctPayClass); }
    void BEmployeeClick();

    // The list of a category and the index of the shown one.
    ui::ListBox& CategoryList(int category) const { return *panels_.at(category).List; }
    int ShownCategory() const { return shown_; }
    // Selected items of a category list.
    std::vector<std::string> SelectedItems(int category) const;
    // Codes of the selected items of a list, one per line.
    static std::string SelectedCodesText(const ui::ListBox& listBox);
    // Selects exactly the items whose codes are lines of codes.
    static void SelectListItems(const std::string& codes, ui::ListBox& listBox);

    // The codes chosen in the four lists.
    TCategoryCodes ChosenCodes() const;

    // TEmployeeSource: the employees that pass the four categories, are active and pass the variant's
    // user-defined restrictions.
    std::vector<std::string> MatchingEmployeeItems() override;

protected:
    // Builds a category panel (a group with "All" and "Select") and its list; the first panels are the four
    // code categories in TCategory order.
    int AddCategory(const QString& caption, QRadioButton*& all, QRadioButton*& select, ui::ListBox*& list);
    // The box of category panels beside the shown list, with the "Employee" button under it.
    QWidget* EmployeesPanel() const { return employeesPanel_; }
    // "OK" and "Cancel" in a row.
    QLayout* ButtonRow();

    // The category actions; a variant with more to do on them (another active category, other lists to
    // empty) extends them.
    virtual void Display(int category);
    virtual void SelectClick(int category);
    virtual void AllClick(int category);
    virtual void ListClick(int category);
    void FillList(int category, const std::vector<std::string>& items);
    // Checks every "All" button and runs its action; then shows the first list.
    void CheckAllButtons();
    void CheckSelectButtons();

    // The variant's restrictions on the user-defined fields; none by default.
    virtual const TUserFieldRestrictions* Restrictions() const { return nullptr; }

private:
    QPointer<TFEmployee> employee_;
    std::vector<TCategoryPanel> panels_;
    QWidget* employeesPanel_ = nullptr;
    QWidget* groups_ = nullptr;
    QStackedWidget* lists_ = nullptr;
    int shown_ = -1;
};

}  // namespace selection
