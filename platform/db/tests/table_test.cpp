// The table component over a small dictionary from the writer: names and lists, index selection,
// cursor, key searches, ranges, editing with auto-post, padding, opening by path, field conversions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/StringPadding.h"
#include "platform/db/TableCloser.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbSession.h"
#include "platform/db/TtbTable.h"
#include "platform/db/tests/TableFixture.h"
#include "platform/db/tests/TestDatabase.h"
#include "platform/testing/TempRoot.h"

namespace db {
namespace {

using testing::Day;

// The shared table fixture with this file's own rows and a backward walk; padding is restored after each test.
class TableTest : public testing::TableFixture {
protected:
    // Sets padding back to true, the setting every other test here runs with;
    // PaddingOnAndOffGiveTheSameRows ends its loops with padding switched off, and without this
    // the tests after it would inherit that.
    void TearDown() override { SetStringPaddedSpaces(true); }

    // Writes one EMP_MASTER row per number, with a last name counted back from Z by the number's
    // first digit: "1" gives NameY, "2" NameX and "3" NameW. The LstName order therefore runs
    // opposite to the EmpNo order, which the index tests rely on. Only the first character is
    // read, so each number is expected to start with a digit.
    void AddEmployees(const std::vector<std::string>& numbers) {
        auto emp = Open("EMP_MASTER");
        for (const std::string& n : numbers)
            Add(*emp, {{"EmpNo", n}, {"LstName", "Name" + std::string(1, static_cast<char>('Z' - (n[0] - '0')))}});
    }

    // Writes the 2 × 2 × 2 = 8 PROFILE_NAME rows, one for each combination of AppId 1–2, UserId
    // U1–U2 and RepName R1–R2; the range test expects 8 rows after CancelRange.
    void AddProfiles() {
        auto profiles = Open("PROFILE_NAME");
        for (int app : {1, 2})
            for (const char* user : {"U1", "U2"})
                for (const char* rep : {"R1", "R2"})
                    Add(*profiles, {{"AppId", app}, {"UserId", user}, {"RepName", rep}});
    }

