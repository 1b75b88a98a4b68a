#include "platform/ui/controls/MonthCalendar.h"

#include <QKeyEvent>
#include <QTableView>

#include "platform/ui/controls/DateTimeValue.h"
#include "platform/ui/controls/Events.h"

namespace ui {

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Weeks run from Sunday to Saturday, whatever the machine's locale says.
    setFirstDayOfWeek(Qt::Sunday);
    setMinimumDate(QDate(100, 1, 1));
    if (auto* view = findChild<QTableView*>()) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (!byCode_) Fire(OnChange);
    });
}

rtl::TDateTime MonthCalendar::Date() const { return ToDateTimeValue(selectedDate()); }

void MonthCalendar::SetDate(rtl::TDateTime value) {
    byCode_ = true;
    const QDate date = DateOfValue(value);
    setSelectedDate(date);
    setCurrentPage(date.year(), date.month());
    byCode_ = false;
}

void MonthCalendar::MoveShown(int months) {
    // The chosen day moves with the page, to the last day of a shorter month.
    const QDate date = selectedDate().addMonths(months);
    byCode_ = true;
    setSelectedDate(date);
    setCurrentPage(date.year(), date.month());
    byCode_ = false;
    Fire(OnChange);
}

void MonthCalendar::NextMonth() { MoveShown(1); }
void MonthCalendar::PrevMonth() { MoveShown(-1); }
void MonthCalendar::NextYear() { MoveShown(12); }
void MonthCalendar::PrevYear() { MoveShown(-12); }

bool MonthCalendar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        Fire(OnKeyDown, key, keyEvent->modifiers());
        if (key == 0) return true;
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // The first click of the double click has already chosen the day.
        Fire(OnDblClick);
        return true;
    }
    return QCalendarWidget::eventFilter(watched, event);
}

}  // namespace ui
