/*
 * Edits the single schedule row of the schedule table and computes the next automatic run date
 * from it. The form has two modes: a yearly "Every mm/dd" date, or an interval counted from either
 * the previous calculation date or a fixed date. A time and an "Apply Schedule" flag complete the
 * row. FormActivate loads the first row, or defaults when the table is empty; OK writes the row
 * with Append or Edit followed by Post; unticking Apply deletes the row at once.
 * TfrmSchedule::NextRunDate reads the current schedule row and previous-calculation row and hands
 * them to the free NextRunDate.
 */
#include "accruals/app/TfrmSchedule.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlCalendar.h"
#include "accruals/engine/AcrlLibSupport.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/PictureEdit.h"

namespace accruals {
namespace {

using detail::OpenIfClosed;
using detail::Str;

// Both the second combo's item and the stored SCHFromType that selects a fixed start date; any
// other stored text means counting from the previous calculation.
constexpr const char* kDateFromType = "Date";
constexpr const char* kIncomplete = "Incomplete Information.";

// "MM/DD" of the year; a day its month lacks is the first of the next month.
rtl::TDateTime MonthDayOfYear(const std::string& monthDay, int year) {
    // This text is used only in the error message.
    const std::string text = rtl::Trim(monthDay) + "/" + std::to_string(year);
    // Without a slash, month and day stay 0 and the range check throws; with one, " 2/ 5" gives
    // month 2 and day 5 because each part is trimmed.
    const std::size_t slash = monthDay.find('/');
    int month = 0, day = 0;
    if (slash != std::string::npos) {
        month = rtl::StrToIntDef(rtl::Trim(monthDay.substr(0, slash)), 0);
        day = rtl::StrToIntDef(rtl::Trim(monthDay.substr(slash + 1)), 0);
    }
    // Only the ranges are checked here; a day beyond its month's length, such as 02/30, passes and
    // is moved on by the next line.
    if (month < 1 || month > 12 || day < 1 || day > 31) throw rtl::EConvertError("'" + text + "' is not a valid date");
    return rtl::EncodeDateOrNextMonth(year, month, day);
}

}  // namespace

rtl::TDateTime NextRunDate(const AcrlScheduleRow& row, rtl::TDateTime previousCalcDate, rtl::TDateTime today) {
    // Dropping the time of day makes a date equal to today count as not yet passed.
    today = std::floor(today);
    if (row.everyType) {
        const int year = rtl::YearOf(today);
        const rtl::TDateTime date = MonthDayOfYear(row.everyDate, year);
        // With "03/15", a today of April 2 gives March 15 of the next year, while a today of March
        // 15 gives today.
        return today > date ? MonthDayOfYear(row.everyDate, year + 1) : date;
    }
    const int days = IntervalToDays(row.interval, 0, 1);
    rtl::TDateTime base = row.fromType == kDateFromType ? row.fromDate : previousCalcDate;
    // A previous-calculation base of 0 means no calculation has been recorded yet, so counting
    // starts from today; a fixed-date base is used as stored.
    if (row.fromType != kDateFromType && base == 0) base = today;
    return IntervalDate("START", days, base, base, 0, 0);
}

rtl::TDateTime TfrmSchedule::NextRunDate(TAccrualDataModule& dm) {
    db::TtbTable& schedule = dm.tblSchedule;
    // The schedule's current row is read as it stands; unlike FormActivate, this method does not
    // move to the first row.
    OpenIfClosed(schedule);
    AcrlScheduleRow row;
    row.everyType = schedule.FieldByName("SCHEveryType")->AsBoolean();
    row.everyDate = Str(schedule, "SCHEveryDate");
    row.interval = Str(schedule, "SCHInterval");
    row.fromType = Str(schedule, "SCHFromType");
    row.fromDate = schedule.FieldByName("SCHFromDate")->AsDateTime();
    db::TtbTable& previous = dm.tblAcrlPrev;
    const rtl::TDateTime previousDate =
        previous.Active() && !previous.IsEmpty() ? previous.FieldByName("PREVCalcDate")->AsDateTime() : 0;
    return accruals::NextRunDate(row, previousDate, rtl::Date());
}

TfrmSchedule::TfrmSchedule(TAccrualDataModule& dataModule, QWidget* owner) : ui::TForm(owner), dm_(dataModule) {
    SetClassName("TfrmSchedule");
    SetCaption("Schedule Update Accrual ");
    SetBorderStyle(ui::bsDialog);

    auto* layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox("Update Settings  ", this);
    auto* grid = new QGridLayout(GroupBox1);
    RadioButton2 = new QRadioButton("Every", GroupBox1);
    MaskEdit1 = new ui::PictureEdit("mm/dd", GroupBox1);
    MaskEdit1->setFixedWidth(60);
    RadioButton3 = new QRadioButton("Every ", GroupBox1);
    // Interval mode is the default, matching the EnableChoice(false) call at the end of the
    // constructor.
    RadioButton3->setChecked(true);
    ComboBox1 = new ui::ComboBox(GroupBox1);
    for (const char* interval : {"Days", "Weeks", "BiWeeks", "Months", "Quarters", "SemiAnnual", "Years"})
        ComboBox1->AddItem(interval);
    ComboBox2 = new ui::ComboBox(GroupBox1);
    ComboBox2->AddItem("Previous Calc Date");
    ComboBox2->AddItem(kDateFromType);
    DateTimePicker1 = new ui::DateTimePicker(ui::DateTimeKind::Date, GroupBox1);
    DateTimePicker2 = new ui::DateTimePicker(ui::DateTimeKind::Time, GroupBox1);
    grid->addWidget(RadioButton2, 0, 0);
    grid->addWidget(MaskEdit1, 0, 1);
    grid->addWidget(RadioButton3, 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(new QLabel("from ", GroupBox1), 1, 2);
    grid->addWidget(ComboBox2, 1, 3);
    grid->addWidget(DateTimePicker1, 1, 4);
    grid->addWidget(new QLabel("At", GroupBox1), 2, 0);
    grid->addWidget(DateTimePicker2, 2, 1);
    layout->addWidget(GroupBox1);

    auto* bottom = new QHBoxLayout;
    CheckBox1 = new QCheckBox("Apply Schedule", this);
    CheckBox1->setChecked(true);
    bottom->addWidget(CheckBox1);
    bottom->addStretch();
    btnOK = new QPushButton("OK", this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    BindModalResult(btnOK, ui::mrOk);
    BindModalResult(btnCancel, ui::mrCancel);
    SetCancelButton(btnCancel);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { RadioButton3Click(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    EnableChoice(false);
}

void TfrmSchedule::FormActivate() {
    db::TtbTable& schedule = dm_.tblSchedule;
    OpenIfClosed(schedule);
    schedule.First();
    // An empty table gives interval mode counting days from the previous calculation, so the
    // fixed-date picker is hidden.
    if (schedule.IsEmpty()) {
        RadioButton3->setChecked(true);
        ComboBox1->SetText("Days");
        ComboBox2->SetText("Previous Calc Date");
        DateTimePicker1->hide();
        EnableChoice(false);
        DateTimePicker2->SetTime(0);
        return;
    }
    const bool everyDate = schedule.FieldByName("SCHEveryType")->AsBoolean();
    (everyDate ? RadioButton2 : RadioButton3)->setChecked(true);
    EnableChoice(everyDate);
    MaskEdit1->SetText(QString::fromStdString(Str(schedule, "SCHEveryDate")));
    ComboBox1->SetText(QString::fromStdString(Str(schedule, "SCHInterval")));
    const std::string fromType = Str(schedule, "SCHFromType");
    ComboBox2->SetText(QString::fromStdString(fromType));
    DateTimePicker1->SetDate(schedule.FieldByName("SCHFromDate")->AsDateTime());
    // The date picker is shown only when the stored start type is a fixed date.
    DateTimePicker1->setVisible(fromType == kDateFromType);
    CheckBox1->setChecked(schedule.FieldByName("SCHApply")->AsBoolean());
    DateTimePicker2->SetTime(schedule.FieldByName("SCHTime")->AsFloat());
}

void TfrmSchedule::EnableChoice(bool everyDate) {
    MaskEdit1->setEnabled(everyDate);
    // In yearly mode only the mm/dd edit is enabled; in interval mode the interval combo, the
    // start-type combo and the date picker are enabled, and the time picker is enabled in both.
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox1, ComboBox2, DateTimePicker1}) w->setEnabled(!everyDate);
}

void TfrmSchedule::ComboBox2Change() {
    if (ComboBox2->Text().toStdString() == kDateFromType) {
        DateTimePicker1->show();
        return;
    }
    // Any choice other than a fixed date shows this message, including choosing "Previous Calc
    // Date" again.
    ui::ShowMessage("For this options You have to run Accrual one time.");
    DateTimePicker1->hide();
}

void TfrmSchedule::RadioButton2Click() { EnableChoice(true); }

void TfrmSchedule::RadioButton3Click() { EnableChoice(false); }

void TfrmSchedule::CheckBox1Click() {
    // Unticking deletes the stored row immediately, before OK or Cancel; Cancel does not bring it
    // back, and ticking the box again writes a new row only when OK is pressed.
    if (CheckBox1->isChecked()) return;
    db::TtbTable& schedule = dm_.tblSchedule;
    OpenIfClosed(schedule);
    schedule.First();
    if (!schedule.IsEmpty()) schedule.Delete();
}

void TfrmSchedule::btnOKClick() {
    // With Apply unticked, OK writes nothing; the row has already been removed when the box was
    // unticked.
    if (!CheckBox1->isChecked()) return;
    const bool everyDate = RadioButton2->isChecked();
    // In yearly mode only a bare slash counts as incomplete; a partly typed date passes here and
    // is checked only when MonthDayOfYear reads it.
    if (everyDate ? rtl::Trim(MaskEdit1->Text().toStdString()) == "/"
                  : ComboBox1->Text().isEmpty() || ComboBox2->Text().isEmpty()) {
        ui::MessageDlg(kIncomplete, ui::mtInformation, {ui::mbOK});
        return;
    }
    db::TtbTable& schedule = dm_.tblSchedule;
    OpenIfClosed(schedule);
    schedule.First();
    // The first row is reused when present, so this form never adds a second schedule row.
    if (schedule.IsEmpty())
        schedule.Append();
    else
        schedule.Edit();
    schedule.FieldByName("SCHEveryType")->SetAsBoolean(everyDate);
    // Only the active mode's fields are written; the other mode's stored values, and SCHFromDate
    // when the start type is not a fixed date, keep their old contents.
    if (everyDate) {
        schedule.FieldByName("SCHEveryDate")->SetAsString(MaskEdit1->Text().toStdString());
    } else {
        schedule.FieldByName("SCHInterval")->SetAsString(ComboBox1->Text().toStdString());
        const std::string fromType = ComboBox2->Text().toStdString();
        schedule.FieldByName("SCHFromType")->SetAsString(fromType);
        if (fromType == kDateFromType) schedule.FieldByName("SCHFromDate")->SetAsDateTime(DateTimePicker1->Date());
    }
    schedule.FieldByName("SCHTime")->SetAsFloat(DateTimePicker2->Time());
    // Always true here, because an unticked box returned early above.
    schedule.FieldByName("SCHApply")->SetAsBoolean(true);
    schedule.Post();
}

}  // namespace accruals