    // Collects Row from Last back to the first row. It relies on Prior from the first row setting
    // Bof, so the first row is collected once and then the loop stops; the tests compare the
    // result with Walk reversed.
    static std::vector<std::string> WalkBack(TtbTable& t, const std::vector<std::string>& fields) {
        std::vector<std::string> rows;
        for (t.Last(); !t.Bof(); t.Prior()) rows.push_back(Row(t, fields));
        return rows;
    }
};

// The three leading segments of DLY_HOUR's index 0, used to show rows in the range and search
// tests; SerialNo, the fourth segment, is left out.
const std::vector<std::string> kHourKey = {"EmpNo", "CalcDate", "PayCode"};

TEST_F(TableTest, SessionDatabaseAndTableListNames) {
    std::vector<std::string> aliases = Session().GetAliasNames();
    EXPECT_NE(std::find(aliases.begin(), aliases.end(), testing::kAlias), aliases.end());

    std::vector<std::string> tables = Session().GetTableNames(testing::kAlias);
    EXPECT_NE(std::find(tables.begin(), tables.end(), "LOCK IN SCHEDULE"), tables.end());
    EXPECT_NE(std::find(tables.begin(), tables.end(), "USER_DEFINED_FIELDS"), tables.end());
    EXPECT_EQ(tables.size(), testing::TestLayouts().size());

    // GetIndexNames is asked of a table that was never opened; only its database and table names
    // are set.
    TtbTable hours;
    hours.SetDatabaseName(testing::kAlias);
    hours.SetTableName("DLY_HOUR");
    // Each name is the index number, right-aligned to two places (so index 0 reads " 0"), then " -
    // " and the segments joined by "+".
    EXPECT_EQ(hours.GetIndexNames(),
              (std::vector<std::string>{" 0 - EmpNo+CalcDate+PayCode+SerialNo", "10 - PayCode+EmpNo"}));

    // A database component with a name of its own points at the alias.
    TtbDatabase report;
    // The database name is registered on the component and tied to the alias; a table naming it as
    // DatabaseName resolves to this component.
    report.SetDatabaseName("HXCardReport");
    report.SetAliasName(testing::kAlias);
    EXPECT_EQ(report.GetTableNames(), tables);
    TtbTable viaComponent;
    viaComponent.SetDatabaseName("HXCardReport");
    viaComponent.SetTableName("lock in schedule");  // the dictionary's name key ignores case
    viaComponent.Open();
    EXPECT_EQ(viaComponent.Def().name, "LOCK IN SCHEDULE");
    EXPECT_EQ(viaComponent.Database(), &report);

    // The unknown database name is accepted when set and fails only at Open.
    TtbTable unknown;
    unknown.SetDatabaseName("No Such Alias");
    unknown.SetTableName("EMP_MASTER");
    EXPECT_THROW(unknown.Open(), EDatabaseError);
}

TEST_F(TableTest, FieldsFollowRecordOrderAndNamesIgnoreCase) {
    auto udf = Open("USER_DEFINED_FIELDS");
    ASSERT_EQ(udf->FieldCount(), 2);
    EXPECT_EQ(udf->Fields(0)->FieldName(), "Employee Number");
    EXPECT_EQ(udf->Fields(1)->FieldName(), "Field1");
    // Field names match regardless of case. FindField returns null for an unknown name, where
    // FieldByName throws.
    EXPECT_EQ(udf->FieldByName("employee number"), udf->Fields(0));
    EXPECT_EQ(udf->FindField("Field2"), nullptr);
    EXPECT_THROW(udf->FieldByName("Field2"), EDatabaseError);
    EXPECT_EQ(udf->Fields(1)->DataType(), TFieldType::ftString);
    EXPECT_EQ(udf->Fields(1)->Size(), 30);
    EXPECT_TRUE(udf->IsEmpty());
    EXPECT_TRUE(udf->Eof() && udf->Bof());
}

TEST_F(TableTest, IndexNameVariantsSelectByNumber) {
    AddEmployees({"1", "2", "3"});  // last names NameY, NameX, NameW
    AddHours();
    AddProfiles();
    struct Case {
        const char* table;
        const char* index;
        const char* fields;  // IndexFieldNames when index is empty
        std::string first;   // first row's key field
        const char* keyField;
    };
    // The expected first row shows which order Open chose. Index 3 starts at NameW, which is
    // employee 3. Index 10 and the PayCode field lists start at OT, which sorts before REG.
    const std::vector<Case> cases = {
        {"EMP_MASTER", " 0 - EmpNo", "", "1", "EmpNo"},
        {"EMP_MASTER", "0 - EmpNo", "", "1", "EmpNo"},
        {"EMP_MASTER", "0 - empno", "", "1", "EmpNo"},
        {"EMP_MASTER", " 3 - LstName", "", "NameW", "LstName"},
        {"EMP_MASTER", "3 - lstname + FstName", "", "NameW", "LstName"},
        {"EMP_MASTER", "3", "", "NameW", "LstName"},
        {"DLY_HOUR", "10 - PayCode", "", "OT", "PayCode"},
        {"DLY_HOUR", "10 - PayCode + EmpNo", "", "OT", "PayCode"},
        {"DLY_HOUR", " 0 - EmpNo+CalcDate", "", "E1", "EmpNo"},
        {"PROFILE_NAME", " 1 - AppId+UserId", "", "1", "AppId"},
        {"PROFILE_NAME", " 1 - AppId+UserId+RepName", "", "1", "AppId"},
        {"EMP_MASTER", "", "LstName", "NameW", "LstName"},
        {"DLY_HOUR", "", "PayCode", "OT", "PayCode"},
        {"DLY_HOUR", "", "PAYCODE;EmpNo", "OT", "PayCode"},
        {"DLY_HOUR", "", "EmpNo;CalcDate", "E1", "EmpNo"},
    };
    for (const Case& c : cases) {
        TtbTable t;
        t.SetDatabaseName(testing::kAlias);
        t.SetTableName(c.table);
        // A non-empty index name takes precedence; only otherwise are the field names, separated
        // by semicolons, used to pick an index whose leading segments they are.
        if (*c.index)
            t.SetIndexName(c.index);
        else
            t.SetIndexFieldNames(c.fields);
        t.Open();
        EXPECT_EQ(t.FieldByName(c.keyField)->AsString(), c.first) << c.table << " " << c.index << c.fields;
    }
    // Names that select no index of EMP_MASTER make Open throw, and the table stays closed.
    for (const char* bad : {"5 - EmpNo", "EmpNo", "1 - EmpNo"}) {
        TtbTable t;
        t.SetDatabaseName(testing::kAlias);
        t.SetTableName("EMP_MASTER");
        t.SetIndexName(bad);
        EXPECT_THROW(t.Open(), EDatabaseError) << bad;
        EXPECT_FALSE(t.Active());
    }
    TtbTable t;
    t.SetDatabaseName(testing::kAlias);
    t.SetTableName("DLY_HOUR");
    // CalcDate leads neither of DLY_HOUR's two indexes (EmpNo+… and PayCode+…), so no index
    // answers to it.
    t.SetIndexFieldNames("CalcDate");
    EXPECT_THROW(t.Open(), EDatabaseError);
}

TEST_F(TableTest, NoIndexNameMeansIndexZeroAndOnlyATableWithoutIndexWalksPhysically) {
    AddEmployees({"3", "1", "2"});
    auto emp = Open("EMP_MASTER");
    // The rows were written 3, 1, 2 but walk 1, 2, 3: with no index name the table follows index
    // 0, ordered by EmpNo.
    EXPECT_EQ(Walk(*emp, {"EmpNo"}), (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_TRUE(emp->FindKey({"2"}));

    // A dictionary index number above the file's key count selects the key of the same rank.
    AddHours();
    auto byCode = Open("DLY_HOUR", "10 - PayCode+EmpNo");
    EXPECT_EQ(Walk(*byCode, {"PayCode", "EmpNo"}).front(), "OT|E1");

    // SYS_CONFIG walks in write order in both directions and refuses FindKey, which shows it has
    // no key to order or search by.
    auto config = Open("SYS_CONFIG");
    Add(*config, {{"CompName", "Beta"}});
    Add(*config, {{"CompName", "Alpha"}});
    Add(*config, {{"CompName", "Gamma"}});
    EXPECT_EQ(Walk(*config, {"CompName"}), (std::vector<std::string>{"Beta", "Alpha", "Gamma"}));
    EXPECT_EQ(WalkBack(*config, {"CompName"}), (std::vector<std::string>{"Gamma", "Alpha", "Beta"}));
    EXPECT_THROW(config->FindKey({"Beta"}), EDatabaseError);
    config->First();
    config->Next();
    // Deletes the second row, Alpha; the cursor moves on to the row written after it, Gamma.
    config->Delete();
    EXPECT_EQ(config->FieldByName("CompName")->AsString(), "Gamma");
    config->Edit();
    config->FieldByName("CompName")->SetAsString("Delta");
    config->Post();
    // The edited row stays where Gamma was, after Beta; editing does not move the row in write
    // order.
    EXPECT_EQ(Walk(*config, {"CompName"}), (std::vector<std::string>{"Beta", "Delta"}));
}

TEST_F(TableTest, PhysicalOrderWalksAnIndexedTableAsWrittenUntilAnIndexIsChosen) {
    AddEmployees({"3", "1", "2"});
    // Set before opening, and while open (where the table goes to its first row in the new order).
    auto emp = Open("EMP_MASTER");
    emp->Close();
    emp->SetPhysicalOrder(true);
    emp->Open();
    // Employee 3 was written first, so it is the first row in physical order. Key searches and
    // ranges both need an index and are refused.
    EXPECT_EQ(Walk(*emp, {"EmpNo"}), (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_EQ(WalkBack(*emp, {"EmpNo"}), (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_THROW(emp->FindKey({"2"}), EDatabaseError);
    EXPECT_THROW(emp->SetRange({"1"}, {"2"}), EDatabaseError);

    // Clearing the index name turns physical order off and, as the checks show, stands on employee
    // 1, the first row in index 0 order.
    emp->SetIndexName("");
    EXPECT_FALSE(emp->PhysicalOrder());
    EXPECT_EQ(emp->FieldByName("EmpNo")->AsString(), "1");
    EXPECT_EQ(Walk(*emp, {"EmpNo"}), (std::vector<std::string>{"1", "2", "3"}));
    emp->Last();
    // Employee 3 is last by EmpNo and also first in write order, so it stays current; Next then
    // reaches 1, the row written second.
    emp->SetPhysicalOrder(true);
    EXPECT_EQ(emp->FieldByName("EmpNo")->AsString(), "3");
    emp->Next();
    EXPECT_EQ(emp->FieldByName("EmpNo")->AsString(), "1");
}
TEST_F(TableTest, CursorMovesLikeTheClassLibrary) {
    AddEmployees({"1", "2", "3"});
    auto emp = Open("EMP_MASTER");
    // A freshly opened table stands on its first row with Bof already true.
    EXPECT_TRUE(emp->Bof());
    EXPECT_FALSE(emp->Eof());
    EXPECT_EQ(emp->RecordCount(), 3);
    emp->Prior();  // at Bof already: stays
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "1");
    // MoveBy returns the number of rows actually moved. From row 1 only two rows follow, so a
    // request of 5 moves 2. The cursor stays on row 3 with Eof set.
    EXPECT_EQ(emp->MoveBy(5), 2);
    EXPECT_TRUE(emp->Eof());
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "3");
    emp->Prior();
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "2");
    // Last sets Eof as well, so Eof here means "on the final row, no more to read", not "past the
    // end".
    emp->Last();
    EXPECT_TRUE(emp->Eof());
    EXPECT_FALSE(emp->Bof());
    EXPECT_EQ(emp->MoveBy(-1), -1);
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "2");

    // The bookmark brings the cursor back to row 2 after First moved it away.
    TBookmark mark = emp->GetBookmark();
    emp->First();
    emp->GotoBookmark(mark);
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "2");

    // The index may change while open: the current row stays current.
    emp->SetIndexName("3 - LstName");  // NameW (3), NameX (2), NameY (1)
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "2");
    emp->Next();
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "1");

