// "Set Time": the daylight-saving dates and times of a location before its clocks are set, with the
// workstation's time and the location's time ticking under them. Only the location object changes; the
// caller saves it (TLocation::SaveDaylightSaving) and runs the set-time operation.
#pragma once

#include "poller/dialogs/TSetupForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ui {
class DateTimePicker;
class MonthCalendar;
class RadioGroup;
class Timer;
class UpDown;
}  // namespace ui

namespace poller {

class TLocation;

class TfrmSetTime : public TSetupForm {
    Q_OBJECT

public:
    explicit TfrmSetTime(QWidget* owner = nullptr);
    ~TfrmSetTime() override;

    // Shows the dialog over the location (which the caller keeps); on OK the location's daylight-saving
    // fields hold the user's choice. Answers the modal result.
    static ui::TModalResult Execute(TLocation& location, QWidget* owner = nullptr);

    void SetLocation(TLocation* location) { location_ = location; }
    void UpdateControls(QObject* sender, bool writable, bool& done) override;

    void OnTimerEvent();
    void btnOkClick();
    // up: the right arrow (one month on); otherwise one month back.
    void udStartDSTClick(bool up);
    void udEndDSTClick(bool up);

    QGroupBox *grpSystem, *grpRemote;
    QLabel *lblSystemDate, *lblSystemTime, *lblRemoteDate, *lblRemoteTime;
    QGroupBox* grpDST;  // "Daylight Savings Time"
    QCheckBox* chkDST;
    QGroupBox *grpStart, *grpEnd;
    ui::MonthCalendar *calStart, *calEnd;
    ui::UpDown *udStartDST, *udEndDST;
    ui::DateTimePicker *dtpStartTime, *dtpEndTime;
    ui::RadioGroup* rgpDirection;
    QPushButton *btnOk, *btnCancel;
    ui::Timer* tmrClock;

protected:
    void FormCreate() override;
    void FormShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormHide();
    TLocation* location_ = nullptr;
};

}  // namespace poller
