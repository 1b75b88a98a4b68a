// A check list box: items with check boxes (checked, unchecked and, when allowed, grayed) that
// carry an integer each.
#pragma once

#include <QListWidget>
#include <functional>

namespace ui {

enum class CheckBoxState { Unchecked, Checked, Grayed };

class CheckListBox : public QListWidget {
    Q_OBJECT

public:
    explicit CheckListBox(QWidget* parent = nullptr);

    // Lets the user's clicks cycle through the grayed state too.
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool allow);

    int AddItem(const QString& text, int data = 0);
    int Count() const { return count(); }
    QString Items(int index) const;
    int ItemData(int index) const;
    void SetItemData(int index, int data);
    bool Checked(int index) const { return State(index) == CheckBoxState::Checked; }
    void SetChecked(int index, bool checked);
    CheckBoxState State(int index) const;
    void SetState(int index, CheckBoxState state);
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index) { setCurrentRow(index); }
    void Clear();

    // A check box changed by the user (mouse or space bar), with the item's index.
    std::function<void(int index)> OnClickCheck;
    std::function<void()> OnClick;

private:
    bool allowGrayed_ = false;
    bool byCode_ = false;
};

}  // namespace ui