    // Another client's row shows after Refresh.
    auto other = Open("EMP_MASTER");
    Add(*other, {{"EmpNo", "0"}, {"LstName", "NameA"}});
    // Refresh keeps employee 1 current while picking up employee 0, whose NameA sorts before NameW
    // in the LstName order, so First now reaches it.
    emp->Refresh();
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "1");
    emp->First();
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "0");
}

TEST_F(TableTest, WalksGoOnAcrossDuplicatesAndChangesByAnotherTable) {
    auto emp = Open("EMP_MASTER", "3 - LstName");
    for (const char* no : {"1", "2", "3", "4"}) Add(*emp, {{"EmpNo", no}, {"LstName", "Same"}});
    // Posting a duplicate-key row finds it again among its equals, so the walk neither skips nor repeats.
    emp->First();
    std::vector<std::string> seen;
    for (; !emp->Eof(); emp->Next()) {
        seen.push_back(Row(*emp, {"EmpNo"}));
        // FstName is not part of the LstName key, but the post must still leave the cursor on the
        // same row among the four equal "Same" keys; otherwise Next would revisit or skip one of
        // them.
        emp->Edit();
        emp->FieldByName("FstName")->SetAsString("Seen");
        emp->Post();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "4"}));

    // Another table deletes the current row: Next goes on after it; changes show after Refresh.
    auto other = Open("EMP_MASTER");
    // Switches to index 0 so that both tables can find rows by EmpNo.
    emp->SetIndexName("0 - EmpNo");
    ASSERT_TRUE(emp->FindKey({"2"}));
    ASSERT_TRUE(other->FindKey({"2"}));
    // The other table deletes the row under emp's cursor; emp's Next still reaches 3, the row
    // after it.
    other->Delete();
    emp->Next();
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "3");
    ASSERT_TRUE(other->FindKey({"3"}));
    other->Edit();
    other->FieldByName("LstName")->SetAsString("Changed");
    other->Post();
    emp->Refresh();
    EXPECT_EQ(Row(*emp, {"EmpNo", "LstName"}), "3|Changed");
    // Row 3 is deleted again by the other table while emp still stands on it. Emp's edit then
    // cannot be posted: Post throws and the state stays dsEdit, so the edit can be cancelled.
    // After Cancel, Refresh reaches 4, the next remaining row.
    other->Delete();
    emp->Edit();
    emp->FieldByName("FstName")->SetAsString("Lost");
    EXPECT_THROW(emp->Post(), EBtrieveError);
    EXPECT_EQ(emp->State(), TDataSetState::dsEdit);
    emp->Cancel();
    emp->Refresh();
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "4");
}

