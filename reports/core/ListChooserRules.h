// The rules of the two-list chooser that the report-properties dialog's pages use, without widgets: an
// Available and a Selected list of items (text, attached code, selected flag, current item), moving the
// selected items or all of them from one list to the other, and which of the four move buttons is enabled
// from the lists' counts, current items and which list has the keyboard focus.
#pragma once

#include <string>
#include <vector>

namespace reports {

// The code of a list item: its text up to the first blank or tab.
std::string ItemCode(const std::string& text);

struct TChooserItem {
    std::string text;
    int data = 0;  // the code attached to the item
    bool selected = false;
    bool operator==(const TChooserItem&) const = default;
};

// One list box's items and state. A sorted list keeps its items in case-insensitive order of their texts
// (an added item goes after the equal ones); an unsorted one appends.
struct TChooserList {
    std::vector<TChooserItem> items;
    int current = -1;  // the item with the caret; -1 none
    bool sorted = true;
    bool multiSelect = true;

    int Count() const { return static_cast<int>(items.size()); }
    // Adds at the item's place and returns its index; the current item stays on the same item.
    int Add(const std::string& text, int data = 0);
    // Removes the item; the current item stays on the same item (-1 when it was this one).
    void Delete(int index);
    void Clear();
    void UnselectAll();
    // Selects the item and makes it current (the only selected one in a single-selection list).
    void Select(int index);
    std::vector<std::string> Texts() const;
    std::vector<std::string> Codes() const;  // ItemCode of every item
};

enum class TChooserFocus { None, Available, Selected };

// Moves the selected items of source to target: the target's items are unselected, the selected ones of
// the source go over from the last to the first (selected in the target when it allows several), and the
// source then selects its item at the index of the first one moved, or its last item when fewer remain.
// False, and nothing changed, when no item of the source is selected. The source has the focus afterwards.
bool MoveSelected(TChooserList& source, TChooserList& target);
// Moves every item of source, from the last to the first, to target, each selected there (or made the
// current item when the target allows one selection only); the source ends empty. The target has the
// focus afterwards.
void MoveAll(TChooserList& source, TChooserList& target);

// The four move buttons: include (Available to Selected), include all, exclude, exclude all.
struct TChooserButtons {
    bool include = false;
    bool includeAll = false;
    bool exclude = false;
    bool excludeAll = false;
    bool operator==(const TChooserButtons&) const = default;
};

// What one list shows the button rule: its number of items and its current item (-1 none).
struct TListState {
    int count = 0;
    int current = -1;
};

// Include is enabled when Available holds an item, has a current item and has the focus; include all
// when Available holds at least two items and has the focus; exclude and exclude all alike on Selected.
TChooserButtons ChooserButtons(TListState available, TListState selected, TChooserFocus focus);

}  // namespace reports
