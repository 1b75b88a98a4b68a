// A radio group: a captioned box of radio buttons laid out in a number of columns (the items fill each
// column from the top before the next), one chosen item (ItemIndex, -1 for none), items enabled one by
// one, and a click event for the user's choice only (setting ItemIndex in code raises none).
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace ui {

class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit RadioGroup(const QString& caption = {}, QWidget* parent = nullptr);

    QStringList Items() const;
    int Count() const { return static_cast<int>(buttons_.size()); }
    void SetItems(const QStringList& items);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool enabled);
    // The button of an item, for tests that click it and for the forms' layout.
    QRadioButton* Button(int index) const;

    std::function<void()> OnClick;

protected:
    // The user chose another item (ItemIndex is set already): fires OnClick.
    virtual void Click();

private:
    void Arrange();

    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
    int columns_ = 1;
    int itemIndex_ = -1;
};

}  // namespace ui
