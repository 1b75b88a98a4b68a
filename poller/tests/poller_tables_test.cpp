// The poller's tables as written into an installation's dictionary, read back and compared with a list
// written down by hand from the tables' published layouts: field names in order, types and widths
// (autoincrement identities included), index names, and the index flags the program relies on.
#include <gtest/gtest.h>

#include <map>

#include "platform/btrieve/KeyTypes.h"
#include "platform/db/Dictionary.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"
#include "tools/fixture/tests/SuiteChecklist.h"

namespace poller {
namespace {

using fixture::testing::FieldCheck;
using fixture::testing::TableCheck;

// Builds one table's expected fields from name and type pairs, in the order given, so each list
// reads top to bottom like the layout it was copied from.
std::vector<FieldCheck> Fields(std::initializer_list<std::pair<const char*, const char*>> list) {
    std::vector<FieldCheck> fields;
    for (const auto& [name, type] : list) fields.push_back({name, type});
    return fields;
}

// Gives every name the type "logical", for the long runs of flag columns in BIO_TERMINAL and
// BIO_AUTO_SCHEDULE2.
std::vector<FieldCheck> Logicals(std::initializer_list<const char*> names) {
    std::vector<FieldCheck> fields;
    for (const char* name : names) fields.push_back({name, "logical"});
    return fields;
}

// Concatenates the parts in the order listed, so one table can mix plain and logical runs; for
// BIO_TERMINAL, parts of 12, 11 and 15 fields give the 38 it declares.
std::vector<FieldCheck> Join(std::initializer_list<std::vector<FieldCheck>> parts) {
    std::vector<FieldCheck> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Transcribed from the layouts; widths the layouts leave open are the chosen ones ("chosen").
std::vector<TableCheck> Checklist() {
    // Each entry gives the table name, its file, its field count (equal to the length of its field
    // list) and its index names in the form " N - FIELD+FIELD". The first test looks each table up
    // by name, so the order of entries does not matter.
    std::vector<TableCheck> t;
    // Index 0 on LOC_ID is the one the child program's location commands open and search with
    // FindKey. Index 1 on LOCATION is one of the name indexes the second test checks.
    t.push_back({"BIO_SYS_CONFIG",
                 "f_biocfg.btr",
                 17,
                 Fields({{"LOC_ID", "autoinc(4)"},
                         {"LOCATION", "text(20)"},
                         {"TIMEZONE", "text(6)"},  // chosen
                         {"COMPORT", "text(5)"},   // chosen
                         {"BAUDRATE", "text(5)"},  // chosen
                         {"CONNECTTYPE", "integer"},
                         {"PHONE", "text(50)"},
                         {"SPEAKER", "logical"},
                         {"MODEMNAME", "text(50)"},
                         {"DST", "logical"},
                         {"DST_START_DATE", "date"},
                         {"DST_END_DATE", "date"},
                         {"DST_START_TIME", "time"},
                         {"DST_END_TIME", "time"},
                         {"TERM_TYPE", "integer"},
                         {"NewModem", "logical"},
                         {"KRONOS_DST_AHEAD", "logical"}}),
                 {" 0 - LOC_ID", " 1 - LOCATION"}});
    // TERM_ADDR holds two characters, like the records tests' addresses "03" and "30". Index 3 is
    // the name index the second test checks.
    t.push_back({"BIO_TERMINAL",
                 "f_bioter.btr",
                 38,
                 Join({Fields({{"SEQ_ID", "autoinc(4)"},
                               {"LOC_ID", "integer(4)"},
                               {"TERM_ADDR", "text(2)"},
                               {"TERM_NAME", "text(20)"},  // chosen
                               {"TERM_USAGE", "integer"},
                               {"SELECTED", "logical"},
                               {"RELAY_SCHED_ID", "integer(4)"},
                               {"RSI_MODE1", "text(10)"},
                               {"RSI_MODE2", "text(10)"},
                               {"RSI_MODE3", "text(10)"},
                               {"RSI_MODE4", "text(10)"},
                               {"RSI_MODE5", "text(10)"}}),
                       Logicals({"RSI_DOOR_ALARM", "RSI_AUXIN_ALARM", "RSI_INVALIDACC_ALARM", "RSI_TAMPER_ALARM",
                                 "RSI_PWRFAIL_ALARM", "RSI_AUX_FLAG", "RSI_PRINT_FLAG", "RSI_STATUS_FLAG",
                                 "RSI_BEEPER_FLAG", "RSI_AUX_DURESS_FLAG", "RSI_12HOUR_FLAG"}),
                       Fields({{"RSI_ACCOUNT_MODE", "integer"},
                               {"RSI_UNLOCK_TZ", "integer"},
                               {"RSI_NETWORK_BAUD", "integer"},
                               {"RSI_PRINT_BAUD", "integer"},
                               {"RSI_AUX_TZ", "integer"},
                               {"RSI_DURESS_CHAR", "integer"},
                               {"RSI_OP_MODE", "integer"},
                               {"RSI_OUTPUT_MODE", "integer"},
                               {"RSI_IDLEN", "integer"},
                               {"RSI_NUM_TRIES", "integer"},
                               // 16-bit unsigned values, stored wider (chosen)
                               {"RSI_AUX_TIMEOUT", "integer(4)"},
                               {"RSI_LOCK_TIME", "integer(4)"},
                               {"RSI_SHUNT_TIME", "integer(4)"},
                               {"RSI_FACILITY_CODE", "integer(4)"},
                               {"RSI_REJECT_THRESHOLD", "integer(4)"}})}),
                 {" 0 - SEQ_ID", " 1 - LOC_ID", " 2 - LOC_ID+TERM_ADDR", " 3 - LOC_ID+TERM_NAME"}});
    // SEQ_ID is a plain integer(4) here, not autoinc, so a row takes the number of its terminal,
    // as the records tests do with terminal 12.
    t.push_back({"BIO_TERM2",
                 "f_biotr2.btr",
                 3,
                 Fields({{"SEQ_ID", "integer(4)"}, {"APP_NAME", "text(80)"}, {"HAS_APP", "logical"}}),
                 {" 0 - SEQ_ID"}});
    // Keyed only by LOC_ID, with no identity of its own; the records tests keep one row per
    // location.
    t.push_back({"BIO_IP_INFO",
                 "f_bioip.btr",
                 3,
                 Fields({{"LOC_ID", "integer(4)"}, {"IP_ADDRESS", "text(15)"}, {"IP_PORT", "integer(4)"}}),
                 {" 0 - LOC_ID"}});
    // The child program's hold-relay-schedules command appends a row here, setting only SCHED_NAME
    // and leaving SCHED_ID to the autoincrement.
    t.push_back({"BIO_RELAY_SCHED",
                 "f_biorls.btr",
                 2,
                 Fields({{"SCHED_ID", "autoinc(4)"}, {"SCHED_NAME", "text(30)"}}),
                 {" 0 - SCHED_ID"}});
    t.push_back({"BIO_RELAY_DET",
                 "f_biordt.btr",
                 10,
                 Fields({{"SCHED_ID", "integer(4)"},
                         {"DUR", "integer"},
                         {"SUN", "text(5)"},
                         {"MON", "text(5)"},
                         {"TUE", "text(5)"},
                         {"WED", "text(5)"},
                         {"THU", "text(5)"},
                         {"FRI", "text(5)"},
                         {"SAT", "text(5)"},
                         {"HOL", "text(5)"}}),
                 {" 0 - SCHED_ID"}});
    // Index numbers may have gaps: this table has indexes 0 and 2 but no 1. Index 0 spans both
    // fields, which gives the key order of the records tests' assignment lists.
    t.push_back({"BIO_EMP_TERMASSIGN",
                 "f_bioasg.btr",
                 2,
                 Fields({{"TERM_SEQ_NO", "integer(4)"}, {"EMPNO", "text(10)"}}),
                 {" 0 - TERM_SEQ_NO+EMPNO", " 2 - EMPNO"}});
    t.push_back({"BIO_EMP_HNDTMPL",
                 "f_biohnd.btr",
                 13,
                 Fields({{"EMPNO", "text(10)"},
                         {"DATA1", "integer"},
                         {"DATA2", "integer"},
                         {"DATA3", "integer"},
                         {"DATA4", "integer"},
                         {"DATA5", "integer"},
                         {"DATA6", "integer"},
                         {"DATA7", "integer"},
                         {"DATA8", "integer"},
                         {"DATA9", "integer"},
                         {"AUTHORITY", "integer"},
                         {"REJECTTHRESHOLD", "integer(4)"},
                         {"TIMEZONE", "integer"}}),
                 {" 0 - EMPNO"}});
    // The field names contain spaces, and so do the index names built from them; index 1 on
    // "Schedule Name" is the third name index the second test checks.
    t.push_back({"BIO_AUTO_SCHEDULE",
                 "f_bioaut.btr",
                 13,
                 Fields({{"Schedule ID", "autoinc(4)"},
                         {"Schedule Name", "text(25)"},
                         {"Sunday", "text(1)"},
                         {"Monday", "text(1)"},
                         {"Tuesday", "text(1)"},
                         {"Wednesday", "text(1)"},
                         {"Thursday", "text(1)"},
                         {"Friday", "text(1)"},
                         {"Saturday", "text(1)"},
                         {"Time1", "integer"},
                         {"Time2", "integer"},
                         {"Time1Active", "text(1)"},
                         {"Time2Active", "text(1)"}}),
                 {" 0 - Schedule ID", " 1 - Schedule Name"}});
    // This table has no index 0; its indexes are 1, 2 and 5, and index 5 covers all three fields
    // that the child's append-schdet command fills.
    t.push_back({"BIO_AUTO_SCHDET",
                 "f_bioasd.btr",
                 3,
                 Fields({{"Schedule ID", "integer(4)"}, {"Loc ID", "integer(4)"}, {"TermSeqNo", "integer(4)"}}),
                 {" 1 - Schedule ID", " 2 - Loc ID", " 5 - Schedule ID+Loc ID+TermSeqNo"}});
    t.push_back({"BIO_AUTO_SCHEDULE2",
                 "f_bioas2.btr",
                 17,
                 Join({Fields({{"SEQ_NO", "integer(4)"}}),
                       Logicals({"RELAY", "EMPLOYEE", "COSTCENTER", "DEPARTMENT", "JOBCLASS", "LOCKIN", "MESSAGE",
                                 "HOURS", "BENEFITTIME", "SUPERVISOR", "PAYCODES", "PREVIOUSPUNCH", "UNUSED1",
                                 "UNUSED2", "UNUSED3", "POLL"})}),
                 {" 0 - SEQ_NO"}});
    // Declares no index, so its index list is empty.
    t.push_back({"ACCESS_CONTROL",
                 "f_acsctl.btr",
                 10,
                 Fields({{"LocName", "text(20)"},
                         {"TermNumber", "text(2)"},
                         {"TermName", "text(20)"},
                         {"TermType", "text(2)"},
                         {"Program", "text(8)"},
                         {"BadgeNumber", "text(10)"},
                         {"EmpNumber", "text(10)"},
                         {"SwipeDate", "date"},
                         {"SwipeTime", "integer"},
                         {"SwipeType", "integer"}}),
                 {}});
    t.push_back({"BIO_EMP_MESSAGE",
                 "f_biomsg.btr",
                 5,
                 Fields({{"EMPNO", "text(10)"},
                         {"LINE1", "text(16)"},
                         {"LINE2", "text(16)"},
                         {"CLEAR_LINES", "logical"},
                         {"DELETE_AFTER_SWIPE", "logical"}}),
                 {" 0 - EMPNO"}});
    // Holds thirteen entries, the count the first test asserts first.
    return t;
}

class PollerTablesTest : public testsupport::RootTest {};

// Copies the poller section's layouts out of the catalogue and builds an installation from them.
// It then reads the dictionary back from the data directory and compares each table with the
// hand-written checklist.
TEST_F(PollerTablesTest, DictionaryHoldsTheThirteenTablesAsPublished) {
    const std::vector<TableCheck> checklist = Checklist();
    // Guards the checklist itself, so a dropped push_back fails here rather than later as a
    // missing table.
    ASSERT_EQ(checklist.size(), 13u);
    std::vector<db::TableLayout> tables;
    for (const db::TableLayout* table : fixture::Catalogue::Instance().SectionTables("poller"))
        tables.push_back(*table);
    // Uses EXPECT, so a catalogue with the wrong number of tables still has its tables compared
    // below.
    EXPECT_EQ(tables.size(), checklist.size());
    fixture::InstallationOptions options;
    // The loop above copied each layout out of the catalogue's pointers, because the options hold
    // TableLayout values.
    options.tables = tables;
    { fixture::Installation installation(options); }

    // The braces above end the installation's lifetime before this line, so the dictionary read
    // here is what it left in kDataDirectory.
    const db::Dictionary dictionary(fixture::kDataDirectory);
    for (const TableCheck& check : checklist) {
        // FindTable gives nullptr for a table the dictionary lacks; the ASSERT then ends the test
        // and names that table.
        const db::TableDef* def = dictionary.FindTable(check.name);
        ASSERT_NE(def, nullptr) << check.name;
        // LayoutOf turns the stored definition back into a layout, and ExpectTableMatches compares
        // that layout with the hand-written entry.
        fixture::testing::ExpectTableMatches(check, fixture::testing::LayoutOf(*def));
    }
}

// Reads index flags from the catalogue's layouts rather than from a written dictionary, so this
// test builds no installation.
TEST_F(PollerTablesTest, NameIndexesAllowDuplicatesAndCompareLetterCase) {
    // Returns the flags of the first segment of the table's index with this number. An absent
    // index is reported as a failure and yields 0, so the duplicates check after it also fails
    // while the letter-case check passes. An index with no segments would make at(0) throw.
    const auto flags = [](const char* table, int number) {
        for (const db::IndexLayout& index : fixture::Catalogue::Instance().Table(table).indexes)
            if (index.number == number) return index.segments.at(0).flags;
        ADD_FAILURE() << table << " has no index " << number;
        return uint16_t{0};
    };
    // The three name indexes, by the numbers in their checklist names: LOCATION, LOC_ID+TERM_NAME
    // and "Schedule Name".
    const std::pair<const char*, int> names[] = {{"BIO_SYS_CONFIG", 1}, {"BIO_TERMINAL", 3}, {"BIO_AUTO_SCHEDULE", 1}};
    for (const auto& [table, number] : names) {
        // Masking the 16-bit flags gives a nonzero value when the bit is set, which the EXPECTs
        // read as true; the message names the table.
        EXPECT_TRUE(flags(table, number) & btrieve::kKeyDuplicates) << table;
        EXPECT_FALSE(flags(table, number) & btrieve::kKeyCaseInsensitive) << table;
    }
    // Identities are unique keys.
    for (const char* table : {"BIO_SYS_CONFIG", "BIO_TERMINAL", "BIO_RELAY_SCHED", "BIO_AUTO_SCHEDULE"})
        EXPECT_FALSE(flags(table, 0) & btrieve::kKeyDuplicates) << table;
}

}  // namespace
}  // namespace poller
