// TfrmAccruals: the accrual manager's main window, its frame and the members the rest of the program reads
// (AccrualFrame). The frame holds the menu, the four-page notebook, the recalculation commands, the selected
// policy and pay code, the global carry-over combo, the balance pay-code view with its filter, the rule
// panel's add-rule commands and the progress bar; the pages fill in around them.
//
// The employee list, the balance grid and the global carry-over combo are data-aware: they follow the data
// module's working set, its linked balances and the current pay-code row.
#pragma once

#include <QIcon>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accruals/app/AcrlPolicyPageRules.h"
#include "accruals/app/AcrlPolicyRows.h"
#include "accruals/engine/AccrualFrame.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/policydialogs/PolicyDialogServices.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;
class QWidget;
class QRect;
class QString;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class TDataSource;
}

namespace ui {
class CheckListBox;
class TDBComboBox;
class TDBGrid;
class TDBNavigator;
class MainMenu;
class MenuItem;
class PageControl;
class PopupMenu;
class Canvas;
class ListView;
class TColumn;
class StatusBar;
class TDBCheckBox;
class TDBEdit;
class ProgressBar;
class UpDown;
class Timer;
}  // namespace ui

namespace accruals {

class AccrualProgram;
class AcrlDateCalendar;
class AcrlLibHost;
class TAccrualDataModule;
class TfrmAcrlLogs;

class TfrmAccruals : public ui::TForm, public AccrualFrame {
    Q_OBJECT
public:
    // The data module must outlive the window: its controls follow the module's data sources, and the
    // module's record rules reach the window until it is destroyed.
    explicit TfrmAccruals(TAccrualDataModule& dataModule, QWidget* owner = nullptr);
    ~TfrmAccruals() override;

    // AccrualFrame.
    bool UnattendedRun() const override { return unattendedRun_; }
    std::string AccrualDataFolder() const override { return accrualDataFolder_; }
    std::vector<std::string>& RestrictionList() override { return restrictionList_; }
    std::string SelectedPolicy() const override;
    std::string SelectedPayCode() const override;
    std::string GlobalCarryOverDateText() const override;
    void SetWritable(bool writable) override;
    bool IsReadOnlyCaption() const override;
    void EnableRecalculate(bool enabled) override;
    void ShowPaycodeRules(const std::string& policy, const std::string& payCode) override;
    void CheckBox3Click() override;
    void ShowCalculationProgress(bool visible, int position) override;
    std::string GetEmployeeFilter() const override { return ""; }
    // The holder asks the writer flag's lock (AcrlOptions::CheckWriterLock); once lost, or while the server is
    // out of reach, the window is read-only, says why and logs each change. Also asked every
    // kWriterLockCheckMs by a timer of an interactive start.
    bool WriterLockHeld(std::string& why) override;
    static constexpr int kWriterLockCheckMs = 30000;

    // What the pages use of the program around them (neither is owned; start-up sets both): the accrual
    // library's host (log entries, options, hours format) and the log window ("View &Logs", the log prefix,
    // the settings checker). Without a host the employee page logs nothing and its balance windows and the
    // settings checker do not open, and the policy page works through a host of its own over the data module.
    void SetServices(AcrlLibHost* host, TfrmAcrlLogs* logs);

    // Set by start-up.
    void SetUnattendedRun(bool value) { unattendedRun_ = value; }
    void SetAccrualDataFolder(const std::string& folder) { accrualDataFolder_ = folder; }

    // The balance filter over the checked pay codes of clbPaycodeView.
    void clbPaycodeViewClickCheck();
    // Remembers the type of the policy whose rules are shown.
    void SetPolicyType(const std::string& type) { policyType_ = type; }
    const std::string& PolicyType() const { return policyType_; }

    // The date of the program file in the short date format, as the caption shows it.
    static std::string ProgramFileDate();

