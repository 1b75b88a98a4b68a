/*
 * Places, tests for and replaces the value that tags an award row for editing, in a field that the
 * row's kind leaves unused. MarkAwardForEdit's dateEntry true pairs with hoursMode false in the
 * other two functions: both use AWDBegHoursInterval, while the other kind uses AWDStartDate.
 */
#include "accruals/extdialogs/AwardEditMark.h"

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"

namespace accruals {

rtl::TDateTime AwardEditMarkDate() { return rtl::EncodeDate(1980, 1, 1); }

void MarkAwardForEdit(db::TtbTable& awards, bool dateEntry) {
    awards.Edit();
    if (dateEntry)
        awards.FieldByName("AWDBegHoursInterval")->SetAsFloat(1);
    else
        awards.FieldByName("AWDStartDate")->SetAsDateTime(AwardEditMarkDate());
    awards.Post();
}

bool CarriesAwardEditMark(const db::TtbTable& awards, bool hoursMode) {
    if (hoursMode) return awards.FieldByName("AWDStartDate")->AsDateTime() == AwardEditMarkDate();
    return awards.FieldByName("AWDBegHoursInterval")->AsFloat() == 1;
}

void ReplaceAwardEditMark(db::TtbTable& awards, bool hoursMode) {
    // Only a row in browse state is put into edit; a row already in edit or insert keeps its
    // buffer and is posted as it stands.
    if (awards.State() == db::TDataSetState::dsBrowse) awards.Edit();
    if (hoursMode)
        awards.FieldByName("AWDStartDate")->SetAsDateTime(rtl::Date());
    else
        awards.FieldByName("AWDBegHoursInterval")->SetAsFloat(0);
    awards.Post();
}

}  // namespace accruals
