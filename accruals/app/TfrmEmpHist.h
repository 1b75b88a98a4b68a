// TfrmEmpHist ("Employee History"): the current employee of the working set with hire date, effective date
// and last calculation, a navigator through the working set, and the employee's history rows in one of three
// panels (awarded and unawarded, only awarded, only unawarded) restricted by the window's pay-code view and
// by the kind of rows (all, accrued "SYSADD", taken "SYSSUB"). Each activation takes the main window's
// pay-code ticks again, re-applies the filters and shows the first panel. "&Print", enabled only while the
// filtered history holds a row, runs the history report over the rows the window shows in a maximized preview
// owned by the window.
#pragma once

#include <memory>

#include "accruals/app/AcrlPaycodeFilters.h"
#include "platform/ui/Form.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace report {
class TCrpe;
}

namespace ui {
class CheckListBox;
class TDBEdit;
class TDBGrid;
class TDBNavigator;
class TDBText;
}  // namespace ui

namespace accruals {

class TAccrualDataModule;

class TfrmEmpHist : public ui::TForm {
    Q_OBJECT
public:
    // mainView: the main window's "Filtered Paycode View", copied on every activation.
    TfrmEmpHist(TAccrualDataModule& dataModule, const ui::CheckListBox& mainView, QWidget* owner = nullptr);
    ~TfrmEmpHist() override;

    // The balance and history filters from the ticks and the kind of rows.
    void clbPaycodeViewClickCheck();
    // "What to show" (rgShowWhich): 0 awarded and unawarded, 1 only awarded, 2 only unawarded.
    void ShowPanel(int which);
    int ShownPanel() const;
    HistoryKind Kind() const;
    // After a move to another employee: positions ACCRUAL_PREVIOUS by key and re-evaluates "&Print".
    void EmployeeChanged();
    void UpdatePrintEnabled();
    // "&Print": copies the shown rows into the report's work tables and runs the history report; a failure
    // shows "Unexpected error in HISTORY Module." and the window stays open.
    void btnPrintClick();

    report::TCrpe& Crpe1() { return *crpe_; }

    ui::TDBText* lblEmpNo = nullptr;
    ui::TDBText* lblShtName = nullptr;
    ui::TDBEdit* edtHireDate = nullptr;
    ui::TDBEdit* edtEffectiveDate = nullptr;
    ui::TDBEdit* edtBalancesAsOf = nullptr;  // "Balances as of : "
    ui::TDBNavigator* navEmployees = nullptr;
    QGroupBox* rgShowWhich = nullptr;
    QRadioButton* rbAwardedAndUnawarded = nullptr;
    QRadioButton* rbOnlyAwarded = nullptr;
    QRadioButton* rbOnlyUnawarded = nullptr;
    QGroupBox* rgAccrualDeccrual = nullptr;
    QRadioButton* rbAccruedAndTaken = nullptr;
    QRadioButton* rbOnlyAccrued = nullptr;
    QRadioButton* rbOnlyTaken = nullptr;
    ui::TDBGrid* grdAll = nullptr;
    ui::TDBGrid* grdAwarded = nullptr;
    ui::TDBGrid* grdUnawarded = nullptr;
    ui::CheckListBox* clbPaycodeView = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void FormActivate() override;

private:
    void PrintHistory();

    TAccrualDataModule& dm_;
    const ui::CheckListBox& mainView_;
    std::unique_ptr<report::TCrpe> crpe_;
};

}  // namespace accruals