    // Controls, by their names.
    ui::PageControl* nbMain = nullptr;
    QWidget* pgEmployee = nullptr;
    QWidget* pgPolicy = nullptr;
    QWidget* pgTechnical = nullptr;
    QWidget* pgDebugging = nullptr;
    QPushButton* btnRecalculate = nullptr;
    QPushButton* btnChangePolicy = nullptr;
    QPushButton* btnManualAdjust = nullptr;
    QPushButton* btnGlobalAssign = nullptr;
    QLineEdit* edtEffectiveDate = nullptr;
    QPushButton* btnEffectiveDateCalendar = nullptr;
    ui::TDBGrid* grdEmployees = nullptr;
    ui::CheckListBox* clbPaycodeView = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    ui::TDBGrid* grdBalances = nullptr;
    QLineEdit* edtPolicy = nullptr;
    QLineEdit* edtPayCode = nullptr;
    ui::TDBComboBox* dbcmbGlobalCarryOverDate = nullptr;
    QPushButton* btnAddRule = nullptr;  // "Add paycode accrual rule"
    QLineEdit* edtLumpSumDate = nullptr;
    QGroupBox* rgAwardingStrategy = nullptr;
    QRadioButton* rbAwardStart = nullptr;
    QRadioButton* rbAwardEnd = nullptr;
    QRadioButton* rbAwardOn = nullptr;  // the third choice, present only for hours-worked policies
    QGroupBox* gbPolicyDates = nullptr;
    QGroupBox* rgAwardInUnits = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    ui::ProgressBar* prbCalcutation = nullptr;
    QLabel* pnlUpdating = nullptr;

    std::unique_ptr<ui::MainMenu> MainMenu1;
    std::unique_ptr<ui::PopupMenu> pmRules;
    ui::MenuItem* CheckAccrualSettings1 = nullptr;
    ui::MenuItem* Options1 = nullptr;
    ui::MenuItem* Schedule1 = nullptr;
    ui::MenuItem* AddpaycodeRule1 = nullptr;
    ui::MenuItem* PolicyMaintenance1 = nullptr;
    ui::MenuItem* TechnicalSupport1 = nullptr;
    ui::MenuItem* InactiveEmployeeInfo1 = nullptr;
    ui::MenuItem* RecalculateAccruals1 = nullptr;
    ui::MenuItem* AddRule1 = nullptr;

    // ---- Technical-support pages and the settings checker
    // File "&Check Accrual Settings": the first page, then the settings checker, modal.
    void CheckAccrualSettings1Click();
    // View "&Technical Support" and the hidden pop-up's "Hide Debugging Page": toggle their pages.
    void TechnicalSupport1Click();
    void HideDebuggingPage1Click();
    // Refills both table lists with the data module's table names (every activation).
    void LoadTechSupportComboBoxes();
    // OK on the password panel.
    void btnPasswordOKClick();
    // The chosen table of the upper or lower half.
    void cbMasterChange();
    void cbDetailChange();

    QStackedWidget* pnlTechSupport = nullptr;  // the password and tools panels, one in front of the other
    QWidget* pnlPassword = nullptr;
    QLineEdit* edtPassword = nullptr;
    QPushButton* btnPasswordOK = nullptr;
    QWidget* pnlTools = nullptr;
    ui::PageControl* nbTools = nullptr;
    QComboBox* cbMaster = nullptr;
    QComboBox* cbDetail = nullptr;
    ui::TDBGrid* grdMaster = nullptr;
    ui::TDBGrid* grdDetail = nullptr;
    ui::TDBNavigator* navMaster = nullptr;
    ui::TDBNavigator* navDetail = nullptr;
    std::vector<QCheckBox*> chkZipTables;  // the "Tables" boxes, "Select All" last
    QLineEdit* edtZipFilename = nullptr;
    QPlainTextEdit* memOtherFiles = nullptr;
    QGroupBox* rgLogFiles = nullptr;
    std::unique_ptr<ui::PopupMenu> pmNotebook;
    ui::MenuItem* HideTechSupportPage1 = nullptr;
    ui::MenuItem* HideDebuggingPage1 = nullptr;

