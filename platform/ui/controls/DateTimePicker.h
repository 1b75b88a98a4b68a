// A date picker (with a drop-down calendar) or a time picker, holding a date-time value.
#pragma once

#include <QDateTimeEdit>
#include <functional>

namespace ui {

enum class DateTimeKind { Date, Time };

class DateTimePicker : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit DateTimePicker(DateTimeKind kind = DateTimeKind::Date, QWidget* parent = nullptr);

    DateTimeKind Kind() const { return kind_; }
    // The whole value, its date part (whole days) and its time part (fraction of a day).
    double DateTime() const;
    void SetDateTime(double value);
    double Date() const;
    void SetDate(double value);
    double Time() const;
    void SetTime(double value);

    // A value changed by the user.
    std::function<void()> OnChange;

private:
    DateTimeKind kind_;
    bool byCode_ = false;
};

}  // namespace ui
