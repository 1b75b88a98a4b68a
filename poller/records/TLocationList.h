// TLocationList: every location of the database, in LOC_ID order, without terminals.
#pragma once

#include "poller/records/TExtObject.h"
#include "poller/records/TLocation.h"

namespace poller {

class TLocationList : public TExtList<TLocation> {
public:
    // Reads BIO_SYS_CONFIG through a table of its own; an empty list when the table does not open.
    void Load() override;
};

}  // namespace poller
