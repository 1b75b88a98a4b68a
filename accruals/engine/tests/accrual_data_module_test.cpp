// The accrual data module on a small installation: the record rules run by every post through its
// components (sort keys, repeat defaults, the 16-bit refusal repaired and logged, new-rule defaults, the
// duplicate pay-code warning, recalculation disabled, a moved start forgetting the last calculations), the
// padding list, CopyFilteredRecords and GetFieldValues.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlLogWriter.h"
#include "accruals/engine/BtrTblFn.h"
#include "accruals/engine/tests/FakeFrame.h"
#include "platform/btrieve/KeyTypes.h"
#include "platform/db/TField.h"
#include "platform/db/StringPadding.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/DemoAccruals.h"
#include "tools/fixture/Installation.h"

namespace accruals {
namespace {

// A table of 52 four-byte string fields F0 to F51 with a duplicates index on F0, wider than the 51
// fields CopyFilteredRecords names in its refusal.
db::TableLayout WideTable() {
    db::TableLayout wide;
    wide.name = "WIDE_TABLE";
    wide.location = "wide.btr";
    for (int i = 0; i < 52; ++i) wide.fields.push_back({"F" + std::to_string(i), btrieve::kTypeString, 4});
    wide.indexes.push_back({0, {{"F0", btrieve::kKeyDuplicates}}});
    return wide;
}

// Each test gets a fresh installation of every catalogued table plus WIDE_TABLE. It also holds the
// accrual interval rows, two WIDE_TABLE rows keyed "A" and policy POL. The module then reports to
// the fake frame and to a log writer under C:\APPS\HORALIS.
class DataModuleTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        fixture::InstallationOptions options;
        options.tables = fixture::Catalogue::Instance().Tables();
        options.tables.push_back(WideTable());
        fixture::Installation installation(options);
        fixture::WriteAccrualIntervals(installation);
        for (int i = 0; i < 2; ++i)
            installation.Table("WIDE_TABLE").Text("F0", "A").Text("F1", std::to_string(i)).Post();
        installation.Table("ACCRUAL_POLICY").Text("POLPolicyName", "POL").Text("POLWorkedType", "AdvancedCalc").Post();
        dm.SetFrame(&frame);
        dm.SetLog(&log);
        // With prefix ACRL and the clock's day, the log file is ACRL12142026.LOG, the one the
        // sixteen-bit test reads.
        log.SetLogPrefix("ACRL");
    }

    // Posts a new rule through the module's rules component.
    void PostRule(double fromTime, const std::string& unit, const std::string& awardRule, const std::string& repeat) {
        // The component is opened on first use only, so rules posted in earlier cases stay in the
        // open table.
        db::TtbTable& rules = dm.tblAcrlRules;
        if (!rules.Active()) rules.Open();
        rules.Append();
        rules.FieldByName("POLPolicyName")->SetAsString("POL");
        rules.FieldByName("POLPaycode")->SetAsString("VAC");
        rules.FieldByName("RULEFromTime")->SetAsFloat(fromTime);
        rules.FieldByName("RULEFromInterval")->SetAsString(unit);
        rules.FieldByName("RULEAwardRule")->SetAsString(awardRule);
        rules.FieldByName("RULERepeat")->SetAsString(repeat);
        // Posting runs the module's record rules, which fill RULECalcInterval and may rewrite
        // RULERepeat.
        rules.Post();
    }

    ui::TGTestResponder responder;
    // 14 December 2026 at 09:30; this names the log file and stamps its lines.
    rtl::ManualClock clock{rtl::EncodeDate(2026, 12, 14) + rtl::EncodeTime(9, 30, 0, 0)};
    rtl::ClockOverride useClock{clock};
    testing::FakeFrame frame;
    AcrlLogWriter log{"C:\\APPS\\HORALIS"};
    TAccrualDataModule dm;
};

