// A list box whose items carry an integer each, with single or multiple selection.
#pragma once

#include <QListWidget>
#include <QStringList>
#include <functional>

namespace ui {

class ListBox : public QListWidget {
    Q_OBJECT

public:
    explicit ListBox(QWidget* parent = nullptr);

    // Several items selectable by click, Ctrl+click and Shift+click.
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void SetMultiSelect(bool on);

    int AddItem(const QString& text, int data = 0);
    void Delete(int index);
    void Clear() { clear(); }
    int Count() const { return count(); }
    QString Items(int index) const;
    QStringList ItemsText() const;
    int IndexOf(const QString& text) const;
    int ItemData(int index) const;
    void SetItemData(int index, int data);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const { return static_cast<int>(selectedItems().size()); }
    void SelectAll() { selectAll(); }
    // The item with the focus; -1 when none.
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index) { setCurrentRow(index); }

    // An item chosen by the user, with the mouse or the keyboard.
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace ui
