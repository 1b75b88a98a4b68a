// TfrmAccruals: the accrual manager's main window, its frame and the members the rest of the program reads
// (AccrualFrame). The frame holds the menu, the four-page notebook, the recalculation commands, the selected
// policy and pay code, the global carry-over combo, the balance pay-code view with its filter, the rule
// panel's add-rule commands and the progress bar; the pages fill in around them.
//
// The employee list, the balance grid and the global carry-over combo are data-aware: they follow the data
// module's working set, its linked balances and the current pay-code row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accruals/engine/AccrualFrame.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ui {
class CheckListBox;
class TDBComboBox;
class TDBGrid;
class MainMenu;
class MenuItem;
class PageControl;
class PopupMenu;
class ProgressBar;
}  // namespace ui

namespace accruals {

class AccrualProgram;
class TAccrualDataModule;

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
    // The program's row of sch_rptsel: the next unattended run.
    void RequestNextRecalc(rtl::TDateTime startTime, rtl::TDateTime nextDate);
    // The unattended recalculation of the first activation; ends the application.
    void RunUnattendedRecalculation();
    // The unattended run's end: writer flag released (by its holder), exit status noted, message loop ended.
    void EndUnattendedRun(int exitStatus);
    // "&Options": the options window, modal.
    void Options1Click();
    // "&Printer Setup": the system's printer dialog.
    void PrinterSetup1Click();
    // The Help menu: the help file and the Windows help command of each item; "&About HorAccrual".
    void HelpCommandClick(const std::string& helpFile, unsigned command, long data);
    void About1Click();
    // Routines of the pages that start-up and activation call; each page fills in its own.
    void OpenEmployeeTables();          // employee page: its tables opened, the hire date greyed
    void ShowPrevCalcDate();            // employee page: the current employee's last calculation date
    void BuildPayCodeLists();           // employee page: both pay-code lists from PAY_CODE, all checked
    void SetEmployeeListTitles();       // employee page: the employee list's column titles
    void FillDuplicatePayCodeBoxes();   // policy page: FillNonWorkedPayCodes into the first of the five
                                        // duplicate-pay-code boxes, CopyComboItems into the other four
    void LoadtvPolicy();                // policy page: the policy tree
    void SettvBitMaps();                // policy page: the tree's pictures
    void OvcNotebook1Click();           // policy page: the notebook's enabling rules for the current page
    void ResetPolicyPanels();           // policy page: options panel to the front, option and rule panels disabled
    void PolicyMaintenance1Click();     // "&Policy Maintenance": administrator password, then the policy page
    void LoadTechSupportComboBoxes();   // technical-support page: the table lists
    void TechnicalSupport1Click();      // "&Technical Support": shows or hides the technical-support page
    void CheckAccrualSettings1Click();  // "&Check Accrual Settings": the settings checker

private:
    void BuildMenu();
    QWidget* BuildEmployeePage();
    QWidget* BuildPolicyPage();
    void SetAddRuleCommandsEnabled(bool enabled);

    TAccrualDataModule& dm_;
    bool unattendedRun_ = false;
    std::string accrualDataFolder_;
    std::vector<std::string> restrictionList_;
    std::string policyType_;

    // ---- Start-up and activation.
    // The working set, the log prefix, the first activation's entries and caption; true when the policy
    // setup is complete.
    bool PrepareActivation(bool first);
    AccrualProgram* program_ = nullptr;
    bool firstActivation_ = true;
};

}  // namespace accruals
