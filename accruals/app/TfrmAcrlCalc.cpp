/*
 * A dialog that chooses employees and a date span and then runs the accrual calculation. It is one
 * stacked layout of three panels: options (employee grid, active/inactive choice, date choice), a
 * calendar for picking the starting date, and the status of a run. A status bar hint goes with
 * each panel. btnGoClick validates the choices and runs DoAccrualCalculations, which walks the
 * employee master table and calls ProcessEmployee on each employee it selects; ProcessEmployee
 * picks the policy, the span and an engine for each pay code. Error and warning counts, the stop
 * flag and the engines live in the shared AcrlCalcRun, and the display methods throttle what the
 * engines report.
 */
#include "accruals/app/TfrmAcrlCalc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "accruals/app/AcrlCalcRun.h"
#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AccrualFrame.h"
#include "accruals/engine/AcrlAccrualSteps.h"
#include "accruals/engine/AcrlCommitGroup.h"
#include "accruals/engine/AcrlLibSupport.h"
#include "accruals/engine/AcrlLogWriter.h"
#include "accruals/engine/AcrlOptions.h"
#include "accruals/engine/AcrlOwnCursor.h"
#include "accruals/engine/TfrmAcrlAdvCalc.h"
#include "accruals/engine/TfrmAcrlHoursCalc.h"
#include "accruals/engine/TfrmHoursCalcNoInt.h"
#include "platform/db/EngineApi.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTimeParse.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/MonthCalendar.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/controls/ProgressBar.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/ui/controls/Timer.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"
#include "shared/selection/TFRangeAccrual.h"

namespace accruals {
namespace {

using detail::OpenIfClosed;
using detail::Str;

// A stored policy with this name is treated the same as an empty one: ProcessEmployee logs an
// error and skips the employee.
constexpr const char* kNoPolicy = "NO POLICY";

// The one date format used for log text and for the starting-date field.
std::string DateText(rtl::TDateTime date) { return rtl::FormatDateTime("mm/dd/yyyy", date); }

QLineEdit* StatusField(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

// Stops the elapsed-time timer however the run ends.
class TimerOff {
public:
    explicit TimerOff(ui::Timer& timer) : timer_(timer) {}
    // Runs both on a normal return and while an exception unwinds out of DoAccrualCalculations, so
    // a failed run does not leave the timer ticking.
    ~TimerOff() { timer_.SetEnabled(false); }
    TimerOff(const TimerOff&) = delete;
    TimerOff& operator=(const TimerOff&) = delete;

private:
    ui::Timer& timer_;
};

}  // namespace

// All three panels go into panels_, and the options panel, added first, is the one shown at first.
// The run is held by reference and is detached again in the destructor.
TfrmAcrlCalc::TfrmAcrlCalc(AcrlCalcRun& run, QWidget* owner) : ui::TForm(owner), run_(run) {
    SetClassName("TfrmAcrlCalc");
    SetCaption("Accrual Calculations");
    SetBorderStyle(ui::bsDialog);
    resize(520, 400);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 0);
    panels_ = new QStackedLayout;
    outer->addLayout(panels_, 1);
    StatusBar1 = new ui::StatusBar(this);
    StatusBar1->SetSimplePanel(true);
    outer->addWidget(StatusBar1);

    TAccrualDataModule& dm = run_.Module();

    // Options: the employees, their types and the dates.
    pnlOptions = new QWidget(this);
    auto* options = new QVBoxLayout(pnlOptions);
    grdEmployees = new ui::TDBGrid(pnlOptions);
    grdEmployees->Columns().Add("EmpNo", "EmpNo", 90);
    grdEmployees->Columns().Add("LstName", "Last Name", 160);
    grdEmployees->Columns().Add("FstName", "First Name", 140);
    grdEmployees->SetReadOnly(true);
    grdEmployees->SetOptions(grdEmployees->Options() | ui::dgMultiSelect | ui::dgRowSelect);
    grdEmployees->SetDataSource(&dm.dsEmpMaster);
    options->addWidget(grdEmployees, 1);

    auto* navigation = new QHBoxLayout;
    DBNavigator1 = new ui::TDBNavigator(pnlOptions);
    // Each visible button is one bit at the position of its enum value; only the four moves are
    // shown.
    DBNavigator1->SetVisibleButtons((1u << ui::nbFirst) | (1u << ui::nbPrior) | (1u << ui::nbNext) |
                                    (1u << ui::nbLast));
    DBNavigator1->SetDataSource(&dm.dsEmpMaster);
    navigation->addWidget(DBNavigator1);
    sbEmpNo = new QPushButton("EmpNo", pnlOptions);
    sbLastName = new QPushButton("Last Name", pnlOptions);
    sbFirstName = new QPushButton("First Name", pnlOptions);
    btnPickEmployee = new QPushButton("Pic&k Employee", pnlOptions);
    btnCancelFilter = new QPushButton("Cancel Filter", pnlOptions);
    for (QPushButton* b : {sbEmpNo, sbLastName, sbFirstName, btnPickEmployee, btnCancelFilter})
        navigation->addWidget(b);
    options->addLayout(navigation);
    connect(sbEmpNo, &QPushButton::clicked, this, [this] { sbEmpNoClick(); });
    connect(sbLastName, &QPushButton::clicked, this, [this] { sbLastNameClick(); });
    connect(sbFirstName, &QPushButton::clicked, this, [this] { sbFirstNameClick(); });
    connect(btnPickEmployee, &QPushButton::clicked, this, [this] { btnPickEmployeeClick(); });
    connect(btnCancelFilter, &QPushButton::clicked, this, [this] { btnCancelFilterClick(); });

