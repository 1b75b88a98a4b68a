// Filters: the grammar the programs write, the quoting helper, key searches, counts and deletes
// under a filter, OnFilterRecord, and the key-interval narrowing that must never lose a row.
#include <gtest/gtest.h>

#include <functional>

#include "platform/db/EDatabaseError.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/FilterQuote.h"
#include "platform/db/tests/TableFixture.h"

namespace db {
namespace {

using testing::Day;

class FilterTest : public testing::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        emp = Open("EMP_MASTER");
        AddEmployee("00123", "O'Brien", Day(2024, 1, 5), 1, 12.5);
        AddEmployee("00124", "Smith", Day(2023, 12, 31), 0, 20);
        AddEmployee("00125", "smith", 0, 1, 7.25);
        AddEmployee("A1", "x' OR 'a'='a", Day(2024, 2, 29), 0, 0);
    }

    void AddEmployee(const char* no, const char* name, double hired, int active, double rate) {
        Add(*emp, {{"EmpNo", no}, {"LstName", name}, {"HireDate", hired}, {"ActInact", active}, {"BaseRate", rate}});
    }

    std::vector<std::string> Numbers(const std::string& filter, TFilterOptions options = 0) {
        emp->SetFiltered(false);
        emp->SetFilterOptions(options);
        emp->SetFilter(filter);
        emp->SetFiltered(true);
        return Walk(*emp, {"EmpNo"});
    }

    std::unique_ptr<TtbTable> emp;
};

using Rows = std::vector<std::string>;

