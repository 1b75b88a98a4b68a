// The data module's table components and data sources in the module's order, and the look-ups of the
// technical-support table editor: which component carries a table name and which data source shows it.
#pragma once

#include <string>
#include <vector>

namespace db {
class TDataSource;
class TtbTable;
}  // namespace db

namespace accruals {

class TAccrualDataModule;

// Every table component of the module, in the order the module declares them.
std::vector<db::TtbTable*> TableComponents(TAccrualDataModule& module);
// Every data source of the module, in the order the module declares them.
std::vector<db::TDataSource*> DataSources(TAccrualDataModule& module);

// The table names the components carry, each once, sorted; components without a name are left out.
std::vector<std::string> TableComponentNames(TAccrualDataModule& module);
// The first component whose table name is tableName (exact); null when none.
db::TtbTable* FindTableComponent(TAccrualDataModule& module, const std::string& tableName);
// The data source whose data set is table, the last one when several are; null when none.
db::TDataSource* FindDataSourceFor(TAccrualDataModule& module, const db::TtbTable& table);

}  // namespace accruals
