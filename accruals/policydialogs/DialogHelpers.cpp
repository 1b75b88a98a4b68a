/*
 * Turns list-box contents into string vectors and back, moves selected entries from one list to
 * another, shows error boxes, and builds the pay-code picker that the add-pay-code dialogs wire
 * up. BuildPayCodePicker uses Labelled for both lists, which puts each list in its own captioned
 * box. The layouts it returns have no parent until a dialog installs them.
 */
#include "accruals/policydialogs/DialogHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ListBox.h"

namespace accruals::dialogs {

std::vector<std::string> Items(const ui::ListBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Items(i).toStdString());
    return items;
}

std::vector<std::string> SelectedItems(const ui::ListBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i)
        if (list.Selected(i)) items.push_back(list.Items(i).toStdString());
    return items;
}

void SetItems(ui::ListBox& list, const std::vector<std::string>& items) {
    list.Clear();
    for (const std::string& item : items) list.AddItem(QString::fromStdString(item));
}

// Moves the entries in list order.
void MoveSelected(ui::ListBox& from, ui::ListBox& to) {
    // The index advances only past an entry that stays, because Delete shifts the later entries
    // down. For [A,B,C] with A and B selected, i=0 moves A to give [B,C], i=0 moves B to give [C],
    // and i=1 ends the loop.
    for (int i = 0; i < from.Count();) {
        if (from.Selected(i)) {
            to.AddItem(from.Items(i));
            from.Delete(i);
        } else {
            ++i;
        }
    }
}

void ErrorBox(const std::string& text) {
    ui::MessageBeep(ui::MB_ICONEXCLAMATION);
    ui::MessageDlg(text, ui::mtError, {ui::mbOK});
}

// Stacks the caption above the control in a fresh widget with no margins. Whoever adds the
// returned box to a layout takes it over.
QWidget* Labelled(const char* caption, QWidget* control) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(caption, box);
    // A mnemonic in the caption, if there is one, gives focus to the control.
    label->setBuddy(control);
    layout->addWidget(label);
    // Reparenting makes the control go with the box when the box is deleted.
    control->setParent(box);
    layout->addWidget(control);
    return box;
}

PayCodePicker BuildPayCodePicker() {
    PayCodePicker picker;
    picker.available = new ui::ListBox;
    // Only the source list selects several entries, so ">" can move many at once.
    picker.available->SetMultiSelect(true);
    picker.added = new ui::ListBox;
    picker.add = new QPushButton(">");
    picker.addAll = new QPushButton(">>");
    picker.close = new QPushButton("Close");

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    // Both move buttons get the same narrow width, and the stretches above and below centre them
    // between the lists.
    for (QPushButton* button : {picker.add, picker.addAll}) {
        button->setFixedWidth(40);
        moves->addWidget(button);
    }
    moves->addStretch();
    picker.lists = new QHBoxLayout;
    picker.lists->addWidget(Labelled("Available Paycodes", picker.available));
    picker.lists->addLayout(moves);
    picker.lists->addWidget(Labelled("Added Paycodes", picker.added));
    picker.buttons = new QHBoxLayout;
    // The stretch before "Close" pushes it to the right edge.
    picker.buttons->addStretch();
    picker.buttons->addWidget(picker.close);
    return picker;
}

}  // namespace accruals::dialogs