TEST_F(TableTest, RangesOverOneToThreeSegmentsWithOpenTrailingSegments) {
    AddHours();
    AddProfiles();
    struct Case {
        const char* what;
        const char* table;
        std::vector<Variant> start, end;
        std::vector<std::string> rows;
    };
    const std::string d1 = "1/1/2024", d2 = "1/2/2024", d3 = "1/3/2024";
    // Start and end may name fewer segments than the key. A missing trailing segment is open, so
    // the start takes its lowest value and the end its highest. For example {"E2"} to {"E2"} takes
    // all six E2 rows. "open start" names no segment at all and begins at the first row. "empty"
    // has its start after its end and yields nothing.
    const std::vector<Case> cases = {
        {"one text segment",
         "DLY_HOUR",
         {"E2"},
         {"E2"},
         {"E2|" + d1 + "|OT", "E2|" + d1 + "|REG", "E2|" + d2 + "|OT", "E2|" + d2 + "|REG", "E2|" + d3 + "|OT",
          "E2|" + d3 + "|REG"}},
        {"padded value",
         "DLY_HOUR",
         {"E2        "},
         {"E2  "},
         {"E2|" + d1 + "|OT", "E2|" + d1 + "|REG", "E2|" + d2 + "|OT", "E2|" + d2 + "|REG", "E2|" + d3 + "|OT",
          "E2|" + d3 + "|REG"}},
        {"text and date, crossing employees",
         "DLY_HOUR",
         {"E1", Day(2024, 1, 3)},
         {"E2", Day(2024, 1, 1)},
         {"E1|" + d3 + "|OT", "E1|" + d3 + "|REG", "E2|" + d1 + "|OT", "E2|" + d1 + "|REG"}},
        {"date given as text", "DLY_HOUR", {"E3", d2}, {"E3", d2}, {"E3|" + d2 + "|OT", "E3|" + d2 + "|REG"}},
        {"three segments",
         "DLY_HOUR",
         {"E2", Day(2024, 1, 2), "REG"},
         {"E2", Day(2024, 1, 3), "OT"},
         {"E2|" + d2 + "|REG", "E2|" + d3 + "|OT"}},
        {"open start", "DLY_HOUR", {}, {"E1", Day(2024, 1, 1)}, {"E1|" + d1 + "|OT", "E1|" + d1 + "|REG"}},
        {"empty", "DLY_HOUR", {"E2", Day(2024, 1, 5)}, {"E3", Day(2023, 1, 1)}, {}},
        {"integer and text", "PROFILE_NAME", {1, "U2"}, {2, "U1"}, {"1|U2|R1", "1|U2|R2", "2|U1|R1", "2|U1|R2"}},
        {"integer, text and text", "PROFILE_NAME", {2, "U1", "R2"}, {2, "U2", "R1"}, {"2|U1|R2", "2|U2|R1"}},
    };
    for (const Case& c : cases) {
        auto t = Open(c.table);
        std::vector<std::string> fields =
            std::string(c.table) == "DLY_HOUR" ? kHourKey : std::vector<std::string>{"AppId", "UserId", "RepName"};
        // Each case is checked forward, backward, by RecordCount and by IsEmpty. After CancelRange
        // the counts are 18, the six rows each of E1, E2 and E3, or the 8 profile rows.
        t->SetRange(c.start, c.end);
        EXPECT_EQ(Walk(*t, fields), c.rows) << c.what;
        std::vector<std::string> back(c.rows.rbegin(), c.rows.rend());
        EXPECT_EQ(WalkBack(*t, fields), back) << c.what;
        EXPECT_EQ(t->RecordCount(), static_cast<int>(c.rows.size())) << c.what;
        EXPECT_EQ(t->IsEmpty(), c.rows.empty()) << c.what;
        t->CancelRange();
        EXPECT_EQ(t->RecordCount(), std::string(c.table) == "DLY_HOUR" ? 18 : 8) << c.what;
    }

    // SetRangeStart / SetRangeEnd with field assignment, and ApplyRange.
    auto t = Open("DLY_HOUR");
    // SetRangeStart and SetRangeEnd direct the following field assignments into the range's key
    // values, not into the row; ApplyRange then uses them. Here the start is E3 on 1/3 with
    // PayCode open, and the end names E3 with date and PayCode open, giving E3's two rows on 1/3.
    t->SetRangeStart();
    t->FieldByName("EmpNo")->SetAsString("E3");
    t->FieldByName("CalcDate")->SetAsDateTime(Day(2024, 1, 3));
    t->SetRangeEnd();
    t->FieldByName("EmpNo")->SetAsString("E3");
    t->ApplyRange();
    EXPECT_EQ(Walk(*t, kHourKey), (std::vector<std::string>{"E3|" + d3 + "|OT", "E3|" + d3 + "|REG"}));
}