    auto* lower = new QHBoxLayout;
    auto* types = new QGroupBox("Employees to process", pnlOptions);
    auto* typesLayout = new QVBoxLayout(types);
    chkActive = new QCheckBox("Active employees", types);
    chkActive->setChecked(true);
    chkInactive = new QCheckBox("Inactive employees", types);
    typesLayout->addWidget(chkActive);
    typesLayout->addWidget(chkInactive);
    // clicked fires only on user clicks, so the setChecked calls in LoadEmployeeTypeOption do not
    // write the option back.
    connect(chkActive, &QCheckBox::clicked, this, [this] { SaveEmployeeTypeOption(); });
    connect(chkInactive, &QCheckBox::clicked, this, [this] { SaveEmployeeTypeOption(); });
    lower->addWidget(types);

    pnlDates = new QGroupBox("Calculation Dates", pnlOptions);
    auto* dates = new QGridLayout(pnlDates);
    rbFromDateToDate = new QRadioButton("&From", pnlDates);
    ovcStartingDate = new ui::PictureEdit("mm/dd/yyyy", pnlDates);
    ovcStartingDate->setFixedWidth(90);
    btnCalendar = new QPushButton("...", pnlDates);
    btnCalendar->setFixedWidth(28);
    rbUpdateToToday = new QRadioButton("Update accruals to &Today", pnlDates);
    rbUpdateToToday->setChecked(true);
    dates->addWidget(rbFromDateToDate, 0, 0);
    dates->addWidget(ovcStartingDate, 0, 1);
    dates->addWidget(btnCalendar, 0, 2);
    dates->addWidget(rbUpdateToToday, 1, 0, 1, 3);
    // Any touch of the date field selects the From choice, so a typed date is the one
    // ProcessEmployee uses.
    const auto chooseFrom = [this] { rbFromDateToDate->setChecked(true); };
    ovcStartingDate->OnClick = chooseFrom;
    ovcStartingDate->OnChange = chooseFrom;
    ovcStartingDate->OnMouseDown = chooseFrom;
    connect(btnCalendar, &QPushButton::clicked, this, [this] { btnCalendarClick(); });
    lower->addWidget(pnlDates);

    auto* buttons = new QVBoxLayout;
    btnGo = new QPushButton("&OK", pnlOptions);
    btnGo->setDefault(true);
    btnCancel = new QPushButton("&Cancel", pnlOptions);
    // btnCalendarClick removes this cancel button while the calendar is up and CloseCalendar
    // restores it, so Escape on the calendar goes to its key handler rather than closing the
    // dialog.
    BindModalResult(btnCancel, ui::mrCancel);
    SetCancelButton(btnCancel);
    connect(btnGo, &QPushButton::clicked, this, [this] { btnGoClick(); });
    buttons->addWidget(btnGo);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    lower->addLayout(buttons);
    options->addLayout(lower);
    panels_->addWidget(pnlOptions);

