/*
 * Holds a date or a time in a QDateTimeEdit and converts it to and from library date-time values.
 * A user edit goes to OnCheckDate. It is either taken, which updates accepted_ and fires OnChange,
 * or undone by restoring accepted_. Values set in code go through Set, which does neither.
 */
#include "platform/ui/controls/DateTimePicker.h"

#include <cmath>

#include "platform/ui/controls/DateTimeValue.h"
#include "platform/ui/controls/Events.h"

namespace ui {

DateTimePicker::DateTimePicker(DateTimeKind kind, QWidget* parent) : QDateTimeEdit(parent), kind_(kind) {
    if (kind == DateTimeKind::Date) {
        setDisplayFormat("M/d/yyyy");
        setCalendarPopup(true);
    } else {
        setDisplayFormat("h:mm:ss AP");
    }
    setMinimumDate(QDate(100, 1, 1));
    accepted_ = dateTime();
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!byCode_) UserChanged();
    });
}

void DateTimePicker::UserChanged() {
    bool accept = true;
    // The handler sees the new value and may clear accept; if it throws, the guard catches it and
    // accept stays as it stood.
    if (OnCheckDate) GuardedInvoke([&] { OnCheckDate(DateTime(), accept); });
    if (!accept) {
        // Set restores the old value with byCode_ raised, so the restore does not come back into
        // UserChanged.
        Set(accepted_);
        return;
    }
    accepted_ = dateTime();
    Fire(OnChange);
}

void DateTimePicker::Set(const QDateTime& value) {
    byCode_ = true;
    setDateTime(value);
    byCode_ = false;
    accepted_ = dateTime();
}

rtl::TDateTime DateTimePicker::DateTime() const { return ToDateTimeValue(date(), time()); }

void DateTimePicker::SetDateTime(rtl::TDateTime value) { Set(QDateTime(DateOfValue(value), TimeOfValue(value))); }

rtl::TDateTime DateTimePicker::Date() const { return ToDateTimeValue(date()); }

void DateTimePicker::SetDate(rtl::TDateTime value) { Set(QDateTime(DateOfValue(value), time())); }

// The time alone is counted from the epoch day, so its value is just the fraction: 6:00 gives
// 0.25.
rtl::TDateTime DateTimePicker::Time() const { return ToDateTimeValue(QDate(1899, 12, 30), time()); }

void DateTimePicker::SetTime(rtl::TDateTime value) { Set(QDateTime(date(), TimeOfValue(value))); }

}  // namespace ui
