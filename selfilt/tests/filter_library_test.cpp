// The filter library's internals linked statically, on small installations with a fixed clock (11 January
// 2023): the load step, the field cache, the bracket rewrite, the resolver's identifiers and the answers of
// IsEmployeeSelected with the texts it shows and sends to the debug output.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/rtl/DayNumbers.h"
#include "platform/ui/GTestResponder.h"
#include "selfilt/FieldNames.h"
#include "selfilt/FieldResolver.h"
#include "selfilt/FilterLibrary.h"
#include "selfilt/tests/SelfiltFixture.h"

namespace selfilt {
namespace {

using Strings = std::vector<std::string>;
using testing::Fields;

const Fields kNames = {"Dept", "Count", "Department", "Hired", "", "Dept Code", "A.B", "", "", "Language"};

TEST(UserFieldCacheTest, KeysIgnoreCaseAndTrailingBlanksAndTheFirstRowStays) {
    UserFieldCache cache;
    EXPECT_TRUE(cache.Insert("E1", {"first"}));
    EXPECT_FALSE(cache.Insert("e1  ", {"second"}));
    EXPECT_TRUE(cache.Insert("E2    ", {"A   ", std::string(300, 'x')}));
    EXPECT_TRUE(cache.Insert("12345678901", {"long"}));
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.FieldValue("e1", 1), "first");
    EXPECT_EQ(cache.FieldValue("E1 ", 1), "first");
    EXPECT_EQ(cache.FieldValue("e2", 1), "A");  // trailing blanks removed
    EXPECT_EQ(cache.FieldValue("E2", 2).size(), 255u);
    EXPECT_EQ(cache.FieldValue("1234567890xyz", 1), "long");  // the first 10 characters are the key
    EXPECT_EQ(cache.FieldValue(" E1", 1), "");                // leading blanks count
    EXPECT_EQ(cache.FieldValue("E1", 0), "");
    EXPECT_EQ(cache.FieldValue("E1", 11), "");
    EXPECT_EQ(cache.FieldValue("", 1), "");
}

TEST(FieldNamesTest, BracketedDisplayNamesBecomeFieldNames) {
    const struct {
        const char* text;
        const char* rewritten;
    } cases[] = {
        {"[Department] = 'SALES'", "FIELD3 = 'SALES'"},
        {"[DEPARTMENT] = 'SALES'", "[DEPARTMENT] = 'SALES'"},  // names compare with case
        {"([Dept] = 'A') OR ([Dept] = 'B')", "(FIELD1 = 'A') OR (FIELD1 = 'B')"},
        {"([Department]='X')AND([Dept]='A')", "(FIELD3='X')AND(FIELD1='A')"},
        {"[Department][Dept]", "FIELD3FIELD1"},
        {"[Dept Code] <> [Nope] + [Dept]", "FIELD6 <> [Nope] + FIELD1"},
        {"[A.B] = 'x'", "[A.B] = 'x'"},  // "." is outside the reference's characters
        // Quoted texts are compared as typed, doubled quotes included.
        {"[Department] = '[Department]'", "FIELD3 = '[Department]'"},
        {"'it''s [Dept]' = [Dept]", "'it''s [Dept]' = FIELD1"},
        {"[Dept] = '' + [Dept]", "FIELD1 = '' + FIELD1"},
        {"[Dept] = '[Dept]", "FIELD1 = '[Dept]"},
        {"[] = ''", "FIELD5 = ''"},  // the first empty name
        {"[Language", "[Language"},
        {"no references", "no references"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceFieldNames(c.text, kNames), c.rewritten) << c.text;
}

TEST(FieldResolverTest, DatesThroughThePicture) {
    const int32_t firstOfMonth = rtl::DayNumber(2023, 1, 1);
    const struct {
        const char* text;
        int32_t day;
    } cases[] = {
        {"01/05/1998", rtl::DayNumber(1998, 1, 5)},
        {"1/5/1998", firstOfMonth},  // another length is not read
        {"01/05/19980", firstOfMonth},
        {"13/01/1998", -1},
        {"02/30/2000", -1},
        {"01/01/  49", rtl::DayNumber(2049, 1, 1)},
        {"01/01/  50", rtl::DayNumber(1950, 1, 1)},
        {"1 /0 5/1998", firstOfMonth},
        {" 1/ 5/1998", rtl::DayNumber(1998, 1, 5)},
        {"  /05/1998", -1},
        {"0x/05/1998", -1},
        {"01/01/1599", -1},
        {"12/31/3999", rtl::LastDayNumber()},
        {"01-05-1998", rtl::DayNumber(1998, 1, 5)},  // the separators are not read
    };
    for (const auto& c : cases) EXPECT_EQ(PictureDateToDayNumber("mm/dd/yyyy", c.text, 1950, 2023, 1), c.day) << c.text;
}

// The library on an installation, with the host's hooks recording what it shows.
class FilterLibraryTest : public testing::SelfiltTest {
protected:
    void SetUp() override {
        SelfiltTest::SetUp();
        library.Unload();
        library.SetHooks({[this](const std::string& text) { boxes.push_back(text); },
                          [this](const std::string& text) { debug.push_back(text); }});
    }
    void TearDown() override {
        library.Unload();
        library.SetHooks({});
        SelfiltTest::TearDown();
    }

    void InstallCompany() {
        Install();
        AddNames(kNames);
        AddFields("1001", {"A", "", "SALES", "01/05/1998", "", "", "", "", "", "TEN"});
        AddFields("1002", {"", "abc", "Sales", "1/5/1998", "", "", "", "", "", ""});
        AddFields("1003", {"B", "7", "", "13/01/1998", "", "", "", "", "", ""});
        AddFields("1004", {"", "", "", "01/01/  49", "", "", "", "", "", ""});
        AddFields("1005", {"", "", "", "01/01/  50", "", "", "", "", "", ""});
        AddFields("1006", {"[Department]", "", "", "", "", "", "", "", "", ""});
        AddFields("E1", {"upper", "", "", "", "", "", "", "", "", ""});
        AddFields("e1", {"lower", "", "", "", "", "", "", "", "", ""});
        Commit();
    }

    // The result as text: the number, or "fail: " and the message of an error that is not EExpression.
    std::string Select(const std::string& empNo, const std::string& filter) {
        try {
            library.EnsureLoaded();
            return std::to_string(library.IsEmployeeSelected(empNo, filter));
        } catch (const std::exception& e) {
            return std::string("fail: ") + e.what();
        }
    }

    FilterLibrary& library = FilterLibrary::Instance();
    Strings boxes;
    Strings debug;
};

std::string Repeat(const std::string& text, int times) {
    std::string result;
    result.reserve(text.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

std::string NestedTooDeep() {
    return "ERROR: Expression too deeply nested (more than " + std::to_string(kMaxNesting) +
           " brackets, NOTs, signs and parameter lists inside one another)";
}
std::string ChainTooLong() {
    return "ERROR: Expression too deeply nested (more than " + std::to_string(kMaxDepth) +
           " operators and functions in a row)";
}

TEST_F(FilterLibraryTest, AnswersForEveryKindOfFilter) {
    InstallCompany();
    const std::string day1998 = std::to_string(rtl::DayNumber(1998, 1, 5));
    const std::string firstOfMonth = std::to_string(rtl::DayNumber(2023, 1, 1));
    const std::string day2049 = std::to_string(rtl::DayNumber(2049, 1, 1));
    const std::string day1950 = std::to_string(rtl::DayNumber(1950, 1, 1));
    const struct {
        std::string empNo;
        std::string filter;
        std::string result;
        std::string debugText;  // "" when the filter is valid
    } cases[] = {
        {"", "invalid ((", "0", ""},
        {"", "FIELD1 = 'A'", "0", ""},
        {"1001", "", "-1", "ERROR: Unexpected end of factor"},
        {"1001", "FIELD1 = 'A'", "1", ""},
        {"1001 ", "FIELD1 = 'A'", "1", ""},
        {"1003", "FIELD1 = 'A'", "0", ""},
        {"9999", "FIELD1 = 'A'", "0", ""},  // not in USER_DEFINED_FIELDS: the field is empty
        {"9999", "FIELD1 = ''", "1", ""},
        {"1001", "[Department] = 'SALES'", "1", ""},
        {"1001", "[DEPARTMENT] = 'SALES'", "-1", "ERROR: Syntax error"},
        {"1002", "[Department] = 'SALES'", "0", ""},
        {"1001", "([Dept] = 'A') OR ([Dept] = 'B')", "1", ""},
        {"1003", "([Dept] = 'A') OR ([Dept] = 'B')", "1", ""},
        {"1002", "([Dept] = 'A') OR ([Dept] = 'B')", "0", ""},
        {"1001", "([Department]='SALES')AND([Dept]='A')", "1", ""},
        {"1001", "[Dept] = 'A' AND [Department] = 'SALES'", "-1", "ERROR: Operator opAnd incompatible with String"},
        {"1001", "ASINTEGER(FIELD2) > 5", "0", ""},  // an empty field is 0
        {"1003", "ASINTEGER(FIELD2) > 5", "1", ""},
        {"1002", "ASINTEGER(FIELD2) > 5", "fail: 'abc' is not a valid integer value", ""},
        {"1001", "ASINTEGER(1, 2) = 1", "-1", "ERROR: Invalid Parameters to ASINTEGER"},
        {"1001", "ASDATE = 0", "-1", "ERROR: Invalid Parameters to ASDATE"},
        {"1001", "ASDATE(FIELD4) = " + day1998, "1", ""},
        {"1002", "ASDATE(FIELD4) = " + firstOfMonth, "1", ""},
        {"1003", "ASDATE(FIELD4) = -1", "1", ""},
        {"1004", "ASDATE(FIELD4) = " + day2049, "1", ""},
        {"1005", "ASDATE(FIELD4) = " + day1950, "1", ""},
        {"1001", "ASDATE(FIELD5) = 0", "1", ""},
        {"1001", "ASDATE(FIELD4) > ASDATE('12/31/1997')", "1", ""},
        {"1001", "FIELD0 = ''", "1", ""},
        {"1001", "FIELDX = ''", "1", ""},
        {"1001", "FIELD = ''", "1", ""},
        {"1001", "FIELD1X = 'TEN'", "1", ""},
        {"1001", "FIELD11 = 'TEN'", "1", ""},
        {"1001", "FIELD10 = 'TEN'", "1", ""},
        {"1002", "FIELD2X = 'abc'", "1", ""},
        {"1001", "FIELD1(1, 2) = 'A'", "1", ""},  // parameters after a field are ignored
        {"1001", "NAME = ' '", "1", ""},
        {"1001", "'A'", "-1", "ERROR: No condition to evaulate"},
        {"1001", "1 DIV 0 = 0", "fail: Division by zero", ""},
        {"1001", "99999999999 > 1", "fail: '99999999999' is not a valid integer value", ""},
        // A bracketed name inside quotes is the typed text, not a field.
        {"1006", "[Dept] = '[Department]'", "1", ""},
        {"1001", "[Department] = '[Department]'", "0", ""},
        // The filter is one whole expression: text that would close the library's condition is an error.
        {"1001", "TRUE, 1, 2) + IF(TRUE", "-1", "ERROR: , not appropriate"},
        {"1001", "FIELD1 = 'A')", "-1", "ERROR: ) not appropriate"},
        {"1001", "BOOLEAN(1 + 1)", "-1", "ERROR: Cannot read Integer as boolean"},
        // Depth and length: deep and long filters are evaluated; beyond the bounds, a clear error.
        {"1001", std::string(2000, '(') + "FIELD1 = 'A'" + std::string(2000, ')'), "1", ""},
        {"1001", Repeat("(FIELD1 = 'B') OR ", 5556) + "(FIELD1 = 'A')", "1", ""},
        {"1001", std::string(kMaxNesting + 1, '(') + "TRUE" + std::string(kMaxNesting + 1, ')'), "-1", NestedTooDeep()},
        {"1001", Repeat("NOT ", kMaxNesting + 1) + "TRUE", "-1", NestedTooDeep()},
        {"1001", Repeat("NOT ", 1000000) + "TRUE", "-1", NestedTooDeep()},
        {"1001", Repeat("1 + ", kMaxDepth + 1) + "1 = 1", "-1", ChainTooLong()},
        // Duplicate keys: the first row read stays, whatever the case.
        {"e1", "FIELD1 = 'upper'", "1", ""},
        {"E1", "FIELD1 = 'upper'", "1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.empNo + ": " + c.filter);
        boxes.clear();
        debug.clear();
        EXPECT_EQ(Select(c.empNo, c.filter), c.result);
        if (c.debugText.empty()) {
            EXPECT_EQ(boxes, Strings{});
            EXPECT_EQ(debug, Strings{});
        } else {
            EXPECT_EQ(boxes, Strings{"Error: Invalid filter string"});
            EXPECT_EQ(debug, Strings{c.debugText});
        }
    }
    // The current employee is the last non-empty one; an empty number leaves it.
    EXPECT_EQ(library.CurrentEmployee(), "E1");
    Select("", "TRUE");
    EXPECT_EQ(library.CurrentEmployee(), "E1");
}

TEST_F(FilterLibraryTest, WithoutHooksTheBoxIsShownAndTheDebugTextGoesToStandardError) {
    InstallCompany();
    library.SetHooks({});
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText("Error: Invalid filter string").WithType(ui::mtError);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Select("1001", "'A'"), "-1");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR: No condition to evaulate\n");
}

TEST_F(FilterLibraryTest, TheLoadStepReadsNamesAndCacheOnceAndAFailureIsRetried) {
    InstallCompany();
    const std::string fields = root.File("drive_c/APPS/HORALIS/custflds.btr");
    std::filesystem::rename(fields, fields + ".aside");
    const std::string failure = Select("1001", "FIELD1 = 'A'");
    EXPECT_NE(failure.find("fail: Btrieve Status 12"), std::string::npos) << failure;
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(library.Names(), UserFields{});

    std::filesystem::rename(fields + ".aside", fields);
    EXPECT_EQ(Select("1001", "FIELD1 = 'A'"), "1");
    EXPECT_TRUE(library.Loaded());
    EXPECT_EQ(library.Names()[2], "Department");
    EXPECT_EQ(library.Cache().Size(), 7u);

    // Later changes of the tables are not seen until the library is loaded again.
    std::filesystem::remove(fields);
    EXPECT_EQ(Select("1003", "FIELD1 = 'B'"), "1");
}

TEST_F(FilterLibraryTest, AnEmptyNamesTableGivesEmptyNames) {
    Install();
    AddFields("1001", {"A", "", "", "", "", "", "", "", "", ""});
    Commit();
    EXPECT_EQ(Select("1001", "FIELD1 = 'A'"), "1");
    EXPECT_EQ(library.Names(), UserFields{});
    // An empty name makes "[]" refer to Field1.
    EXPECT_EQ(Select("1001", "[] = 'A'"), "1");
}

}  // namespace
}  // namespace selfilt
