// Cost centers (CST_CENTER) in memory, as read.
#pragma once

#include <string>

#include "poller/records/TExtObject.h"

namespace poller {

class TCostCenter : public TExtObject {
public:
    bool Load(db::TtbTable& dataSet) override;

    std::string CostCenter, CostAbrvate, CostDescrip;
};

class TCostCenterList : public TExtList<TCostCenter> {
public:
    // Every cost center in " 0 - CostCenter" order.
    void Load() override;
};

}  // namespace poller
