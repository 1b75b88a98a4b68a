// The "Sort Order" page of the report-properties dialog: up to three sort fields chosen from the profile's
// information fields (and "Full Name"), each with its order, totals, page break and header; one settings
// group shown at a time, that of the selected sort field.
#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class ListBox;
}

namespace reports {

class TDlgEditProp;

class TPageSortOrder : public QWidget {
    Q_OBJECT

public:
    TPageSortOrder(TDlgEditProp& dialog, QWidget* parent);

    // One group of a sort field's settings.
    struct TSortGroup {
        QGroupBox* group;
        QCheckBox* totals;
        QCheckBox* pageBreak;
        QCheckBox* header;
        QRadioButton* ascending;
        QRadioButton* descending;
    };

    QLabel* LabelSortTitle;
    QLabel* LabelAvailable;
    QLabel* LabelSelected;
    ui::ListBox* ListBoxAvailable;
    ui::ListBox* ListBoxSelected;
    QPushButton* ButtonInclude;
    QPushButton* ButtonExclude;
    QPushButton* ButtonUp;
    QPushButton* ButtonDown;
    TSortGroup Groups[3];

    void FillSortFields();
    void ShowSortSettings();
    void UpdateListButtons();
    // Empties both lists (the dialog hides).
    void ClearLists();

    void ListBoxSelectedClick();
    void ButtonIncludeClick();
    void ButtonExcludeClick();
    void ButtonUpClick();
    void ButtonDownClick();

private:
    void BuildGroup(int slot);
    void ShowGroup(int slot);
    // A group's caption and boxes from its slot.
    void ShowSlot(int slot);
    void Move(int step);
    // A group's box or radio button changed: the slot's flags follow.
    void GroupChanged(int slot);

    TDlgEditProp& dialog_;
    bool showing_ = false;
};

}  // namespace reports
