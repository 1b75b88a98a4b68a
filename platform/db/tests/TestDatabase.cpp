/*
 * Builds the layouts of the test database's tables and writes them, with the alias, into the test
 * folder. TestLayouts gives each table's name, data file location, fields in record order and
 * numbered indexes, using the small field helpers below. CreateTestDatabase points the alias at
 * kFolder and hands those layouts to the dictionary writer. TestLayouts builds a new vector on
 * each call, so a test can change its own copy and write that instead.
 */
#include "platform/db/tests/TestDatabase.h"

#include "platform/btrieve/KeyTypes.h"
#include "platform/db/DictionaryWriter.h"
#include "platform/win/DataAliases.h"

namespace db::testing {

using namespace btrieve;

namespace {
// No offset is given here. As the dictionary test reads it back, the writer lays the fields out
// one after another in the order listed, so DLY_HOUR's fields sit at 0, 10, 14, 17 and 19.
FieldLayout Text(const char* name, uint16_t size) { return FieldLayout{name, kTypeString, size}; }
FieldLayout Integer(const char* name, uint16_t size = 2) { return FieldLayout{name, kTypeInteger, size}; }
FieldLayout Date(const char* name) { return FieldLayout{name, kTypeDate, 4}; }
FieldLayout Float(const char* name) { return FieldLayout{name, kTypeFloat, 8}; }
}  // namespace

// Key flags are given only on an index's first segment. The dictionary test shows that the writer
// gives them to every segment of that key. ACCRUAL_EMP's location is an absolute path, and
// SYS_CONFIG has no index at all.
std::vector<TableLayout> TestLayouts() {
    return {
        {"EMP_MASTER",
         "f_empmst.btr",
         0,
         4096,
         {Text("EmpNo", 10), Text("LstName", 20), Text("FstName", 15), Date("HireDate"), Integer("ActInact"),
          Float("BaseRate")},
         {{0, {{"EmpNo", kKeyModifiable}}}, {3, {{"LstName", kKeyDuplicates | kKeyModifiable}}}}},
        {"DLY_HOUR",
         "f_dlyhr.btr",
         0,
         4096,
         {Text("EmpNo", 10), Date("CalcDate"), Text("PayCode", 3), Integer("SerialNo"), Integer("Hours")},
         {{0, {{"EmpNo", kKeyModifiable}, {"CalcDate"}, {"PayCode"}, {"SerialNo"}}},
          {10, {{"PayCode", kKeyDuplicates | kKeyModifiable}, {"EmpNo"}}}}},
        {"PROFILE_NAME",
         "f_prfnam.btr",
         0,
         4096,
         {Integer("AppId"), Text("UserId", 10), Text("RepName", 30)},
         {{1, {{"AppId", kKeyModifiable}, {"UserId"}, {"RepName"}}}}},
        {"ACCRUAL_EMP",
         "c:\\horalis\\f_acremp.btr",
         0,
         1024,
         {Text("EmpNo", 10), Text("LstName", 20)},
         {{0, {{"EmpNo", kKeyModifiable}}}}},
        {"LOCK IN SCHEDULE",
         "schlock.btr",
         0,
         4096,
         {Text("ScheduleName", 20), Integer("Start1")},
         {{0, {{"ScheduleName", kKeyModifiable}}}}},
        {"USER_DEFINED_FIELDS",
         "custflds.btr",
         0,
         4096,
         {Text("Employee Number", 10), Text("Field1", 30)},
         {{0, {{"Employee Number", kKeyModifiable}}}}},
        {"ACCRUAL_OPTIONS",
         "f_acropt.btr",
         0,
         4096,
         {FieldLayout{"OPTId", kTypeAutoIncrement, 4}, Text("OPTName", 20), Integer("OPTValue")},
         {{0, {{"OPTId", 0}}}, {1, {{"OPTName", kKeyModifiable}}}}},
        {"SYS_CONFIG", "f_syscfg.btr", 0, 4096, {Text("CompName", 30), Integer("HrsMin")}, {}},
    };
}

// The alias is set before the dictionary is written into kFolder. Calling this again on a folder
// that already holds data rewrites the dictionary and keeps the rows.
void CreateTestDatabase() {
    win::SetAliasPhysicalName(kAlias, kFolder);
    WriteDictionary(kFolder, TestLayouts());
}

}  // namespace db::testing