TEST_F(DataModuleTest, RulePostComputesTheSortKeyAndTheRepeatDefaults) {
    struct Case {
        double fromTime;
        const char* unit;
        const char* awardRule;
        const char* repeat;
        int key;
        const char* storedRepeat;
    };
    // The key is the whole units of fromTime times the unit's days: 6 months × 30 = 180, 2 years ×
    // 365 = 730, 3 weeks × 7 = 21, 1.9 quarters gives 1 × 90, 2 half years × 180 = 360, and 89 ×
    // 365 = 32485.
    const Case cases[] = {
        {6, "Months", "Date", "", 180, "No"},           // a month counts 30 days
        {2, "Years", "User Date", "Yes", 730, "No"},    // "User Date" never repeats with "Yes"
        {3, "Weeks", "User Date", "Time", 21, "Time"},  // a "Time" repeat is kept
        {1.9, "Quarters", "Date", "Yes", 90, "Yes"},    // the whole number of units
        {2, "SemiAnnual", "User Date", "", 360, ""},    // an empty repeat of a "User Date" rule stays
        {5, "Fortnights", "Date", "No", 0, "No"},       // a unit without interval row sorts first
        {89, "Years", "Date", "No", 32485, "No"},       // 89 years still fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromTime) + " " + c.unit);
        // Set again before every case so that each post on its own is shown to disable
        // recalculation.
        frame.recalculate = true;
        PostRule(c.fromTime, c.unit, c.awardRule, c.repeat);
        EXPECT_EQ(dm.tblAcrlRules.FieldByName("RULECalcInterval")->AsInteger(), c.key);
        EXPECT_EQ(dm.tblAcrlRules.FieldByName("RULERepeat")->AsString(), c.storedRepeat);
        EXPECT_FALSE(frame.recalculate) << "every post disables recalculation";
    }
    // After the posts the interval component is left filtered, with an empty filter text.
    EXPECT_EQ(dm.tblAcrlInterval.Filter(), "");
    EXPECT_TRUE(dm.tblAcrlInterval.Filtered());

    // The rules of the pay code come in the order of the time employed at which they start.
    std::vector<int> keys;
    // Walking the rules component in its index order yields the keys ascending, unlike the order
    // the cases were posted in.
    for (dm.tblAcrlRules.First(); !dm.tblAcrlRules.Eof(); dm.tblAcrlRules.Next())
        keys.push_back(dm.tblAcrlRules.FieldByName("RULECalcInterval")->AsInteger());
    EXPECT_EQ(keys, (std::vector<int>{0, 21, 90, 180, 360, 730, 32485}));
}

TEST_F(DataModuleTest, SortKeyBeyondSixteenBitsIsRepairedLoggedAndPosted) {
    // The field itself refuses the product.
    dm.tblAcrlRules.Open();
    dm.tblAcrlRules.Append();
    // 100 years × 365 = 36500 is beyond the field's sixteen-bit range, so setting it directly
    // throws; the append is cancelled so that no pending row remains.
    EXPECT_ANY_THROW(dm.tblAcrlRules.FieldByName("RULECalcInterval")->SetAsInteger(36500));
    dm.tblAcrlRules.Cancel();

    // The box is expected before the post that raises it; the responder answers it with OK.
    responder.ExpectBox(ui::mrOk).WithText(
        "Intervals at or beyond 89 years may not be diplayed in the correct sort order.");
    PostRule(100, "Years", "Date", "");
    // The key is clamped to 32767, the largest signed sixteen-bit value.
    EXPECT_EQ(dm.tblAcrlRules.FieldByName("RULECalcInterval")->AsInteger(), 32767);
    EXPECT_EQ(dm.tblAcrlRules.FieldByName("RULERepeat")->AsString(), "No");
    EXPECT_EQ(dm.tblAcrlRules.State(), db::TDataSetState::dsBrowse) << "the post went on";
    // The line holds the clock's time, kind W with code 32768, and the unit's days and the units
    // given.
    EXPECT_EQ(root.ReadFile("drive_c/APPS/HORALIS/LOGS/ACRL12142026.LOG"),
              "09:30:00 W32768 Interval too long. <365><100>\r\n");
    EXPECT_FALSE(frame.recalculate);
}

TEST_F(DataModuleTest, NewRuleStartsWithMaximaOf10000) {
    dm.tblAcrlRules.Open();
    dm.tblAcrlRules.Append();
    // Append alone fills these defaults, before any field is set.
    EXPECT_EQ(dm.tblAcrlRules.FieldByName("RULEMaxBalance")->AsFloat(), 10000);
    EXPECT_EQ(dm.tblAcrlRules.FieldByName("RULEMaxCarryOver")->AsFloat(), 10000);
    dm.tblAcrlRules.Cancel();
}

