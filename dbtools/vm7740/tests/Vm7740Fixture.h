// A small installation for the maintenance program's data modules: the tables they read and write, rows
// added and read back through the data-access layer, and raw listings of folders.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/TtbTable.h"
#include "platform/db/Variant.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/Paths.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace vm7740test {

using Names = std::vector<std::string>;
using Values = std::vector<std::pair<std::string, db::Variant>>;

inline const Names kTables = {"EMP_MASTER",   "AUDIT_TRAIL", "CLK_UNDEFINED", "DLY_PUNCH",      "DLY_HOUR",
                              "DLY_FLAG",     "DLY_ADD",     "DLY_CALCPOINT", "SCH_INDIVIDUAL", "SCH_STANDBY",
                              "ACCESS_LEVEL", "SCH_ADVANCE", "SCH_AUTO",      "SCH_TEMPLATE",   "Backup_Schedule"};

class Vm7740Test : public testsupport::RootTest {
protected:
    void SetUp() override {
        fixture::InstallationOptions options;
        for (const std::string& t : LaidOutTables()) options.tables.push_back(fixture::Catalogue::Instance().Table(t));
        options.server = server;
        fixture::Installation installation(options);
        std::filesystem::create_directories(win::MapPath("C:\\ARCHIVE"));
    }

    // The tables the installation lays out.
    virtual Names LaidOutTables() const { return kTables; }

    // Adds one row to a table (logical name or path) of "Time & Attendance".
    static void Add(const std::string& table, const Values& values) {
        db::TtbTable t;
        t.SetDatabaseName("Time & Attendance");
        t.SetTableName(table);
        t.Open();
        t.Append();
        for (const auto& [field, value] : values) t.FieldByName(field)->SetValue(value);
        t.Post();
        t.Close();
    }

    // The rows of a table in the order of its first index, each as its fields' texts joined by "|".
    static Names Rows(const std::string& table, const Names& fields) {
        db::TtbTable t;
        t.SetDatabaseName("Time & Attendance");
        t.SetTableName(table);
        t.SetReadOnly(true);
        t.Open();
        Names rows;
        for (t.First(); !t.Eof(); t.Next()) {
            std::string row;
            for (const std::string& f : fields) row += (row.empty() ? "" : "|") + t.FieldByName(f)->AsString();
            rows.push_back(row);
        }
        t.Close();
        return rows;
    }

    static Names List(const std::string& windowsFolder) {
        Names names;
        for (const auto& e : std::filesystem::directory_iterator(win::MapPath(windowsFolder)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The data directory's [Database Servers] setting; empty lays the tables out as files.
    std::string server;
    static constexpr const char* kArchive = "C:\\ARCHIVE";
    const rtl::TDateTime d = rtl::EncodeDate(2024, 3, 10);
};

}  // namespace vm7740test
