// Helpers shared by the table tests of filters, links, events and transactions: a fresh test
// database per test, tables opened on its alias, rows added by field name, walks as text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/FieldCodec.h"
#include "platform/db/StringPadding.h"
#include "platform/db/TtbTable.h"
#include "platform/db/tests/TestDatabase.h"
#include "platform/testing/TempRoot.h"

namespace db::testing {

inline double Day(int y, int m, int d) { return static_cast<double>(DaysFromCivil(y, m, d)); }

class TableFixture : public testsupport::RootTest {
protected:
    void SetUp() override {
        SetStringPaddedSpaces(true);
        CreateTestDatabase();
    }

    static std::unique_ptr<TtbTable> Open(const std::string& name, const std::string& index = "",
                                          const std::string& database = kAlias) {
        auto table = std::make_unique<TtbTable>();
        table->SetDatabaseName(database);
        table->SetTableName(name);
        table->SetIndexName(index);
        table->Open();
        return table;
    }

    static void Add(TtbTable& table, const std::vector<std::pair<std::string, Variant>>& values) {
        table.Append();
        for (const auto& [name, value] : values) table.FieldByName(name)->SetValue(value);
        table.Post();
    }

    // The current row's fields as texts joined by "|".
    static std::string Row(TtbTable& t, const std::vector<std::string>& fields) {
        std::string row;
        for (const std::string& f : fields) row += (row.empty() ? "" : "|") + t.FieldByName(f)->AsString();
        return row;
    }
    static std::vector<std::string> Walk(TtbTable& t, const std::vector<std::string>& fields) {
        std::vector<std::string> rows;
        for (t.First(); !t.Eof(); t.Next()) rows.push_back(Row(t, fields));
        return rows;
    }

    // DLY_HOUR: employees E1..E3, days 1..3 of January 2024, pay codes REG and OT.
    static void AddHours() {
        auto hours = Open("DLY_HOUR");
        for (const char* emp : {"E1", "E2", "E3"})
            for (int day = 1; day <= 3; ++day)
                for (const char* code : {"REG", "OT"})
                    Add(*hours, {{"EmpNo", emp},
                                 {"CalcDate", Day(2024, 1, day)},
                                 {"PayCode", code},
                                 {"SerialNo", 1},
                                 {"Hours", day * 60}});
    }
};

}  // namespace db::testing
