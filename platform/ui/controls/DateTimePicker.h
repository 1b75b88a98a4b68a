// A date picker (with a drop-down calendar) or a time picker, holding a date-time value.
#pragma once

#include <QDateTimeEdit>
#include <functional>

#include "platform/rtl/DateTime.h"

namespace ui {

enum class DateTimeKind { Date, Time };

class DateTimePicker : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit DateTimePicker(DateTimeKind kind = DateTimeKind::Date, QWidget* parent = nullptr);

    DateTimeKind Kind() const { return kind_; }
    // The whole value, its date part (whole days) and its time part (fraction of a day).
    rtl::TDateTime DateTime() const;
    void SetDateTime(rtl::TDateTime value);
    rtl::TDateTime Date() const;
    void SetDate(rtl::TDateTime value);
    rtl::TDateTime Time() const;
    void SetTime(rtl::TDateTime value);

    // A value changed by the user.
    std::function<void()> OnChange;
    // Asked before a value the user picked or typed is taken: clearing accept refuses it, and the
    // value stays as it was, without OnChange.
    std::function<void(rtl::TDateTime value, bool& accept)> OnCheckDate;

private:
    void UserChanged();
    void Set(const QDateTime& value);

    DateTimeKind kind_;
    bool byCode_ = false;
    QDateTime accepted_;  // the value before the user's change
};

}  // namespace ui
