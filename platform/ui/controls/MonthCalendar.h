// A month calendar: one month's days, moved by month and by year, a day chosen by click or keys,
// a double click on a day, and its key presses (Enter and Escape included) offered to the owner.
#pragma once

#include <QCalendarWidget>
#include <functional>

#include "platform/rtl/DateTime.h"

namespace ui {

class MonthCalendar : public QCalendarWidget {
    Q_OBJECT

public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    // The chosen day as a date-time value (whole days).
    rtl::TDateTime Date() const;
    void SetDate(rtl::TDateTime value);
    int Year() const { return yearShown(); }
    int Month() const { return monthShown(); }
    void NextMonth();
    void PrevMonth();
    void NextYear();
    void PrevYear();

    // A day chosen by the user.
    std::function<void()> OnChange;
    std::function<void()> OnDblClick;
    // Every key pressed in the calendar; a handler that sets key to 0 keeps the calendar from acting on it.
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveShown(int months);
    bool byCode_ = false;
};

}  // namespace ui
