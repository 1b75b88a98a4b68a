// A small installation for the data-aware controls' tests: ten employees, six balances with
// negative and blank hours, two accrual pay codes; tables opened through the suite's alias.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/db/TDataSource.h"
#include "platform/db/TtbTable.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace ui::testing {

// Indexed by employee: entry i belongs to EmpNo 1001+i, so "Chen" is 1003 and "Jones" is 1010.
inline const char* const kLastNames[] = {"Adams", "Baker", "Chen",  "Diaz", "Evans",
                                         "Fox",   "Gray",  "Hayes", "Ito",  "Jones"};

class DbControlsTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        fixture::InstallationOptions options;
        const auto& catalogue = fixture::Catalogue::Instance();
        options.tables = {catalogue.Table("EMP_MASTER"), catalogue.Table("ACCRUAL_DETAIL"),
                          catalogue.Table("ACCRUAL_PAYCODES")};
        fixture::Installation installation(options);
        auto& employees = installation.Table("EMP_MASTER");
        // Employee i gets EmpNo 1001+i. Odd i are "Ann" and even i "Bob". Only 1001 to 1003 have
        // UserDefine01 "Y". ActInact is 1 for 1001, 1004, 1007 and 1010 and 0 for the rest, and
        // hire days run from 45000 to 45009.
        for (int i = 0; i < 10; ++i) {
            employees.Text("EmpNo", std::to_string(1001 + i))
                .Text("LstName", kLastNames[i])
                .Text("FstName", i % 2 ? "Ann" : "Bob")
                .Text("UserDefine01", i < 3 ? "Y" : "N")
                .Integer("ActInact", i % 3 == 0 ? 1 : 0)
                .Day("HireDate", 45000 + i)
                .Post();
        }
        auto& balances = installation.Table("ACCRUAL_DETAIL");
        // Only employees 1001 to 1003 have balances. The 1001 "PER" row has blank hours, and two
        // VAC rows are negative.
        const char* const hours[][3] = {{"1001", "SCK", "12.50"}, {"1001", "VAC", "-4.00"},  {"1001", "PER", ""},
                                        {"1002", "SCK", "8.00"},  {"1002", "VAC", "-16.25"}, {"1003", "VAC", "40.00"}};
        for (const auto& h : hours)
            balances.Text("EmpNo", h[0]).Text("ADETPaycode", h[1]).Text("ADETHours", h[2]).Post();
        auto& paycodes = installation.Table("ACCRUAL_PAYCODES");
        // SCK refuses negative balances. VAC allows them and is the only pay code with a strategy
        // interval.
        paycodes.Text("POLPolicyName", "STANDARD").Text("PAYPaycode", "SCK").Boolean("PAYAllowNegative", false).Post();
        paycodes.Text("POLPolicyName", "STANDARD")
            .Text("PAYPaycode", "VAC")
            .Boolean("PAYAllowNegative", true)
            .Text("PAYStategyInterval", "Hire Date")
            .Post();
    }

    static std::unique_ptr<db::TtbTable> Open(const std::string& name, const std::string& index = "") {
        return fixture::OpenTable(name, index);
    }

    // A field of the row with that key, read through a table of its own (what is on disk).
    static std::string Stored(const std::string& table, const std::vector<db::Variant>& key, const std::string& field) {
        auto reader = Open(table);
        // A key that matches no row yields "<missing>" instead of failing, so tests can compare it
        // like any stored text.
        if (!reader->FindKey(key)) return "<missing>";
        return reader->FieldByName(field)->AsString();
    }
};

}  // namespace ui::testing
