// The fixture of the policy and rule dialogs' tests: a small installation with the accrual tables, six pay
// codes of three pay types, two policies with their pay codes, rules and extension rows, three employees in
// the working table (one with a policy, balances, a previous calculation and history; one without a policy
// row; one with "NO POLICY"), the program's data module behind a test host, a fake main window, and readers
// of the rows the dialogs leave.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accruals/engine/tests/AcrlTestHost.h"
#include "accruals/engine/tests/FakeFrame.h"
#include "accruals/policydialogs/PolicyDialogServices.h"
#include "platform/ui/GTestResponder.h"

namespace ui {
class ListBox;
}

namespace accruals::testing {

class PolicyDialogTest : public AcrlLibTest {
protected:
    static constexpr const char* kHourly = "HOURLY";
    static constexpr const char* kSalaried = "SALARIED";

    void SetUp() override;
    void TearDown() override;

    // Writes the rows above (plus whatever `more` adds) and commits them.
    void WriteRows(const std::function<void()>& more = {});
    void AddHistory(const std::string& empNo, int day, const std::string& payCode);

    // Positions the working set on the employee.
    void SelectEmployee(const std::string& empNo);

    // Rows of a table in its index 0 order, each the listed fields joined by "|", read through a component of
    // their own (what another program would read).
    static std::vector<std::string> Rows(const std::string& table, const std::vector<std::string>& fields,
                                         const std::string& index = "");
    // The log entries written so far as "I38000 text".
    std::vector<std::string> Log() const;
    // The box of a first policy whose row the engine refused with `status`, for employee E2.
    static std::string RefusedPolicyAddBox(int status);

    // The zero-balance routine of the manual-adjust window, recorded: "EmpNo:policy" of each call.
    AddMissingBalancesFn AddMissingBalances() {
        return [this] { RecordAddMissingBalances(); };
    }
    void RecordAddMissingBalances();

    static std::vector<std::string> ListItems(const ui::ListBox& list);
    static void Select(ui::ListBox& list, const std::vector<std::string>& items);

    ui::TGTestResponder responder;
    AcrlTestHost host;
    FakeFrame frame;
    PolicyDialogServices services{host.module, frame, host};
    std::vector<std::string> addMissingCalls;
    bool addMissingFails = false;
};

}  // namespace accruals::testing
