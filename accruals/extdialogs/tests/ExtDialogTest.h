// What the tests of the setup dialogs share: a small installation with the demo policies (tools/fixture)
// and a few pay codes, the program's data module, a main window frame that records what it was asked,
// a fixed today, the scripted responder, and readers of the rows the dialogs write.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/tests/FakeFrame.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/GTestResponder.h"
#include "tools/fixture/Installation.h"

namespace accruals::testing {

// One ACCRUAL_NEW_FEATURES row as the tests compare it.
struct FeatureRow {
    std::string policy, payCode;
    int type = 0;
    std::string str1, str2, str3, str4, str5, str6;
    double flt1 = 0, flt2 = 0, flt3 = 0;
    bool log2 = false, log3 = false;
};

// One ACCRUAL_AWARD_HOURS row.
struct AwardRow {
    std::string policy, payCode, rule, masterType, ruleType, userDate, startReq, endReq, connector;
    double startDate = 0, endDate = 0, begHours = 0, endHours = 0, award = 0;
};

class ExtDialogTest : public testsupport::RootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The demo installation, committed; a test may write more rows with Table() and Commit() them before
    // the data module opens its tables.
    void Install();
    fixture::TableWriter& Table(const std::string& name) { return installation_->Table(name); }
    void Commit() { installation_->Commit(); }

    // Points the frame at a pay code and the rules table at its rule number `rule` (0-based), as the policy
    // page leaves them.
    void SelectPayCode(const std::string& policy, const std::string& payCode, int rule = 0);

    // Every extension row of one pay code and type, in key order, read through a table of its own.
    std::vector<FeatureRow> Features(const std::string& policy, const std::string& payCode, int type);
    // Every award row of a policy and pay code in key order.
    std::vector<AwardRow> Awards(const std::string& policy, const std::string& payCode);

    static int Day(int year, int month, int day);

    rtl::ManualClock clock{Day(2024, 6, 15) + 0.25};
    std::unique_ptr<rtl::ClockOverride> clockOverride_;
    std::unique_ptr<fixture::Installation> installation_;
    std::unique_ptr<TAccrualDataModule> dm;
    FakeFrame frame;
    std::unique_ptr<ui::TGTestResponder> responder;
};

}  // namespace accruals::testing
