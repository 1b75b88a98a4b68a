/*
 * Builds a modal dialog with a list of the speed bar's sections and a check list of the chosen
 * section's buttons. The constructor copies every button's current visibility into visible_, keyed
 * by name, before any section is shown. Choosing a section refills the check list from the bar and
 * records in shown_ which name stands on each row; checking a row writes back into visible_. The
 * bar reads visible_ after OK, so the bar itself is never changed while the dialog runs.
 */
#include "platform/ui/controls/SpeedBarCustomize.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/SpeedBar.h"

namespace ui {

TSpeedBarCustomize::TSpeedBarCustomize(const SpeedBar& bar, QWidget* owner) : TForm(owner), bar_(bar) {
    SetCaption("Customize Toolbar");
    SetBorderStyle(bsDialog);
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* sectionsLabel = new QLabel("&Categories:", this);
    left->addWidget(sectionsLabel);
    lbSections = new QListWidget(this);
    lbSections->setObjectName("lbSections");
    sectionsLabel->setBuddy(lbSections);
    left->addWidget(lbSections);
    auto* right = new QVBoxLayout;
    auto* buttonsLabel = new QLabel("&Buttons:", this);
    right->addWidget(buttonsLabel);
    clbButtons = new CheckListBox(this);
    clbButtons->setObjectName("clbButtons");
    buttonsLabel->setBuddy(clbButtons);
    right->addWidget(clbButtons);
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);
    layout->addLayout(lists);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    BindModalResult(ok, mrOk);
    BindModalResult(cancel, mrCancel);
    SetCancelButton(cancel);
    resize(360, 240);

    // Every section's buttons are copied, not only the first shown, so buttons in sections the
    // user never opens keep their state when OK is applied.
    for (const QString& section : bar.Sections()) {
        lbSections->addItem(section);
        for (const QString& name : bar.Items(section)) visible_[name] = bar.ItemVisible(name);
    }
    connect(lbSections, &QListWidget::currentRowChanged, this, [this](int row) { SelectSection(row); });
    // shown_ maps the clicked row back to a button name; a row outside it is ignored.
    clbButtons->OnClickCheck = [this](int index) {
        if (index >= 0 && index < static_cast<int>(shown_.size())) visible_[shown_[index]] = clbButtons->Checked(index);
    };
    // Setting the row raises currentRowChanged, which runs SelectSection and fills the check list;
    // with no sections the check list stays empty.
    if (lbSections->count() > 0) lbSections->setCurrentRow(0);
}

void TSpeedBarCustomize::SelectSection(int index) {
    if (index < 0 || index >= lbSections->count()) return;
    // Only the row change fills the list, so the selected row and the listed buttons always agree,
    // whether the call came from code or from a click.
    if (lbSections->currentRow() != index) {
        lbSections->setCurrentRow(index);  // comes back here through the row change
        return;
    }
    clbButtons->Clear();
    shown_.clear();
    // The list is rebuilt from the bar each time, while the checks come from visible_, so choices
    // made earlier in another section come back when it is chosen again.
    for (const QString& name : bar_.Items(lbSections->item(index)->text())) {
        const int row = clbButtons->AddItem(bar_.Item(name)->Caption());
        shown_.push_back(name);
        clbButtons->SetChecked(row, visible_[name]);
    }
}

}  // namespace ui