TEST_F(TableTest, KeySearchesStayInsideTheRange) {
    AddHours();
    auto t = Open("DLY_HOUR");
    // The range runs from E1 on 1/2 through E2 on 1/2, which is eight rows: E1 on 1/2 and 1/3,
    // then E2 on 1/1 and 1/2, each date with OT and REG.
    t->SetRange({"E1", Day(2024, 1, 2)}, {"E2", Day(2024, 1, 2)});
    ASSERT_EQ(Row(*t, kHourKey), "E1|1/2/2024|OT");

    // FindKey on leading fields finds the first row of the range with them, not the first of the file.
    t->Last();
    // From the range's last row, FindKey on E1 alone lands on E1 1/2 OT; E1 on 1/1 lies before the
    // range start.
    EXPECT_TRUE(t->FindKey({"E1"}));
    EXPECT_EQ(Row(*t, kHourKey), "E1|1/2/2024|OT");
    EXPECT_TRUE(t->FindKey({"E2", Day(2024, 1, 2), "REG"}));
    EXPECT_EQ(Row(*t, kHourKey), "E2|1/2/2024|REG");

    // Rows outside the range are not found, and the cursor stays where it was.
    EXPECT_FALSE(t->FindKey({"E2", Day(2024, 1, 3)}));
    EXPECT_FALSE(t->FindKey({"E3"}));
    EXPECT_EQ(Row(*t, kHourKey), "E2|1/2/2024|REG");
    EXPECT_FALSE(t->Eof());

    // FindNearest: at or after the values, within the range; nothing there stands at Eof.
    t->FindNearest({"E0"});
    EXPECT_EQ(Row(*t, kHourKey), "E1|1/2/2024|OT");
    // No E1 row falls on or after 1/4, so the nearest row is E2's first, 1/1 OT.
    t->FindNearest({"E1", Day(2024, 1, 4)});
    EXPECT_EQ(Row(*t, kHourKey), "E2|1/1/2024|OT");
    t->FindNearest({"E2", Day(2024, 1, 3)});
    EXPECT_TRUE(t->Eof());

    // SetKey and GotoKey / GotoNearest.
    t->SetKey();
    t->FieldByName("EmpNo")->SetAsString("E2");
    EXPECT_EQ(t->State(), TDataSetState::dsSetKey);
    EXPECT_TRUE(t->GotoKey());
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Row(*t, kHourKey), "E2|1/1/2024|OT");
    // EditKey keeps the E2 already in the key and adds a date and "P". "P" sorts after OT and
    // before REG, so GotoNearest stands on E2 1/2 REG.
    t->EditKey();
    t->FieldByName("CalcDate")->SetAsString("1/2/2024");
    t->FieldByName("PayCode")->SetAsString("P");
    t->GotoNearest();
    EXPECT_EQ(Row(*t, kHourKey), "E2|1/2/2024|REG");

    // Without a range the whole file is searched, padded or trimmed.
    t->CancelRange();
    EXPECT_TRUE(t->FindKey({"E3        ", Day(2024, 1, 1)}));
    EXPECT_EQ(Row(*t, kHourKey), "E3|1/1/2024|OT");
    EXPECT_FALSE(t->FindKey({"E4"}));
    // No row reaches E4. FindNearest sets Eof and leaves the cursor on the file's last row, E3 1/3
    // REG.
    t->FindNearest({"E4"});
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(Row(*t, kHourKey), "E3|1/3/2024|REG");
    // Five values exceed the four segments of index 0, so the call throws and the table stays in
    // browse state.
    EXPECT_THROW(t->FindKey({"E1", Day(2024, 1, 1), "OT", 1, "extra"}), EDatabaseError);
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);

    // A bad value leaves the range and the cursor as they were.
    t->SetRange({"E2"}, {"E2"});
    t->Next();
    // "not a date" cannot convert to CalcDate. The E2 range, the cursor on E2 1/1 REG (reached by
    // Next) and the count of six all survive.
    EXPECT_THROW(t->SetRange({"E1", "not a date"}, {"E3"}), rtl::EConvertError);
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Row(*t, kHourKey), "E2|1/1/2024|REG");
    EXPECT_EQ(t->RecordCount(), 6);
}

TEST_F(TableTest, LocateWalksForFieldValues) {
    AddEmployees({"1", "2", "3"});
    auto emp = Open("EMP_MASTER");
    // Options 0 compare exactly: "namey" then fails, and the cursor stays on employee 2.
    EXPECT_TRUE(emp->Locate("LstName", {"NameX"}, 0));
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "2");
    EXPECT_FALSE(emp->Locate("LstName", {"namey"}, 0));
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "2");
    EXPECT_TRUE(emp->Locate("LstName", {"namey"}, loCaseInsensitive));
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "1");
    // With both options, "NAME" matches any last name by its prefix and regardless of case, so
    // EmpNo "3" decides.
    EXPECT_TRUE(emp->Locate("LstName;EmpNo", {"NAME", "3"}, loCaseInsensitive | loPartialKey));
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "3");
    // Employee 1 is found although the cursor stood on 3, so the search does not start from the
    // current row.
    EXPECT_TRUE(emp->Locate("ActInact", {0}, 0));
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "1");
}

TEST_F(TableTest, EveryMovingOperationPostsAPendingEdit) {
    AddEmployees({"1", "2", "3"});
    const std::vector<std::pair<const char*, std::function<void(TtbTable&)>>> operations = {
        {"First", [](TtbTable& t) { t.First(); }},
        {"Next", [](TtbTable& t) { t.Next(); }},
        {"Prior", [](TtbTable& t) { t.Prior(); }},
        {"Last", [](TtbTable& t) { t.Last(); }},
        {"MoveBy", [](TtbTable& t) { t.MoveBy(2); }},
        {"FindKey", [](TtbTable& t) { t.FindKey({"3"}); }},
        {"FindNearest", [](TtbTable& t) { t.FindNearest({"2"}); }},
        {"SetKey", [](TtbTable& t) { t.SetKey(); }},
        {"EditKey", [](TtbTable& t) { t.EditKey(); }},
        {"Locate", [](TtbTable& t) { t.Locate("EmpNo", {"2"}, 0); }},
        {"SetRange", [](TtbTable& t) { t.SetRange({"2"}, {"3"}); }},
        {"SetRangeStart", [](TtbTable& t) { t.SetRangeStart(); }},
        {"ApplyRange", [](TtbTable& t) { t.ApplyRange(); }},
        {"CancelRange", [](TtbTable& t) { t.CancelRange(); }},
        {"Refresh", [](TtbTable& t) { t.Refresh(); }},
        {"IndexName", [](TtbTable& t) { t.SetIndexName("3 - LstName"); }},
        {"Insert", [](TtbTable& t) { t.Insert(); }},
    };
    // Each operation gets a fresh table that stands in dsEdit on employee 1 with FstName set to
    // the operation's name. The second table can only read that name back if the operation posted
    // the edit first.
    for (const auto& [name, operation] : operations) {
        auto emp = Open("EMP_MASTER");
        emp->FindKey({"1"});
        emp->Edit();
        emp->FieldByName("FstName")->SetAsString(name);
        operation(*emp);
        EXPECT_NE(emp->State(), TDataSetState::dsEdit) << name;
        auto check = Open("EMP_MASTER");
        ASSERT_TRUE(check->FindKey({"1"}));
        EXPECT_EQ(check->FieldByName("FstName")->AsString(), name) << name;
    }

    // A pending insert that fails to post stops the move, and stays pending.
    auto emp = Open("EMP_MASTER");
    // EmpNo 2 already exists, so the post attempted by Next fails with status 5. The move does not
    // happen and the row stays in dsInsert.
    emp->Append();
    emp->FieldByName("EmpNo")->SetAsString("2");
    try {
        emp->Next();
        FAIL() << "the duplicate was posted";
    } catch (const EBtrieveError& e) {
        EXPECT_EQ(e.Status(), 5);
    }
    EXPECT_EQ(emp->State(), TDataSetState::dsInsert);
    emp->Cancel();

    // An insert nobody filled in is dropped, not posted.
    emp->Append();
    // No field of the appended row was set, so First drops it and the count stays 3.
    emp->First();
    EXPECT_EQ(emp->RecordCount(), 3);
}

