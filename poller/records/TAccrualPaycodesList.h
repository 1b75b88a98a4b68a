// The accrual policies' pay codes (ACCRUAL_PAYCODES) in memory; the first five distinct codes are the
// benefit pay codes of the hand readers' balance download.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "poller/records/TExtObject.h"

namespace poller {

class TAccrualPaycodes {
public:
    void LoadFromTable(db::TtbTable& table);

    std::string POLPolicyName, PAYPaycode;
    bool PAYAllowNegative = false;
    int32_t PAYMaxNegative = 0;
    std::string PAYRequirements;
    bool PAYForfeitBonus = false;
    std::string PAYAwardStrategy;
    rtl::TDateTime PAYAwardDate = 0;
    int32_t PAYStrategyHours = 0, PAYStrategyEvery = 0;
    std::string PAYStategyInterval, PAYGlobCarryOverMMDD;
    int32_t PAYGlobCarryOverHrs = 0;
    std::string PAYStartingDateType;
    rtl::TDateTime PAYUserStartDate = 0;
};

class TAccrualPaycodesList : public TExtList<TAccrualPaycodes> {
public:
    // Every row in " 0 - POLPolicyName+PAYPaycode" order.
    void Load() override;
    // Empties the list, then the trimmed codes in list order: no empty text, none twice (ignoring letter
    // case), at most five.
    void BenefitPayCodes(std::vector<std::string>& list) const;
};

}  // namespace poller