    // ---- Employee page ----
    // Start-up: opens the employee-side tables (working set, EMP_MASTER, the balances twice, the employee's
    // policy, the last calculation, the inactive periods) and greys the hire-date field.
    void OpenEmployeeTables();
    // Activation: both pay-code lists get every PayCode of PAY_CODE once, all checked. The balance filter is
    // not applied again.
    void FillPaycodeLists();
    // Positions ACCRUAL_PREVIOUS on the current employee; the employee list keeps its index.
    void ShowPrevCalcDate();
    // Re-reads the balances and, when open, the last-calculation row.
    void RefreshBalances();
    static void CopyCheckListBox(const ui::CheckListBox& source, ui::CheckListBox& dest);
    // The "By Policy" list's balance filter, and its "All paycodes" box.
    void FilterPolicyPaycodeView();
    void CheckBox4Click();
    // The sort buttons: the employee list's index, then the last calculation date.
    void SortEmployees(const std::string& indexName);
    // The "By Policy" tab: the policy names when it becomes current (the marked row stays where it was), the
    // choice of a policy, a row clicked or reached with a key. The employee list, and with it the balance
    // grid, follows the marked row whenever the tab becomes current and whenever the mark moves.
    void FillPolicyFilterNames();
    void cmbPolicyFilterChange();
    void grdPolicyEmployeesCellClick();
    void ByPolicyTabShown();
    // The employee list: a click, and a key pressed, typed or released.
    void grdEmployeesCellClick();
    void grdEmployeesKey();
    void btnEffectiveDateCalendarClick();
    // I 43000 for a date set through the date calendar.
    void LogNewDate(const std::string& fieldName, rtl::TDateTime date);
    void btnGlobalAssignClick();
    void btnChangePolicyClick();
    void btnManualAdjustClick();
    void btnViewHistoryClick();
    void btnReportsClick();
    void btnRecalculateClick();
    void btnPickEmployeeClick();
    void btnViewLogsClick();
    void RecalculateAccruals1Click();  // "&Update Accruals To Today"
    void InactiveEmployeeInfo1Click();
    // The calculation driver over the working set as the employee list is filtered: with the calculation
    // window shown ("&Recalculate") or preset to today and started without showing it ("&Update Accruals To
    // Today").
    virtual void RunAccrualCalculation(bool showWindow);