TEST_F(TableTest, PostRefusedWithADuplicateKeyKeepsTheRowPending) {
    AddEmployees({"1", "2", "3"});
    auto emp = Open("EMP_MASTER");
    emp->Append();
    emp->FieldByName("EmpNo")->SetAsString("2");
    emp->FieldByName("LstName")->SetAsString("Twin");
    // The message starts with the status text. On refusal the typed values stay in the row, so
    // changing EmpNo to 4 lets the same insert post.
    try {
        emp->Post();
        FAIL() << "the duplicate was posted";
    } catch (const EBtrieveError& e) {
        EXPECT_EQ(e.Status(), 5);
        EXPECT_EQ(std::string(e.what()).rfind("Btrieve Status 5 - ", 0), 0u) << e.what();
    }
    EXPECT_EQ(emp->State(), TDataSetState::dsInsert);
    EXPECT_EQ(emp->FieldByName("LstName")->AsString(), "Twin");
    EXPECT_EQ(emp->RecordCount(), 3);
    emp->FieldByName("EmpNo")->SetAsString("4");
    emp->Post();
    EXPECT_EQ(emp->RecordCount(), 4);
    EXPECT_EQ(Row(*emp, {"EmpNo", "LstName"}), "4|Twin");

    // An edit that would duplicate a key leaves the stored row as it was.
    ASSERT_TRUE(emp->FindKey({"1"}));
    emp->Edit();
    // Changing 1 to 3 collides with the existing employee 3, so the post is refused in dsEdit and
    // Cancel brings back 1.
    emp->FieldByName("EmpNo")->SetAsString("3");
    EXPECT_THROW(emp->Post(), EBtrieveError);
    EXPECT_EQ(emp->State(), TDataSetState::dsEdit);
    emp->Cancel();
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "1");
    EXPECT_EQ(Walk(*emp, {"EmpNo"}), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(TableTest, DeleteStandsOnTheNextRowOrTheNewLastOne) {
    AddEmployees({"1", "2", "3", "4", "5"});
    auto emp = Open("EMP_MASTER");
    ASSERT_TRUE(emp->FindKey({"2"}));
    emp->Delete();
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "3");

    // A range of 3 to 4 remains after 2 was deleted. Deleting 4 leaves the cursor on the new last
    // row, 3. Deleting 3 empties the range, and a further Delete throws.
    emp->SetRange({"3"}, {"4"});
    emp->Last();
    emp->Delete();  // the last row of the range
    EXPECT_EQ(Row(*emp, {"EmpNo"}), "3");
    EXPECT_FALSE(emp->Eof());
    EXPECT_FALSE(emp->Bof());
    emp->Delete();  // the only row left in the range
    EXPECT_TRUE(emp->Eof() && emp->Bof());
    EXPECT_TRUE(emp->IsEmpty());
    EXPECT_THROW(emp->Delete(), EDatabaseError);
    emp->CancelRange();
    // Only the rows outside the range, 1 and 5, are left.
    EXPECT_EQ(Walk(*emp, {"EmpNo"}), (std::vector<std::string>{"1", "5"}));

    // Delete in insert state drops the insert.
    emp->Append();
    emp->FieldByName("EmpNo")->SetAsString("9");
    // Delete on an unposted insert only cancels it: the count stays 2.
    emp->Delete();
    EXPECT_EQ(emp->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(emp->RecordCount(), 2);

    // EmptyTable removes every row; a table opened afterwards sees no rows either.
    emp->EmptyTable();
    EXPECT_TRUE(emp->IsEmpty());
    EXPECT_EQ(emp->RecordCount(), 0);
    auto empty = Open("EMP_MASTER");
    EXPECT_TRUE(empty->Eof() && empty->Bof());
    EXPECT_THROW(empty->Delete(), EDatabaseError);
    EXPECT_EQ(empty->RecordCount(), 0);
}

TEST_F(TableTest, PaddingOnAndOffGiveTheSameRows) {
    auto hours = Open("DLY_HOUR");
    for (bool padded : {true, false}) {
        SetStringPaddedSpaces(padded);
        // E1 and E3 are written padded and E2 and E4 zero-terminated, interleaved in key order, so
        // any difference between the two forms would show in the walks.
        for (const char* emp : {padded ? "E1" : "E2", padded ? "E3" : "E4"})
            Add(*hours, {{"EmpNo", emp}, {"CalcDate", Day(2024, 1, 1)}, {"PayCode", "OT"}});
    }
    std::vector<std::string> reference;
    for (bool padded : {true, false}) {
        SetStringPaddedSpaces(padded);
        auto t = Open("DLY_HOUR");
        EXPECT_EQ(Walk(*t, {"EmpNo", "PayCode"}), (std::vector<std::string>{"E1|OT", "E2|OT", "E3|OT", "E4|OT"}));
        // The end value carries trailing blanks and still includes E3, whichever way E3 was
        // stored.
        t->SetRange({"E2"}, {"E3   "});
        std::vector<std::string> rows = Walk(*t, {"EmpNo"});
        EXPECT_EQ(rows, (std::vector<std::string>{"E2", "E3"})) << padded;
        t->CancelRange();
        EXPECT_TRUE(t->FindKey({"E4        "}));
        EXPECT_TRUE(t->FindKey({"E1"}));
        // A value stored padded and the same value zero-terminated are one key.
        t->Append();
        // The duplicate is always a row stored in the other form: with padding on, E2 (written
        // zero-terminated); with padding off, E3 (written padded).
        t->FieldByName("EmpNo")->SetAsString(padded ? "E2" : "E3");
        t->FieldByName("CalcDate")->SetAsDateTime(Day(2024, 1, 1));
        t->FieldByName("PayCode")->SetAsString("OT");
        EXPECT_THROW(t->Post(), EBtrieveError) << padded;
        t->Cancel();
    }
}

TEST_F(TableTest, OpensByPathWithTheLayoutOfItsFileName) {
    // A work file outside the alias folder, named in another case.
    auto work = Open("C:\\HORALIS\\F_ACREMP.BTR");
    EXPECT_EQ(work->Def().name, "ACCRUAL_EMP");
    Add(*work, {{"EmpNo", "7"}, {"LstName", "Work"}});
    auto byName = Open("ACCRUAL_EMP", "0 - EmpNo");
    EXPECT_EQ(Row(*byName, {"EmpNo", "LstName"}), "7|Work");

    // A copy of a table in another folder (an archive) opens with the dictionary's layout.
    AddEmployees({"1"});
    // The archive copy is opened by a Windows path in mixed case and by its Linux path; both read
    // the copied row.
    std::filesystem::create_directories(root.File("drive_c/ARCHIVE"));
    std::filesystem::copy_file(root.File("drive_c/APPS/HORALIS/f_empmst.btr"),
                               root.File("drive_c/ARCHIVE/f_empmst.btr"));
    auto archived = Open("c:\\archive\\F_EMPMST.btr");
    EXPECT_EQ(Row(*archived, {"EmpNo", "LstName"}), "1|NameY");
    auto byLinuxPath = Open(root.File("drive_c/ARCHIVE/f_empmst.btr"));
    EXPECT_EQ(byLinuxPath->RecordCount(), 1);

    struct Case {
        std::string tableName;
        std::string shown;
    };
    // Each missing file fails with status 12. The message ends with the path in Windows form and
    // brackets. A bare table name unknown to the dictionary is looked for in the alias folder.
    const std::vector<Case> missing = {
        {"C:\\ARCHIVE\\f_dlyhr.btr", "[C:\\ARCHIVE\\f_dlyhr.btr]"},                // in the dictionary, file missing
        {"C:\\ARCHIVE\\unknown.btr", "[C:\\ARCHIVE\\unknown.btr]"},                // no dictionary entry
        {root.File("drive_c/ARCHIVE/f_dlyhr.btr"), "[C:\\ARCHIVE\\f_dlyhr.btr]"},  // Linux path shown in Windows form
        {"NO_SUCH_TABLE", "[C:\\APPS\\HORALIS\\NO_SUCH_TABLE]"},
    };
    for (const Case& c : missing) {
        TtbTable t;
        t.SetDatabaseName(testing::kAlias);
        t.SetTableName(c.tableName);
        try {
            t.Open();
            FAIL() << c.tableName;
        } catch (const EBtrieveError& e) {
            EXPECT_EQ(e.Status(), 12);
            std::string text = e.what();
            EXPECT_EQ(text.rfind("Btrieve Status 12 - ", 0), 0u) << text;
            EXPECT_NE(text.find(c.shown), std::string::npos) << text;
            EXPECT_EQ(text.back(), ']') << text;
        }
        EXPECT_FALSE(t.Active());
    }
}

TEST_F(TableTest, ReadOnlyTablesRefuseChanges) {
    AddEmployees({"1"});
    TtbTable t;
    t.SetDatabaseName(testing::kAlias);
    t.SetTableName("EMP_MASTER");
    t.SetReadOnly(true);
    t.Open();
    // Edit, Append, Delete and field assignment are refused on a read-only table, and the count
    // stays 1.
    EXPECT_THROW(t.Edit(), EDatabaseError);
    EXPECT_THROW(t.Append(), EDatabaseError);
    EXPECT_THROW(t.Delete(), EDatabaseError);
    EXPECT_THROW(t.FieldByName("LstName")->SetAsString("X"), EDatabaseError);
    EXPECT_THROW(t.SetTableName("DLY_HOUR"), EDatabaseError);
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(TableTest, FieldsConvertByType) {
    auto emp = Open("EMP_MASTER");
    emp->Append();
    TField* no = emp->FieldByName("EmpNo");
    TField* hire = emp->FieldByName("HireDate");
    TField* active = emp->FieldByName("ActInact");
    TField* rate = emp->FieldByName("BaseRate");
    // An unset date reads as null, as 0 and as an empty string.
    EXPECT_TRUE(hire->IsNull());
    EXPECT_EQ(hire->AsDateTime(), 0);
    EXPECT_EQ(hire->AsString(), "");
    // Cut to the field's width: the first ten characters remain.
    no->SetAsString("12345678901234");  // cut to the field's width
    // 2024 is a leap year, so 2/29 is accepted; 2/30 is refused below.
    hire->SetAsString("2/29/2024");
    active->SetAsString("-7");
    rate->SetAsFloat(1.5);
    // 40000 lies outside the smallint range of -32768 to 32767. "abc" is not a number, so it fails
    // conversion instead.
    EXPECT_THROW(active->SetAsInteger(40000), EDatabaseError);
    EXPECT_THROW(active->SetAsString("abc"), rtl::EConvertError);
    EXPECT_THROW(hire->SetAsString("2/30/2024"), rtl::EConvertError);
    emp->Post();
    EXPECT_EQ(no->AsString(), "1234567890");
    EXPECT_EQ(hire->AsDateTime(), Day(2024, 2, 29));
    EXPECT_EQ(hire->AsString(), "2/29/2024");
    EXPECT_EQ(active->AsInteger(), -7);
    EXPECT_EQ(rate->AsString(), "1.5");
    EXPECT_EQ(rate->AsCurrency(), 1.5);
    EXPECT_EQ(emp->Fields(5)->AsFloat(), 1.5);
    EXPECT_EQ(hire->DataType(), TFieldType::ftDate);
    EXPECT_EQ(active->DataType(), TFieldType::ftSmallint);
    // After Post the table is back in browse state, so a field cannot be set without Edit.
    EXPECT_THROW(no->SetAsString("x"), EDatabaseError);  // browse state

    emp->Edit();
    // Clear followed by Post stores null: the date reads 0 and IsNull again.
    hire->Clear();
    emp->Post();
    EXPECT_EQ(hire->AsDateTime(), 0);
    EXPECT_TRUE(hire->IsNull());

    // Autoincrement values are readable after Post.
    auto options = Open("ACCRUAL_OPTIONS");
    Add(*options, {{"OPTName", "SEMAPHORE"}, {"OPTValue", 1}});
    // OPTId is assigned by the post, 1 and then 2, and can be read from the current row right
    // after Add.
    EXPECT_EQ(options->FieldByName("OPTId")->AsInteger(), 1);
    Add(*options, {{"OPTName", "OTHER"}});
    EXPECT_EQ(options->FieldByName("OPTId")->AsInteger(), 2);
    EXPECT_EQ(options->FieldByName("OPTId")->DataType(), TFieldType::ftAutoInc);
}

// Every status raised for an operation on one file names that file in Windows form, not only status 12:
// out of fifty files, the message says which one is damaged.
TEST_F(TableTest, ErrorsOnOneFileNameTheFile) {
    AddEmployees({"1"});
    // Runs the action and requires an EBtrieveError with the given status, a message starting
    // "Btrieve Status <n> - " and ending " [<path>]".
    const auto expectNamed = [](const std::function<void()>& action, int status, const std::string& shown) {
        try {
            action();
            ADD_FAILURE() << "no error for " << shown;
        } catch (const EBtrieveError& e) {
            const std::string text = e.what();
            EXPECT_EQ(e.Status(), status) << text;
            EXPECT_EQ(text.rfind("Btrieve Status " + std::to_string(status) + " - ", 0), 0u) << text;
            EXPECT_TRUE(text.ends_with(" [" + shown + "]")) << text;
        }
    };

    // A duplicate key refused on posting.
    auto emp = Open("EMP_MASTER");
    emp->Append();
    emp->FieldByName("EmpNo")->SetAsString("1");
    expectNamed([&] { emp->Post(); }, 5, "C:\\APPS\\HORALIS\\f_empmst.btr");
    emp->Cancel();
    emp->Close();

    // A data file overwritten with text, opened by table name and by its Linux path.
    {
        // The stream is a temporary, so it is flushed and closed at the end of the statement; the
        // file holds only this text before the opens below read it.
        std::ofstream(root.File("drive_c/APPS/HORALIS/f_empmst.btr"), std::ios::binary | std::ios::trunc)
            << "not a data file at all, but long enough to be read as one";
    }
    // Opening by table name and opening by Linux path both report status 30 with the same
    // Windows-form path.
    expectNamed([] { Open("EMP_MASTER"); }, 30, "C:\\APPS\\HORALIS\\f_empmst.btr");
    expectNamed([this] { Open(root.File("drive_c/APPS/HORALIS/f_empmst.btr")); }, 30,
                "C:\\APPS\\HORALIS\\f_empmst.btr");

    // A truncated dictionary file: the dictionary's own file is named.
    std::filesystem::resize_file(root.File("drive_c/APPS/HORALIS/FIELD.DDF"), 100);
    expectNamed([] { Open("DLY_HOUR"); }, 30, "C:\\APPS\\HORALIS\\FIELD.DDF");
}

// The closer closes every table it was given when its scope ends, also when an error leaves the scope; one
// that fails to close (its BeforeClose raises) stays open, the others are closed all the same and nothing
// leaves the destructor. A table that was never opened is passed over.
TEST_F(TableTest, TableCloserClosesEveryTableWhateverEndsTheScope) {
    auto emp = Open("EMP_MASTER");
    auto profiles = Open("PROFILE_NAME");
    TtbTable neverOpened;
    try {
        // The list includes a table that was never opened; the exception leaves the scope, and the
        // closer's destructor closes the other two.
        TableCloser closer{emp.get(), &neverOpened, profiles.get()};
        throw std::runtime_error("the step failed");
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the step failed");
    }
    EXPECT_FALSE(emp->Active());
    EXPECT_FALSE(profiles->Active());
    EXPECT_FALSE(neverOpened.Active());

    emp->Open();
    profiles->Open();
    // The hook makes emp's Close throw. The closer is a temporary, so its destructor runs inside
    // EXPECT_NO_THROW: emp stays open and profiles is closed.
    emp->BeforeClose = [](TtbTable&) { throw std::runtime_error("cannot close"); };
    EXPECT_NO_THROW(TableCloser(std::initializer_list<TtbTable*>{emp.get(), profiles.get()}));
    EXPECT_TRUE(emp->Active());
    EXPECT_FALSE(profiles->Active());
    // Removes the hook so that this last Close succeeds.
    emp->BeforeClose = nullptr;
    emp->Close();
}

}  // namespace
}  // namespace db
