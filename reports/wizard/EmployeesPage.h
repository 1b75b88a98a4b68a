// TEmployeesPage: the "Employees" page of the report-properties dialog: the employees the profile selects
// (categories, activity and selection expression) in a two-list chooser where the user adds or removes
// employees by hand, the activity check boxes, "More ..." for the filter library's expression editor, and
// a search that selects matching employees in either list.
#pragma once

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
}

namespace reports {

class TDlgEditProp;
class TEmployeeSelection;
class TListChooser;

class TEmployeesPage : public QWidget {
    Q_OBJECT

public:
    TEmployeesPage(TDlgEditProp& dialog, QWidget& content);
    ~TEmployeesPage() override;

    QLabel* LabelTitle;
    TListChooser* Chooser;
    QPushButton* ButtonMore;
    QCheckBox* CheckBoxActive;
    QCheckBox* CheckBoxInactive;
    QLabel* LabelSearchFor;
    QLineEdit* EditSearch;
    QLabel* LabelSearchIn;
    ui::ComboBox* ComboBoxSearchIn;
    QCheckBox* CheckBoxLookAvailable;
    QCheckBox* CheckBoxLookSelected;
    QLabel* LabelFoundAvailable;
    QLabel* LabelFoundSelected;

    // Entering the page: the lists filled, the buttons updated, the search reset ("Last name", no text,
    // both lists looked in).
    void Enter();
    // Both lists from the model; with the editor first, which may replace the expression.
    void Fill(bool withEditor = false);
    // The added and removed employees from the lists (nothing while the dialog fills its pages).
    void TakeOver();
    void UpdateListButtons();
    void Clear();

    // Handlers.
    void ButtonMoreClick();
    void CheckBoxActivityClick(bool activeBox);
    void EditSearchChange();
    void CheckBoxLookClick(bool availableBox);

private:
    void ShowActivity();
    TEmployeeSelection& Selection();

    TDlgEditProp& dialog_;
    std::unique_ptr<TEmployeeSelection> selection_;
};

}  // namespace reports
