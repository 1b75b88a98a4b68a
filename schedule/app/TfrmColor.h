// The colour dialog (caption "Color Settings..."): the four text colours of the schedule grid's day cells,
// each chosen among the sixteen named colours. OK writes them to VM3370.INI [Colors]; Cancel writes nothing.
#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace ui {
class ColorComboBox;
}

namespace schedule {

class TfrmColor : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmColor(QWidget* owner = nullptr);

    QLabel* lblRegular;
    QLabel* lblScheduledTimeOff;
    QLabel* lblHoliday;
    QLabel* lblMultipleSchedules;
    ui::ColorComboBox* cmbRegularColor;
    ui::ColorComboBox* cmbScheduledTimeOffColor;
    ui::ColorComboBox* cmbHolidayColor;
    ui::ColorComboBox* cmbMultpleSchedulesColor;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    void btnOkClick();
    void btnCancelClick();

protected:
    void FormCreate() override;
};

}  // namespace schedule
