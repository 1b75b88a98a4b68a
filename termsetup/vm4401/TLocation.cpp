/*
 * Reads one location row field by field into the record, and finds a location by its LOC_ID.
 * FindByLocId clears the record, switches the table to the LOC_ID index, searches for the exact
 * key and loads the row only on a hit.
 */
#include "termsetup/vm4401/TLocation.h"

#include "platform/db/TtbTable.h"

namespace termsetup {

void TLocation::Clear() {
    LOC_ID = CONNECTTYPE = TERM_TYPE = 0;
    for (std::string* text : {&LOCATION, &TIMEZONE, &COMPORT, &BAUDRATE, &PHONE, &MODEMNAME}) text->clear();
    SPEAKER = DST = NewModem = KRONOS_DST_AHEAD = false;
    DST_START_DATE = DST_END_DATE = DST_START_TIME = DST_END_TIME = 0;
}

bool TLocation::LoadFromDataSet(db::TtbTable* t) {
    if (!TExObject::LoadFromDataSet(t)) return false;
    // The three lambdas capture the table pointer and read a named field as text, as a Boolean or
    // as a date-time.
    auto text = [t](const char* name) { return t->FieldByName(name)->AsString(); };
    auto flag = [t](const char* name) { return t->FieldByName(name)->AsBoolean(); };
    // Dates and times are kept as the double value AsDateTime returns.
    auto when = [t](const char* name) { return t->FieldByName(name)->AsDateTime(); };
    LOC_ID = t->FieldByName("LOC_ID")->AsInteger();
    CONNECTTYPE = t->FieldByName("CONNECTTYPE")->AsInteger();
    TERM_TYPE = t->FieldByName("TERM_TYPE")->AsInteger();
    LOCATION = text("LOCATION");
    TIMEZONE = text("TIMEZONE");
    COMPORT = text("COMPORT");
    BAUDRATE = text("BAUDRATE");
    PHONE = text("PHONE");
    MODEMNAME = text("MODEMNAME");
    SPEAKER = flag("SPEAKER");
    DST = flag("DST");
    NewModem = flag("NewModem");
    KRONOS_DST_AHEAD = flag("KRONOS_DST_AHEAD");
    DST_START_DATE = when("DST_START_DATE");
    DST_END_DATE = when("DST_END_DATE");
    DST_START_TIME = when("DST_START_TIME");
    DST_END_TIME = when("DST_END_TIME");
    return true;
}

bool TLocation::FindByLocId(int locId, db::TtbTable* table) {
    Clear();
    if (!table || !table->Active()) return false;
    // The index stays switched after the call, so a caller relying on another index of this table
    // must set it again.
    table->SetIndexName(" 0 - LOC_ID");
    // Because of the short-circuit, a missed key never reaches LoadFromDataSet, and the record
    // stays cleared with the result false.
    return table->FindKey({locId}) && LoadFromDataSet(table);
}

}  // namespace termsetup