    // Calendar of the starting date.
    pnlCalendar = new QWidget(this);
    auto* calendar = new QVBoxLayout(pnlCalendar);
    Calendar1 = new ui::MonthCalendar(pnlCalendar);
    calendar->addWidget(Calendar1, 1);
    auto* moves = new QHBoxLayout;
    const std::pair<const char*, void (ui::MonthCalendar::*)()> steps[] = {{"<< Year", &ui::MonthCalendar::PrevYear},
                                                                           {"< Month", &ui::MonthCalendar::PrevMonth},
                                                                           {"Month >", &ui::MonthCalendar::NextMonth},
                                                                           {"Year >>", &ui::MonthCalendar::NextYear}};
    for (const auto& [caption, step] : steps) {
        auto* button = new QPushButton(caption, pnlCalendar);
        // step is captured by copy because the structured binding names an element of the local
        // steps array, which is gone once the constructor returns.
        connect(button, &QPushButton::clicked, this, [this, step = step] { (Calendar1->*step)(); });
        moves->addWidget(button);
    }
    calendar->addLayout(moves);
    calendar->addWidget(new QLabel("Double Click on a date to select it.", pnlCalendar));
    Calendar1->OnChange = [this] { Calendar1Change(); };
    Calendar1->OnDblClick = [this] { Calendar1DblClick(); };
    // Return, Enter and Escape only leave the calendar; the starting date is whatever
    // Calendar1Change last wrote.
    Calendar1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            key = 0;
            CloseCalendar();
        }
    };
    panels_->addWidget(pnlCalendar);

    // Status of a run.
    pnlStatus = new QWidget(this);
    auto* status = new QVBoxLayout(pnlStatus);
    auto* heading = new QLabel("Performing Accrual Calculations....", pnlStatus);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    status->addWidget(heading);
    auto* fields = new QGridLayout;
    edtCurrentEmployee = StatusField(pnlStatus);
    edtEmployeePolicy = StatusField(pnlStatus);
    edtCurrentCalcDate = StatusField(pnlStatus);
    edtCurrentPayCode = StatusField(pnlStatus);
    edtElapsedTime = StatusField(pnlStatus);
    const std::pair<const char*, QLineEdit*> rows[] = {{"Current Employee:", edtCurrentEmployee},
                                                       {"Employee's Policy ", edtEmployeePolicy},
                                                       {"Current Calculation Date", edtCurrentCalcDate},
                                                       {"Current Paycode", edtCurrentPayCode},
                                                       {"Elapsed Time: ", edtElapsedTime}};
    int row = 0;
    for (const auto& [caption, edit] : rows) {
        fields->addWidget(new QLabel(caption, pnlStatus), row, 0);
        fields->addWidget(edit, row++, 1);
    }
    status->addLayout(fields);
    prbCalculation = new ui::ProgressBar(pnlStatus);
    // The maximum is set for each run in DoAccrualCalculations.
    prbCalculation->SetMin(0);
    status->addWidget(prbCalculation);
    auto* endButtons = new QHBoxLayout;
    endButtons->addStretch();
    btnStop = new QPushButton("Stop", pnlStatus);
    // Stop carries mrCancel and also sets run_.stop, which the employee loop checks before each
    // next employee.
    BindModalResult(btnStop, ui::mrCancel);
    connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
    btnClose = new QPushButton("Close", pnlStatus);
    BindModalResult(btnClose, ui::mrOk);
    // Close stays hidden until an attended run has finished.
    btnClose->hide();
    endButtons->addWidget(btnStop);
    endButtons->addWidget(btnClose);
    status->addLayout(endButtons);
    status->addStretch();
    panels_->addWidget(pnlStatus);

    Timer1 = new ui::Timer(this);
    // Enabled only while btnGoClick runs the calculation.
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this] { Timer1Timer(); };
}

// Runs on every destruction, including the never-shown window that UpdateAccrualsToToday creates.
TfrmAcrlCalc::~TfrmAcrlCalc() { run_.Detach(*this); }

// The employee table is moved to its first row before the modal dialog opens, so the grid starts
// at the top.
void TfrmAcrlCalc::Recalculate(AcrlCalcRun& run) {
    auto window = ui::Create<TfrmAcrlCalc>(run);
    db::TtbTable& employees = run.Module().tblEmpMaster;
    OpenIfClosed(employees);
    employees.First();
    window->ShowModal();
}

// Runs without showing the window: the "to today" choice is forced and the run starts at once.
// FormShow never runs here, so the stored employee-type option is not loaded and the constructor's
// default (active only) applies.
void TfrmAcrlCalc::UpdateAccrualsToToday(AcrlCalcRun& run) {
    auto window = ui::Create<TfrmAcrlCalc>(run);
    window->rbFromDateToDate->setChecked(false);
    window->rbUpdateToToday->setChecked(true);
    window->btnGoClick();
}

// SaveEmployeeTypeOption ignores clicks until this point.
void TfrmAcrlCalc::FormShow() {
    shown_ = true;
    LoadEmployeeTypeOption();
}

// Puts back a calculation date that was held back while the window was hidden.
void TfrmAcrlCalc::showEvent(QShowEvent* event) {
    ui::TForm::showEvent(event);
    ShowPendingDate();
}

void TfrmAcrlCalc::FormActivate() {
    BringToFront(pnlOptions);
    SetHint("Select employees, dates, and policies.");
}

void TfrmAcrlCalc::BringToFront(QWidget* panel) { panels_->setCurrentWidget(panel); }

void TfrmAcrlCalc::SetHint(const std::string& text) { StatusBar1->SetSimpleText(QString::fromStdString(text)); }

// Both boxes unchecked is refused before anything runs. The calculation runs inside this call.
// After it returns normally, the history filter is cleared and the frame's pay code rules are
// reselected when a policy and a pay code are both selected; a thrown error skips these steps.
void TfrmAcrlCalc::btnGoClick() {
    if (!chkActive->isChecked() && !chkInactive->isChecked()) {
        ui::MessageDlg("You have to select type of employee for the calculation.", ui::mtInformation, {ui::mbOK});
        return;
    }
    if (!StartingDateValid()) return;
    SetHint("Click on stop to abort calculations.");
    BringToFront(pnlStatus);
    Timer1->SetInterval(1000);
    Timer1->SetEnabled(true);
    run_.StartRun(*this);
    {
        TimerOff timerOff(*Timer1);
        DoAccrualCalculations();
    }
    db::TtbTable& history = run_.Module().tblAcrlHist;
    history.SetFilter("");
    const std::string policy = run_.Frame().SelectedPolicy();
    const std::string payCode = run_.Frame().SelectedPayCode();
    if (!policy.empty() && !payCode.empty()) run_.Lib().SelectPayCodeRules(policy, payCode);
}

