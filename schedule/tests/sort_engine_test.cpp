// The sort engine: the grid's columns filled from the master tables, the concatenated sort key and its
// comparison, the criteria kept in VM3370.INI [Sort] "Criteria", and the sort commands.
#include <gtest/gtest.h>

#include "platform/win/IniFile.h"
#include "schedule/SortEngine.h"
#include "schedule/SortKeys.h"
#include "schedule/tests/ScheduleFixture.h"

namespace scheduletest {
namespace {

using schedule::TSortCriteria;
using schedule::TSortEngine;

TEST(SortKeysTest, KeysArePaddedToTheirWidthAndComparedWithOnlyAToZFolded) {
    EXPECT_EQ("AB ", schedule::PadKey("AB", 3));
    EXPECT_EQ("ABCD", schedule::PadKey("ABCD", 3));
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"abc", "ABC", 0},
        {"abc", "ABD", -1},
        {"AB", "AB ", -1},    // a shorter key that is a prefix comes first
        {"_", "a", 1},        // '_' lies between the capitals and the small letters: only a-z fold
        {"_", "Z", 1},
        {"\xE9", "\xC9", 1},  // letters beyond a-z keep their code
        {"A B", "AB", -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        const int r = schedule::CompareSortKeys(c.a, c.b);
        EXPECT_EQ(c.sign, (r > 0) - (r < 0)) << c.a << " vs " << c.b;
    }
    for (const auto& [criterion, width] : std::vector<std::pair<int, int>>{
             {0, 0}, {1, 22}, {2, 3}, {3, 9}, {4, 10}, {5, 9}, {6, 20}, {15, 20}, {16, 0}, {-1, 0}})
        EXPECT_EQ(width, schedule::CriterionKeyWidth(criterion)) << criterion;
}

TEST(SortKeysTest, SavedCriteriaTextsParse) {
    // clang-format off
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"", {}},
        {"2,1,6", {2, 1, 6}},
        {",3,,5,", {3, 5}},
        {"0,16", {0, 16}},
        {"2,x,1", {2, 1}},  // a piece that is no number is left out
        {"4,,", {4}},
    };
    // clang-format on
    for (const auto& [text, numbers] : cases) EXPECT_EQ(numbers, schedule::ParseCriteria(text)) << text;
    EXPECT_EQ("2,1,6", schedule::FormatCriteria({2, 1, 6}));
    EXPECT_EQ("", schedule::FormatCriteria({}));
}

TEST(SortKeysTest, QuicksortOrdersEveryPermutationOfDistinctKeys) {
    std::vector<std::string> keys = {"D", "b", "A", "e", "C", "f"};
    std::sort(keys.begin(), keys.end());
    do {
        const std::vector<int> order = schedule::SortedPositions(keys);
        for (size_t k = 1; k < order.size(); ++k)
            ASSERT_LT(schedule::CompareSortKeys(keys[order[k - 1]], keys[order[k]]), 0);
    } while (std::next_permutation(keys.begin(), keys.end()));
    EXPECT_TRUE(schedule::SortedPositions({}).empty());
}

class SortEngineTest : public ScheduleTest {
protected:
    void Employee(const char* empNo, const char* shortName, const char* payClass, const char* costCenter = "",
                  const char* department = "", const char* jobClass = "") {
        Table("EMP_MASTER")
            .Text("EmpNo", empNo)
            .Text("ShtName", shortName)
            .Text("PayClass", payClass)
            .Text("CstCenter", costCenter)
            .Text("DptNo", department)
            .Text("JobClass", jobClass)
            .Post();
    }
    void PayClass(const char* code, const char* abbreviation) {
        Table("PAY_CLASS").Text("PayClass", code).Text("PayAbrvate", abbreviation).Post();
    }
    // The standard staff: pay class abbreviations, one longer than its key width.
    void Staff() {
        PayClass("ABC", "ABC");
        PayClass("ABD", "ABCD");
        PayClass("HR", "HOURLY");
        Employee("300", "ZED", "ABC");
        Employee("100", "XAVIER", "ABD");
        Employee("200", "ADAMS", "ABC");
        Employee("400", "adams", "ABC");
        Employee("500", "BAKER", "ZZ");  // pay class not in PAY_CLASS: the code itself
        Table("CST_CENTER").Text("CostCenter", "C1").Text("CostAbrvate", "CENTRE ONE").Post();
        Table("DEPARTMENT").Text("DeptNo", "D1").Text("DeptAbrvate", "DEPT ONE").Post();
        Table("JOB_CLASS").Text("JobClass", "J1").Text("JobAbrvate", "WELDER").Post();
        Employee("600", "CARTER", "HR", "C1", "D1", "J1");
        Employee("700", "DOYLE", "HR", "C9", "D9", "J9");
        Table("USER_DEFINED_FIELDS").Text("Employee Number", "600").Text("Field1", "NORTH").Text("Field10", "T").Post();
        Table("USER_DEFINED_FIELDS").Text("Employee Number", "700").Text("Field1", "EAST").Post();
    }
    std::vector<std::string> Column(const TSortEngine& engine, int column) {
        std::vector<std::string> values;
        for (int row = 1; row <= engine.Count(); ++row) values.push_back(engine.GetValue(column, row));
        return values;
    }
    std::string SavedCriteria() { return win::TIniFile("VM3370.INI").ReadString("Sort", "Criteria", "<none>"); }
    void SaveCriteria(const std::string& text) { win::TIniFile("VM3370.INI").WriteString("Sort", "Criteria", text); }
    using Strings = std::vector<std::string>;
};

