// The two dialogs of one inactive period: TfrmAddInactiveEmp ("Add Interval"), whose dates start at today
// and whose "&Save" inserts a period for the current employee, and TfrmEditInactiveEmp ("Edit Inactive
// Interval"), which loads the current period and saves it in place. Both refuse an end date before the start
// date and write nothing on "&Cancel".
#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace ui {
class DateTimePicker;
}

namespace accruals {

class TAccrualDataModule;

class TfrmInactiveInterval : public ui::TForm {
    Q_OBJECT
public:
    ~TfrmInactiveInterval() override;

    void btnSaveClick();

    ui::DateTimePicker* dtpStartDate = nullptr;
    ui::DateTimePicker* dtpEndDate = nullptr;
    QLineEdit* edtComment = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    TfrmInactiveInterval(TAccrualDataModule& dataModule, const char* className, const char* caption, QWidget* owner);
    // Puts the period table into insert or edit state for the save.
    virtual void StartWrite() = 0;

    TAccrualDataModule& dm_;
};

class TfrmAddInactiveEmp : public TfrmInactiveInterval {
    Q_OBJECT
public:
    explicit TfrmAddInactiveEmp(TAccrualDataModule& dataModule, QWidget* owner = nullptr);

protected:
    void StartWrite() override;
};

class TfrmEditInactiveEmp : public TfrmInactiveInterval {
    Q_OBJECT
public:
    explicit TfrmEditInactiveEmp(TAccrualDataModule& dataModule, QWidget* owner = nullptr);

protected:
    void FormShow() override;
    void StartWrite() override;
};

}  // namespace accruals
