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
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!byCode_) Fire(OnChange);
    });
}

rtl::TDateTime DateTimePicker::DateTime() const { return ToDateTimeValue(date(), time()); }

void DateTimePicker::SetDateTime(rtl::TDateTime value) {
    byCode_ = true;
    setDateTime(QDateTime(DateOfValue(value), TimeOfValue(value)));
    byCode_ = false;
}

rtl::TDateTime DateTimePicker::Date() const { return ToDateTimeValue(date()); }

void DateTimePicker::SetDate(rtl::TDateTime value) {
    byCode_ = true;
    setDate(DateOfValue(value));
    byCode_ = false;
}

rtl::TDateTime DateTimePicker::Time() const { return ToDateTimeValue(QDate(1899, 12, 30), time()); }

void DateTimePicker::SetTime(rtl::TDateTime value) {
    byCode_ = true;
    setTime(TimeOfValue(value));
    byCode_ = false;
}

}  // namespace ui