void TfrmAcrlCalc::DoAccrualCalculations() {
    AcrlLibHost& host = run_.Host();
    // The run's many log lines go to a file kept open, under one reading of the "LOG" switch.
    AcrlLogWriter::RunScope logRun(run_.Module().Log());
    btnClose->hide();
    btnStop->show();
    host.AddLogEntry('I', 11000, "Starting accrual calculations.");

    // The count comes from the library rather than from the table, and the loop below runs over
    // the rows the table shows.
    const int count = run_.Lib().CountEmployees();
    // The maximum is at least 1, so a count of zero still gives the progress bar a valid range.
    prbCalculation->SetMax(std::max(count, 1));
    prbCalculation->SetPosition(0);
    run_.Frame().ShowCalculationProgress(true, 0);

    db::TtbTable& employees = run_.Module().tblEmpMaster;
    db::TtbTable& history = run_.Module().tblAcrlHist;
    OpenIfClosed(history);
    AcrlCommitGroup group(*history.Database(), run_.Module().Log());
    // Nothing is committed by an instance that cannot confirm the writer flag's lock (its connection to a
    // database server is lost, or dropped and another instance took the flag): the group rolls back and the
    // run stops.
    group.CheckBeforeCommit([this] {
        std::string why;
        if (!run_.Frame().WriterLockHeld(why))
            throw rtl::Exception(why + " The calculation stopped and nothing more was written.");
    });
    // Cleared before the loop so a Stop from an earlier run does not end this one at once.
    run_.stop = false;
    int done = 0;
    // Each employee's reads share one read hold, from the move to its row, which refreshes the detail tables
    // (hours, history, balances), to the end of its calculation. On a database server its reads run in read
    // snapshots of at most 500 ms each (a new one begins when one is that old), and none stays open while a
    // box of the calculation waits for the user.
    auto reads = std::make_unique<db::ReadHold>();
    employees.First();
    while (!employees.Eof() && !run_.stop) {
        const std::string empNo = Str(employees, "EmpNo");
        const std::string shortName = Str(employees, "ShtName");
        const std::string name = Str(employees, "LstName") + " " + Str(employees, "FstName");
        edtCurrentEmployee->setText(QString::fromStdString(shortName));
        const bool selected = EmployeeTypeSelected(name);
        // A zero HireDate counts as no hire date: the employee is logged with a 'W' entry but not
        // added to run_.warnings. An employee the type filter rejects is skipped here without a
        // log entry, since EmployeeTypeSelected already logged it.
        const bool hired = employees.FieldByName("HireDate")->AsDateTime() != 0;
        if (selected && hired) {
            // The employee's rows commit with the others of its group, all or none of them; the engines join
            // the group's transaction.
            group.BeginEmployee(empNo);
            // An employee whose steps logged errors is recognised by the error count growing
            // across ProcessEmployee.
            const int errorsBefore = run_.errors;
            try {
                host.AddLogEntry('I', 11100, "#" + empNo + " " + "(" + shortName + ") " + "Calculating accruals.");
                ProcessEmployee();
            } catch (const std::exception& error) {
                // The error ends the run; the log names the employee it took back.
                host.AddLogEntry('E', AcrlCommitGroup::kNotSavedCode,
                                 AcrlCommitGroup::NotSavedText(empNo, error.what()));
                group.FailEmployee();
                // Rethrowing ends the run; the read hold is freed as the stack unwinds.
                throw;
            } catch (...) {
                group.FailEmployee();
                throw;
            }
            // A step that logged an error leaves the employee half done: all of it is undone, whichever step
            // failed, and the next run calculates it again. An undo that fails takes the employees before it
            // in the group with it: each is logged as not saved and counts as an error.
            if (run_.errors > errorsBefore)
                run_.errors += group.FailEmployee();
            else
                group.EndEmployee();
            // The hold is released before ProcessMessages, so no read stays open while clicks such
            // as Stop are handled. The reset below is then a no-op, and a new hold starts for the
            // next row.
            reads.reset();
            run_.ProcessMessages();
        } else if (!hired) {
            host.AddLogEntry(
                'W', 11100,
                "#" + empNo + " " + "(" + shortName + ") " + " has no hire date. There is no calculation for him.");
        }
        reads.reset();
        reads = std::make_unique<db::ReadHold>();
        employees.Next();
        prbCalculation->SetPosition(++done);
        // Example: with count = 200, after 50 employees the frame shows 50 * 100 / 200 = 25
        // percent; with count = 0 it shows 100.
        run_.Frame().ShowCalculationProgress(true, count > 0 ? done * 100 / count : 100);
    }
    reads.reset();
    // The run's end or Cancel: the last group commits before the run reports.
    group.Commit();

    Timer1->SetEnabled(false);
    ShowPendingDate();
    const std::string errorsText =
        run_.errors == 0 ? "No errors were reported." : "There were " + std::to_string(run_.errors) + " errors.";
    const std::string warningsText = run_.warnings == 0 ? "No warnings were reported."
                                                        : "There were " + std::to_string(run_.warnings) + " warnings.";
    if (run_.Frame().UnattendedRun()) {
        host.AddLogEntry('I', 12300, errorsText);
        host.AddLogEntry('I', 12300, warningsText);
    } else {
        if (run_.stop)
            ui::MessageDlg("Calculations cancelled.", ui::mtInformation, {ui::mbOK});
        else
            ui::MessageDlg("Finished accrual calculations.\r\n" + warningsText + "\r\n" + errorsText, ui::mtInformation,
                           {ui::mbOK});
        btnStop->hide();
        btnClose->show();
    }
    run_.Frame().CheckBox3Click();
}

