// Small pieces the policy dialogs share: list-box contents as texts, moving selected entries between
// lists, and the boxes the dialogs show.
#pragma once

#include <string>
#include <vector>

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

}  // namespace accruals::dialogs
