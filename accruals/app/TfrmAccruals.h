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
class ProgressBar;
}  // namespace ui

namespace accruals {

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
    // What "&Check Accrual Settings" works with: the program's log window and the accrual library's host
    // (start-up sets both once it has created them; neither is owned).
    void SetSettingsCheckerServices(TfrmAcrlLogs* logs, AcrlLibHost* host);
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

    // ---- Technical-support pages and the settings checker
    QWidget* BuildTechnicalPage();
    QWidget* BuildDebuggingPage();
    void BindTable(const QComboBox& chosen, ui::TDBGrid& grid, ui::TDBNavigator& navigator);
    TfrmAcrlLogs* checkerLogs_ = nullptr;
    AcrlLibHost* checkerHost_ = nullptr;
    // Data sources made for table components that have none on the data module, one per component.
    std::vector<std::unique_ptr<db::TDataSource>> ownSources_;
};

}  // namespace accruals