TEST_F(DataModuleTest, PolicyAndPayCodePostsDisableRecalculationAndDuplicatesAreOnlyReported) {
    dm.tblAcrlPol.Open();
    ASSERT_TRUE(dm.tblAcrlPol.FindKey({"POL"}));
    dm.tblAcrlPol.Edit();  // distinct (all empty): no box
    dm.tblAcrlPol.FieldByName("POLDupePayCode1")->SetAsString("VAC");
    dm.tblAcrlPol.FieldByName("POLDupePayCode3")->SetAsString("VAC");
    // Even a post that raises no warning disables recalculation.
    dm.tblAcrlPol.Post();
    EXPECT_FALSE(frame.recalculate);

    // The stored row now holds VAC twice, so starting the next edit shows the error box, yet the
    // edit is not refused.
    responder.ExpectBox(ui::mrOk).WithText("Duplication paycode not allowed.").WithType(ui::mtError);
    dm.tblAcrlPol.Edit();
    EXPECT_EQ(dm.tblAcrlPol.State(), db::TDataSetState::dsEdit) << "the edit goes on";
    // Replacing slot 3 with SIC removes the duplicate before the post.
    dm.tblAcrlPol.FieldByName("POLDupePayCode3")->SetAsString("SIC");
    frame.recalculate = true;
    dm.tblAcrlPol.Post();
    EXPECT_FALSE(frame.recalculate);

    frame.recalculate = true;
    dm.tblAcrlPayCode.Open();
    dm.tblAcrlPayCode.Append();
    dm.tblAcrlPayCode.FieldByName("POLPolicyName")->SetAsString("POL");
    dm.tblAcrlPayCode.FieldByName("PAYPaycode")->SetAsString("VAC");
    // Padding is switched off on purpose, to show that the pay-code post turns it back on.
    db::SetStringPaddedSpaces(false);
    dm.tblAcrlPayCode.Post();
    EXPECT_TRUE(db::StringPaddedSpaces()) << "padding on before the post";
    EXPECT_FALSE(frame.recalculate);
}

