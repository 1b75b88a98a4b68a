/*
 * Builds a table object, points it at the given database alias, table and optional index, then
 * opens it and hands ownership to the caller.
 */
#include "shared/selection/SuiteTable.h"

namespace selection {

std::unique_ptr<db::TtbTable> OpenSuiteTable(const std::string& tableName, const std::string& indexName,
                                             const std::string& databaseName) {
    auto table = std::make_unique<db::TtbTable>();
    table->SetDatabaseName(databaseName);
    table->SetTableName(tableName);
    // An empty index name leaves the table's index unset.
    if (!indexName.empty()) table->SetIndexName(indexName);
    table->Open();
    return table;
}

}  // namespace selection
