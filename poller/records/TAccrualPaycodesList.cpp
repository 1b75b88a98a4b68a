/*
 * Loads the accrual policies' pay-code rows and derives the benefit pay codes from them. The rows
 * arrive sorted by policy name, then pay code, and BenefitPayCodes keeps that order. The five
 * codes chosen, and the balance slot each code maps to, therefore follow that sort.
 */
#include "poller/records/TAccrualPaycodesList.h"

#include "platform/rtl/StringUtils.h"
#include "poller/records/EmployeeRoutines.h"
#include "poller/records/ReferenceList.h"

namespace poller {

void TAccrualPaycodes::LoadFromTable(db::TtbTable& t) {
    // Short readers for the text and integer fields; the boolean and date fields are read
    // directly.
    const auto text = [&](const char* name) { return t.FieldByName(name)->AsString(); };
    const auto number = [&](const char* name) { return t.FieldByName(name)->AsInteger(); };
    POLPolicyName = text("POLPolicyName");
    PAYPaycode = text("PAYPaycode");
    PAYAllowNegative = t.FieldByName("PAYAllowNegative")->AsBoolean();
    PAYMaxNegative = number("PAYMaxNegative");
    PAYRequirements = text("PAYRequirements");
    PAYForfeitBonus = t.FieldByName("PAYForfeitBonus")->AsBoolean();
    PAYAwardStrategy = text("PAYAwardStrategy");
    PAYAwardDate = t.FieldByName("PAYAwardDate")->AsDateTime();
    PAYStrategyHours = number("PAYStrategyHours");
    PAYStrategyEvery = number("PAYStrategyEvery");
    PAYStategyInterval = text("PAYStategyInterval");
    PAYGlobCarryOverMMDD = text("PAYGlobCarryOverMMDD");
    PAYGlobCarryOverHrs = number("PAYGlobCarryOverHrs");
    PAYStartingDateType = text("PAYStartingDateType");
    PAYUserStartDate = t.FieldByName("PAYUserStartDate")->AsDateTime();
}

void TAccrualPaycodesList::Load() {
    TExtList<TAccrualPaycodes>::Load();
    LoadTableRows<TAccrualPaycodes>(*this, "ACCRUAL_PAYCODES", " 0 - POLPolicyName+PAYPaycode");
}

void TAccrualPaycodesList::BenefitPayCodes(std::vector<std::string>& list) const {
    list.clear();
    // Trimming before the add means "VAC " and "vac" count as one code; rows "VAC", "vac", "SICK"
    // give the list "VAC", "SICK".
    for (const auto& item : items_) AddBenefitCode(rtl::Trim(item->PAYPaycode), list);
}

}  // namespace poller
