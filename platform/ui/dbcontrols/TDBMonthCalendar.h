// The data-aware month calendar: shows the day of its date field (an empty date leaves the calendar
// where it is) and writes a day the user chooses into the field at once, putting the table into edit
// state; the program posts. Rebinding it to another field at run time shows that field's day.
#pragma once

#include <string>

#include "platform/ui/controls/MonthCalendar.h"
#include "platform/ui/dbcontrols/FieldControl.h"

namespace ui {

class TDBMonthCalendar : public MonthCalendar, public FieldControl {
    Q_OBJECT

public:
    explicit TDBMonthCalendar(QWidget* parent = nullptr);

    bool ReadOnly() const { return binding_.ReadOnly(); }
    void SetReadOnly(bool value) { binding_.SetReadOnly(value); }

private:
    void ShowField();
    void Chosen();

    bool showing_ = false;
};

}  // namespace ui
