// TfrmAcrlCalc ("Accrual Calculations"): the calculation window and the driver of every recalculation. It
// walks the employees of the working set, checks each one's policy, dates and hire date, runs one engine per
// pay code of the employee's policy, records the employee's previous-calculation date and copies the policy's
// benefit pay codes into the employee master. Three panels share the window: the options (employees, types,
// dates), the calendar of the starting date, and the status of a run in progress.
//
// The employees' calculations commit in groups (AcrlCommitGroup): the engines join the group's transaction,
// so many writes of several employees commit once, and an employee whose calculation fails leaves no
// half-written rows while the employees before it in its group are kept.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;
class QWidget;

namespace ui {
class MonthCalendar;
class PictureEdit;
class ProgressBar;
class StatusBar;
class TDBGrid;
class TDBNavigator;
class Timer;
}  // namespace ui

namespace accruals {

class AcrlCalcRun;
class AcrlPolicyPayCodes;

class TfrmAcrlCalc : public ui::TForm {
    Q_OBJECT
public:
    // The run state outlives the window; it forwards the engines to this window while it exists.
    explicit TfrmAcrlCalc(AcrlCalcRun& run, QWidget* owner = nullptr);
    ~TfrmAcrlCalc() override;

    // Two of the three ways into the driver (the unattended run presets its own window): "&Recalculate"
    // creates the window owned by the application, moves the working set to its first row and shows it
    // modally; "&Update Accruals To Today" creates it without showing it, checks "Update accruals to
    // &Today" and starts it. Both free the window afterwards; errors leave to the caller.
    static void Recalculate(AcrlCalcRun& run);
    static void UpdateAccrualsToToday(AcrlCalcRun& run);

    // Start: refuses without an employee type, else runs every employee and returns when all are done or
    // Stop was pressed. Engine and table errors leave to the caller after the employee's changes are
    // rolled back.
    void btnGoClick();
    void DoAccrualCalculations();
    // False (with its log entry) for an employee of the type not chosen.
    bool EmployeeTypeSelected(const std::string& name);
    void ProcessEmployee();
    void UpdateEmpPrevCalcDate(const std::string& empNo, rtl::TDateTime end);
    void UpdateEmpMasterPayCodes();
    std::string GetPolicyType(const std::string& policy);
    void UpdateCurrentCalcDateDisplay(const std::string& text);
    void ShowCurrentPayCode(const std::string& payCode);
    void ShowElapsedTime();

    // The elapsed time since the run's start as "hh:mm:ss", and a refresh of the main window.
    void Timer1Timer();
    void btnStopClick();

    // The employee-type boxes and the "EMPLOYEE" option.
    void LoadEmployeeTypeOption();
    void SaveEmployeeTypeOption();

    // Options panel commands.
    void sbEmpNoClick();
    void sbLastNameClick();
    void sbFirstNameClick();
    void btnPickEmployeeClick();
    void btnCancelFilterClick();
    // The calendar of the starting date.
    void btnCalendarClick();
    void Calendar1Change();
    void Calendar1DblClick();
    void CloseCalendar();

    // The starting date field's date (0 when it holds no valid date) and setting it.
    rtl::TDateTime StartingDate() const;
    void SetStartingDate(rtl::TDateTime date);

    // Panels.
    QWidget* pnlOptions = nullptr;
    QWidget* pnlCalendar = nullptr;
    QWidget* pnlStatus = nullptr;

    // Options panel.
    ui::TDBGrid* grdEmployees = nullptr;
    ui::TDBNavigator* DBNavigator1 = nullptr;
    QPushButton* sbEmpNo = nullptr;
    QPushButton* sbLastName = nullptr;
    QPushButton* sbFirstName = nullptr;
    QPushButton* btnPickEmployee = nullptr;
    QPushButton* btnCancelFilter = nullptr;
    QCheckBox* chkActive = nullptr;
    QCheckBox* chkInactive = nullptr;
    QGroupBox* pnlDates = nullptr;
    QRadioButton* rbFromDateToDate = nullptr;
    ui::PictureEdit* ovcStartingDate = nullptr;
    QPushButton* btnCalendar = nullptr;
    QRadioButton* rbUpdateToToday = nullptr;
    QPushButton* btnGo = nullptr;
    QPushButton* btnCancel = nullptr;

    // Calendar panel.
    ui::MonthCalendar* Calendar1 = nullptr;

    // Status panel.
    QLineEdit* edtCurrentEmployee = nullptr;
    QLineEdit* edtEmployeePolicy = nullptr;
    QLineEdit* edtCurrentCalcDate = nullptr;
    QLineEdit* edtCurrentPayCode = nullptr;
    QLineEdit* edtElapsedTime = nullptr;
    ui::ProgressBar* prbCalculation = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnClose = nullptr;

    ui::StatusBar* StatusBar1 = nullptr;
    ui::Timer* Timer1 = nullptr;

protected:
    void FormShow() override;
    void FormActivate() override;
    void showEvent(QShowEvent* event) override;

private:
    void BringToFront(QWidget* panel);
    // The pay codes of the policies, read through the window's own cursor (opened at the first use).
    AcrlPolicyPayCodes& PolicyPayCodes();
    // The engine chosen for the employee's pay code runs it.
    void CalculatePayCode(const std::string& empNo, const std::string& policy, const std::string& payCode);
    // The reference date of the first pay code (in key order) of the employee's own policy; false when the
    // policy has no pay code.
    bool PayCodeReferenceDate(const std::string& policy, rtl::TDateTime now, rtl::TDateTime& reference);
    // "&From" checked with a starting date that is no date: the run-time layer's message, the date field
    // focused, and false (no run starts).
    bool StartingDateValid();
    void SetHint(const std::string& text);
    void FilterWorkingSet(int employeeOption);
    // The day kept back from the date box, set now.
    void ShowPendingDate();

    // The least time between two days set into the date box: a few a second, what a person can read.
    static constexpr uint32_t kDateInterval = 250;

    AcrlCalcRun& run_;
    std::unique_ptr<AcrlPolicyPayCodes> policyPayCodes_;
    QStackedLayout* panels_ = nullptr;
    bool shown_ = false;                      // the employee-type boxes follow "EMPLOYEE" only once the window is shown
    std::optional<uint32_t> dateSetAt_;       // the tick count of the date box's last setText
    std::optional<std::string> pendingDate_;  // the latest day the date box did not take yet
};

}  // namespace accruals