// A post that moves where a walk starts deletes the last calculation (ACCRUAL_PREVIOUS) of the employees it
// moves, and no other post does: E1 and E2 on policy POL (pay code VAC), E3 on OTHER, each calculated before.
TEST_F(DataModuleTest, APostThatMovesAStartForgetsTheLastCalculationOfTheEmployeesItMoves) {
    // Opens a table of its own on the test database by name and index, apart from the module's
    // components.
    const auto own = [](const char* name, const char* index) {
        auto table = std::make_unique<db::TtbTable>();
        table->SetDatabaseName("Time & Attendance");
        table->SetTableName(name);
        table->SetIndexName(index);
        table->Open();
        return table;
    };
    // Appends one row whose given fields are all set as text, and posts it.
    const auto add = [&](const char* table, const std::vector<std::pair<const char*, std::string>>& fields) {
        auto rows = own(table, "");
        rows->Append();
        for (const auto& [field, text] : fields) rows->FieldByName(field)->SetAsString(text);
        rows->Post();
    };
    add("ACCRUAL_POLICY", {{"POLPolicyName", "OTHER"}, {"POLWorkedType", "HoursWorked"}});
    add("ACCRUAL_PAYCODES", {{"POLPolicyName", "POL"},
                             {"PAYPaycode", "VAC"},
                             {"PAYStartingDateType", "HIREDATE"},
                             {"PAYRequirements", "ALLOWANY"}});
    for (const auto& [empNo, policy] : {std::pair{"E1", "POL"}, std::pair{"E2", "POL"}, std::pair{"E3", "OTHER"}})
        add("ACCRUAL_EMP_POLICY", {{"EmpNo", empNo}, {"POLPolicyName", policy}, {"EMPJobDate", "1/1/2020"}});
    // Returns the employees that still have an ACCRUAL_PREVIOUS row.
    const auto calculated = [&] {
        auto previous = own("ACCRUAL_PREVIOUS", " 0 - EmpNo");
        std::set<std::string> employees;
        for (previous->First(); !previous->Eof(); previous->Next())
            employees.insert(previous->FieldByName("EmpNo")->AsString());
        return employees;
    };
    // Edits the row of `table` found by `key` and posts it.
    const auto edit = [](db::TtbTable& table, const std::vector<db::Variant>& key,
                         const std::function<void(db::TtbTable&)>& change) {
        if (!table.Active()) table.Open();
        ASSERT_TRUE(table.FindKey(key));
        table.Edit();
        change(table);
        table.Post();
    };
    const auto setText = [](const char* field, const char* text) {
        return [=](db::TtbTable& t) { t.FieldByName(field)->SetAsString(text); };
    };
    const auto setDate = [](const char* field, int year) {
        return [=](db::TtbTable& t) { t.FieldByName(field)->SetAsDateTime(rtl::EncodeDate(year, 9, 1)); };
    };
    struct Case {
        const char* name;
        std::function<void()> post;
        std::set<std::string> kept;
    };
    const std::set<std::string> all{"E1", "E2", "E3"};
    // E1's own date moves only E1. POL's effective date and the pay code's starting fields move E1
    // and E2. Moving E2 to OTHER moves E2. Unchanged rows, other fields and the new E4, which has
    // no previous row, keep all three.
    const Case cases[] = {
        {"an employee's row posted unchanged", [&] { edit(dm.tblEmpPolicyAll, {"E1"}, [](db::TtbTable&) {}); }, all},
        {"an employee's effective date", [&] { edit(dm.tblEmpPolicyAll, {"E1"}, setDate("EMPJobDate", 2026)); },
         {"E2", "E3"}},
        {"a new assignment",
         [&] {
             // This relies on an earlier case having opened the component through `edit`.
             db::TtbTable& assigned = dm.tblEmpPolicyAll;
             assigned.Append();
             assigned.FieldByName("EmpNo")->SetAsString("E4");
             assigned.FieldByName("POLPolicyName")->SetAsString("POL");
             assigned.Post();
         },
         all},
        {"a policy's other field", [&] { edit(dm.tblAcrlPol, {"POL"}, setText("POLAwardInUnits", "WHOLE DAYS")); },
         all},
        {"a policy's effective date", [&] { edit(dm.tblAcrlPol, {"POL"}, setDate("POLEffectiveDate", 2026)); },
         {"E3"}},
        {"a pay code's other field",
         [&] { edit(dm.tblAcrlPayCode, {"POL", "VAC"}, setText("PAYRequirements", "MINHOURS")); }, all},
        {"a pay code's starting date",
         [&] { edit(dm.tblAcrlPayCode, {"POL", "VAC"}, setText("PAYStartingDateType", "JOBDATE")); }, {"E3"}},
        {"a pay code's user starting date",
         [&] { edit(dm.tblAcrlPayCode, {"POL", "VAC"}, setDate("PAYUserStartDate", 2026)); }, {"E3"}},
        {"an employee's policy", [&] { edit(dm.tblEmpPolicyAll, {"E2"}, setText("POLPolicyName", "OTHER")); },
         {"E1", "E3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Each case starts from the same three rows, dated the day before the clock; the scope
            // releases this table before the post runs.
            auto previous = own("ACCRUAL_PREVIOUS", " 0 - EmpNo");
            // Deletes the current row until the table is empty.
            for (previous->First(); !previous->IsEmpty();) previous->Delete();
            for (const char* empNo : {"E1", "E2", "E3"}) {
                previous->Append();
                previous->FieldByName("EmpNo")->SetAsString(empNo);
                previous->FieldByName("PREVCalcDate")->SetAsDateTime(rtl::EncodeDate(2026, 12, 13));
                previous->Post();
            }
        }
        c.post();
        EXPECT_EQ(calculated(), c.kept);
    }
}

TEST_F(DataModuleTest, PaddingListDecidesByExactTableName) {
    struct Case {
        const char* table;
        bool padded;
        bool warned;
    };
    // Only the exact name ACCESS_DEPT goes unpadded. Lowercase access_dept does not match it and,
    // like ACCRUAL_POLICY, counts as missing from the list: it warns and pads.
    const Case cases[] = {{"ACCESS_DEPT", false, false},
                          {"EMP_MASTER", true, false},
                          {"DEPARTMENT", true, false},
                          {"ACCRUAL_POLICY", true, true},
                          {"access_dept", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        db::TtbTable table;
        table.SetTableName(c.table);
        // The global flag starts opposite to the expected result, so the call is seen to set it.
        db::SetStringPaddedSpaces(!c.padded);
        if (c.warned)
            responder.ExpectBox(ui::mrOk)
                .WithText(std::string("Warning from SetStringPaddedSpaces.Tablename not found: <") + c.table + ">")
                .WithType(ui::mtError);
        EXPECT_EQ(dm.SetStringPaddedSpaces(table), c.padded);
        EXPECT_EQ(db::StringPaddedSpaces(), c.padded);
    }
}

TEST_F(DataModuleTest, CopyFilteredRecordsAppendsEachMatchWithTheNewValue) {
    db::TtbTable& pay = dm.tblAcrlPayCode;
    pay.Open();
    for (const auto& [policy, code, hours] :
         {std::tuple{"A", "VAC", 40}, std::tuple{"A", "SIC", 8}, std::tuple{"B", "VAC", 1}}) {
        pay.Append();
        pay.FieldByName("POLPolicyName")->SetAsString(policy);
        pay.FieldByName("PAYPaycode")->SetAsString(code);
        pay.FieldByName("PAYGlobCarryOverHrs")->SetAsInteger(hours);
        // Only SIC carries AllowNegative, to show that a boolean field is copied too.
        pay.FieldByName("PAYAllowNegative")->SetAsBoolean(std::string(code) == "SIC");
        pay.FieldByName("PAYStategyInterval")->SetAsString("Hire Date");
        pay.Post();
    }
    // The filter is set but made inactive, so the test can show the copy restores both the text
    // and the off state.
    pay.SetFilter("PAYPaycode = 'VAC'");
    pay.SetFiltered(false);
    CopyFilteredRecords(pay, pay, "POLPolicyName = 'A'", "POLPolicyName", "C");
    EXPECT_EQ(pay.Filter(), "PAYPaycode = 'VAC'");
    EXPECT_FALSE(pay.Filtered());
    ASSERT_TRUE(pay.FindKey({"C", "SIC"}));
    EXPECT_EQ(pay.FieldByName("PAYGlobCarryOverHrs")->AsInteger(), 8);
    EXPECT_TRUE(pay.FieldByName("PAYAllowNegative")->AsBoolean());
    ASSERT_TRUE(pay.FindKey({"C", "VAC"}));
    EXPECT_EQ(pay.FieldByName("PAYGlobCarryOverHrs")->AsInteger(), 40);
    EXPECT_EQ(pay.FieldByName("PAYStategyInterval")->AsString(), "Hire Date");
    // The three original rows plus the two copies of policy A.
    EXPECT_EQ(pay.RecordCount(), 5);

    // Copying onto a policy that holds one of the codes already: the first row is kept, then the error.
    responder.ExpectBox(ui::mrOk).WithText(
        "An unexpected error occurred while copying filtered records from ACCRUAL_PAYCODES to ACCRUAL_PAYCODES.");
    // B already holds VAC. SIC is copied first, then the VAC copy collides with B's row and the
    // copy stops.
    CopyFilteredRecords(pay, pay, "POLPolicyName = 'A'", "POLPolicyName", "B");
    EXPECT_EQ(pay.Filter(), "POLPolicyName = 'A'") << "the copy's filter stays after a failure";
    pay.SetFiltered(false);
    EXPECT_TRUE(pay.FindKey({"B", "SIC"}));
    EXPECT_EQ(pay.RecordCount(), 6);
}

TEST_F(DataModuleTest, CopyFilteredRecordsRefusesMoreThan51Fields) {
    db::TtbTable wide;
    wide.SetDatabaseName("Time & Attendance");
    wide.SetTableName("WIDE_TABLE");
    wide.Open();
    responder.ExpectBox(ui::mrOk).WithText(
        "There was an unexpected error in CopyFilteredRecords.\r\nToo many fields in table (51)");
    // The refusal also beeps once, as counted by the application.
    const int beeps = ui::Application().BeepCount();
    CopyFilteredRecords(wide, wide, "F0 = 'A'", "F0", "B");
    EXPECT_EQ(ui::Application().BeepCount(), beeps + 1);
    EXPECT_EQ(wide.Filter(), "F0 = 'A'") << "the filter of the copy stays";
    wide.SetFiltered(false);
    // No row was copied; only the two SetUp rows remain.
    EXPECT_EQ(wide.RecordCount(), 2);
}

TEST_F(DataModuleTest, GetFieldValuesListsDistinctSortedTexts) {
    // A stale entry is dropped even when no values are found.
    std::vector<std::string> list = {"stale"};
    GetFieldValues(dm.tblAcrlPayCode, list, "PAYPaycode");
    EXPECT_TRUE(list.empty());

    db::TtbTable& pay = dm.tblAcrlPayCode;
    // PER of policy D and per of policy C differ only in case and give one entry, per; the list
    // sorts per before SIC without regard to case.
    for (const auto& [policy, code] : {std::pair{"A", "VAC"}, {"A", "SIC"}, {"B", "VAC"}, {"C", "per"}, {"D", "PER"}}) {
        pay.Append();
        pay.FieldByName("POLPolicyName")->SetAsString(policy);
        pay.FieldByName("PAYPaycode")->SetAsString(code);
        pay.Post();
    }
    GetFieldValues(pay, list, "PAYPaycode");
    EXPECT_EQ(list, (std::vector<std::string>{"per", "SIC", "VAC"}));
    // The table is left at its end.
    EXPECT_TRUE(pay.Eof());

    // A filter that matches no row yields an empty list.
    pay.SetFilter("PAYPaycode = 'XXX'");
    pay.SetFiltered(true);
    GetFieldValues(pay, list, "PAYPaycode");
    EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace accruals
