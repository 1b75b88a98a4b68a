#include "platform/ui/controls/DateTimeValue.h"

#include <cmath>

namespace ui {

namespace {
const qint64 kEpochJulianDay = QDate(1899, 12, 30).toJulianDay();
constexpr double kMsPerDay = 86400000.0;
}  // namespace

rtl::TDateTime ToDateTimeValue(const QDate& date, const QTime& time) {
    const double days = static_cast<double>(date.toJulianDay() - kEpochJulianDay);
    const double fraction = time.msecsSinceStartOfDay() / kMsPerDay;
    // Before the epoch the fraction still counts forward from the day's start, as the library's values do.
    return days >= 0 ? days + fraction : days - fraction;
}

QDate DateOfValue(rtl::TDateTime value) {
    return QDate::fromJulianDay(kEpochJulianDay + static_cast<qint64>(std::trunc(value)));
}

QTime TimeOfValue(rtl::TDateTime value) {
    const double fraction = std::fabs(value - std::trunc(value));
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::llround(fraction * kMsPerDay)) % 86400000);
}

}  // namespace ui
