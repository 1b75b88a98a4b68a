// TDatesPage: the "Date Interval" page of the report-properties dialog. It shows the model's interval
// type with its dates and writes the user's choices back: the fixed types, the pay period of a pay class,
// and a custom range given by a start day and either an end day or a number of days, weeks or months
// forward or backward.
#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QRadioButton;

namespace ui {
class ComboBox;
class DateTimePicker;
class SpinEdit;
}  // namespace ui

namespace reports {

class TDlgEditProp;
class TEditPropModel;

class TDatesPage : public QWidget {
    Q_OBJECT

public:
    TDatesPage(TDlgEditProp& dialog, QWidget& content);

    QLabel* LabelTitle;
    QLabel* LabelDateRange;
    ui::ComboBox* ComboBoxDateRange;
    QLabel* LabelPayClass;
    ui::ComboBox* ComboBoxPayClass;
    QGroupBox* GroupBoxInterval;
    QLabel* LabelStartingOn;
    ui::DateTimePicker* DateEditStart;
    QRadioButton* RadioButtonUntil;
    ui::DateTimePicker* DateEditUntil;
    QRadioButton* RadioButtonForward;
    QRadioButton* RadioButtonBackward;
    ui::ComboBox* ComboBoxUnit;
    ui::SpinEdit* SpinEditQuantity;

    // The pay class list: one item per PAY_CLASS row, "code - description"; for the pay period types the
    // model's pay class is the current item.
    void FillPayClasses();
    // The model's interval type chosen and handled as a change.
    void ShowInterval();

    // Handlers.
    void ComboBoxDateRangeChange();
    void ComboBoxPayClassChange();
    void DateEditStartChange();
    void DateEditUntilChange();
    void RadioButtonUntilClick();
    void RadioButtonStepClick();
    void ComboBoxUnitChange();
    void SpinEditQuantityChange();

private:
    TEditPropModel& Model();
    void ShowStep(bool shown);
    void ResetQuantity(int maximum);
    void StartOnlyRange();
    void ShowGroupTitle();

    TDlgEditProp& dialog_;
    bool byCode_ = false;
};

}  // namespace reports
