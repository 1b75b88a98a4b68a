/*
 * Builds the shared layout of the range dialogs and the behaviour of each category. Each
 * AddCategory call appends one panel, a group with All and Select plus a multi-select list in the
 * stacked widget, whose index is its category number. It wires that panel's buttons and list to
 * the virtual AllClick, SelectClick and ListClick. Every All action and every list click empties
 * the employee dialog's list. The dialog registers as the employee dialog's source and unregisters
 * on destruction; ChosenCodes and MatchingEmployeeItems turn the first four lists into the
 * employees offered there.
 */
#include "shared/selection/TFRangeCore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <set>

#include "platform/ui/Guard.h"
#include "shared/selection/RangeSelection.h"

namespace selection {

TFRangeCore::TFRangeCore(TFEmployee* employee, QWidget* owner) : ui::TForm(owner), employee_(employee) {
    SetClassName("TFRange");
    SetCaption("Range");
    // From here the employee dialog gets its employee items from this dialog as its
    // TEmployeeSource.
    employee_->SetSource(this);

    employeesPanel_ = new QWidget(this);
    groups_ = new QWidget(employeesPanel_);
    new QVBoxLayout(groups_);
    lists_ = new QStackedWidget(employeesPanel_);
    lblList = new QLabel(employeesPanel_);
    lblList->setObjectName("lblList");
    BEmployee = new QPushButton("Employee", employeesPanel_);
    BEmployee->setObjectName("BEmployee");

    // This call order fixes category numbers 0..3. They must agree with ctCostCenter,
    // ctDepartment, ctJobClass and ctPayClass, as used by the Disp/Click wrappers and by
    // ChosenCodes.
    AddCategory("Cost Center", RBAllCostC, PCostCenter, ListCostCenter);
    AddCategory("Department", RBAllDept, PDepartment, ListDepartment);
    AddCategory("Job Class", RBAllJobCl, PJobClass, ListJobClass);
    AddCategory("Pay Class", RBAllPayCl, PPayClass, ListPayClass);
    static_cast<QVBoxLayout*>(groups_->layout())->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(lblList);
    right->addWidget(lists_, 1);
    auto* employeeRow = new QHBoxLayout;
    employeeRow->addStretch();
    employeeRow->addWidget(BEmployee);
    right->addLayout(employeeRow);
    auto* layout = new QHBoxLayout(employeesPanel_);
    layout->addWidget(groups_);
    layout->addLayout(right, 1);

    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setDefault(true);
    Cancel = new QPushButton("Cancel", this);
    Cancel->setObjectName("Cancel");
    SetCancelButton(Cancel);
    ui::Connect(BEmployee, &QPushButton::clicked, this, &TFRangeCore::BEmployeeClick);
}

TFRangeCore::~TFRangeCore() {
    // employee_ is a QPointer, so an employee dialog already freed reads as null here and is left
    // alone.
    if (employee_) employee_->SetSource(nullptr);
}

int TFRangeCore::AddCategory(const QString& caption, QRadioButton*& all, QRadioButton*& select, ui::ListBox*& list) {
    // The new panel's index is the current count; the first call after the four code categories
    // gets 4.
    const int category = static_cast<int>(panels_.size());
    auto* group = new QGroupBox(caption, groups_);
    all = new QRadioButton("All", group);
    select = new QRadioButton("Select", group);
    // The button group keeps All and Select of this one category exclusive, independent of the
    // other groups.
    auto* exclusive = new QButtonGroup(group);
    exclusive->addButton(all);
    exclusive->addButton(select);
    auto* row = new QHBoxLayout(group);
    row->addWidget(all);
    row->addWidget(select);
    groups_->layout()->addWidget(group);

    list = new ui::ListBox(lists_);
    list->SetMultiSelect(true);
    QFont fixed("Monospace");
    fixed.setStyleHint(QFont::TypeWriter);
    list->setFont(fixed);
    lists_->addWidget(list);

    panels_.push_back({caption, all, select, list});
    ui::Connect(all, &QRadioButton::clicked, this, [this, category] { AllClick(category); });
    ui::Connect(select, &QRadioButton::clicked, this, [this, category] { SelectClick(category); });
    list->OnClick = [this, category] { ui::Guard([&] { ListClick(category); }); };
    return category;
}

QLayout* TFRangeCore::ButtonRow() {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(OK);
    row->addWidget(Cancel);
    return row;
}

void TFRangeCore::Display(int category) {
    const TCategoryPanel& panel = panels_.at(category);
    lists_->setCurrentWidget(panel.List);
    lblList->setText(panel.Caption);
    shown_ = category;
}

void TFRangeCore::SelectClick(int category) { Display(category); }

void TFRangeCore::AllClick(int category) {
    // Selecting every item makes the whole category count. The employee dialog's list is emptied
    // after this change of choice.
    panels_.at(category).List->SelectAll();
    Display(category);
    employee_->ClearList();
}

void TFRangeCore::ListClick(int category) {
    // Checking Select here does not run SelectClick, so the shown list stays as it is.
    panels_.at(category).Select->setChecked(true);
    employee_->ClearList();
}

void TFRangeCore::FillList(int category, const std::vector<std::string>& items) {
    ui::ListBox& list = *panels_.at(category).List;
    list.Clear();
    for (const std::string& item : items) list.AddItem(QString::fromStdString(item));
}

void TFRangeCore::CheckAllButtons() {
    // The loop runs from the last category down to the first, so the final Display leaves category
    // 0 shown and shown_ at 0.
    for (int category = static_cast<int>(panels_.size()) - 1; category >= 0; --category) {
        panels_[category].All->setChecked(true);
        AllClick(category);
    }
}

void TFRangeCore::CheckSelectButtons() {
    // Same order as CheckAllButtons: category 0 ends up shown.
    for (int category = static_cast<int>(panels_.size()) - 1; category >= 0; --category) {
        panels_[category].Select->setChecked(true);
        SelectClick(category);
    }
}

void TFRangeCore::BEmployeeClick() { employee_->ShowModal(); }

std::vector<std::string> TFRangeCore::SelectedItems(int category) const {
    std::vector<std::string> items;
    const ui::ListBox& list = *panels_.at(category).List;
    for (int i = 0; i < list.Count(); ++i)
        if (list.Selected(i)) items.push_back(list.Items(i).toStdString());
    return items;
}

// Only selected items contribute their codes, in list order.
std::string TFRangeCore::SelectedCodesText(const ui::ListBox& listBox) {
    std::vector<std::string> codes;
    for (int i = 0; i < listBox.Count(); ++i)
        if (listBox.Selected(i)) codes.push_back(ItemCode(listBox.Items(i).toStdString()));
    return LinesText(codes);
}

void TFRangeCore::SelectListItems(const std::string& codes, ui::ListBox& listBox) {
    std::set<std::string> wanted;
    // Codes are compared through ItemCode on both sides, so a line and a list item match when
    // their codes agree. Every item not wanted is deselected.
    for (const std::string& line : TextLines(codes)) wanted.insert(ItemCode(line));
    for (int i = 0; i < listBox.Count(); ++i)
        listBox.SetSelected(i, wanted.contains(ItemCode(listBox.Items(i).toStdString())));
}

TCategoryCodes TFRangeCore::ChosenCodes() const {
    TCategoryCodes codes;
    // Only the first kCodeCategories panels count; panels a variant adds later are not part of
    // these codes.
    for (int category = 0; category < kCodeCategories; ++category)
        codes.SetFromItems(static_cast<TCategory>(category), SelectedItems(category));
    return codes;
}

std::vector<std::string> TFRangeCore::MatchingEmployeeItems() {
    std::vector<std::string> items;
    // Restrictions() lets a variant add its user-defined field limits; the core passes null.
    ForEachMatchingEmployee(ChosenCodes(), Restrictions(),
                            [&](const TEmployeeRow& row) { items.push_back(EmployeeItem(row)); });
    return items;
}

}  // namespace selection
