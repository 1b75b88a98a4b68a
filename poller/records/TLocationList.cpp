/*
 * Loads every BIO_SYS_CONFIG row into a TLocation, in LOC_ID index order.
 */
#include "poller/records/TLocationList.h"

#include "poller/records/ReferenceList.h"

namespace poller {

void TLocationList::Load() {
    TExtList<TLocation>::Load();
    LoadTableRows<TLocation>(*this, "BIO_SYS_CONFIG", " 0 - LOC_ID");
}

}  // namespace poller