// The check reads the employee table's current row; name only goes into the log. If both boxes are
// checked, or both unchecked, every employee passes. ActInact 1 counts as inactive and 0 as
// active, and any other value passes either way.
bool TfrmAcrlCalc::EmployeeTypeSelected(const std::string& name) {
    const bool active = chkActive->isChecked();
    const bool inactive = chkInactive->isChecked();
    if (active == inactive) return true;
    db::TtbTable& employees = run_.Module().tblEmpMaster;
    const int actInact = employees.FieldByName("ActInact")->AsInteger();
    const std::string empNo = Str(employees, "EmpNo");
    if (active && actInact == 1) {
        run_.Host().AddLogEntry('I', 11100,
                                "#" + empNo + " " + "(" + name + ") " + " is an inactive employee. No Calculation.");
        return false;
    }
    if (inactive && actInact == 0) {
        run_.Host().AddLogEntry('I', 11100,
                                "#" + empNo + " " + "(" + name + ") " + " is an active employee. No Calculation.");
        return false;
    }
    return true;
}

// Only the policy's first pay code row decides the date. With no pay codes it returns false and
// leaves reference unchanged. JOBDATE gives 0 when the employee has no policy row, and any other
// type gives now, time of day included.
bool TfrmAcrlCalc::PayCodeReferenceDate(const std::string& policy, rtl::TDateTime now, rtl::TDateTime& reference) {
    TAccrualDataModule& dm = run_.Module();
    const db::TtbTable* first = PolicyPayCodes().First(policy);
    if (!first) return false;
    const db::TtbTable& payCodes = *first;
    const std::string type = Str(payCodes, "PAYStartingDateType");
    if (type == "HIREDATE")
        reference = dm.tblEmpMaster.FieldByName("HireDate")->AsDateTime();
    else if (type == "JOBDATE")
        reference = dm.tblEmpPolicy.IsEmpty() ? 0 : dm.tblEmpPolicy.FieldByName("EMPJobDate")->AsDateTime();
    else if (type == "USERDATE")
        reference = payCodes.FieldByName("PAYUserStartDate")->AsDateTime();
    else
        reference = now;
    return true;
}

