/*
 * Reads one terminal row into the record and finds a terminal by its SEQ_ID. The reader setup
 * columns are listed by name in two tables. The load loops over those tables and fills name-keyed
 * maps, so adding a column name here is enough for it to be read. FindBySeqId clears the record,
 * switches to the SEQ_ID index, searches for the exact key and loads the row only on a hit.
 */
#include "termsetup/vm4401/TTerminal.h"

#include "platform/db/TtbTable.h"

namespace termsetup {

namespace {

// Each name here is read with AsBoolean into Flags under that same name.
constexpr const char* kFlags[] = {"RSI_DOOR_ALARM",      "RSI_AUXIN_ALARM",   "RSI_INVALIDACC_ALARM",
                                  "RSI_TAMPER_ALARM",    "RSI_PWRFAIL_ALARM", "RSI_AUX_FLAG",
                                  "RSI_PRINT_FLAG",      "RSI_STATUS_FLAG",   "RSI_BEEPER_FLAG",
                                  "RSI_AUX_DURESS_FLAG", "RSI_12HOUR_FLAG"};
// Each name here is read with AsInteger into Numbers under that same name.
constexpr const char* kNumbers[] = {"RSI_ACCOUNT_MODE", "RSI_UNLOCK_TZ",     "RSI_NETWORK_BAUD",    "RSI_PRINT_BAUD",
                                    "RSI_AUX_TZ",       "RSI_DURESS_CHAR",   "RSI_OP_MODE",         "RSI_OUTPUT_MODE",
                                    "RSI_IDLEN",        "RSI_NUM_TRIES",     "RSI_AUX_TIMEOUT",     "RSI_LOCK_TIME",
                                    "RSI_SHUNT_TIME",   "RSI_FACILITY_CODE", "RSI_REJECT_THRESHOLD"};

}  // namespace

void TTerminal::Clear() {
    SEQ_ID = LOC_ID = TERM_USAGE = RELAY_SCHED_ID = 0;
    TERM_ADDR.clear();
    TERM_NAME.clear();
    SELECTED = false;
    for (std::string& mode : RSI_MODE) mode.clear();
    // The maps are emptied rather than zeroed, so a cleared terminal has no entries at all.
    Flags.clear();
    Numbers.clear();
}

bool TTerminal::LoadFromDataSet(db::TtbTable* t) {
    if (!TExObject::LoadFromDataSet(t)) return false;
    SEQ_ID = t->FieldByName("SEQ_ID")->AsInteger();
    LOC_ID = t->FieldByName("LOC_ID")->AsInteger();
    TERM_ADDR = t->FieldByName("TERM_ADDR")->AsString();
    TERM_NAME = t->FieldByName("TERM_NAME")->AsString();
    TERM_USAGE = t->FieldByName("TERM_USAGE")->AsInteger();
    SELECTED = t->FieldByName("SELECTED")->AsBoolean();
    RELAY_SCHED_ID = t->FieldByName("RELAY_SCHED_ID")->AsInteger();
    // Reads RSI_MODE1 to RSI_MODE5, one per array slot.
    for (size_t i = 0; i < RSI_MODE.size(); ++i)
        RSI_MODE[i] = t->FieldByName("RSI_MODE" + std::to_string(i + 1))->AsString();
    // operator[] inserts the key on the first load and overwrites it on later ones.
    for (const char* name : kFlags) Flags[name] = t->FieldByName(name)->AsBoolean();
    for (const char* name : kNumbers) Numbers[name] = t->FieldByName(name)->AsInteger();
    return true;
}

bool TTerminal::FindBySeqId(int seqId, db::TtbTable* table) {
    Clear();
    if (!table || !table->Active()) return false;
    // The index stays switched after the call.
    table->SetIndexName(" 0 - SEQ_ID");
    // A missed key leaves the record cleared and returns false.
    return table->FindKey({seqId}) && LoadFromDataSet(table);
}

}  // namespace termsetup
