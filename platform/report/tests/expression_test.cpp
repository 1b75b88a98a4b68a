// Expressions on their own: operators, functions, date arithmetic and comparisons, as a table of cases
// evaluated without tables; and the errors an evaluation raises.
#include "platform/report/Expression.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/report/Lexer.h"
#include "platform/rtl/DateTime.h"

namespace report {
namespace {

// Parameters ?N (number 7), ?T (text "  Ab  ") and ?D (date 2024-01-31); no tables.
class ParametersOnly : public NameResolver {
public:
    void ResolveField(const std::string& alias, const std::string&, Expr&) override {
        throw std::invalid_argument("unknown table alias '" + alias + "'");
    }
    int ResolveParameter(const std::string& name) override {
        if (name == "N") return 0;
        if (name == "T") return 1;
        if (name == "D") return 2;
        throw std::invalid_argument("unknown parameter '" + name + "'");
    }
    ExprPtr ExpandFormula(const std::string& name, int) override {
        throw std::invalid_argument("unknown formula '" + name + "'");
    }
};

std::string Evaluate(const std::string& text) {
    ParametersOnly resolver;
    TokenStream tokens(Tokenize(text));
    ExprPtr expr = ParseExpression(tokens, resolver);
    if (!tokens.AtEnd()) throw std::invalid_argument("left over: " + tokens.Peek().text);
    RunValues run;
    run.parameters = {Value::Number(7), Value::Text("  Ab  "), Value::Date(rtl::EncodeDate(2024, 1, 31))};
    EvalContext context;
    context.run = &run;
    return expr->Evaluate(context).AsText();
}

TEST(Expressions, OperatorsFunctionsAndDates) {
    const std::pair<const char*, const char*> cases[] = {
        // Arithmetic and precedence; div and mod keep the dividend's sign.
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"-7 div 2 & \" \" & -7 mod 2", "-3 -1"},
        {"125 div 60 & \":\" & formatfloat(\"00\", 125 mod 60)", "2:05"},
        {"7 / 2", "3.5"},
        {"\"a\" & 1 + 2", "a12"},
        {"\"a\" + \"b\"", "ab"},
        // Comparisons: texts after trimming, numbers against number texts.
        {"?T = \"Ab\"", "True"},
        {"\"b\" > \"a\" and not (1 > 2)", "True"},
        {"\"10\" = 10", "True"},
        {"1 = 2 or 2 = 2", "True"},
        // Functions.
        {"if(?N > 5, \"big\", \"small\")", "big"},
        {"choose(2, \"a\", \"b\", \"c\")", "b"},
        {"choose(4, \"a\", \"b\", \"c\") & \"|\"", "|"},
        {"choose(0, \"a\") & \"|\"", "|"},
        {"\"[\" & trim(?T) & \"][\" & trimleft(?T) & \"][\" & trimright(?T) & \"]\"", "[Ab][Ab  ][  Ab]"},
        {"upper(?T) & lower(\"XY\")", "  AB  xy"},
        {"trim(7 * 2) & trimright(-1)", "14-1"},
        {"formatfloat(\"#,##0.00\", 1234.5)", "1,234.50"},
        // Dates: days, months and years between, a date plus days.
        {"formatdatetime(\"yyyy-mm-dd\", ?D + 1)", "2024-02-01"},
        {"formatdatetime(\"yyyy-mm-dd\", adddays(?D, 30))", "2024-03-01"},
        {"formatdatetime(\"yyyy-mm-dd\", addmonths(?D, 1)) & \" \" & formatdatetime(\"yyyy-mm-dd\", addmonths(?D, -2))",
         "2024-02-29 2023-11-30"},
        {"daysbetween(?D, date(2024, 3, 1))", "30"},
        {"monthsbetween(?D, date(2024, 2, 29))", "0"},
        {"monthsbetween(?D, date(2024, 3, 31))", "2"},
        {"monthsbetween(date(2024, 3, 31), ?D)", "-2"},
        {"yearsbetween(date(2000, 2, 29), date(2024, 2, 28))", "23"},
        {"yearsbetween(date(2000, 2, 29), date(2024, 2, 29))", "24"},
        {"date(2024, 3, 1) - ?D", "30"},
        {"formatdatetime(\"yyyy-mm-dd\", date(2024, 3, 1) - 1)", "2024-02-29"},
        // Page number and count before the layout.
        {"\"Page \" & pagenumber & \" of \" & pagecount", "Page {PageNumber} of {PageCount}"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Evaluate(text), expected) << text;
}

TEST(Expressions, Faults) {
    EXPECT_THROW(Evaluate("1 div 0"), std::domain_error);
    EXPECT_THROW(Evaluate("1 mod 0"), std::domain_error);
    EXPECT_THROW(Evaluate("1 / 0"), std::domain_error);
    const std::pair<const char*, const char*> parseFaults[] = {
        {"(1 + 2", "')' expected"},
        {"?", "parameter name expected"},
        {"?X", "unknown parameter 'X'"},
        {"a.b", "unknown table alias 'a'"},
        {"sum()", "wrong number of arguments to sum"},
        {"sum(1, 2, 3)", "wrong number of arguments to sum"},
        {"choose(1)", "wrong number of arguments to choose"},
        {"nothing", "unknown name 'nothing'"},
    };
    for (const auto& [text, reason] : parseFaults) {
        try {
            Evaluate(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << text << ": " << error.what();
        }
    }
}

// The keys a sort compares order every pair of values as Compare does: of one kind through their
// prepared text or number, of different kinds as Compare decides.
TEST(Expressions, SortKeysCompareAsTheirValues) {
    const std::vector<Value> values = {
        Value(),           Value::Number(-1.5),  Value::Number(0),    Value::Number(2),       Value::Number(10),
        Value::Bool(true), Value::Date(45000),   Value::Time(0.5),    Value::Text(""),        Value::Text("  "),
        Value::Text("2"),  Value::Text(" 10 "),  Value::Text("abc"),  Value::Text("  abc  "), Value::Text("abd"),
        Value::Text("Ab"), Value::Text("x\ty"), Value::Text("2.0"), Value::Text("-1.5"),
        // Around the eight bytes a key keeps of its text: longer texts, equal starts, bytes over 127, a zero byte.
        Value::Text("abcdefgh"), Value::Text("abcdefgh1"), Value::Text("abcdefgh2 "), Value::Text("abcdefghij"),
        Value::Text("\xe9t\xe9"), Value::Text("\xe9"), Value::Text(std::string("ab\0", 3)),
        Value::Text(std::string("ab\0c", 4)), Value::Text("ab\x01")};
    for (const Value& a : values)
        for (const Value& b : values)
            EXPECT_EQ(Compare(OrderKey(a), OrderKey(b)), Compare(a, b))
                << "'" << a.AsText() << "' against '" << b.AsText() << "'";
}

}  // namespace
}  // namespace report
