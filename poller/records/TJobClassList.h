// Job classes (JOB_CLASS) in memory, as read.
#pragma once

#include <cstdint>
#include <string>

#include "poller/records/TExtObject.h"

namespace poller {

class TJobClass : public TExtObject {
public:
    bool Load(db::TtbTable& dataSet) override;

    std::string JobClass, JobAbrvate, JobDescrip;
    int32_t RateType = 0;
    double RateAmount = 0;
};

class TJobClassList : public TExtList<TJobClass> {
public:
    // Every job class in " 0 - JobClass" order.
    void Load() override;
};

}  // namespace poller
