/*
 * Loads the CST_CENTER table into a list of cost centers, one per row, in cost-center order.
 */
#include "poller/records/TCostCenterList.h"

#include "poller/records/ReferenceList.h"

namespace poller {

bool TCostCenter::Load(db::TtbTable& t) {
    // The texts are kept as read, untrimmed, and the load always reports success.
    CostCenter = t.FieldByName("CostCenter")->AsString();
    CostAbrvate = t.FieldByName("CostAbrvate")->AsString();
    CostDescrip = t.FieldByName("CostDescrip")->AsString();
    return true;
}

void TCostCenterList::Load() {
    TExtList<TCostCenter>::Load();
    LoadTableRows<TCostCenter>(*this, "CST_CENTER", " 0 - CostCenter");
}

}  // namespace poller
