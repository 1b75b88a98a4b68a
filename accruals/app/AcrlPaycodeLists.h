// The pay-code check lists ("Filtered Paycode View") of the employee page and of the balance windows: their
// ticked items, and the copy from one list to another that carries the ticks between the main window and
// the windows it opens.
#pragma once

#include "accruals/app/AcrlPaycodeFilters.h"

namespace ui {
class CheckListBox;
}

namespace accruals {

// The items in list order with their ticks.
PaycodeItems PaycodeItemsOf(const ui::CheckListBox& list);

// TfrmAccruals.CopyCheckListBox: dest gets source's items, each with its check state.
void CopyCheckListBox(const ui::CheckListBox& source, ui::CheckListBox& dest);

}  // namespace accruals
