/*
 * Wraps the UI layer's check list so each row's state is read and written as 0, 1 or 2, mapped
 * onto CheckBoxState. It also installs a delegate that shifts both the drawing and the click area
 * of each row right by Offset, which keeps the painted picture and its hit area in the same place.
 * ItemState combines both readings of one row.
 */
#include "shared/TChkListBox.h"

#include <QStyledItemDelegate>

namespace shared {
namespace {

// Leaves the list's Offset free left of each row's picture, where it is drawn and where it is clicked.
class OffsetDelegate : public QStyledItemDelegate {
public:
    // The list is the delegate's parent, so Qt deletes the delegate with the list, and list_ stays
    // valid for the delegate's whole life.
    explicit OffsetDelegate(TChkListBox& list) : QStyledItemDelegate(&list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, Shifted(option), index);
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // Click handling gets the same shifted rectangle as painting. Without it, a click on the
        // drawn picture would be tested against the unshifted position.
        return QStyledItemDelegate::editorEvent(event, model, Shifted(option), index);
    }

private:
    QStyleOptionViewItem Shifted(const QStyleOptionViewItem& option) const {
        QStyleOptionViewItem shifted(option);
        // Only the left edge moves: with Offset 4, a rect at x 0 and 200 wide becomes x 4 and 196
        // wide.
        shifted.rect.adjust(list_.Offset(), 0, 0, 0);
        return shifted;
    }
    TChkListBox& list_;
};

}  // namespace

TChkListBox::TChkListBox(QWidget* parent) : ui::CheckListBox(parent) { setItemDelegate(new OffsetDelegate(*this)); }

void TChkListBox::SetOffset(int offset) {
    // Negative offsets clamp to 0, and the viewport repaint shows the new gap at once.
    offset_ = std::max(0, offset);
    viewport()->update();
}

bool TChkListBox::Checked(int index) const { return State(index) == 1; }

void TChkListBox::SetChecked(int index, bool checked) { SetState(index, checked ? 1 : 0); }

int TChkListBox::State(int index) const {
    switch (ui::CheckListBox::State(index)) {
        case ui::CheckBoxState::Checked:
            return 1;
        case ui::CheckBoxState::Grayed:
            return 2;
        default:
            // Unchecked, and any other state, reads as 0.
            return 0;
    }
}

void TChkListBox::SetState(int index, int state) {
    // An out-of-range index or a state outside 0..2 returns before the underlying list is touched.
    if (index < 0 || index >= Count() || state < 0 || state > 2) return;
    ui::CheckListBox::SetState(index, state == 1   ? ui::CheckBoxState::Checked
                                      : state == 2 ? ui::CheckBoxState::Grayed
                                                   : ui::CheckBoxState::Unchecked);
}

// Both fields come from the same row, so Checked is true exactly when State is 1.
TItemState TChkListBox::ItemState(int index) const { return {Checked(index), State(index)}; }

}  // namespace shared
