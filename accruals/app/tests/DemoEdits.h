// A demo installation that the settings checker finds in order, and edits that break it one way at a time:
// rows changed, added and removed through tables of their own, past the data module and its record rules.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/DemoAccruals.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace accruals::testing {

using RowEdit = std::function<void(db::TtbTable&)>;

inline std::unique_ptr<db::TtbTable> OpenRaw(const std::string& tableName) {
    auto table = std::make_unique<db::TtbTable>();
    table->SetDatabaseName(fixture::kDatabaseAlias);
    table->SetTableName(tableName);
    table->Open();
    return table;
}

// Applies edit to every row the filter selects; fails the test when it selects none.
inline void ChangeRows(const std::string& tableName, const std::string& filter, const RowEdit& edit) {
    auto table = OpenRaw(tableName);
    table->SetFilter(filter);
    table->SetFiltered(true);
    std::vector<db::TBookmark> rows;
    for (table->First(); !table->Eof(); table->Next()) rows.push_back(table->GetBookmark());
    ASSERT_FALSE(rows.empty()) << tableName << " has no row " << filter;
    for (const db::TBookmark& row : rows) {
        table->GotoBookmark(row);
        table->Edit();
        edit(*table);
        table->Post();
    }
}

inline void AddRow(const std::string& tableName, const RowEdit& edit) {
    auto table = OpenRaw(tableName);
    table->Append();
    edit(*table);
    table->Post();
}

inline void RemoveRows(const std::string& tableName, const std::string& filter) {
    auto table = OpenRaw(tableName);
    table->SetFilter(filter);
    table->SetFiltered(true);
    for (table->First(); !table->Eof(); table->First()) table->Delete();
}

// Copies the first row the filter selects, with edit applied to the copy.
inline void CopyRow(const std::string& tableName, const std::string& filter, const RowEdit& edit) {
    auto table = OpenRaw(tableName);
    table->SetFilter(filter);
    table->SetFiltered(true);
    table->First();
    ASSERT_FALSE(table->Eof()) << tableName << " has no row " << filter;
    std::vector<std::string> values;
    for (int i = 0; i < table->FieldCount(); ++i) values.push_back(table->Fields(i)->AsString());
    table->SetFiltered(false);
    table->Append();
    for (int i = 0; i < table->FieldCount(); ++i) table->Fields(i)->SetAsString(values[i]);
    edit(*table);
    table->Post();
}

inline void Set(db::TtbTable& t, const char* field, const std::string& value) {
    t.FieldByName(field)->SetAsString(value);
}
inline void SetNumber(db::TtbTable& t, const char* field, double value) { t.FieldByName(field)->SetAsFloat(value); }
inline void SetDate(db::TtbTable& t, const char* field, double value) { t.FieldByName(field)->SetAsDateTime(value); }

// The demo's 24 employees over a week, with the one finding of the demo setup put right: the hourly vacation
// rules both ask 40 hours worked, which the unique-rule check reports.
class CheckedDemoTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        {
            fixture::Installation installation;
            fixture::WriteDemoData(installation, {24, 1});
        }
        ChangeRows("ACCRUAL_POLICY_RULES",
                   std::string("POLPolicyName = '") + fixture::kPolicyHourly +
                       "' AND POLPaycode = 'VAC' AND RULEFromInterval = 'Years'",
                   [](db::TtbTable& t) { SetNumber(t, "RULEHoursWorked", 45); });
    }
};

}  // namespace accruals::testing
