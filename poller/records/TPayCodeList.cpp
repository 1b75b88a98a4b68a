/*
 * Loads pay codes from PAY_CODE, keeping each code cut to three characters, its numeric key and
 * its hour type, and finds a code by its trimmed text.
 */
#include "poller/records/TPayCodeList.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"
#include "poller/records/ReferenceList.h"

namespace poller {

bool TPayCode::Load(db::TtbTable& t) {
    // Codes of three characters or fewer stay whole; "REGX" becomes "REG".
    PayCode = t.FieldByName("PayCode")->AsString().substr(0, 3);
    KeyPayCode = t.FieldByName("KeyPayCode")->AsInteger();
    HourType = t.FieldByName("HourType")->AsString();
    return true;
}

std::string TPayCode::KeyPayCodeText() const { return rtl::IntToStr(KeyPayCode); }

std::string TPayCode::HourTypeText() const { return rtl::Trim(HourType); }

void TPayCodeList::Load() {
    TExtList<TPayCode>::Load();
    LoadTableRows<TPayCode>(*this, "PAY_CODE", " 1 - PayCode");
}

TPayCode* TPayCodeList::Find(const std::string& payCode) const {
    return FindTrimmed(*this, payCode, [](const TPayCode& c) { return c.PayCode; });
}

}  // namespace poller
