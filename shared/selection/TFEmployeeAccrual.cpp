/*
 * Extends the employee picker for the accrual manager, where the outcome is a filter on the
 * working table rather than a selection. The list is filled by FillEmployeeList, which the range
 * dialog calls before showing the dialog, so FormShow only refreshes the selected-count label.
 * Filter and No Filter turn the selected or the unselected items into filter text, apply it to the
 * working table, and shrink the list to the items used. Goto closes with OK; the filter left on
 * the table is the result. The label is refreshed after every change to the list or its selection.
 */
#include "shared/selection/TFEmployeeAccrual.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/db/TtbTable.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "shared/selection/AccrualSelection.h"

namespace selection::accrual {

TFEmployee::TFEmployee(db::TtbTable& workingTable, std::function<std::string()> employeeFilter, QWidget* owner)
    : selection::TFEmployee(owner), workingTable_(workingTable), employeeFilter_(std::move(employeeFilter)) {
    lblTotal = new QLabel(this);
    lblTotal->setObjectName("lblTotal");
    BFilter = new QPushButton("Filter", this);
    BFilter->setObjectName("BFilter");
    btnNoFilter = new QPushButton("No Filter", this);
    btnNoFilter->setObjectName("btnNoFilter");
    btnGoto = new QPushButton("Goto", this);
    btnGoto->setObjectName("btnGoto");
    // OK is hidden: the dialog closes with OK only through Goto.
    BBOK->hide();

    // The base constructor gave this form a QVBoxLayout, so the cast holds; the label goes above
    // the list and the new row below the base's buttons.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(0, lblTotal);
    auto* row = new QHBoxLayout;
    row->addWidget(BFilter);
    row->addWidget(btnNoFilter);
    row->addStretch();
    row->addWidget(btnGoto);
    layout->addLayout(row);

    ui::Connect(BFilter, &QPushButton::clicked, this, &TFEmployee::BFilterClick);
    ui::Connect(btnNoFilter, &QPushButton::clicked, this, &TFEmployee::btnNoFilterClick);
    ui::Connect(btnGoto, &QPushButton::clicked, this, &TFEmployee::btnGotoClick);
    // After the base's "Select All" has selected everything.
    ui::Connect(BSelEmp, &QPushButton::clicked, this, &TFEmployee::ListEmployeeClick);
    // Each click on the list recounts the selected items for the label.
    ListEmployee->OnClick = [this] { ui::Guard([this] { ListEmployeeClick(); }); };
}

// Replaces the base FormShow, so showing never fills or reselects the list here.
void TFEmployee::FormShow() {
    // The range dialog filled the list (all selected) before it showed this dialog.
    ListEmployeeClick();
}

// Does what the base FormShow does, but is called before the dialog is shown; a non-empty list is
// kept as it is, selection included.
void TFEmployee::FillEmployeeList() {
    if (HasItems()) return;
    if (Source())
        for (const std::string& item : Source()->MatchingEmployeeItems())
            ListEmployee->AddItem(QString::fromStdString(item));
    if (!HasItems())
        ui::ShowMessage("There are no Employees in your selection");
    else
        ListEmployee->SelectAll();
}

// Gathers the text and the selection state of each item into parallel vectors, then leaves
// building the clauses to the free function of the same name.
std::vector<std::string> TFEmployee::CvtToFilterStr(const std::string& fieldName, const ui::ListBox& listBox,
                                                    bool wholeItem, bool quote) {
    std::vector<std::string> items;
    std::vector<bool> selected;
    for (int i = 0; i < listBox.Count(); ++i) {
        items.push_back(listBox.Items(i).toStdString());
        selected.push_back(listBox.Selected(i));
    }
    return accrual::CvtToFilterStr(fieldName, items, selected, wholeItem, quote);
}

void TFEmployee::ListEmployeeClick() {
    lblTotal->setText(QString("Total Employees Selected %1").arg(ListEmployee->SelCount()));
}

// Walks from the end so that deleting an item never shifts an index still to be visited. For
// example, with four items and 1 and 3 selected, keepSelected true deletes 2 and then 0.
void TFEmployee::ReduceList(bool keepSelected) {
    for (int i = ListEmployee->Count() - 1; i >= 0; --i)
        if (ListEmployee->Selected(i) != keepSelected) ListEmployee->Delete(i);
}

void TFEmployee::SetWorkingFilter(const std::string& text) {
    // The table is opened first if it is not active, then filtered.
    if (!workingTable_.Active()) workingTable_.Open();
    workingTable_.SetFilter(text);
    workingTable_.SetFiltered(true);
}

void TFEmployee::BFilterClick() {
    // Rejects an empty selection and one above kMaxFilterEmployees before anything changes.
    const int selected = ListEmployee->SelCount();
    if (selected == 0) {
        ui::ShowMessage("You must select at least one employee.");
        return;
    }
    if (selected > kMaxFilterEmployees) {
        ui::ShowMessage("You can't select more than 256 empployees.");
        return;
    }
    // The text is built from the selected items before ReduceList removes the unselected ones,
    // leaving the list matching the filter.
    const std::string text = EmployeeFilterText(SelectedItems(), ReadEmployeeOption());
    ReduceList(true);
    SetWorkingFilter(text);
    ListEmployeeClick();
}

void TFEmployee::btnNoFilterClick() {
    const int selected = ListEmployee->SelCount();
    const int unselected = ListEmployee->Count() - selected;
    // When every item is selected, the working table's filter text goes back to the main window's
    // employee filter, or to empty text when none was given; the list is left as it is.
    if (unselected == 0) {
        workingTable_.SetFilter(employeeFilter_ ? employeeFilter_() : std::string());
        return;
    }
    // Both the selected and the unselected counts must be within kMaxFilterEmployees.
    if (selected > kMaxFilterEmployees || unselected > kMaxFilterEmployees) {
        ui::ShowMessage("There are more than 256 empployees to proccess.");
        return;
    }
    std::vector<std::string> others;
    for (int i = 0; i < ListEmployee->Count(); ++i)
        if (!ListEmployee->Selected(i)) others.push_back(ListEmployee->Items(i).toStdString());
    // Builds the filter text from the unselected items, then keeps only those items in the list.
    const std::string text = EmployeeFilterText(others, ReadEmployeeOption());
    ReduceList(false);
    SetWorkingFilter(text);
    ListEmployeeClick();
}

void TFEmployee::btnGotoClick() {
    // The list is emptied so that the next use refills it; the filter already set on the working
    // table stays as the result.
    ListEmployee->Clear();
    SetModalResult(ui::mrOk);
}

}  // namespace selection::accrual
