// A small installation for the table viewer: daily hours, the accrual options, a few employees and a table
// with a field of every type, with helpers that add rows and read them back through the data-access layer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"
#include "tools/fixture/LayoutText.h"

namespace tblview32::testing {

// Every type the layouts know, under one unique key.
inline constexpr const char* kAllTypesLayout = R"(table ALL_TYPES f_alltyp.btr
    Code text(8)
    Small integer
    Large integer(4)
    Amount float
    Price money
    Day date
    At time
    Flag logical
    Note text(30)
    index 0 Code
)";

class ViewerTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        fixture::InstallationOptions options;
        for (const char* table : {"DLY_HOUR", "ACCRUAL_OPTIONS", "EMP_MASTER"})
            options.tables.push_back(fixture::Catalogue::Instance().Table(table));
        for (const db::TableLayout& layout : fixture::ParseLayouts(kAllTypesLayout, "viewer tests"))
            options.tables.push_back(layout);
        options.server = server;
        installation_ = std::make_unique<fixture::Installation>(options);
    }

    // The data directory's [Database Servers] setting; empty lays the tables out as files.
    std::string server;

    fixture::TableWriter& Table(const std::string& name) { return installation_->Table(name); }
    void Commit() { installation_->Commit(); }

    // Hours rows of one employee on consecutive days.
    void AddHours(const std::string& empNo, int rows, int firstDay = 45000) {
        for (int i = 0; i < rows; ++i)
            Table("DLY_HOUR")
                .Text("EmpNo", empNo)
                .Day("CalcDate", firstDay + i)
                .Integer("ShiftMode", 1)
                .Integer("SerialNo", i + 1)
                .Text("PayCode", "REG")
                .Integer("ZoneHour", 480 + i)
                .Text("CostCenter", "C1")
                .Number("ZoneWage", 12.5 + i)
                .Post();
    }
    void AddOption(const std::string& name, int value) {
        Table("ACCRUAL_OPTIONS").Text("OPTName", name).Integer("OPTValue", value).Post();
    }

    static std::unique_ptr<db::TtbTable> Open(const std::string& name, const std::string& index = "") {
        return fixture::OpenTable(name, index);
    }
    // Every row of the table in its first index's order, one text per row: the values joined by "|".
    static std::vector<std::string> Rows(const std::string& name) {
        auto table = Open(name);
        std::vector<std::string> rows;
        for (table->First(); !table->Eof(); table->Next()) {
            std::string row;
            for (int i = 0; i < table->FieldCount(); ++i) row += (i ? "|" : "") + table->Fields(i)->AsString();
            rows.push_back(row);
        }
        return rows;
    }

    std::unique_ptr<fixture::Installation> installation_;
};

}  // namespace tblview32::testing