TEST_F(SortEngineTest, ColumnsComeFromTheMasterTables) {
    Staff();
    OpenData();
    TSortEngine engine;
    const Strings employees = {"600", "700", "999", "100"};
    engine.LoadEmployees(&employees);
    ASSERT_EQ(4, engine.Count());
    EXPECT_EQ(employees, Column(engine, 0));
    EXPECT_EQ((Strings{"CARTER", "DOYLE", "", "XAVIER"}), Column(engine, 1));
    EXPECT_EQ((Strings{"HOURLY", "HOURLY", "", "ABCD"}), Column(engine, 2));
    EXPECT_EQ((Strings{"CENTRE ONE", "C9", "", ""}), Column(engine, 3));
    EXPECT_EQ((Strings{"DEPT ONE", "D9", "", ""}), Column(engine, 4));
    EXPECT_EQ((Strings{"WELDER", "J9", "", ""}), Column(engine, 5));
    EXPECT_EQ((Strings{"NORTH", "EAST", "", ""}), Column(engine, 6));
    EXPECT_EQ((Strings{"", "", "", ""}), Column(engine, 7));
    EXPECT_EQ((Strings{"T", "", "", ""}), Column(engine, 15));

    // A missing or empty list changes nothing.
    engine.LoadEmployees(nullptr);
    const Strings none;
    engine.LoadEmployees(&none);
    EXPECT_EQ(employees, Column(engine, 0));
    // The user-defined fields' table is closed again.
    EXPECT_FALSE(schedule::dmSchedule->tblUDF.Active());
}

TEST_F(SortEngineTest, RowsFollowTheConcatenatedKeyOfTheCriteria) {
    Staff();
    OpenData();
    TSortEngine engine;
    const Strings employees = {"300", "100", "200", "400", "500", "999"};
    engine.LoadEmployees(&employees);

    struct Case {
        std::vector<int> criteria;
        Strings order;
    };
    const std::vector<Case> cases = {
        // Pay class, then short name, then employee number. "ABC"+"ZED" comes after "ABCD"+"XAVIER": the
        // longer abbreviation stays whole. ADAMS and adams tie on the name, so the number decides. The
        // employee missing from EMP_MASTER sorts by its empty texts.
        {{2, 1}, {"999", "200", "400", "100", "300", "500"}},
        {{1, 2}, {"999", "200", "400", "500", "100", "300"}},
        {{}, {"100", "200", "300", "400", "500", "999"}},
        {{0, 16}, {"100", "200", "300", "400", "500", "999"}},  // numbers outside 1..15 add nothing
    };
    for (const Case& c : cases) {
        engine.SortBy(c.criteria);
        EXPECT_EQ(c.order, Column(engine, 0)) << schedule::FormatCriteria(c.criteria);
        // Every column moves with its employee.
        for (int row = 1; row <= engine.Count(); ++row)
            if (engine.GetValue(0, row) == "100") {
                EXPECT_EQ("XAVIER", engine.GetValue(1, row));
            }
    }
}

TEST_F(SortEngineTest, SavedCriteriaOrderEveryLoad) {
    Staff();
    OpenData();
    TSortEngine engine;
    const Strings employees = {"700", "600", "300", "100"};

    struct Case {
        const char* saved;  // nullptr: no key
        Strings order;
    };
    const std::vector<Case> cases = {
        {nullptr, {"700", "600", "300", "100"}},   // nothing saved: the list's order
        {"", {"700", "600", "300", "100"}},        // saved empty: the same
        {",6,,1,", {"100", "300", "700", "600"}},  // EAST before NORTH, empty ones first by name
        {"0,16", {"100", "300", "600", "700"}},    // nothing but the employee number
        {"x,2", {"300", "100", "600", "700"}},     // the piece that is no number is left out
    };
    for (const Case& c : cases) {
        if (c.saved) SaveCriteria(c.saved);
        engine.LoadEmployees(&employees);
        engine.ApplySavedSort();
        EXPECT_EQ(c.order, Column(engine, 0)) << (c.saved ? c.saved : "(none)");
    }
}

TEST_F(SortEngineTest, ChoosingCriteriaSortsAndSavesThemCancelChangesNothing) {
    Staff();
    OpenData();
    TSortEngine engine;
    const Strings employees = {"300", "100", "200"};
    engine.LoadEmployees(&employees);

    EXPECT_FALSE(engine.ChooseAndSort([](TSortCriteria&) { return false; }));
    EXPECT_EQ(employees, Column(engine, 0));
    EXPECT_EQ("<none>", SavedCriteria());

    EXPECT_TRUE(engine.ChooseAndSort([](TSortCriteria& criteria) {
        criteria = {{"Pay Class", 2}, {"Short Name", 1}};
        return true;
    }));
    EXPECT_EQ((Strings{"200", "100", "300"}), Column(engine, 0));
    EXPECT_EQ("2,1", SavedCriteria());

    // OK with nothing chosen: sorted by employee number, an empty text saved, the next load keeps the list.
    EXPECT_TRUE(engine.ChooseAndSort([](TSortCriteria&) { return true; }));
    EXPECT_EQ((Strings{"100", "200", "300"}), Column(engine, 0));
    EXPECT_EQ("", SavedCriteria());
    engine.LoadEmployees(&employees);
    engine.ApplySavedSort();
    EXPECT_EQ(employees, Column(engine, 0));
}

}  // namespace
}  // namespace scheduletest