void TfrmAcrlCalc::ProcessEmployee() {
    TAccrualDataModule& dm = run_.Module();
    AcrlLibHost& host = run_.Host();
    const rtl::TDateTime now = rtl::Now();
    // Cutting off the fraction leaves midnight of today, so day comparisons ignore the clock.
    const rtl::TDateTime today = std::floor(now);
    db::TtbTable& employees = dm.tblEmpMaster;
    const std::string empNo = Str(employees, "EmpNo");
    const int errorsBefore = run_.errors;

    // 1. The employee's policy.
    db::TtbTable& empPolicy = dm.tblEmpPolicy;
    OpenIfClosed(empPolicy);
    const std::string policy = empPolicy.IsEmpty() ? "" : Str(empPolicy, "POLPolicyName");
    edtEmployeePolicy->setText(QString::fromStdString(policy));
    if (policy.empty() || policy == kNoPolicy) {
        ++run_.errors;
        host.AddLogEntry('E', 11200, "#" + empNo + " " + Str(employees, "ShtName") + " does not belong to any policy.");
        return;
    }

    // 2, 3. The policy's dates.
    db::TtbTable& policies = dm.tblAcrlPol;
    OpenIfClosed(policies);
    rtl::TDateTime termination = 0, effective = 0;
    // When the policy is missing, termination stays 0, so the expiry check below also returns with
    // a warning after this error.
    if (policies.FindKey({policy})) {
        termination = policies.FieldByName("POLTerminationDate")->AsDateTime();
        effective = policies.FieldByName("POLEffectiveDate")->AsDateTime();
    } else {
        ++run_.errors;
        host.AddLogEntry('E', 17500, "#" + empNo + " Unable to find policy named <" + policy + ">");
    }
    // The termination day itself counts as expired.
    if (today >= termination) {
        host.AddLogEntry('W', 18000, "Policy <" + policy + "> has already expired.");
        ++run_.warnings;
        return;
    }
    if (today < effective) {
        host.AddLogEntry('W', 18000, "Policy <" + policy + "> is not yet effective.");
        ++run_.warnings;
        return;
    }

    // 4. The previous calculation.
    db::TtbTable& previousRows = dm.tblAcrlPrev;
    OpenIfClosed(previousRows);
    // With no previous row, the hire day (time cut off) takes the place of the previous
    // calculation date.
    const rtl::TDateTime previous = !previousRows.IsEmpty()
                                        ? previousRows.FieldByName("PREVCalcDate")->AsDateTime()
                                        : std::floor(employees.FieldByName("HireDate")->AsDateTime());
    host.AddLogEntry('I', 11400, "#" + empNo + " previous calculation date was " + DateText(previous) + ".");
    if (today < previous) {
        host.AddLogEntry('W', 11400, "#" + empNo + " Previous calculation date is after today.");
        ++run_.warnings;
    }

    // 5. The span.
    rtl::TDateTime starting = 0;
    if (rbFromDateToDate->isChecked()) {
        starting = StartingDate();
    } else if (rbUpdateToToday->isChecked()) {
        starting = previous;
    } else {
        ui::MessageDlg("Internal error! No calculation date radio button checked.", ui::mtError, {ui::mbOK});
        ui::Application().Terminate();
        throw rtl::Exception("Internal error! No calculation date radio button checked.");
    }
    // A policy without pay codes gives no reference date: its employee reaches the "no paycodes" warning.
    rtl::TDateTime reference = 0;
    PayCodeReferenceDate(policy, now, reference);
    // The latest of the three dates wins. For example, effective 01/01, previous 03/01 and a
    // hire-date reference of 02/15 give a start of 03/01.
    const rtl::TDateTime start = std::max(starting, std::max(effective, reference));
    const rtl::TDateTime end = today;

    // With the From choice the pay codes are calculated even when start is after today.
    if (start > end && !rbFromDateToDate->isChecked()) {
        host.AddLogEntry('I', 11700, "#" + empNo + " is up to date.");
    } else {
        // 7. Every pay code of the policy, by its engine.
        host.AddLogEntry('I', 11500,
                         "#" + empNo + " calculating accruals from " + DateText(start) + " to " + DateText(end) + ".");
        const std::vector<std::string> list = PolicyPayCodes().Of(policy);
        if (list.empty()) {
            host.AddLogEntry('W', 29000, "There are no paycodes for policy <" + policy + ">");
            ++run_.warnings;
        }
        for (const std::string& payCode : list) {
            run_.ShowCurrentPayCode(payCode);
            host.AddLogEntry('I', 21000, "#" + empNo + " Current paycode is <" + payCode + ">");
            run_.Frame().ShowPaycodeRules(policy, payCode);
            CalculatePayCode(empNo, policy, payCode);
        }
        // 8.
        UpdateEmpPrevCalcDate(empNo, end);
    }

    // An employee with an error is undone whole by the caller: one failed write is one error, nothing more is
    // written for the employee (on a database server the failed write's transaction refuses every later one
    // until the undo), and it is not logged finished.
    if (run_.errors > errorsBefore) return;
    // 9.
    UpdateEmpMasterPayCodes();
    if (run_.errors > errorsBefore) return;
    host.AddLogEntry('I', 12200, "#" + empNo + " Finished accrual calculations.");
    host.EnableRecalculate(true);
}

// Created once per window and then reused for every employee.
AcrlPolicyPayCodes& TfrmAcrlCalc::PolicyPayCodes() {
    // Read through a cursor of the window's own: the shared component keeps the filter and position the main
    // window and the dialogs gave it.
    if (!policyPayCodes_) policyPayCodes_ = std::make_unique<AcrlPolicyPayCodes>(run_.Module().tblAcrlPayCode);
    return *policyPayCodes_;
}

// A policy type other than "HoursWorked" goes to the time-employed engine. An "HoursWorked" pay
// code goes to the hours engine if it uses intervals and to the no-interval engine if not. All
// three engines come from run_.
void TfrmAcrlCalc::CalculatePayCode(const std::string& empNo, const std::string& policy, const std::string& payCode) {
    if (GetPolicyType(policy) != "HoursWorked") {
        TfrmAcrlAdvCalc& engine = run_.TimeEmployedEngine();
        engine.SetParams(empNo, policy, payCode);
        engine.Calculate();
    } else if (run_.Lib().PayCodeUsesIntervals(policy, payCode)) {
        TfrmAcrlHoursCalc& engine = run_.HoursEngine();
        engine.SetParams(empNo, policy, payCode);
        engine.Calculate();
    } else {
        TfrmHoursCalcNoInt& engine = run_.NoIntervalEngine();
        engine.SetParams(empNo, policy, payCode);
        engine.Calculate();
    }
}

std::string TfrmAcrlCalc::GetPolicyType(const std::string& policy) { return run_.Lib().GetPolicyType(policy); }

