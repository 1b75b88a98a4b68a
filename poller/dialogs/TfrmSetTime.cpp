/*
 * Builds the Set Time dialog: two clock groups refreshed once a second by tmrClock, and a
 * daylight-saving group with start and end calendars, each with month arrows and a time picker,
 * plus a direction choice. FormShow loads the location's daylight-saving fields into the controls,
 * fits the layout to the terminal type and starts the timer; hiding the dialog stops it.
 * btnOkClick writes the controls back into the location object; nothing is saved here.
 */
#include "poller/dialogs/TfrmSetTime.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/MonthCalendar.h"
#include "platform/ui/controls/RadioGroup.h"
#include "platform/ui/controls/Timer.h"
#include "platform/ui/controls/UpDown.h"
#include "poller/records/TLocation.h"
#include "poller/records/Utils.h"

namespace poller {

namespace {
// A group with a calendar, the arrows that step its month and a time picker.
QGroupBox* DstGroup(const QString& caption, QWidget* parent, ui::MonthCalendar*& calendar, ui::UpDown*& arrows,
                    ui::DateTimePicker*& time) {
    // The calendar spans the top row; the horizontal arrows and the time picker share the row
    // below.
    auto* group = new QGroupBox(caption, parent);
    auto* layout = new QGridLayout(group);
    calendar = new ui::MonthCalendar(group);
    arrows = new ui::UpDown(group);
    arrows->SetOrientation(Qt::Horizontal);
    time = new ui::DateTimePicker(ui::DateTimeKind::Time, group);
    layout->addWidget(calendar, 0, 0, 1, 3);
    layout->addWidget(new QLabel("Month:", group), 1, 0);
    layout->addWidget(arrows, 1, 1);
    layout->addWidget(time, 1, 2);
    return group;
}

QGroupBox* ClockGroup(const QString& caption, QWidget* parent, QLabel*& date, QLabel*& time) {
    auto* group = new QGroupBox(caption, parent);
    auto* layout = new QHBoxLayout(group);
    date = new QLabel(group);
    time = new QLabel(group);
    // The date label is at least as wide as a yyyy-mm-dd text plus a space in its font.
    date->setMinimumWidth(QFontMetrics(date->font()).horizontalAdvance("0000-00-00 "));
    layout->addWidget(date);
    layout->addWidget(time);
    return group;
}

// The calendar moved one month on or back, standing on the day the rule picks in the month it shows.
void StepMonth(ui::MonthCalendar& calendar, bool up, int (*pick)(int month, int year)) {
    // The rule gets the month and year the calendar shows after the move. A returned day above 31
    // leaves the calendar on the day the month step left it.
    if (up)
        calendar.NextMonth();
    else
        calendar.PrevMonth();
    const int day = pick(calendar.Month(), calendar.Year());
    if (day <= 31) calendar.SetDate(rtl::EncodeDate(calendar.Year(), calendar.Month(), day));
}

// A TDateTime counts days with the time as the fraction: 2.5 gives 0.5, that is 12:00.
rtl::TDateTime TimeOfDay(rtl::TDateTime value) { return value - std::floor(value); }
}  // namespace

TfrmSetTime::TfrmSetTime(QWidget* owner) : TSetupForm(rkSetTime, owner) {
    SetClassName("TfrmSetTime");
    SetCaption("Set Time");
    auto* layout = new QGridLayout(this);
    grpSystem = ClockGroup("System Time", this, lblSystemDate, lblSystemTime);
    grpRemote = ClockGroup("Remote Time", this, lblRemoteDate, lblRemoteTime);
    auto* clocks = new QHBoxLayout;
    clocks->addWidget(grpSystem);
    clocks->addWidget(grpRemote);
    MakeOkCancel(btnOk, btnCancel, "Ok");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);

    grpDST = new QGroupBox("Daylight Savings Time", this);
    grpDST->setObjectName("grpDST");
    auto* dst = new QGridLayout(grpDST);
    chkDST = new QCheckBox("Download DST", grpDST);
    chkDST->setObjectName("chkDST");
    grpStart = DstGroup("DST Starts On", grpDST, calStart, udStartDST, dtpStartTime);
    grpStart->setObjectName("grpStart");
    grpEnd = DstGroup("DST Ends On", grpDST, calEnd, udEndDST, dtpEndTime);
    grpEnd->setObjectName("grpEnd");
    rgpDirection = new ui::RadioGroup("Direction", grpDST);
    rgpDirection->setObjectName("rgpDirection");
    rgpDirection->SetItems({"Ahead", "Back"});
    dst->addWidget(chkDST, 0, 0, 1, 2);
    dst->addWidget(grpStart, 1, 0);
    dst->addWidget(grpEnd, 1, 1);
    dst->addWidget(rgpDirection, 1, 2);
    dst->setColumnStretch(0, 1);

