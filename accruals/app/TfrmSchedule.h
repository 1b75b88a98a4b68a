// TfrmSchedule ("Schedule Update Accrual "): the recalculation schedule dialog over the one row of
// ACCRUAL_SCHEDULE, and NextRunDate, the date of the next unattended recalculation computed from that row.
#pragma once

#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace ui {
class ComboBox;
class DateTimePicker;
class PictureEdit;
}  // namespace ui

namespace accruals {

class TAccrualDataModule;

// The fields of an ACCRUAL_SCHEDULE row from which the next run date follows.
struct AcrlScheduleRow {
    bool everyType = false;       // SCHEveryType: True "Every" a month and day
    std::string everyDate;        // SCHEveryDate "MM/DD"
    std::string interval;         // SCHInterval
    std::string fromType;         // SCHFromType: "Previous Calc Date" or "Date"
    rtl::TDateTime fromDate = 0;  // SCHFromDate
};

// The next run: "Every" MM/DD this year, or next year when today is after it (a day the month lacks, as
// 02/29 in a common year, is the first of the next month); else the base (SCHFromDate for "Date", else the
// previous calculation date, or today when that is 0) plus one interval, by calendar months for multiples
// of 30 days. Raises rtl::EConvertError when the month and day are no date.
rtl::TDateTime NextRunDate(const AcrlScheduleRow& row, rtl::TDateTime previousCalcDate, rtl::TDateTime today);

class TfrmSchedule : public ui::TForm {
    Q_OBJECT
public:
    explicit TfrmSchedule(TAccrualDataModule& dataModule, QWidget* owner = nullptr);

    // From the schedule row the table stands on and the ACCRUAL_PREVIOUS row the data module stands on (the
    // last employee's after a run); today from the run-time clock.
    static rtl::TDateTime NextRunDate(TAccrualDataModule& dataModule);

    void ComboBox2Change();
    void RadioButton2Click();
    void RadioButton3Click();
    void CheckBox1Click();
    void btnOKClick();

    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;  // "Every" a month and day
    ui::PictureEdit* MaskEdit1 = nullptr;
    QRadioButton* RadioButton3 = nullptr;  // "Every " an interval
    ui::ComboBox* ComboBox1 = nullptr;
    ui::ComboBox* ComboBox2 = nullptr;
    ui::DateTimePicker* DateTimePicker1 = nullptr;
    ui::DateTimePicker* DateTimePicker2 = nullptr;  // "At"
    QCheckBox* CheckBox1 = nullptr;                 // "Apply Schedule"
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void FormActivate() override;

private:
    void EnableChoice(bool everyDate);

    TAccrualDataModule& dm_;
};

}  // namespace accruals
