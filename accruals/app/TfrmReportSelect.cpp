/*
 * Builds the report-selection dialog and runs reports through a TCrpe engine the dialog owns. The
 * combo lists each AccrualReports entry by its shown name. cbReportChange enables the date
 * controls only for the history report. Run picks the report whose shown name matches the combo
 * text and opens the employee table if it is closed. It then fills the report work tables with the
 * dates and sort choice, and finally points the engine at the report file and executes it. An
 * empty fill shows "No Data" and skips the execution.
 */
#include "accruals/app/TfrmReportSelect.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlReportTables.h"
#include "platform/report/TCrpe.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"

namespace accruals {
namespace {

constexpr const char* kPolicyAssignment = "Policy Assignment";
constexpr const char* kBenefitBalances = "Benefit Balances";

}  // namespace

TfrmReportSelect::TfrmReportSelect(TAccrualDataModule& dataModule, const std::string& printerName, QWidget* owner)
    : ui::TForm(owner), dm_(dataModule), crpe_(std::make_unique<report::TCrpe>(this)) {
    SetClassName("TfrmReportSelect");
    SetCaption("Report Selection");
    SetBorderStyle(ui::bsDialog);
    crpe_->WindowState = report::TCrpeWindowState::wsMaximized;
    // The printer name is set once at construction and used by every run of this dialog.
    crpe_->Printer.Name = printerName;

    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    cbReport = new ui::ComboBox(this);
    // The combo text is later matched against these shown names in Run, so the list and the lookup
    // use the same strings.
    for (const AccrualReport& r : AccrualReports()) cbReport->AddItem(r.shown);
    cbReport->setMinimumWidth(200);
    top->addRow("Report:", cbReport);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    gbDateRange = new QGroupBox("Date Range:", this);
    auto* dates = new QFormLayout(gbDateRange);
    dtpStart = new ui::DateTimePicker(ui::DateTimeKind::Date, gbDateRange);
    dtpEnd = new ui::DateTimePicker(ui::DateTimeKind::Date, gbDateRange);
    lblStart = new QLabel("Start:", gbDateRange);
    lblEnd = new QLabel("End:", gbDateRange);
    dates->addRow(lblStart, dtpStart);
    dates->addRow(lblEnd, dtpEnd);
    middle->addWidget(gbDateRange);
    rgSort = new QGroupBox("Sort", this);
    auto* sort = new QVBoxLayout(rgSort);
    rbEmployeeNumber = new QRadioButton("Employee Number", rgSort);
    rbBadgeId = new QRadioButton("Badge ID", rgSort);
    rbName = new QRadioButton("Name", rgSort);
    for (QRadioButton* b : {rbEmployeeNumber, rbBadgeId, rbName}) sort->addWidget(b);
    rbEmployeeNumber->setChecked(true);
    middle->addWidget(rgSort);
    layout->addLayout(middle);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnRun = new QPushButton("&Run", this);
    btnRun->setDefault(true);
    btnCancel = new QPushButton("&Cancel", this);
    BindModalResult(btnCancel, ui::mrCancel);
    SetCancelButton(btnCancel);
    buttons->addWidget(btnRun);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    const rtl::TDateTime today = rtl::Date();
    dtpStart->SetDate(today);
    dtpEnd->SetDate(today);
    // The change handler is called by hand and attached only afterwards, so the date controls
    // start in the state for the preselected report.
    cbReport->SetText(kBenefitBalances);
    cbReportChange();
    cbReport->OnChange = [this] { cbReportChange(); };
    connect(btnRun, &QPushButton::clicked, this, [this] { btnRunClick(); });
}

TfrmReportSelect::~TfrmReportSelect() = default;

void TfrmReportSelect::cbReportChange() {
    const std::string chosen = cbReport->Text().toStdString();
    const bool history = chosen == HistoryReport().shown;
    // The four date controls are enabled only for the history report.
    for (QWidget* w : std::initializer_list<QWidget*>{lblStart, dtpStart, lblEnd, dtpEnd}) w->setEnabled(history);
    // For "Policy Assignment" the group box keeps its previous state: choosing the history report
    // and then Policy Assignment leaves the box enabled while its four controls are disabled.
    if (chosen != kPolicyAssignment) gbDateRange->setEnabled(history);
}

int TfrmReportSelect::SortChoice() const {
    if (rbBadgeId->isChecked()) return 1;
    if (rbName->isChecked()) return 2;
    // Employee number is also the answer when no button is checked.
    return 0;
}

void TfrmReportSelect::btnRunClick() {
    // A failure inside the modal run comes back here, not to the caller of ShowModal: it is shown as the
    // caller shows the dialog's failures, and the dialog stays open.
    try {
        Run();
    } catch (const std::exception&) {
        ui::ShowMessage("Unexpected error in REPORT Module.");
    }
}

void TfrmReportSelect::Run() {
    // The hourglass is held for the whole run, including the table fill.
    ui::TCursorScope hourglass(ui::crHourGlass);
    const std::string chosen = cbReport->Text().toStdString();
    // The second AccrualReports entry is used when no shown name matches the combo text; on
    // duplicate names the last match wins.
    const AccrualReport* report = &AccrualReports()[1];
    for (const AccrualReport& r : AccrualReports())
        if (chosen == r.shown) report = &r;
    const std::string path = ReportPath(report->file);
    db::TtbTable& employees = dm_.tblEmpMaster;
    // An already open table is used as it stands, with its current order and filter.
    if (!employees.Active()) employees.Open();
    // Both dates are passed for every report; the ones that do not use them ignore them inside the
    // fill.
    if (!FillReportTables(employees, *report, dtpStart->Date(), dtpEnd->Date(), SortChoice())) {
        ui::Application().MessageBox("No Data", "Error", ui::MB_OK);
        return;
    }
    // The engine is given the report only after the fill succeeded, so a "No Data" run leaves it
    // pointing at the previous report.
    crpe_->SetReportName(path);
    crpe_->Execute();
}

}  // namespace accruals
