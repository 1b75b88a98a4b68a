// Conversions between Qt dates and times and date-time values: days since 30 December 1899 with
// the time of day as the fraction, as the run-time library counts them.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/rtl/DateTime.h"

namespace ui {

rtl::TDateTime ToDateTimeValue(const QDate& date, const QTime& time = QTime(0, 0));
QDate DateOfValue(rtl::TDateTime value);
QTime TimeOfValue(rtl::TDateTime value);

}  // namespace ui
