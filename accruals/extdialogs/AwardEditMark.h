// The edit mark of an award entry (ACCRUAL_AWARD_HOURS): the award window marks the entry chosen for
// editing in a field its type does not use, so that the edit dialog finds it again, and the mark is
// replaced when the edit dialog closes. A date entry is marked with AWDBegHoursInterval 1 and left with 0;
// an hours entry is marked with AWDStartDate 01/01/1980 and left with the date of the edit.
#pragma once

#include "platform/rtl/DateTime.h"

namespace db {
class TtbTable;
}

namespace accruals {

// 01/01/1980, the mark of an hours entry.
rtl::TDateTime AwardEditMarkDate();

// Marks the current entry and posts it.
void MarkAwardForEdit(db::TtbTable& awards, bool dateEntry);
// Whether the current entry carries the mark of its kind (hours mode: an hours entry).
bool CarriesAwardEditMark(const db::TtbTable& awards, bool hoursMode);
// Replaces the mark of the current entry (AWDBegHoursInterval 0, or AWDStartDate today) and posts it.
void ReplaceAwardEditMark(db::TtbTable& awards, bool hoursMode);

}  // namespace accruals
