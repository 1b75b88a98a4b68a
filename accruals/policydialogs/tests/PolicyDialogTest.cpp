/*
 * Supports the policy and rule dialog tests. WriteRows puts a fixed set of rows into the
 * installation and commits them in one step, and it runs an optional callback first so a suite can
 * add rows to the same commit. SetUp creates the installation and gives the data module the fake
 * main window. The static readers read tables through their own component, joining fields into
 * strings that tests compare. Log, ListItems and Select turn the host's log and list boxes into
 * plain strings.
 */
#include "accruals/policydialogs/tests/PolicyDialogTest.h"

#include "accruals/policydialogs/EmployeePolicyChange.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/controls/ListBox.h"
#include "tools/fixture/DemoAccruals.h"

namespace accruals::testing {

void PolicyDialogTest::SetUp() {
    AcrlLibTest::SetUp();
    // Every table of the suite: the range dialog of the global assignment reads the code tables.
    installation_ = std::make_unique<fixture::Installation>();
    // The dialogs' data module reads its selections from the fake main window from here on.
    host.module.SetFrame(&frame);
}

void PolicyDialogTest::TearDown() { AcrlLibTest::TearDown(); }

void PolicyDialogTest::WriteRows(const std::function<void()>& more) {
    struct PayCode {
        const char* code;
        int type;
    };
    int order = 0;
    // OrderNo runs from 1 to 6 in the listed order; REG and OT get pay type 0, VAC, SIC and PER
    // get 1, and BON gets 2.
    for (const PayCode& p : {PayCode{"REG", 0}, PayCode{"OT", 0}, PayCode{"VAC", 1}, PayCode{"SIC", 1},
                             PayCode{"PER", 1}, PayCode{"BON", 2}})
        Table("PAY_CODE").Integer("OrderNo", ++order).Text("PayCode", p.code).Integer("Paytype", p.type).Post();
    fixture::WriteAccrualIntervals(*installation_);

    for (const auto& [policy, type] : {std::pair{kHourly, "HoursWorked"}, std::pair{kSalaried, "AdvancedCalc"}})
        Table("ACCRUAL_POLICY")
            .Text("POLPolicyName", policy)
            .Text("POLWorkedType", type)
            .Day("POLEffectiveDate", Day(2020, 1, 1))
            .Day("POLTerminationDate", Day(2099, 12, 31))
            .Text("POLAwardInUnits", "PARTIAL HOURS")
            .Post();
    // HOURLY gets SIC and VAC, and SALARIED gets PER and VAC, so E1's PER balance has no pay code
    // in its own policy.
    for (const auto& [policy, code] : {std::pair{kHourly, "SIC"}, std::pair{kHourly, "VAC"},
                                       std::pair{kSalaried, "PER"}, std::pair{kSalaried, "VAC"}})
        Table("ACCRUAL_PAYCODES")
            .Text("POLPolicyName", policy)
            .Text("PAYPaycode", code)
            .Text("PAYAwardStrategy", "END")
            .Text("PAYStartingDateType", "HIREDATE")
            .Post();

    // E1: HOURLY, balances of VAC, SIC and a pay code the policy lost (PER), calculated, with history.
    Table("ACCRUAL_EMP").Text("EmpNo", "E1").Text("LstName", "Smith").Text("FstName", "Anna").Post();
    // E2 gets no ACCRUAL_EMP_POLICY row at all, unlike E3, whose row holds "NO POLICY".
    Table("ACCRUAL_EMP").Text("EmpNo", "E2").Text("LstName", "Jones").Text("FstName", "Bob").Post();
    Table("ACCRUAL_EMP").Text("EmpNo", "E3").Text("LstName", "Brown").Text("FstName", "Cleo").Post();
    Table("ACCRUAL_EMP_POLICY").Text("EmpNo", "E1").Text("POLPolicyName", kHourly).Post();
    Table("ACCRUAL_EMP_POLICY").Text("EmpNo", "E3").Text("POLPolicyName", "NO POLICY").Post();
    for (const char* code : {"PER", "SIC", "VAC"})
        Table("ACCRUAL_DETAIL").Text("EmpNo", "E1").Text("ADETPaycode", code).Text("ADETHours", "8.00").Post();
    Table("ACCRUAL_DETAIL").Text("EmpNo", "E3").Text("ADETPaycode", "VAC").Number("ADETHours", 4).Post();
    Table("ACCRUAL_PREVIOUS").Text("EmpNo", "E1").Day("PREVCalcDate", Day(2024, 6, 1)).Post();
    AddHistory("E1", Day(2024, 5, 1), "VAC");
    AddHistory("E1", Day(2024, 6, 1), "SIC");
    AddHistory("E3", Day(2024, 6, 1), "VAC");
    // Rows added by the callback are committed together with the rows above.
    if (more) more();
    Commit();
}

void PolicyDialogTest::AddHistory(const std::string& empNo, int day, const std::string& payCode) {
    Table("ACCRUAL_HISTORY")
        .Text("EmpNo", empNo)
        .Day("HISTDate", day)
        .Text("HISTPayCode", payCode)
        .Text("HISTUser", "SYSADD")
        .Text("HISTComments", "Accrued hours added by system.")
        .Post();
}

void PolicyDialogTest::SelectEmployee(const std::string& empNo) {
    db::TtbTable& employees = host.module.tblEmpMaster;
    if (!employees.Active()) employees.Open();
    // A missing employee fails the test, but ASSERT returns only from this helper and the caller
    // goes on.
    ASSERT_TRUE(employees.FindKey({empNo})) << empNo;
}

std::vector<std::string> PolicyDialogTest::Rows(const std::string& table, const std::vector<std::string>& fields,
                                                const std::string& index) {
    db::TtbTable reader;
    reader.SetDatabaseName(fixture::kDatabaseAlias);
    reader.SetTableName(table);
    // An empty index name keeps the component's default index.
    if (!index.empty()) reader.SetIndexName(index);
    reader.Open();
    std::vector<std::string> rows;
    for (; !reader.Eof(); reader.Next()) {
        std::string row;
        for (std::size_t i = 0; i < fields.size(); ++i)
            row += (i ? "|" : "") + reader.FieldByName(fields[i])->AsString();
        rows.push_back(row);
    }
    return rows;
}

std::string PolicyDialogTest::RefusedPolicyAddBox(int status) {
    std::string box =
        "There was an unexpected error performing the policy add.\n" + std::string(db::EBtrieveError(status).what());
    // Only status 38 adds the note that E2's policy may or may not have been stored; 80, the other
    // status the tests use, gets the first two parts alone.
    if (status == 38)
        box +=
            "\nThe database server may have stored the policy of employee E2 or not: look at the employee's "
            "policy before you assign it again.";
    return box;
}

std::vector<std::string> PolicyDialogTest::Log() const {
    std::vector<std::string> lines;
    // For kind 'I', code 38000 and text "#E2 …", the line reads "I38000 #E2 …".
    for (const LogEntry& e : host.log) lines.push_back(std::string(1, e.kind) + std::to_string(e.code) + " " + e.text);
    return lines;
}

void PolicyDialogTest::RecordAddMissingBalances() {
    // The call is recorded before the optional throw, so a failing call still appears as
    // "EmpNo:policy" of the current employee.
    addMissingCalls.push_back(host.module.tblEmpMaster.FieldByName("EmpNo")->AsString() + ":" +
                              StoredEmployeePolicy(host.module));
    if (addMissingFails) throw rtl::Exception("balances");
}

std::vector<std::string> PolicyDialogTest::ListItems(const ui::ListBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Items(i).toStdString());
    return items;
}

void PolicyDialogTest::Select(ui::ListBox& list, const std::vector<std::string>& items) {
    // Every item is cleared first, so exactly the given items end up selected; a missing item
    // fails through ASSERT and leaves the rest unselected.
    for (int i = 0; i < list.Count(); ++i) list.SetSelected(i, false);
    for (const std::string& item : items) {
        const int index = list.IndexOf(QString::fromStdString(item));
        ASSERT_GE(index, 0) << item;
        list.SetSelected(index, true);
    }
}

}  // namespace accruals::testing
