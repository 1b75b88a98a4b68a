// TdlgEditHours ("Enter new hours for this paycode"): changes the current balance row of the data module's
// balances by an amount added or subtracted, checks the result against the pay code's negative-balance
// settings in the employee's policy, posts it and writes the USEREDIT history row and the log entries. The
// row is edited and posted by "Update" alone: while the user types, the new value is only shown, so no way
// of leaving the dialog or the window can post a half-typed amount.
// Created, shown modally and freed by the manual-adjust window on its current balance row.
#pragma once

#include <string>

#include "accruals/app/AcrlManualEdit.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace accruals {

class AcrlLibHost;
class TAccrualDataModule;

class TdlgEditHours : public ui::TForm {
    Q_OBJECT
public:
    // policy: the employee's policy as the manual-adjust window shows it.
    TdlgEditHours(TAccrualDataModule& dataModule, AcrlLibHost& host, std::string policy, QWidget* owner = nullptr);
    ~TdlgEditHours() override;

    // Every change of the amount or the operation.
    void Recompute();
    void btnUpdateClick();
    void btnCancelClick();
    // The pay code's negative-balance settings in the employee's policy allow the new balance.
    bool BalanceAllowed(double newBalance, NegativeBalanceRule& rule);

    QLineEdit* edtPaycode = nullptr;         // "Paycode"
    QLineEdit* edtOldHours = nullptr;        // "Hours (old value)"
    QLineEdit* edtNewHours = nullptr;        // "Hours (new value)"
    QLineEdit* edtAmount = nullptr;          // "Amount"
    QComboBox* cmbOperation = nullptr;       // "Operation"
    QLineEdit* edtComment = nullptr;         // "Comment"
    QCheckBox* chkInitialBalance = nullptr;  // "Initial Balance"
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void FormShow() override;

private:
    HoursOperation Operation() const;
    // The balance the amount gives; false when the amount is no number as a whole, or the amount or the
    // balance lies beyond what a balance holds.
    bool NewValue(double& newBalance) const;
    void WriteHistory(double newBalance);

    TAccrualDataModule& dm_;
    AcrlLibHost& host_;
    std::string policy_;
    std::string payCode_;
    std::string oldText_;
    double oldBalance_ = 0;
};

}  // namespace accruals
