// The pay-code dialog (form frmAdvSchOperation, caption "Paycodes"): one pay-code entry of an employee-day,
// a pay code with hours, optionally paid in advance. Add and Modify change the day object themselves;
// Hours only returns the entry. Every mode checks the hours against the employee's accrual balance.
#pragma once

#include <QWidget>

#include "platform/ui/Form.h"
#include "schedule/Schedule.h"

class QCheckBox;
class QPushButton;

namespace ui {
class ComboBox;
class DateTimePicker;
class PictureEdit;
}  // namespace ui

namespace schedule {

inline constexpr int kPayCodeAdd = 1;
inline constexpr int kPayCodeModify = 2;
inline constexpr int kPayCodeHours = 3;

class TfrmAdvSchOperation : public ui::TForm {
    Q_OBJECT

public:
    TfrmAdvSchOperation(QWidget* owner, TSchedule& day, int mode);

    int Mode() const { return mode_; }
    // The entry the dialog started from and, after OK, the one it built.
    TPayCodeEntry Entry;

    ui::ComboBox* cmbPayCode;
    ui::ComboBox* cmbZoneCode;
    ui::PictureEdit* mskHours;
    QCheckBox* chkPayInAdvance;
    ui::DateTimePicker* dtpPayDate;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    void btnOkClick();
    void chkPayInAdvanceClick();

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    TSchedule& day_;
    int mode_;
};

// Creates the dialog owned by owner for day in mode (1 Add, 2 Modify, 3 Hours), copies entry in, shows it
// modally, copies its entry back (also after Cancel), frees it and answers the modal result.
ui::TModalResult OpenPayCodeDialog(QWidget* owner, TSchedule& day, int mode, TPayCodeEntry& entry);

inline constexpr const char* kEnterValidHours = "Please enter valid hour amount";

}  // namespace schedule
