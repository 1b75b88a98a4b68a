// The main window's date calendar: a panel with "<< Year", "< Month", "Month >", "Year >>" and a data-aware
// month calendar that writes the chosen day into the date field it is bound to. Calendar buttons bind it in
// turn to a field (the employee's effective date, the policy's start and termination dates, the pay code's
// user-defined starting date) and bring it to the front; a double click, Enter or Escape ends the choice,
// posts the row and reports the date for the log; leaving the panel sends it to the back without a report.
#pragma once

#include <QFrame>
#include <functional>
#include <string>

#include "platform/rtl/DateTime.h"

class QPushButton;

namespace db {
class TDataSource;
class TtbTable;
}  // namespace db

namespace ui {
class TDBMonthCalendar;
}

namespace accruals {

// The I 43000 text of a date set through the calendar: "Policy <policy> effective date changed to <date>" for
// POLEffectiveDate, "... termination date changed to ..." for POLTerminationDate, "... User Defined Starting
// Date changed to ..." for PAYUserStartDate, and "A date field <field> was updated to <date>" for any other
// field; the date is month/day/year without leading zeros.
std::string LogNewDateText(const std::string& fieldName, const std::string& policy, rtl::TDateTime date);

class AcrlDateCalendar : public QFrame {
    Q_OBJECT
public:
    explicit AcrlDateCalendar(QWidget* parent = nullptr);
    ~AcrlDateCalendar() override;

    // Unbinds, binds to the field of source's table, sets an empty date (year below 1900) to today and posts
    // it, then brings the panel to the front with the focus on the calendar. A failure of the post shows
    // "Unexpected error posting calendar date to policy table.".
    void BindTo(db::TDataSource& source, const std::string& fieldName);
    void Unbind();
    const std::string& BoundField() const;
    db::TtbTable* BoundTable() const;

    // The four buttons: the bound row goes into edit mode and the date moves by a year or a month.
    void PriorYear();
    void PriorMonth();
    void NextMonth();
    void NextYear();

    // A double click on the calendar, or Enter or Escape in it: posts the row, sends the panel to the back and
    // reports the date through OnDateChosen (TfrmAccruals.LogNewDate).
    void EndChoice();
    void BringToFront();
    void SendToBack();

    rtl::TDateTime Date() const;
    std::function<void(const std::string& fieldName, rtl::TDateTime date)> OnDateChosen;

    QPushButton* btnPrevYear = nullptr;
    QPushButton* btnPrevMonth = nullptr;
    QPushButton* btnNextMonth = nullptr;
    QPushButton* btnNextYear = nullptr;
    ui::TDBMonthCalendar* calDate = nullptr;

private:
    void Move(int months);
    void FocusChanged(QWidget* now);
};

}  // namespace accruals
