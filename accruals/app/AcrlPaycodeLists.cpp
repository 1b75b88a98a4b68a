/*
 * Reads a check list into (text, ticked) pairs, and copies one check list into another item by
 * item with each item's data and check state.
 */
#include "accruals/app/AcrlPaycodeLists.h"

#include "platform/ui/controls/CheckListBox.h"

namespace accruals {

PaycodeItems PaycodeItemsOf(const ui::CheckListBox& list) {
    PaycodeItems items;
    for (int i = 0; i < list.Count(); ++i) items.emplace_back(list.Items(i).toStdString(), list.Checked(i));
    return items;
}

void CopyCheckListBox(const ui::CheckListBox& source, ui::CheckListBox& dest) {
    dest.Clear();
    for (int i = 0; i < source.Count(); ++i) {
        const int index = dest.AddItem(source.Items(i), source.ItemData(i));
        // The state is set at the index AddItem returned, not at i, so it lands on the item just
        // added even when that index differs from i.
        dest.SetState(index, source.State(i));
    }
}

}  // namespace accruals
