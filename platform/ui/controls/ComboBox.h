// A combo box: a drop-down list (choice only) or an editable drop-down, optionally kept sorted,
// whose items carry an integer each. OnChange reports changes made by the user only: a choice of
// another item or typing; setting the item or text in code reports nothing, and choosing the item
// already shown is no change.
#pragma once

#include <QComboBox>
#include <functional>

class QLineEdit;

namespace ui {

enum class ComboStyle { DropDown, DropDownList };

class ComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent = nullptr, ComboStyle style = ComboStyle::DropDownList);

    ComboStyle Style() const { return isEditable() ? ComboStyle::DropDown : ComboStyle::DropDownList; }
    void SetStyle(ComboStyle style);
    // Items added to a sorted list go to their place (case-insensitive order).
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);

    int AddItem(const QString& text, int data = 0);
    void Delete(int index) { removeItem(index); }
    void Clear();
    int Count() const { return count(); }
    QString Items(int index) const { return itemText(index); }
    int IndexOf(const QString& text) const { return findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive); }
    int ItemData(int index) const;
    // -1 when nothing is chosen.
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    QString Text() const { return currentText(); }
    // A drop-down list shows the item with that text (none when there is none); an editable one shows the text.
    void SetText(const QString& text);

    std::function<void()> OnChange;

private:
    QLineEdit* watchedEdit_ = nullptr;
    bool sorted_ = false;
    bool byCode_ = false;
    int lastIndex_ = -1;
};

}  // namespace ui
