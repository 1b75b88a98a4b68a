/*
 * Implements the employee picker that a range dialog owns: it shows employee items from a
 * TEmployeeSource in a multi-select fixed-pitch list with OK, Cancel and Select All. The list is
 * filled lazily in FormShow and only while it is empty, so items persist between showings until
 * Cancel or the owner clears it. Every showing that finds items selects them all. Callers read the
 * outcome through Items and SelectedItems after the modal result.
 */
#include "shared/selection/TFEmployee.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/rtl/StringUtils.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "shared/selection/Categories.h"

namespace selection {

TFEmployee::TFEmployee(QWidget* owner) : ui::TForm(owner) {
    SetCaption("Employee");
    ListEmployee = new ui::ListBox(this);
    ListEmployee->setObjectName("ListEmployee");
    ListEmployee->SetMultiSelect(true);
    // A fixed-pitch font keeps the characters of each item in the same columns from row to row.
    QFont fixed("Monospace");
    fixed.setStyleHint(QFont::TypeWriter);
    ListEmployee->setFont(fixed);
    BBOK = new QPushButton("OK", this);
    BBOK->setObjectName("BBOK");
    BBOK->setDefault(true);
    BBCancel = new QPushButton("Cancel", this);
    BBCancel->setObjectName("BBCancel");
    BSelEmp = new QPushButton("Select All", this);
    BSelEmp->setObjectName("BSelEmp");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BSelEmp);
    buttons->addStretch();
    buttons->addWidget(BBOK);
    buttons->addWidget(BBCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListEmployee);
    layout->addLayout(buttons);
    resize(360, 400);

    SetCancelButton(BBCancel);
    ui::Connect(BBOK, &QPushButton::clicked, this, &TFEmployee::BBOKClick);
    ui::Connect(BBCancel, &QPushButton::clicked, this, &TFEmployee::BBCancelClick);
    ui::Connect(BSelEmp, &QPushButton::clicked, this, &TFEmployee::BSelEmpClick);
}

std::vector<std::string> TFEmployee::Items() const {
    std::vector<std::string> items;
    // Returns every item in list order, whether selected or not.
    for (int i = 0; i < ListEmployee->Count(); ++i) items.push_back(ListEmployee->Items(i).toStdString());
    return items;
}

std::vector<std::string> TFEmployee::SelectedItems() const {
    std::vector<std::string> items;
    for (int i = 0; i < ListEmployee->Count(); ++i)
        if (ListEmployee->Selected(i)) items.push_back(ListEmployee->Items(i).toStdString());
    return items;
}

// Compares the trimmed code with ItemCode of each selected item. For example, a code " 123 "
// becomes "123" and matches a selected item whose code is "123"; unselected items never match.
bool TFEmployee::IsSelected(const std::string& code, const ui::ListBox& listBox) {
    const std::string trimmed = rtl::Trim(code);
    for (int i = 0; i < listBox.Count(); ++i)
        if (listBox.Selected(i) && ItemCode(listBox.Items(i).toStdString()) == trimmed) return true;
    return false;
}

void TFEmployee::FormShow() {
    // The source is asked only when the list is empty, so a list kept from an earlier showing is
    // not rebuilt; without a source the list stays empty.
    if (ListEmployee->Count() == 0 && source_)
        for (const std::string& item : source_->MatchingEmployeeItems())
            ListEmployee->AddItem(QString::fromStdString(item));
    // Whether the items are new or kept, all of them end up selected.
    if (ListEmployee->Count() == 0)
        ui::ShowMessage("There are no Employees in your selection");
    else
        ListEmployee->SelectAll();
}

void TFEmployee::BBOKClick() { SetModalResult(ui::mrOk); }

void TFEmployee::BBCancelClick() {
    // Emptying the list on Cancel makes the next showing rebuild it from the source.
    ListEmployee->Clear();
    SetModalResult(ui::mrCancel);
}

void TFEmployee::BSelEmpClick() { ListEmployee->SelectAll(); }

}  // namespace selection