// An empty table gets a new row with EmpNo; otherwise its current row is edited. A failure cancels
// any pending edit, counts one error and logs it without rethrowing, and ProcessEmployee then
// returns on the grown error count.
void TfrmAcrlCalc::UpdateEmpPrevCalcDate(const std::string& empNo, rtl::TDateTime end) {
    db::TtbTable& previous = run_.Module().tblAcrlPrev;
    try {
        OpenIfClosed(previous);
        if (previous.IsEmpty()) {
            previous.Append();
            previous.FieldByName("EmpNo")->SetAsString(empNo);
        } else {
            previous.Edit();
        }
        previous.FieldByName("PREVCalcDate")->SetAsDateTime(end);
        previous.Post();
        run_.Host().AddLogEntry('I', 12000, "#" + empNo + " calcdate updated to " + DateText(end));
    } catch (const std::exception& error) {
        if (previous.Active() && previous.State() != db::TDataSetState::dsBrowse) previous.Cancel();
        ++run_.errors;
        run_.Host().AddLogEntry(
            'E', 12001,
            "Error updating previous calc date for employee #" + empNo + " " + DateText(end) + ": " + error.what());
    }
}

// Relies on tblAcrlPol still resting on the employee's policy after FindKey in ProcessEmployee.
// Each filled POLDupePayCode slot from 1 to 5 sets the same-numbered BnfPayCode, with the hire
// date as its eligibility date; blank slots leave the master's fields as they were.
void TfrmAcrlCalc::UpdateEmpMasterPayCodes() {
    TAccrualDataModule& dm = run_.Module();
    db::TtbTable& employees = dm.tblEmpMaster;
    db::TtbTable& policy = dm.tblAcrlPol;
    const std::string empNo = Str(employees, "EmpNo");
    try {
        employees.Edit();
        for (int n = 1; n <= 5; ++n) {
            const std::string payCode = Str(policy, ("POLDupePayCode" + std::to_string(n)).c_str());
            if (payCode.empty()) continue;
            employees.FieldByName("BnfPayCode" + std::to_string(n))->SetAsString(payCode);
            employees.FieldByName("BnfEligDate" + std::to_string(n))
                ->SetAsDateTime(employees.FieldByName("HireDate")->AsDateTime());
        }
        employees.Post();
        run_.Lib().CopyBenefitPayCodesToMaster(empNo);
    } catch (const std::exception& error) {
        if (employees.State() != db::TDataSetState::dsBrowse) employees.Cancel();
        ++run_.errors;
        constexpr const char* kText = "Unexpected error updating accrual fields in employee master table.";
        // Nobody answers a box in an unattended run: the log says it instead.
        if (run_.Frame().UnattendedRun())
            run_.Host().AddLogEntry('E', 12202, "#" + empNo + " " + kText + " " + error.what());
        else
            ui::MessageDlg(kText, ui::mtError, {ui::mbOK});
    }
}

void TfrmAcrlCalc::UpdateCurrentCalcDateDisplay(const std::string& text) {
    // The engines give the box each day of each pay code, and every setText lays the text out again and, in a
    // shown window, repaints it at the next ProcessMessages: far more than anyone can read, and most of the
    // window's calculation time. Shown or hidden, the box takes a day at most every kDateInterval ms and keeps
    // the latest for when the window is shown or the run ends.
    const uint32_t now = rtl::GetTickCount();
    // The unsigned subtraction stays correct when the tick count wraps past its maximum. A text
    // that arrives too soon replaces any earlier pending one, so only the latest is shown later.
    if (!dateSetAt_ || now - *dateSetAt_ >= kDateInterval) {
        edtCurrentCalcDate->setText(QString::fromStdString(text));
        dateSetAt_ = now;
        pendingDate_.reset();
    } else {
        pendingDate_ = text;
    }
}

// Called when the window is shown and when a run ends, so the box ends on the last day reported.
void TfrmAcrlCalc::ShowPendingDate() {
    if (!pendingDate_) return;
    edtCurrentCalcDate->setText(QString::fromStdString(*pendingDate_));
    dateSetAt_ = rtl::GetTickCount();
    pendingDate_.reset();
}

void TfrmAcrlCalc::ShowCurrentPayCode(const std::string& payCode) {
    edtCurrentPayCode->setText(QString::fromStdString(payCode));
}

void TfrmAcrlCalc::ShowElapsedTime() {
    // Clamped at zero, so a clock set back during the run shows 00:00:00 rather than a negative
    // time.
    const rtl::TDateTime elapsed = std::max(0.0, rtl::Now() - run_.runStart);
    // The engines ask after every day; the text changes once a second.
    const QString text = QString::fromStdString(rtl::FormatDateTime("hh:nn:ss", elapsed));
    if (text != edtElapsedTime->text()) edtElapsedTime->setText(text);
}

void TfrmAcrlCalc::Timer1Timer() {
    ShowElapsedTime();
    // Also asks the main form to repaint once a tick while the calculation holds the thread.
    if (ui::TForm* main = ui::Application().MainForm()) main->update();
}

