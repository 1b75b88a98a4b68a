// Small pieces the policy dialogs share: list-box contents as texts, moving selected entries between
// lists, and the boxes the dialogs show.
#pragma once

#include <string>
#include <vector>

class QBoxLayout;
class QPushButton;
class QWidget;
class QLayout;

namespace ui {
class ListBox;
}

namespace accruals::dialogs {

std::vector<std::string> Items(const ui::ListBox& list);
std::vector<std::string> SelectedItems(const ui::ListBox& list);
void SetItems(ui::ListBox& list, const std::vector<std::string>& items);
// Moves the selected entries, in list order, to the end of `to`.
void MoveSelected(ui::ListBox& from, ui::ListBox& to);

// The exclamation beep and an error box with an OK button.
void ErrorBox(const std::string& text);
// A labelled widget: the label above the control.
QWidget* Labelled(const char* caption, QWidget* control);

// The pay-code picker of the add-pay-code dialogs: "Available Paycodes" (multi-select), ">" and ">>",
// "Added Paycodes", and a row with "Close". The controls are made here; the dialog connects them.
struct PayCodePicker {
    ui::ListBox* available = nullptr;
    ui::ListBox* added = nullptr;
    QPushButton* add = nullptr;
    QPushButton* addAll = nullptr;
    QPushButton* close = nullptr;
    QBoxLayout* lists = nullptr;    // the two lists with the move buttons between them
    QBoxLayout* buttons = nullptr;  // "Close" at the right
};
PayCodePicker BuildPayCodePicker();

}  // namespace accruals::dialogs
