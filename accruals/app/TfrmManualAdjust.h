// TfrmManualAdjust ("Manually adjust accruals"): the working set's employees with the current employee's
// policy and balances; the balances follow the window's own pay-code view (copied from the main window when
// the window opens); "&Edit Hours" opens TdlgEditHours on the current balance, "&Delete Paycode" deletes it.
// AddMissingBalances gives the current employee a zero balance for every pay code of the policy lacking one;
// it uses no state of the window.
#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class CheckListBox;
class TDBEdit;
class TDBGrid;
class TDBNavigator;
}  // namespace ui

namespace accruals {

class AcrlLibHost;
class TAccrualDataModule;

class TfrmManualAdjust : public ui::TForm {
    Q_OBJECT
public:
    // mainView: the main window's "Filtered Paycode View", copied when the window opens.
    TfrmManualAdjust(TAccrualDataModule& dataModule, AcrlLibHost& host, const ui::CheckListBox& mainView,
                     QWidget* owner = nullptr);
    ~TfrmManualAdjust() override;

    // Works on the current employee of the working set.
    static void AddMissingBalances(TAccrualDataModule& dataModule, AcrlLibHost& host);

    void clbPaycodeViewClickCheck();
    void btnEditHoursClick();
    void btnDeletePaycodeClick();
    void btnPickEmployeeClick();
    void SortBy(const char* indexName);

    ui::TDBNavigator* navEmployees = nullptr;
    ui::TDBGrid* grdEmployees = nullptr;
    QPushButton* btnEmpNo = nullptr;
    QPushButton* btnLastName = nullptr;
    QPushButton* btnFirstName = nullptr;
    QPushButton* btnPickEmployee = nullptr;
    ui::TDBEdit* edtPolicy = nullptr;  // "Employee's Policy "
    ui::TDBGrid* grdBalances = nullptr;
    ui::CheckListBox* clbPaycodeView = nullptr;
    QPushButton* btnEditHours = nullptr;
    QPushButton* btnDeletePaycode = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void FormShow() override;

private:
    TAccrualDataModule& dm_;
    AcrlLibHost& host_;
    const ui::CheckListBox& mainView_;
};

}  // namespace accruals