void TfrmAcrlCalc::btnStopClick() { run_.stop = true; }

// A stored 0 means active only, 1 inactive only, and any other value both. Without a stored option
// the boxes keep their constructor defaults.
void TfrmAcrlCalc::LoadEmployeeTypeOption() {
    int value = 0;
    if (!FindOption(run_.Module().tbAcrlOptions, kOptEmployee, value)) return;
    chkActive->setChecked(value != 1);
    chkInactive->setChecked(value != 0);
}

void TfrmAcrlCalc::SaveEmployeeTypeOption() {
    if (!shown_) return;
    const bool active = chkActive->isChecked();
    const bool inactive = chkInactive->isChecked();
    // The reverse of LoadEmployeeTypeOption: both checked gives 2 and inactive only gives 1. Both
    // unchecked gives 0, and Active is then checked again so the boxes match the value.
    const int value = active && inactive ? 2 : inactive ? 1 : 0;
    if (!active && !inactive) chkActive->setChecked(true);
    db::TtbTable& options = run_.Module().tbAcrlOptions;
    int stored = 0;
    // Only an existing option row is updated; none is created here.
    if (FindOption(options, kOptEmployee, stored)) {
        options.Edit();
        options.FieldByName("OPTValue")->SetAsInteger(value);
        options.Post();
    }
    FilterWorkingSet(value);
}

void TfrmAcrlCalc::FilterWorkingSet(int employeeOption) {
    db::TtbTable& employees = run_.Module().tblEmpMaster;
    // Option 2 sets an empty filter, which shows every employee while Filtered stays on.
    employees.SetFilter(employeeOption == 0 ? " ActInact = 0 " : employeeOption == 1 ? " ActInact = 1 " : "");
    employees.SetFiltered(true);
}

void TfrmAcrlCalc::sbEmpNoClick() { run_.Module().tblEmpMaster.SetIndexName("0 - EmpNo"); }

void TfrmAcrlCalc::sbLastNameClick() { run_.Module().tblEmpMaster.SetIndexName("3 - LstName"); }

void TfrmAcrlCalc::sbFirstNameClick() { run_.Module().tblEmpMaster.SetIndexName("2 - FstName"); }

void TfrmAcrlCalc::btnPickEmployeeClick() {
    AccrualFrame& frame = run_.Frame();
    auto range = ui::Create<selection::accrual::TFRange>(
        run_.Module().tblEmpMaster, [&frame] { return frame.GetEmployeeFilter(); }, this);
    range->ShowModal();
}

// Only the filter text is cleared; Filtered keeps its last setting.
void TfrmAcrlCalc::btnCancelFilterClick() { run_.Module().tblEmpMaster.SetFilter(""); }

// A date is needed only with the From choice. Bad text is reported through the application's
// exception handler, and focus goes back to the field.
bool TfrmAcrlCalc::StartingDateValid() {
    if (!rbFromDateToDate->isChecked()) return true;
    try {
        rtl::StrToDate(ovcStartingDate->Text().trimmed().toStdString());
        return true;
    } catch (const rtl::EConvertError& error) {
        ui::Application().HandleException(error);
        ovcStartingDate->setFocus();
        return false;
    }
}

rtl::TDateTime TfrmAcrlCalc::StartingDate() const {
    rtl::TDateTime date = 0;
    // Text that does not parse gives 0.
    if (!rtl::TryStrToDate(ovcStartingDate->Text().trimmed().toStdString(), date)) return 0;
    return date;
}

void TfrmAcrlCalc::SetStartingDate(rtl::TDateTime date) {
    ovcStartingDate->SetText(QString::fromStdString(DateText(date)));
}

void TfrmAcrlCalc::btnCalendarClick() {
    // A year before 1900 is taken as an unset calendar, which then opens on today.
    if (Calendar1->Year() < 1900) Calendar1->SetDate(rtl::Date());
    // With no default button and no cancel button, Enter and Escape reach the calendar's key
    // handler.
    btnGo->setDefault(false);
    SetCancelButton(nullptr);
    rbFromDateToDate->setChecked(true);
    BringToFront(pnlCalendar);
    SetHint("Double Click on a date to select it.");
}

void TfrmAcrlCalc::Calendar1Change() {
    // A future date snaps back to today, and the starting field keeps its earlier value.
    if (Calendar1->Date() > rtl::Date()) {
        Calendar1->SetDate(rtl::Date());
        ui::MessageBeep(ui::MB_ICONERROR);
        ui::MessageDlg("Starting calculation date can not be in the future.", ui::mtError, {ui::mbOK});
        return;
    }
    SetStartingDate(Calendar1->Date());
}

void TfrmAcrlCalc::Calendar1DblClick() {
    Calendar1Change();
    CloseCalendar();
}

void TfrmAcrlCalc::CloseCalendar() {
    btnGo->setDefault(true);
    SetCancelButton(btnCancel);
    BringToFront(pnlOptions);
}

}  // namespace accruals
