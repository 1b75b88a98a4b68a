// The three-state check list of the database tools: rows with a check picture (unchecked, checked, grayed)
// and a text. A click on a row's picture changes its state (with AllowGrayed: unchecked, grayed, checked,
// unchecked; without: the check toggles); a click on the text selects the row and keeps its state.
// Checked and State are read and written by row index; an index outside the rows is ignored on writing
// and reads as unchecked.
#pragma once

#include "platform/ui/controls/CheckListBox.h"

namespace shared {

// A row's check: State 0 unchecked, 1 checked, 2 grayed; Checked is true in state 1 only.
struct TItemState {
    bool Checked = false;
    int State = 0;
};

class TChkListBox : public ui::CheckListBox {
    Q_OBJECT

public:
    explicit TChkListBox(QWidget* parent = nullptr);

    // The gap left of the check picture and between the picture and the text (pixels).
    int Offset() const { return offset_; }
    void SetOffset(int offset);

    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    int State(int index) const;
    // 0 and 2 clear Checked, 1 sets it; other values are ignored.
    void SetState(int index, int state);
    TItemState ItemState(int index) const;

private:
    int offset_ = 4;
};

}  // namespace shared