TEST_F(FilterTest, GrammarOfTheProgramsFilters) {
    struct Case {
        std::string filter;
        Rows rows;
        TFilterOptions options = 0;
    };
    const std::vector<Case> cases = {
        {"", {"00123", "00124", "00125", "A1"}},
        {"   ", {"00123", "00124", "00125", "A1"}},
        // An unquoted value compared with a text field is the text as written.
        {"EmpNo=00123", {"00123"}},
        {"EmpNo = '00123   '", {"00123"}},  // trailing blanks ignored
        {"EmpNo = '00123'   \r\n", {"00123"}},
        {"LstName = 'O''Brien'", {"00123"}},
        {"LstName='Smith'", {"00124"}},
        {"LstName='SMITH'", {"00124", "00125"}, foCaseInsensitive},
        {"ActInact = 1 and BaseRate > 10", {"00123"}},
        {"ActInact = '1'", {"00123", "00125"}},  // a quoted number against a numeric field
        {"ActInact=1 OR EmpNo='A1'", {"00123", "00125", "A1"}},
        {"NOT (ActInact = 1)", {"00124", "A1"}},
        {"not ActInact = 1 AND NOT EmpNo = 'A1'", {"00124"}},
        {"(EmpNo >= '00124') AND (EmpNo <= '00125')", {"00124", "00125"}},
        {"EmpNo > '00124' AND EmpNo < 'A1'", {"00125"}},
        {"( ( EmpNo = '00123') OR (EmpNo = '00124') ) AND ActInact = 1", {"00123"}},
        {"  EmpNo\n=\r\n'00124'  \n OR\tEmpNo = '00125'  ", {"00124", "00125"}},
        {"BaseRate <> 20", {"00123", "00125", "A1"}},
        {"BaseRate < 12.5", {"00125", "A1"}},
        {"BaseRate <= 12.5", {"00123", "00125", "A1"}},
        {"BaseRate >= '12.5'", {"00123", "00124"}},
        // Dates: month/day/year, with or without leading zeros, quoted or not; '' is the empty date.
        {"HireDate >= '1/1/2024' AND HireDate <= '2/29/2024'", {"00123", "A1"}},
        {"HireDate = '01/05/2024'", {"00123"}},
        {"HireDate = 1/5/2024", {"00123"}},
        {"HireDate < '12/31/2023' OR HireDate = ''", {"00125"}},
        {"'a' = 'a' AND EmpNo = 'A1'", {"A1"}},
        {"'a' = 'b' OR EmpNo = 'A1'", {"A1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Numbers(c.filter, c.options), c.rows) << c.filter;

    auto custom = Open("USER_DEFINED_FIELDS");
    Add(*custom, {{"Employee Number", "00123"}, {"Field1", "one"}});
    Add(*custom, {{"Employee Number", "00124"}, {"Field1", "two"}});
    custom->SetFilter("[Employee Number] = '00124'");
    custom->SetFiltered(true);
    EXPECT_EQ(Walk(*custom, {"Field1"}), Rows{"two"});
    custom->SetFilter("[ employee number ]=00123 or Field1 = 'two'");
    EXPECT_EQ(Walk(*custom, {"Field1"}), (Rows{"one", "two"}));
}

TEST_F(FilterTest, QuotedValuesMatchOnlyThemselves) {
    EXPECT_EQ(QuoteFilterValue("O'Brien"), "'O''Brien'");
    EXPECT_EQ(QuoteFilterValue(""), "''");
    // A value built to close the literal and add a condition stays one literal.
    EXPECT_EQ(Numbers("LstName = " + QuoteFilterValue("x' OR 'a'='a")), Rows{"A1"});
    EXPECT_EQ(Numbers("LstName = " + QuoteFilterValue("Smith' OR 'a'='a")), Rows{});
    EXPECT_EQ(Numbers("LstName = " + QuoteFilterValue("O'Brien") + " AND EmpNo = " + QuoteFilterValue("00123")),
              Rows{"00123"});
    EXPECT_EQ(Numbers("EmpNo = " + QuoteFilterValue("') OR (EmpNo <> '")), Rows{});
}

// A value ending in a tab, a line break or another control character matches the row that holds it: the
// literal loses only its trailing blanks, as the record's side does.
TEST_F(FilterTest, QuotedValuesEndingInControlCharactersMatchTheirRow) {
    const std::vector<std::string> ends = {"\t", "\r", "\n", "\f", "\v"};
    for (size_t i = 0; i < ends.size(); ++i) {
        const std::string name = "Tab" + ends[i], no = "T" + std::to_string(i);
        emp->SetFiltered(false);
        AddEmployee(no.c_str(), name.c_str(), 0, 0, 0);
        EXPECT_EQ(Numbers("LstName = " + QuoteFilterValue(name)), Rows{no}) << i;
        // The key-narrowed walk and the case-blind comparison agree.
        EXPECT_EQ(Numbers("EmpNo >= 'T' AND LstName = " + QuoteFilterValue(name), foCaseInsensitive), Rows{no}) << i;
    }
    // Trailing blanks after the control character are ignored, as everywhere.
    EXPECT_EQ(Numbers("LstName = " + QuoteFilterValue("Tab\t   ")), Rows{"T0"});
    EXPECT_EQ(Numbers("LstName = 'Smith   '"), Rows{"00124"});
}

// Nesting is bounded with an error naming the limit; long AND and OR chains are not nesting and stay
// usable however long they are.
TEST_F(FilterTest, DeepNestingIsRefusedAndLongChainsWork) {
    const auto nested = [](int levels, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += open;
        text += "EmpNo = '00124'";
        for (int i = 0; i < levels; ++i) text += close;
        return text;
    };
    EXPECT_EQ(Numbers(nested(kMaxFilterNesting - 1, "(", ")")), Rows{"00124"});
    EXPECT_EQ(Numbers(nested(kMaxFilterNesting, "NOT ", "")), Rows{"00124"});  // an even number of NOTs
    for (const std::string& deep : {nested(50000, "(", ")"), nested(1000000, "NOT ", ""),
                                    nested(kMaxFilterNesting + 1, "(", ")"), std::string(50000, '(')}) {
        try {
            emp->SetFilter(deep);
            ADD_FAILURE() << "accepted " << deep.size() << " characters";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(
                std::string(e.what()).find("nesting deeper than " + std::to_string(kMaxFilterNesting) + " levels"),
                std::string::npos);
        }
    }
    std::string anyOf = "EmpNo = '00124'", allOf = "EmpNo = '00124'";
    for (int i = 0; i < 200000; ++i) {
        anyOf += " OR EmpNo = 'X" + std::to_string(i) + "'";
        allOf += " AND EmpNo <> 'X" + std::to_string(i) + "'";
    }
    EXPECT_EQ(Numbers(anyOf), Rows{"00124"});
    EXPECT_EQ(Numbers(allOf), Rows{"00124"});
}

TEST_F(FilterTest, BadFiltersRaiseAndLeaveTheOldOneInEffect) {
    const std::vector<std::string> bad = {
        "EmpNo = ",       "EmpNo = 'abc",    "(EmpNo = '1'",    "EmpNo = '1')",
        "[No Such] = 1",  "[EmpNo = '1'",    "EmpNo '1'",       "HireDate = '13/45/2024'",
        "ActInact = abc", "EmpNo = '1' AND", "AND EmpNo = '1'", "HireDate = '1/5'",
    };
    EXPECT_EQ(Numbers("ActInact = 1"), (Rows{"00123", "00125"}));
    for (const std::string& filter : bad) {
        EXPECT_THROW(emp->SetFilter(filter), EDatabaseError) << filter;
        EXPECT_EQ(emp->Filter(), "ActInact = 1");
        EXPECT_EQ(Walk(*emp, {"EmpNo"}), (Rows{"00123", "00125"})) << filter;
    }
    // Unfiltered, a text is only kept; it is parsed when filtering starts.
    emp->SetFiltered(false);
    emp->SetFilter("EmpNo = ");
    EXPECT_EQ(Walk(*emp, {"EmpNo"}).size(), 4u);
    EXPECT_THROW(emp->SetFiltered(true), EDatabaseError);
    EXPECT_FALSE(emp->Filtered());
}

TEST_F(FilterTest, TextAndFlagAreSeparateAndAChangePostsThePendingEdit) {
    emp->SetFilter("ActInact = 1");
    EXPECT_FALSE(emp->Filtered());
    EXPECT_EQ(emp->RecordCount(), 4);
    emp->SetFiltered(true);
    EXPECT_EQ(emp->RecordCount(), 2);
    emp->SetFilter("");
    EXPECT_EQ(emp->RecordCount(), 4);

    // Filtering set before the table opens applies at open.
    auto other = std::make_unique<TtbTable>();
    other->SetDatabaseName(testing::kAlias);
    other->SetTableName("EMP_MASTER");
    other->SetFilter("EmpNo = 'A1'");
    other->SetFiltered(true);
    other->Open();
    EXPECT_EQ(Walk(*other, {"EmpNo"}), Rows{"A1"});

    for (const std::function<void()>& change : std::vector<std::function<void()>>{
             [&] { emp->SetFilter("EmpNo <> ''"); }, [&] { emp->SetFiltered(!emp->Filtered()); },
             [&] { emp->SetFilterOptions(emp->FilterOptions() ^ foCaseInsensitive); }}) {
        emp->First();
        emp->Edit();
        emp->FieldByName("FstName")->SetAsString("Changed");
        change();
        EXPECT_EQ(emp->State(), TDataSetState::dsBrowse);
        ASSERT_TRUE(emp->FindKey({"00123"}));
        EXPECT_EQ(emp->FieldByName("FstName")->AsString(), "Changed");
        emp->Edit();
        emp->FieldByName("FstName")->SetAsString("");
        emp->Post();
    }
}

TEST_F(FilterTest, OnFilterRecordReadsTheCandidateRowWhileFiltered) {
    std::vector<std::string> asked;
    emp->OnFilterRecord = [&](TtbTable& t, bool& accept) {
        asked.push_back(t.FieldByName("EmpNo")->AsString());
        accept = t.FieldByName("BaseRate")->AsFloat() > 10;
    };
    EXPECT_EQ(Walk(*emp, {"EmpNo"}).size(), 4u);  // not filtered: not asked
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Numbers(""), (Rows{"00123", "00124"}));
    asked.clear();
    // The text is checked first; the handler sees only rows the text lets through.
    EXPECT_EQ(Numbers("ActInact = 1"), Rows{"00123"});
    for (const std::string& no : asked) EXPECT_TRUE(no == "00123" || no == "00125") << no;
}

TEST_F(FilterTest, KeySearchesCountsAndDeletesSeeOnlyPassingRows) {
    emp->SetFilter("ActInact = 1");
    emp->SetFiltered(true);
    EXPECT_EQ(emp->RecordCount(), 2);
    EXPECT_FALSE(emp->IsEmpty());

    emp->First();
    EXPECT_FALSE(emp->FindKey({"00124"}));  // exists, but does not pass: the cursor stays
    EXPECT_EQ(emp->FieldByName("EmpNo")->AsString(), "00123");
    EXPECT_TRUE(emp->FindKey({"00125"}));
    emp->FindNearest({"00124"});
    EXPECT_EQ(emp->FieldByName("EmpNo")->AsString(), "00125");
    emp->FindNearest({"00126"});
    EXPECT_TRUE(emp->Eof());
    emp->SetKey();
    emp->FieldByName("EmpNo")->SetAsString("00124");
    EXPECT_FALSE(emp->GotoKey());
    emp->GotoNearest();
    EXPECT_EQ(emp->FieldByName("EmpNo")->AsString(), "00125");
    EXPECT_FALSE(emp->Locate("LstName", {"Smith"}, 0));
    EXPECT_TRUE(emp->Locate("LstName", {"SMITH"}, loCaseInsensitive));
    EXPECT_EQ(emp->FieldByName("EmpNo")->AsString(), "00125");

    // Delete in a filtered walk: the next passing row; for the last passing row, the new last one.
    emp->SetFilter("EmpNo <> '00124'");
    ASSERT_TRUE(emp->FindKey({"00123"}));
    emp->Delete();
    EXPECT_EQ(emp->FieldByName("EmpNo")->AsString(), "00125");
    emp->Last();
    EXPECT_EQ(emp->FieldByName("EmpNo")->AsString(), "A1");
    emp->Delete();  // the last passing row
    EXPECT_FALSE(emp->Eof());
    EXPECT_EQ(emp->FieldByName("EmpNo")->AsString(), "00125");
    emp->Delete();
    EXPECT_TRUE(emp->Eof() && emp->Bof());
    EXPECT_TRUE(emp->IsEmpty());
    EXPECT_EQ(emp->RecordCount(), 0);
    EXPECT_THROW(emp->Delete(), EDatabaseError);
    emp->SetFiltered(false);
    EXPECT_EQ(Walk(*emp, {"EmpNo"}), Rows{"00124"});
}

// Narrowed walks must give exactly the rows a plain check of every row gives: with the range, with
// bounds on the key's second field, with OR (no narrowing), with case-insensitive filters on keys
// that order by case, and with literals that do not fit the field.
TEST_F(FilterTest, NarrowedWalksLoseNoRow) {
    AddHours();
    auto hours = Open("DLY_HOUR");
    Add(*hours, {{"EmpNo", "e2"}, {"CalcDate", Day(2024, 1, 2)}, {"PayCode", "REG"}, {"SerialNo", 1}});
    const std::vector<std::string> key = {"EmpNo", "CalcDate", "PayCode"};
    struct Case {
        std::string filter;
        TFilterOptions options;
        bool ranged;  // range E2..E3
        std::function<bool(const std::string& emp, double day, const std::string& code)> expected;
    };
    const double d1 = Day(2024, 1, 1), d2 = Day(2024, 1, 2), d3 = Day(2024, 1, 3);
    const std::vector<Case> cases = {
        {"EmpNo = 'E2' AND CalcDate >= '1/2/2024' AND CalcDate <= '1/3/2024'", 0, false,
         [&](auto e, double d, auto) { return e == "E2" && d >= d2 && d <= d3; }},
        {"CalcDate > '1/1/2024' AND CalcDate < '1/3/2024'", 0, true,
         [&](auto e, double d, auto) { return (e == "E2" || e == "E3") && d == d2; }},
        {"( CalcDate = '1/1/2024') AND ( PayCode = 'OT' OR PayCode = 'REG' )", 0, false,
         [&](auto, double d, auto) { return d == d1; }},
        {"EmpNo = 'E2' OR CalcDate = '1/3/2024'", 0, false,
         [&](auto e, double d, auto) { return e == "E2" || d == d3; }},
        {"EmpNo = 'e2'", foCaseInsensitive, false, [&](auto e, double, auto) { return e == "E2" || e == "e2"; }},
        {"EmpNo >= 'e' AND EmpNo <= 'e9'", foCaseInsensitive, false, [&](auto, double, auto) { return true; }},
        {"EmpNo = 'E2' AND PayCode = 'OT'", 0, false, [&](auto e, double, auto c) { return e == "E2" && c == "OT"; }},
        {"EmpNo <= 'E2xxxxxxxxxxxxx' AND EmpNo >= 'E1xxxxxxxxxxxxxxxx'", 0, false,
         [&](auto e, double, auto) { return e == "E2"; }},
        {"EmpNo = 'E3' AND CalcDate >= '1/2/2024' AND CalcDate <= '1/1/2024'", 0, false,
         [&](auto, double, auto) { return false; }},
        {"EmpNo = 'E1' AND NOT CalcDate = '1/2/2024'", 0, true, [&](auto, double, auto) { return false; }},
    };
    for (const Case& c : cases) {
        hours->SetFiltered(false);
        hours->CancelRange();
        std::vector<std::string> expected;
        for (hours->First(); !hours->Eof(); hours->Next()) {
            std::string e = hours->FieldByName("EmpNo")->AsString();
            if (c.ranged && !(e >= "E2" && e <= "E3")) continue;
            if (c.expected(e, hours->FieldByName("CalcDate")->AsDateTime(), hours->FieldByName("PayCode")->AsString()))
                expected.push_back(Row(*hours, key));
        }
        if (c.ranged) hours->SetRange({"E2"}, {"E3"});
        hours->SetFilterOptions(c.options);
        hours->SetFilter(c.filter);
        hours->SetFiltered(true);
        EXPECT_EQ(Walk(*hours, key), expected) << c.filter;
        std::vector<std::string> backwards;
        for (hours->Last(); !hours->Bof(); hours->Prior()) backwards.insert(backwards.begin(), Row(*hours, key));
        EXPECT_EQ(backwards, expected) << c.filter;
        EXPECT_EQ(hours->RecordCount(), static_cast<int>(expected.size())) << c.filter;
    }
}

}  // namespace
}  // namespace db