    ui::TDBNavigator* navEmployees = nullptr;
    ui::PageControl* pcEmployees = nullptr;
    QWidget* tsByEmployee = nullptr;
    QWidget* tsByPolicy = nullptr;
    QPushButton* btnSortEmpNo = nullptr;
    QPushButton* btnSortLastName = nullptr;
    QPushButton* btnSortFirstName = nullptr;
    ui::TDBEdit* edtLastUpdated = nullptr;
    ui::TDBEdit* edtHireDate = nullptr;
    ui::TDBEdit* edtEmpPolicy = nullptr;  // "Policy "
    QPushButton* btnViewHistory = nullptr;
    QPushButton* btnReports = nullptr;
    QPushButton* btnPickEmployee = nullptr;
    QPushButton* btnViewLogs = nullptr;
    QComboBox* cmbPolicyFilter = nullptr;  // "Select a policy name"
    ui::TDBGrid* grdPolicyEmployees = nullptr;
    ui::TDBGrid* grdPolicyBalances = nullptr;
    ui::CheckListBox* clbPolicyPaycodeView = nullptr;
    QCheckBox* CheckBox4 = nullptr;    // "All paycodes" of the "By Policy" tab
    QLabel* lblCalculating = nullptr;  // "Performing Accrual Calculation"
    AcrlDateCalendar* pnlCalendar = nullptr;
    ui::MenuItem* FindEmployee1 = nullptr;
    // Policy page: the policy tree, the policy and pay-code options, the rule panel and saving, deleting and
    // copying policies and pay codes, the administrator password.
    // Rebuilds the tree from ACCRUAL_POLICY and ACCRUAL_PAYCODES and sets its pictures.
    void LoadtvPolicy();
    void SettvBitMaps();
    // A node was selected (or none): selection texts, panels, options and the enabling rules.
    void tvPoliciesChange();
    // The enabling rules of the commands by the notebook's page and the tree's selection.
    void OvcNotebook1Click();
    void UpdatelvAppliedPaycodes();
    void UpdateAppliedHoursHint();
    void UpdateGlobalCarryOverControls();
    void FilterRuleAwardHours();
    void ShowRuleGrid(bool visible);
    // The hours-worked grid's interval (true) or no-interval layout.
    void SetRuleGridLayout(bool interval);
    // The title over RULEHoursAwarded in both grids: hours to award or percent of hours worked.
    void SetHoursAwardedTitles(bool hoursToAward);
    // The rule identifier of the current rule of the rules table.
    std::string CurrentRuleIdentifier();
    // "&Policy Maintenance": the administrator password, then the page.
    void PolicyMaintenance1Click();
    // Commands.
    void btnAddPaycodeClick();
    void btnAddPolicyClick();
    void DeletePolicyClick();
    void DeletePaycodeClick();
    void AddAppliedPayCodeClick();
    void DeleteAppliedPayCodeClick();
    void AddRuleClick();
    void EditRuleClick();
    void DeleteRuleClick();
    void RuleGridDblClick(const std::string& fieldName);
    void btnSaveClick();
    void ExpandTree(bool expand);
    void ExpandApplied(bool expand);
    // Dropping the node `dragged` on `target` (copy of a pay code to another policy).
    void tvPoliciesDragDrop(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
    void SetCopyTarget(const std::string& target) { copyTarget_ = target; }
    const std::string& GetCopyTarget() const { return copyTarget_; }
    void CopyRulesToPolicy(const std::string& policy, const std::string& payCode);
    void CopyAppliedPayCodesToPolicy(const std::string& policy, const std::string& payCode);
    // The dialogs the commands above open.
    void RunAddPolicyDialog();
    void RunAddPayCodeDialog();
    void RunAddAppliedPayCodeDialog();
    void RunPaycodesToDeductDialog();
    void RunPaidPayCodeDialog();
    void RunRuleGlobalCarryDialog();
    void RunAppliedHoursDialog();
    void RunAddRuleDialog();
    void RunEditRuleDialog();
    void RunAwardTableDialog();
    void RunRepeatDialog();
    // The date calendar's buttons (the calendar binds to the date fields).
    void btnStartDateCalendarClick();
    void btnTerminationDateCalendarClick();
    void btnUserStartDateCalendarClick();

    QTreeWidget* tvPolicies = nullptr;
    std::unique_ptr<ui::PopupMenu> pmPolicyTree;
    ui::MenuItem *AddPolicy1 = nullptr, *AddPayCode1 = nullptr, *DeletePolicy1 = nullptr, *DeletePaycode1 = nullptr,
                 *ExpandView1 = nullptr, *ContractView1 = nullptr, *PaycodestoDeduct1 = nullptr,
                 *Paynonusedpaycode1 = nullptr;
    ui::ListView* lvAppliedPaycodes = nullptr;
    std::unique_ptr<ui::PopupMenu> pmAppliedPaycodes;
    ui::MenuItem *AddAppliedPayCode1 = nullptr, *DeleteAppliedPayCode1 = nullptr, *ExpandView2 = nullptr,
                 *ContractView2 = nullptr;
    QPushButton *btnAddPaycode = nullptr, *btnAddPolicy = nullptr, *btnDeletePolicy = nullptr,
                *btnDeletePaycode = nullptr, *btnAddAppliedPaycode = nullptr, *btnDeleteAppliedPaycode = nullptr;
    ui::UpDown *udPolicies = nullptr, *udAppliedPaycodes = nullptr;
    QWidget *pnlTree = nullptr, *pnlApplied = nullptr;
    ui::StatusBar* sbPolicy = nullptr;
    QStackedWidget* nbOptions = nullptr;  // the policy and pay-code options panels, one in front
    QWidget *pnlPolicyOptions = nullptr, *pnlPaycodeOptions = nullptr;
    ui::TDBEdit *dbedtPolicyType = nullptr, *dbedtEffectiveDate = nullptr, *dbedtTerminationDate = nullptr;
    QPushButton *btnStartDateCalendar = nullptr, *btnTerminationDateCalendar = nullptr;
    QLineEdit* edtNever = nullptr;
    QCheckBox* chkNeverExpires = nullptr;
    ui::TDBComboBox *POLDupePayCode1 = nullptr, *POLDupePayCode2 = nullptr, *POLDupePayCode3 = nullptr,
                    *POLDupePayCode4 = nullptr, *POLDupePayCode5 = nullptr;
    QRadioButton* rbClearPaycodes = nullptr;
    QRadioButton *rbPartialHours = nullptr, *rbWholeHours = nullptr, *rbWholeDays = nullptr;
    ui::TDBCheckBox *chkAllowNegative = nullptr, *chkForfeitBonus = nullptr;
    ui::TDBEdit* dbedtMaxNegative = nullptr;
    QLabel* lblMaxNegative = nullptr;
    QLineEdit* edtOnlyPositive = nullptr;
    QComboBox* cmbRequirements = nullptr;
    QLabel *lblAppliedRequirements = nullptr, *lblAppliedPaycodes = nullptr;
    ui::TDBEdit *dbedtGlobCarryOverMMDD = nullptr, *dbedtGlobCarryOverHrs = nullptr;
    QLabel *lblEveryYearOnMMDD = nullptr, *lblOf = nullptr, *lblHours = nullptr, *lblEveryYearOnCombo = nullptr;
    QGroupBox* rgStartingDate = nullptr;
    QRadioButton *rbHireDate = nullptr, *rbEffectiveDate = nullptr, *rbUserDefined = nullptr;
    ui::TDBEdit* dbedtUserStartDate = nullptr;
    QPushButton* btnUserStartDateCalendar = nullptr;
    QGroupBox *rgRuleAwardType = nullptr, *rgGlobalCarryType = nullptr;
    QRadioButton *rbHoursToAward = nullptr, *rbPercentOfHours = nullptr, *rbForAllRules = nullptr,
                 *rbForEachRule = nullptr;
    QGroupBox *gbRules = nullptr, *gbHoursWorkedRules = nullptr, *gbTimeEmployedRules = nullptr;
    ui::TDBGrid *grdHoursWorkedRules = nullptr, *grdTimeEmployedRules = nullptr;
    QPushButton *btnEditRule = nullptr, *btnDeleteRule = nullptr, *btnSave = nullptr;
    ui::MenuItem *EditRule1 = nullptr, *DeleteRule1 = nullptr, *EditpaycodeRule1 = nullptr,
                 *DeletepaycodeRule1 = nullptr, *RuleGlobalCarry1 = nullptr, *AppliedHourstocompute1 = nullptr;
    bool IntervalLayout() const { return intervalLayout_; }
    // Enables or disables every control of a panel (pnlPolicyOptions, pnlPaycodeOptions, gbRules).
    void SetPanelControlsEnabled(QWidget* panel, bool enabled);
    // The applied-hours labels show black (complete) or green.
    bool AppliedHoursHintComplete() const { return appliedHoursHintComplete_; }

    // ---- Start-up and activation: the program's creation, first show, activation and close, the
    // ---- registry check, the unattended recalculation and the next run's request (TfrmAccrualsStartup.cpp).
    // The main window of the running program: it reaches the program's objects (options, log, library,
    // calculation driver) through `program`, which must outlive it.
    TfrmAccruals(AccrualProgram& program, QWidget* owner = nullptr);
    AccrualProgram* Program() const { return program_; }
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void FormClose(ui::TCloseAction& action) override;
    // Reads AccrualDataFolder from the alias HorAccruals, or shows the fatal message and raises EAccrualsEnd.
    void CheckRegistry();
    // The application's activation: the read-only check while "SEMAPHORE" reads 0.
    void ApplicationActivate();
    // An interactive run whose database server cannot be reached (status 20) at an activation: one box says
    // so with the error (the service and the reason), and the window closes; later activations do nothing.
    // False for any other error, which goes its usual way.
    bool ClosesForLostServer(const std::exception& error);
    // The program's row of sch_rptsel: the next unattended run.
    void RequestNextRecalc(rtl::TDateTime startTime, rtl::TDateTime nextDate);
    // The unattended recalculation of the first activation; ends the application.
    void RunUnattendedRecalculation();
    // Ends the unattended run with its status: releases the writer flag (saying so when that fails) and, for
    // a run that did not succeed, writes the E line `code` `text` to the log and standard error (code 0: the
    // log line has been written already).
    void EndUnattendedRun(int exitStatus, int code = 0, const std::string& text = {});
    // The main window's hint says why it is read-only (the writer flag, the user's rights), or nothing.
    void ShowReadOnlyReason();
    // "&Options": the options window, modal.
    void Options1Click();
    // "&Printer Setup": the system's printer dialog; a confirmed choice becomes the printer of the reports.
    void PrinterSetup1Click();
    // The printer chosen in "&Printer Setup" ("" while none was chosen): the report dialog prints there.
    const std::string& ReportPrinter() const { return reportPrinter_; }
    // The Help menu: the help file and the Windows help command of each item; "&About HorAccrual".
    void HelpCommandClick(const std::string& helpFile, unsigned command, long data);
    void About1Click();
    // Policy-page routines that start-up and activation call.
    void FillDuplicatePayCodeBoxes();  // FillNonWorkedPayCodes into the first of the five duplicate-pay-code boxes,
                                       // CopyComboItems into the other four
    void ResetPolicyPanels();          // options panel to the front, option and rule panels disabled

private:
    ui::Timer* writerLockTimer_ = nullptr;
    bool serverLost_ = false;  // closing after the database server could not be reached
    void BuildMenu();
    QWidget* BuildEmployeePage();
    QWidget* BuildPolicyPage();
    void SetAddRuleCommandsEnabled(bool enabled);

    TAccrualDataModule& dm_;
    bool unattendedRun_ = false;
    std::string accrualDataFolder_;
    std::vector<std::string> restrictionList_;
    std::string policyType_;
    std::string reportPrinter_;

    // ---- Technical-support pages and the settings checker
    QWidget* BuildTechnicalPage();
    QWidget* BuildDebuggingPage();
    void BindTable(const QComboBox& chosen, ui::TDBGrid& grid, ui::TDBNavigator& navigator);
    // Data sources made for table components that have none on the data module, one per component.
    std::vector<std::unique_ptr<db::TDataSource>> ownSources_;

    // Employee page.
    // Runs a dialog of a page; an exception shows "Unexpected error in <module> Module.".
    void RunModule(const char* module, const std::function<void()>& run);
    void SetLogPrefix(const std::string& prefix);
    void AddLogEntry(char kind, int code, const std::string& text);
    AcrlLibHost* libHost_ = nullptr;
    TfrmAcrlLogs* logs_ = nullptr;

    // ---- Start-up and activation.
    // The working set, the log prefix, the first activation's entries and caption; true when the policy
    // setup is complete.
    bool PrepareActivation(bool first);
    AccrualProgram* program_ = nullptr;
    bool firstActivation_ = true;

    // Policy page.
    AcrlLib& PolicyLib();
    PolicyDialogServices PolicyServices();
    RuleDialogHooks RuleHooks();
    AcrlPolicyRows& PolicyRows();
    TreeSelection CurrentSelection() const;
    void ConnectPolicyPage();
    void ShowPolicyNode(QTreeWidgetItem* node);
    // False when the pay code's row is missing (both panels then stay disabled).
    bool ShowPayCodeNode(QTreeWidgetItem* node);
    void rgAwardInUnitsClick();
    void chkNeverExpiresClick();
    void DupePayCodeChange(ui::TDBComboBox* box);
    void rbClearPaycodesClick();
    void rgAwardingStrategyClick();
    void rgStartingDateClick();
    void chkAllowNegativeClick();
    void rgRuleAwardTypeClick();
    void rgGlobalCarryTypeClick();
    std::vector<std::string> AppliedListItems() const;
    QWidget* BuildPolicyOptionsPanel();
    QWidget* BuildPaycodeOptionsPanel();
    QWidget* BuildRulePanel();
    void PaintRuleCell(ui::Canvas& canvas, const QRect& rect, ui::TColumn& column, const QString& text);

    std::unique_ptr<AcrlLibHost> ownLibHost_;
    AcrlLibHost* policyLibHost_ = nullptr;  // libHost_, or ownLibHost_ when start-up gave none
    std::unique_ptr<AcrlLib> policyLib_;
    std::unique_ptr<AcrlPolicyRows> policyRows_;
    std::string copyTarget_;
    bool appliedHoursHintComplete_ = false;
    bool intervalLayout_ = true;  // the hours-worked grid's layout
    std::vector<QIcon> treeImages_;
};

}  // namespace accruals
