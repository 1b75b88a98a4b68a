// TLocation: one location row (BIO_SYS_CONFIG) kept as read, without conversions, terminals or network
// address: the editor shows only its name.
#pragma once

#include <string>

#include "termsetup/vm4401/TExObject.h"

namespace termsetup {

class TLocation : public TExObject {
public:
    TLocation() { Clear(); }

    void Clear() override;
    bool LoadFromDataSet(db::TtbTable* dataSet) override;
    // Looks the location up by an exact key search on " 0 - LOC_ID" of the given table and loads it; the
    // record is cleared when there is none.
    bool FindByLocId(int locId, db::TtbTable* table);

    int LOC_ID = 0;
    int CONNECTTYPE = 0;
    int TERM_TYPE = 0;
    std::string LOCATION, TIMEZONE, COMPORT, BAUDRATE, PHONE, MODEMNAME;
    bool SPEAKER = false, DST = false, NewModem = false, KRONOS_DST_AHEAD = false;
    double DST_START_DATE = 0, DST_END_DATE = 0, DST_START_TIME = 0, DST_END_TIME = 0;
};

}  // namespace termsetup
