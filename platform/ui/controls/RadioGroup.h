// A group box of radio buttons chosen by index, as the class library's radio group: captions, the chosen
// index (-1 for none) and a click event that fires only when the user chooses an item, never when code sets
// the index.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace ui {

class RadioGroup : public QGroupBox {
public:
    explicit RadioGroup(const QString& caption = {}, QWidget* parent = nullptr);

    // Replaces the items; none is chosen afterwards.
    void SetItems(const QStringList& captions);
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Button(int index) const { return buttons_.at(static_cast<size_t>(index)); }

    int ItemIndex() const;
    // Chooses an item (-1 or an index out of range chooses none) without firing OnClick.
    void SetItemIndex(int index);

    std::function<void()> OnClick;

private:
    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};

}  // namespace ui