    layout->addLayout(clocks, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(grpDST, 1, 0, 1, 2);

    // The timer stays off until FormShow so the labels are not refreshed before a location is set.
    tmrClock = new ui::Timer(this);
    tmrClock->SetInterval(1000);
    tmrClock->SetEnabled(false);
    tmrClock->OnTimer = [this] { OnTimerEvent(); };
    udStartDST->OnClick = [this](bool up) { udStartDSTClick(up); };
    udEndDST->OnClick = [this](bool up) { udEndDSTClick(up); };
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

TfrmSetTime::~TfrmSetTime() = default;

// The direction choice starts hidden at Ahead; only terminal types 2 and 3 show it.
void TfrmSetTime::FormCreate() {
    location_ = nullptr;
    rgpDirection->hide();
    rgpDirection->SetItemIndex(0);
}

void TfrmSetTime::FormShow() {
    // Without a location, nothing is loaded and the timer never starts.
    if (!location_) return;
    chkDST->setChecked(location_->DstEnabled());
    calStart->SetDate(location_->DstStartDate());
    dtpStartTime->SetTime(location_->DstStartTime());
    calEnd->SetDate(location_->DstEndDate());
    dtpEndTime->SetTime(location_->DstEndTime());
    // One refresh now, so the clock labels are filled before the first tick a second later.
    OnTimerEvent();
    const int type = location_->TermType();
    // Types 2 and 3 use one change date: the start group is retitled and widened, the end group is
    // hidden and the direction comes from the location.
    if (type == 2 || type == 3) {
        grpStart->setTitle("DST Changes On");
        grpStart->setMinimumWidth(grpStart->sizeHint().width() + 40);
        grpEnd->hide();
        rgpDirection->show();
        rgpDirection->SetItemIndex(location_->KronosDstAhead() ? 0 : 1);
    } else if (type == 4) {
        // The dialog shrinks to what stands above the group.
        grpDST->hide();
        // The layout is activated first so sizeHint no longer counts the hidden group.
        layout()->activate();
        resize(sizeHint());
    }
    tmrClock->SetEnabled(true);
}

// Hiding stops the timer, so no ticks run while the dialog is not shown.
void TfrmSetTime::hideEvent(QHideEvent* event) {
    FormHide();
    TSetupForm::hideEvent(event);
}

void TfrmSetTime::FormHide() { tmrClock->SetEnabled(false); }

void TfrmSetTime::OnTimerEvent() {
    const rtl::TDateTime now = rtl::Now();
    lblSystemDate->setText(QString::fromStdString(rtl::FormatDateTime("yyyy-mm-dd", now)));
    lblSystemTime->setText(QString::fromStdString(rtl::FormatDateTime("hh:nn:ss", now)));
    // The offset is in days and is subtracted when negative is set: 0.125 with negative gives a
    // remote time three hours behind. Without a location the remote time equals the system time.
    double offset = 0;
    bool negative = false;
    if (location_) location_->GetTimeZone(offset, negative);
    const rtl::TDateTime remote = now + (negative ? -offset : offset);
    lblRemoteDate->setText(QString::fromStdString(rtl::FormatDateTime("yyyy-mm-dd", remote)));
    lblRemoteTime->setText(QString::fromStdString(rtl::FormatDateTime("hh:nn:ss", remote)));
}

void TfrmSetTime::udStartDSTClick(bool up) { StepMonth(*calStart, up, FirstSundayOfMonth); }

void TfrmSetTime::udEndDSTClick(bool up) { StepMonth(*calEnd, up, LastSundayOfMonth); }

// Only the location object changes, and no modal result is set here. The direction is written for
// every type; outside types 2 and 3 it stays at Ahead from FormCreate.
void TfrmSetTime::btnOkClick() {
    if (!location_) return;
    location_->SetDstEnabled(chkDST->isChecked());
    location_->SetKronosDstAhead(rgpDirection->ItemIndex() == 0);
    location_->SetDstStartDate(calStart->Date());
    location_->SetDstEndDate(calEnd->Date());
    // Only the fraction of the picker's value is kept, so any date part it carries is dropped.
    location_->SetDstStartTime(TimeOfDay(dtpStartTime->Time()));
    location_->SetDstEndTime(TimeOfDay(dtpEndTime->Time()));
}

// Read-only mode disables the daylight-saving group and OK; the clocks keep running.
void TfrmSetTime::UpdateControls(QObject* /*sender*/, bool writable, bool& /*done*/) {
    grpDST->setEnabled(writable);
    btnOk->setEnabled(writable);
}

ui::TModalResult TfrmSetTime::Execute(TLocation& location, QWidget* owner) {
    auto dialog = ui::Create<TfrmSetTime>(owner);
    dialog->SetLocation(&location);
    return dialog->ShowModal();
}

}  // namespace poller
