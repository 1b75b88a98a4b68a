/*
 * Builds the main window's frame (menu, four-page notebook, "Updating" label) and implements the
 * AccrualFrame members over its controls. The constructor registers the window with the data
 * module, and the destructor unregisters it, so the module reaches the window only while it
 * exists. The remaining methods read selections from controls and rebuild the caption with the
 * program file's date and a read-only mark. They also enable command groups, set up the rule panel
 * by policy type and filter the balances by the checked pay codes. They dereference controls
 * created by the page builders the constructor calls, so they need a fully constructed window.
 */
#include "accruals/app/TfrmAccruals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>
#include <tuple>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlBalanceFilter.h"
#include "platform/db/FilterQuote.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/ProgressBar.h"
#include "platform/ui/dbcontrols/TDBComboBox.h"
#include "platform/ui/dbcontrols/TDBGrid.h"

namespace accruals {
namespace {

constexpr const char* kCaption = "Horalis Accruals";
// IsReadOnlyCaption recognises a read-only window by the "READ" this mark adds.
constexpr const char* kReadOnlyMark = " ( READ ONLY )";

}  // namespace

TfrmAccruals::TfrmAccruals(TAccrualDataModule& dataModule, QWidget* owner) : ui::TForm(owner), dm_(dataModule) {
    SetClassName("TfrmAccruals");
    SetCaption(kCaption);
    SetBorderStyle(ui::bsSingle);
    setFixedSize(630, 546);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    BuildMenu();
    // The menu bar goes into the layout, above the notebook.
    layout->setMenuBar(MainMenu1->Bar());

    nbMain = new ui::PageControl(this);
    pgEmployee = BuildEmployeePage();
    nbMain->addTab(pgEmployee, "Employee &Maintenance");
    pgPolicy = BuildPolicyPage();
    nbMain->addTab(pgPolicy, "&Policy Maintenance");
    pgTechnical = BuildTechnicalPage();
    nbMain->addTab(pgTechnical, "&Technical Support");
    pgDebugging = BuildDebuggingPage();
    nbMain->addTab(pgDebugging, "&Debugging");
    // Both pages stay hidden until "&Technical Support" (or the hidden pop-up) shows them.
    nbMain->SetTabVisible(nbMain->indexOf(pgTechnical), false);
    nbMain->SetTabVisible(nbMain->indexOf(pgDebugging), false);
    layout->addWidget(nbMain);

    pnlUpdating = new QLabel("Updating Accrual Data ....", this);
    pnlUpdating->setAlignment(Qt::AlignCenter);
    pnlUpdating->setFixedSize(217, 49);
    // Created hidden; nothing in this file shows it.
    pnlUpdating->hide();

    // Undone by the destructor with nullptr.
    dm_.SetFrame(this);
}

TfrmAccruals::~TfrmAccruals() { dm_.SetFrame(nullptr); }

void TfrmAccruals::BuildMenu() {
    MainMenu1 = std::make_unique<ui::MainMenu>(this);
    ui::MenuItem& bar = MainMenu1->Items();
    ui::MenuItem* file = bar.Add("&File");
    file->Add("&Printer Setup");
    CheckAccrualSettings1 = file->Add("&Check Accrual Settings");
    Options1 = file->Add("&Options");
    Schedule1 = file->Add("&Schedule");
    Schedule1->SetEnabled(false);  // never enabled
    // Exit goes through Close, the same path as closing the window.
    file->Add("E&xit")->OnClick = [this](ui::MenuItem&) { Close(); };
    ui::MenuItem* edit = bar.Add("&Edit");
    AddpaycodeRule1 = edit->Add("&Add paycode Rule");
    edit->Add("&Edit paycode Rule");
    edit->Add("&Delete paycode Rule");
    edit->Add("&Find Employee");
    ui::MenuItem* view = bar.Add("&View");
    PolicyMaintenance1 = view->Add("&Policy Maintenance");
    view->Add("Employee &Maintenance")->OnClick = [this](ui::MenuItem&) { nbMain->SetActivePage(pgEmployee); };
    TechnicalSupport1 = view->Add("&Technical Support");
    InactiveEmployeeInfo1 = view->Add("&Inactive Employee Info");
    view->Add("&Rule Global Carry ");
    view->Add("&Applied Hours to compute");
    // The Calculate menu has this single item; EnableRecalculate keeps it in step with
    // btnRecalculate.
    RecalculateAccruals1 = bar.Add("&Calculate")->Add("&Update Accruals To Today");
    ui::MenuItem* help = bar.Add("&Help");
    for (const char* item : {"&Help", "&Contents", "&Search for Help On... ", "&How to Use Help", "&Keyboard",
                             "&Glossary", "H&ow do I ?", "&About HorAccrual"})
        help->Add(item);

    // The popup has no owner widget; the unique_ptr owns it.
    pmRules = std::make_unique<ui::PopupMenu>();
    AddRule1 = pmRules->Items().Add("&Add Rule");
}

// BuildEmployeePage and the employee page's handlers: TfrmAccrualsEmployeePage.cpp.

std::string TfrmAccruals::SelectedPolicy() const { return edtPolicy->text().toStdString(); }

std::string TfrmAccruals::SelectedPayCode() const { return edtPayCode->text().toStdString(); }

std::string TfrmAccruals::GlobalCarryOverDateText() const {
    return dbcmbGlobalCarryOverDate->currentText().toStdString();
}

// Reads the modification time of the running executable. It converts file_clock to system-clock
// seconds, then to a local calendar date. tm_year counts from 1900 and tm_mon from 0, hence the
// +1900 and +1. Any filesystem error gives "", so the caption then ends in "last compiled on ".
std::string TfrmAccruals::ProgramFileDate() {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time("/proc/self/exe", ec);
    if (ec) return "";
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(written).time_since_epoch())
            .count();
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return rtl::DateToStr(rtl::EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
}

void TfrmAccruals::SetWritable(bool writable) {
    // The caption is rebuilt from kCaption on every call, so repeated calls never add the
    // read-only mark twice.
    std::string caption = std::string(kCaption) + " last compiled on " + ProgramFileDate();
    if (!writable) caption += kReadOnlyMark;
    SetCaption(caption);
    for (QWidget* w : std::initializer_list<QWidget*>{btnRecalculate, btnChangePolicy, btnManualAdjust, btnGlobalAssign,
                                                      edtEffectiveDate, btnEffectiveDateCalendar})
        w->setEnabled(writable);
    for (ui::MenuItem* m : {RecalculateAccruals1, PolicyMaintenance1, TechnicalSupport1, Options1,
                            CheckAccrualSettings1, InactiveEmployeeInfo1})
        m->SetEnabled(writable);
}

bool TfrmAccruals::IsReadOnlyCaption() const { return Caption().find("READ") != std::string::npos; }

void TfrmAccruals::EnableRecalculate(bool enabled) {
    btnRecalculate->setEnabled(enabled);
    RecalculateAccruals1->SetEnabled(enabled);
}

// Keeps the popup item, the button and the Edit menu item in step.
void TfrmAccruals::SetAddRuleCommandsEnabled(bool enabled) {
    AddRule1->SetEnabled(enabled);
    btnAddRule->setEnabled(enabled);
    AddpaycodeRule1->SetEnabled(enabled);
}

// The rules table is filtered on the quoted policy and pay code. The policy type comes from
// tblAcrlPol's current row, not from a lookup of the policy argument; an empty table gives "". For
// AdvancedCalc the third awarding choice is hidden, and a checked one moves to rbAwardEnd so no
// hidden choice stays checked.
void TfrmAccruals::ShowPaycodeRules(const std::string& policy, const std::string& payCode) {
    db::TtbTable& rules = dm_.tblAcrlRules;
    if (!rules.Active()) rules.Open();
    rules.SetFilter("POLPolicyName=" + db::QuoteFilterValue(policy) + " AND " +
                    "POLPayCode=" + db::QuoteFilterValue(payCode));
    rules.SetFiltered(true);
    db::TtbTable& policies = dm_.tblAcrlPol;
    if (!policies.Active()) policies.Open();
    const std::string type = policies.IsEmpty() ? "" : policies.FieldByName("POLWorkedType")->AsString();
    if (type != "AdvancedCalc") {
        rules.First();
        // With no matching rule, noInterval is false and the add-rule commands are enabled.
        const bool noInterval = !rules.Eof() && rules.FieldByName("RULEScriptFile")->AsString() == "No Interval";
        SetAddRuleCommandsEnabled(!noInterval);
        edtLumpSumDate->show();
        if (rbAwardOn->isHidden()) {
            rbAwardOn->setText("On ");
            rbAwardOn->show();
        }
    } else {
        SetAddRuleCommandsEnabled(true);
        edtLumpSumDate->hide();
        if (rbAwardOn->isChecked()) rbAwardEnd->setChecked(true);
        rbAwardOn->hide();
    }
    // Recorded for every call, "" included.
    SetPolicyType(type);
}

void TfrmAccruals::CheckBox3Click() {
    const bool all = CheckBox3->isChecked();
    // Sets every item, then rebuilds the balance filter once.
    for (int i = 0; i < clbPaycodeView->Count(); ++i) clbPaycodeView->SetChecked(i, all);
    clbPaycodeViewClickCheck();
}

// Pairs each item's text with its checked state in list order; BalanceFilter turns the list into
// the filter text.
void TfrmAccruals::clbPaycodeViewClickCheck() {
    std::vector<std::pair<std::string, bool>> items;
    for (int i = 0; i < clbPaycodeView->Count(); ++i)
        items.emplace_back(clbPaycodeView->item(i)->text().toStdString(), clbPaycodeView->Checked(i));
    db::TtbTable& balances = dm_.tblAcrlDet;
    balances.SetFilter(BalanceFilter(items));
    balances.SetFiltered(true);
}

void TfrmAccruals::ShowCalculationProgress(bool visible, int position) {
    // The position is set even when the bar is being hidden.
    prbCalcutation->setVisible(visible);
    prbCalcutation->SetPosition(position);
}

}  // namespace accruals
