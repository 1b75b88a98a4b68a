// TTerminal: one terminal row (BIO_TERMINAL) kept as read: numbers as 32-bit integers, the address and the
// reader passwords as unconverted texts, flags as Booleans; no checks, no employees, no bell schedule.
#pragma once

#include <array>
#include <map>
#include <string>

#include "termsetup/vm4401/TExObject.h"

namespace termsetup {

class TTerminal : public TExObject {
public:
    TTerminal() { Clear(); }

    void Clear() override;
    bool LoadFromDataSet(db::TtbTable* dataSet) override;
    // Looks the terminal up by an exact key search on " 0 - SEQ_ID" of the given table and loads it; the
    // record is cleared when there is none.
    bool FindBySeqId(int seqId, db::TtbTable* table);

    int SEQ_ID = 0;
    int LOC_ID = 0;
    std::string TERM_ADDR;
    std::string TERM_NAME;
    int TERM_USAGE = 0;
    bool SELECTED = false;
    int RELAY_SCHED_ID = 0;
    std::array<std::string, 5> RSI_MODE;  // RSI_MODE1 to RSI_MODE5
    // The reader's setup flags and numbers, by column name (RSI_DOOR_ALARM, RSI_LOCK_TIME, ...).
    std::map<std::string, bool> Flags;
    std::map<std::string, int> Numbers;
};

}  // namespace termsetup
