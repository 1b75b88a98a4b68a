// Pay codes (PAY_CODE) in memory: the code, the number CMI validation tables hold, and the hour type.
#pragma once

#include <cstdint>
#include <string>

#include "poller/records/TExtObject.h"

namespace poller {

class TPayCode : public TExtObject {
public:
    bool Load(db::TtbTable& dataSet) override;
    // KeyPayCode in decimal.
    std::string KeyPayCodeText() const;
    // HourType trimmed ("REG", "OT", "MSC").
    std::string HourTypeText() const;

    std::string PayCode;  // at most 3 characters
    int32_t KeyPayCode = 0;
    std::string HourType;
};

class TPayCodeList : public TExtList<TPayCode> {
public:
    // Every pay code in " 1 - PayCode" order.
    void Load() override;
    // The first code whose trimmed text is the trimmed argument; null when none.
    TPayCode* Find(const std::string& payCode) const;
};

}  // namespace poller
