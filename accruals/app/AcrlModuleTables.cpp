/*
 * Lists the data module's table components and data sources as pointers in one fixed order, and
 * builds the technical-support editor's look-ups on those lists: the distinct table names sorted
 * without regard to case, the component that carries a given name, and the data source attached to
 * a given component. Each call builds its list again from the module, so nothing is cached between
 * calls.
 */
#include "accruals/app/AcrlModuleTables.h"

#include <algorithm>
#include <cctype>

#include "accruals/engine/AccrualDataModule.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TtbTable.h"

namespace accruals {

// The pointers refer to the module's own members, so they stay valid only while the module lives.
// The order of this list decides which component FindTableComponent returns when two share a table
// name.
std::vector<db::TtbTable*> TableComponents(TAccrualDataModule& m) {
    return {&m.tblAcrlPol,       &m.tblAcrlAppl,    &m.tblPayCode,      &m.tblAcrlHoursReq,     &m.tblAllEmpMaster,
            &m.tblAcrlDet,       &m.tblAcrlHist,    &m.tblAcrlRules,    &m.tblAcrlInterval,     &m.tblEmpPolicy,
            &m.tblEmpPolicyAll,  &m.tblDailyHours,  &m.tblAcrlPayCode,  &m.tblAcrlPrev,         &m.tblNonWorkedPayCode,
            &m.tbAcrlOptions,    &m.tblMyAcrlDet,   &m.tblMyAcrlRules,  &m.tblHoursToAward,     &m.tblRuleRepeat,
            &m.tbIinactiveEmpl,  &m.tblNewFeatures, &m.tblAccessFields, &m.tblUsrDefinedFields, &m.tblEmpMaster,
            &m.tblNoIntervalHrs, &m.tbDailyAdd,     &m.tblSchedule,     &m.tbAutoLauch};
}

// Kept in the same order as TableComponents, but FindDataSourceFor does not pair the two lists by
// position; it compares each source's data set.
std::vector<db::TDataSource*> DataSources(TAccrualDataModule& m) {
    return {&m.dsAcrlPol,       &m.dsAcrlAppl,    &m.dsPayCode,      &m.dsAcrlHoursReq,      &m.dsAllEmpMaster,
            &m.dsAcrlDet,       &m.dsAcrlHist,    &m.dsAcrlRules,    &m.dsAcrlInterval,      &m.dsEmpPolicy,
            &m.dsEmpPolicyAll,  &m.dsDailyHours,  &m.dsAcrlPayCode,  &m.dsAcrlPrev,          &m.dsNonWorkedPayCode,
            &m.dsAcrlOptions,   &m.dtsMyAcrlDet,  &m.dsMyAcrlRules,  &m.dsHoursToAward,      &m.dsRuleRepeat,
            &m.dsInactiveEmpl,  &m.dsNewFeatures, &m.dsAccessFields, &m.dtsUsrDefinedFields, &m.dsEmpMaster,
            &m.dsNoIntervalHrs, &m.dsDailyAdd,    &m.dsSchedule,     &m.dsAutoLauch};
}

std::vector<std::string> TableComponentNames(TAccrualDataModule& module) {
    std::vector<std::string> names;
    // A linear find keeps only the first occurrence of each name, so a name used by two components
    // appears once. The count of components is fixed by the module.
    for (const db::TtbTable* table : TableComponents(module))
        if (!table->TableName().empty() && std::find(names.begin(), names.end(), table->TableName()) == names.end())
            names.push_back(table->TableName());
    // Sorted as a sorted list box sorts: without regard to case.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Compares character by character after lowering each one. For example "abc" sorts before
        // "ABD", and "ab" sorts before "AB C" because a prefix is smaller. Names that differ only
        // in case keep no set order, since std::sort is not stable.
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // The cast to unsigned char keeps tolower defined for chars with the high bit set.
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    });
    return names;
}

db::TtbTable* FindTableComponent(TAccrualDataModule& module, const std::string& tableName) {
    // The match is exact and case-sensitive, and the first match in module order wins.
    for (db::TtbTable* table : TableComponents(module))
        if (table->TableName() == tableName) return table;
    return nullptr;
}

db::TDataSource* FindDataSourceFor(TAccrualDataModule& module, const db::TtbTable& table) {
    db::TDataSource* found = nullptr;
    // There is no early return: the loop runs to the end, so the last matching source in
    // DataSources order wins.
    for (db::TDataSource* source : DataSources(module))
        if (source->DataSet() == &table) found = source;
    return found;
}

}  // namespace accruals
