// The expression language end to end: text in, kind and value (or the exact error) out.
#include "selfilt/Expression.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/MathErrors.h"
#include "selfilt/BuiltinFunctions.h"
#include "selfilt/Parser.h"

namespace {

using namespace selfilt;

// A Boolean node whose reading fails: shows whether an operand is read.
class TFailingNode : public TExpression {
public:
    // Kind reports Boolean without throwing, so typing succeeds and the error appears only when
    // the operand is actually read.
    bool ReadBoolean() const override { throw EExpression("read FAIL"); }
    ValueKind Kind() const override { return ValueKind::Boolean; }
};

// Text fields for a few names, and FAIL.
ExpressionPtr TestResolver(const std::string& name, ParameterListPtr params) {
    // Any name not listed returns nullptr, which the parser reports as "Unknown Identifier"
    // followed by the name.
    if (name == "FAIL") return std::make_unique<TFailingNode>();
    if (name == "FIELD1") return std::make_unique<TStringLiteral>("A");
    if (name == "FIELD2") return std::make_unique<TStringLiteral>("B");
    if (name == "ANDY" || name == "ORDER" || name == "A" || name == "B") {
        std::string lower;
        // c - 'A' + 'a' lowercases correctly only because every listed name is made of upper-case
        // letters, for example "ANDY" to "andy". The parser upper-cases names before resolving, so
        // "andy" typed in a text arrives here as "ANDY".
        for (char c : name) lower += static_cast<char>(c - 'A' + 'a');
        return std::make_unique<TStringLiteral>(lower);
    }
    return nullptr;
}

std::string Read(const TExpression& root) {
    // The kind is asked first and picks which reading to make, so the result shows both; a failed
    // reading throws out to Evaluate.
    const ValueKind kind = root.Kind();
    switch (kind) {
        case ValueKind::String:
            return "String:" + root.ReadString();
        case ValueKind::Float:
            // FloatToStr drops a zero fraction (3.0 prints as "3") and shows pi with 15
            // significant digits.
            return "Float:" + rtl::FloatToStr(root.ReadFloat());
        case ValueKind::Integer:
            return "Integer:" + std::to_string(root.ReadInteger());
        case ValueKind::Boolean:
            return std::string("Boolean:") + (root.ReadBoolean() ? "TRUE" : "FALSE");
    }
    // The switch covers all four kinds, so this return only matters if a kind is ever added.
    return "";
}

// "Kind:value", or the error's class and message.
std::string Evaluate(const std::string& text) {
    // Only the listed exception classes become strings; any other exception escapes and fails the
    // test.
    try {
        ExpressionPtr root = ParseExpression(text, TestResolver);
        return Read(*root);
    } catch (const EExpression& e) {
        return "EExpression:" + e.Message();
    } catch (const rtl::EDivByZero& e) {
        return "EDivByZero:" + e.Message();
    } catch (const rtl::EZeroDivide& e) {
        return "EZeroDivide:" + e.Message();
    } catch (const rtl::EInvalidOp& e) {
        return "EInvalidOp:" + e.Message();
    } catch (const rtl::EOverflow& e) {
        return "EOverflow:" + e.Message();
    } catch (const rtl::EConvertError& e) {
        return "EConvertError:" + e.Message();
    }
}

// Shared by every case where the platform reports an invalid floating point operation.
const std::string kInvalidOp = "EInvalidOp:Invalid floating point operation";

// One table row: the expression text and Evaluate's exact expected string.
struct ExpressionCase {
    std::string text;
    std::string expected;
};

TEST(ExpressionTest, TypingAndReadingRules) {
    // Mixing Integer and Float gives Float, and "/" always gives Float. "+" with a String operand
    // concatenates. Strings compare byte by byte, so '10' < '9'. A Boolean adds to an Integer as
    // 1, but two Booleans cannot be added. NOT, AND, OR and XOR on integers work bitwise, for
    // example NOT 5 is -6. ROUND sends halves to the even neighbour (2.5 to 2, 3.5 to 4). COPY
    // treats a start of 0 like 1, and IF needs a Boolean condition and exactly three parameters.
    const ExpressionCase cases[] = {
        {"1 + 2", "Integer:3"},
        {"1 + 2.0", "Float:3"},
        {"7 / 2", "Float:3.5"},
        {"7 DIV 2", "Integer:3"},
        {"-7 MOD 2", "Integer:-1"},
        {"'a' + 1", "String:a1"},
        {"'10' < '9'", "Boolean:TRUE"},
        {"10 = '10'", "Boolean:TRUE"},
        {"'b' > 'a'", "Boolean:TRUE"},
        {"'ab' < 'abc'", "Boolean:TRUE"},
        {"'a' < 'B'", "Boolean:FALSE"},  // case counts: bytes compared
        {"1.5 <= 1.5", "Boolean:TRUE"},
        {"2 <> 3", "Boolean:TRUE"},
        {"2 >= 3", "Boolean:FALSE"},
        {"TRUE = TRUE", "Boolean:TRUE"},
        {"TRUE <> FALSE", "Boolean:TRUE"},
        // The right operand of AND and OR is not read once the left decides.
        {"FALSE AND FAIL", "Boolean:FALSE"},
        {"TRUE OR FAIL", "Boolean:TRUE"},
        {"TRUE AND FAIL", "EExpression:read FAIL"},
        {"FALSE OR FAIL", "EExpression:read FAIL"},
        {"FALSE XOR FAIL", "EExpression:read FAIL"},
        {"TRUE XOR TRUE", "Boolean:FALSE"},
        {"TRUE < FALSE", "EExpression:cannot apply opLT to boolean operands"},
        {"-'abc'", "EExpression:Operator opMinus incompatible with String"},
        {"+'abc'", "EExpression:Cannot read String as String"},
        {"'a' * 2", "EExpression:Operator opMult incompatible with String"},
        {"TRUE + 1", "Integer:2"},
        {"TRUE + TRUE", "EExpression:Operator opPlus incompatible with Boolean"},
        {"NOT 1.5", "EExpression:Operator opNot incompatible with Float"},
        {"1.5 DIV 2", "EExpression:Operator opDiv incompatible with Float"},
        {"NOT 5", "Integer:-6"},
        {"NOT TRUE", "Boolean:FALSE"},
        {"NO TRUE", "Boolean:FALSE"},  // a two-letter word that begins a keyword is that operator
        {"5 XOR 3", "Integer:6"},
        {"7 AND 3", "Integer:3"},
        {"5 OR 2", "Integer:7"},
        {"2 ^ 3", "Float:8"},
        {"2.5 * 2", "Float:5"},
        {"1.5 - 2", "Float:-0.5"},
        {"ROUND(2.5)", "Integer:2"},
        {"ROUND(3.5)", "Integer:4"},
        {"ROUND(-2.5)", "Integer:-2"},
        {"TRUNC(-2.7)", "Integer:-2"},
        {"FRAC(-2.5)", "Float:-0.5"},
        {"INT(-2.7)", "Float:-2"},
        {"ABS(-3)", "Float:3"},
        {"SQR(3)", "Float:9"},
        {"SQRT(2.25)", "Float:1.5"},
        {"EXP(0)", "Float:1"},
        {"LN(1)", "Float:0"},
        {"COS(0)", "Float:1"},
        {"ARCTAN(1) * 4", "Float:3.14159265358979"},
        {"POWER(2, 10)", "Float:1024"},
        {"PI", "Float:3.14159265358979"},
        {"PI(1, 2)", "Float:3.14159265358979"},
        {"SIN(1E19)", "Float:0"},
        {"COS(-1E19)", "Float:0"},
        {"UPPER('abC1')", "String:ABC1"},
        {"LOWER('AbC1')", "String:abc1"},
        {"COPY('abcdef', 0, 2)", "String:ab"},
        {"COPY('abcdef', 3, 100)", "String:cdef"},
        {"COPY('abc', 5, 1)", "String:"},
        {"COPY('abc', 1, 0)", "String:"},
        {"COPY('abc', TRUE, 2)", "String:ab"},
        {"COPY('abc', 1, 2.0)", "EExpression:Invalid parameter to COPY"},
        {"POS('', 'abc')", "Integer:0"},
        {"POS('c', 'abcabc')", "Integer:3"},
        {"POS('x', 'abc')", "Integer:0"},
        {"LENGTH(5)", "Integer:1"},
        {"LENGTH(12.5)", "Integer:4"},
        {"LENGTH('a', 'b')", "EExpression:Invalid parameter to LENGTH"},
        {"UPPER", "EExpression:Invalid parameter to UPPER"},
        {"SQRT('4')", "EExpression:Invalid parameter to SQRT"},
        {"POWER(2)", "EExpression:Invalid parameter to POWER"},
        {"IF(1, 2, 3)", "EExpression:No condition to evaulate"},
        {"IF(TRUE, 1)", "EExpression:No condition to evaulate"},
        {"IF(TRUE, 'a', 1)", "String:a"},
        {"IF(FALSE, 'a', 1)", "Integer:1"},
        {"IF(1 = 1, 2, 1 DIV 0)", "Integer:2"},
        {"STRING(1) + 2", "String:12"},
        {"FLOAT(1) + 1.5", "Float:2.5"},
        {"BOOLEAN(1)", "EExpression:Cannot read Integer as boolean"},
        // A cast written without parameters has nothing to read.
        {"STRING = 'x'", "EExpression:Invalid parameter to STRING"},
        // The integer cast is stored as prInteger and never matches; the name reaches the resolver.
        {"INTEGER(5)", "EExpression:Unknown Identifier INTEGER"},
    };
    // EXPECT keeps the loop running past a failure, and streaming the text names the failing case.
    for (const ExpressionCase& c : cases) EXPECT_EQ(Evaluate(c.text), c.expected) << c.text;
}

TEST(ExpressionTest, ArithmeticFaultsAreThePlatformsErrors) {
    // DIV and MOD by zero raise the integer error, and "/" by zero the floating one. ^ and POWER
    // with a base of 0 or below are invalid operations even for even exponents. A decimal literal
    // beyond 32 bits is a conversion error, while the 29-digit one fails earlier as a bad numeric
    // format. Integer arithmetic wraps modulo 2^32: 65536 * 65536 is 0. Shift counts act modulo 32
    // (1 SHL 33 is 1 SHL 1), and SHR fills with zeros (-1 SHR 28 is 15). DIV truncates toward
    // zero, and MOD takes the sign of the dividend.
    const ExpressionCase cases[] = {
        {"1 DIV 0", "EDivByZero:Division by zero"},
        {"1 MOD 0", "EDivByZero:Division by zero"},
        {"1 / 0", "EZeroDivide:Floating point division by zero"},
        {"1.5 / 0", "EZeroDivide:Floating point division by zero"},
        {"0 / 0", kInvalidOp},
        {"LN(0)", kInvalidOp},
        {"LN(-1)", kInvalidOp},
        {"SQRT(-1)", kInvalidOp},
        {"EXP(1000)", "EOverflow:Floating point overflow"},
        {"1E300 * 1E300", "EOverflow:Floating point overflow"},
        {"SQR(1E200)", "EOverflow:Floating point overflow"},
        {"(-2) ^ 2", kInvalidOp},
        // Unary minus binds tighter than ^, so this is (-2) ^ 2.
        {"-2 ^ 2", kInvalidOp},
        {"0 ^ 2", kInvalidOp},
        {"POWER(0, 2)", kInvalidOp},
        {"ROUND(3E9)", kInvalidOp},
        {"TRUNC(-3E9)", kInvalidOp},
        {"TRUNC(2147483647.5)", "Integer:2147483647"},
        {"99999999999", "EConvertError:'99999999999' is not a valid integer value"},
        {"12345678901", "EConvertError:'12345678901' is not a valid integer value"},
        {"2147483648", "EConvertError:'2147483648' is not a valid integer value"},
        {"1E400", "EConvertError:'1E400' is not a valid floating point value"},
        {"12345678901234567890123456789", "EExpression:Bad numeric format"},
        {"1234567890123456789012345678", "EConvertError:'1234567890123456789012345678' is not a valid integer value"},
        // 32-bit integer arithmetic wraps.
        {"(-2147483647 - 1) DIV -1", "Integer:-2147483648"},
        {"(-2147483647 - 1) MOD -1", "Integer:0"},
        {"2147483647 + 1", "Integer:-2147483648"},
        {"-2147483647 - 2", "Integer:2147483647"},
        {"65536 * 65536", "Integer:0"},
        {"1 SHL 33", "Integer:2"},
        {"-1 SHR 28", "Integer:15"},
        {"8 SHR 1", "Integer:4"},
        {"-7 DIV 2", "Integer:-3"},
        {"7 MOD -2", "Integer:1"},
    };
    // Same table runner as above: every case runs and a failure names its text.
    for (const ExpressionCase& c : cases) EXPECT_EQ(Evaluate(c.text), c.expected) << c.text;
}

TEST(ExpressionTest, SyntaxAndLiterals) {
    // 256 characters is the longest accepted string literal; text257 goes one past it.
    const std::string text256 = "'" + std::string(256, 'x') + "'";
    const std::string text257 = "'" + std::string(257, 'x') + "'";
    // Digits counted after "$" include leading zeros: 253 zeros plus "1F" make 255 digits, still
    // read as 31, while 256 zeros is too long.
    const std::string hex256 = "$" + std::string(256, '0');
    const std::string hex255 = "$" + std::string(253, '0') + "1F";
    // Whitespace, including a control byte, is skipped. A number must start with a digit, and an
    // exponent takes only "-" as a sign. ^ and "-" group to the left: 2 ^ 3 ^ 2 is 8 ^ 2 = 64.
    // Keywords ignore case, and a longer word such as "andy" or "ORDER" is a name. "$1G" stops the
    // hex number at G, which is then left over as a misplaced token.
    const ExpressionCase cases[] = {
        {"", "EExpression:Unexpected end of factor"},
        {" \t\r\n\x01 ", "EExpression:Unexpected end of factor"},
        {"1 2", "EExpression:2 not appropriate"},
        {"1)", "EExpression:) not appropriate"},
        {"(1", "EExpression: ) expected"},
        {"(1 2)", "EExpression: ) expected"},
        {"()", "EExpression:Unexpected end of factor"},
        {"1 +", "EExpression:Unexpected end of factor"},
        {"* 2", "EExpression:opMult not allowed here"},
        {"AND 1", "EExpression:opAnd not allowed here"},
        {"?", "EExpression:Syntax error"},
        {"1 + ?", "EExpression:Syntax error"},
        {"F(1 2)", "EExpression:Incorrectly formed parameters"},
        {"F(1,", "EExpression:Unexpected end of factor"},
        {"F(1", "EExpression:Incorrectly formed parameters"},
        {"F(1)", "EExpression:Unknown Identifier F"},
        {"1.2.3", "EExpression:Bad numeric format"},
        {"1E", "EExpression:Bad numeric format"},
        {"1E+2", "EExpression:Bad numeric format"},
        {"1e2.5", "EExpression:Bad numeric format"},
        {"1E2E3", "EExpression:Bad numeric format"},
        {"1E-", "EExpression:Bad numeric format"},
        {".5", "EExpression:Syntax error"},
        {"1E-2", "Float:0.01"},
        {"1e2", "Float:100"},
        {"5.", "Float:5"},
        {"2.50", "Float:2.5"},
        {"007", "Integer:7"},
        {"'It''s'", "String:It's"},
        {"''''", "String:'"},
        {"''", "String:"},
        {"'abc", "EExpression:Unterminated string"},
        {"'It''", "EExpression:Unterminated string"},
        {text256, "String:" + std::string(256, 'x')},
        {text257, "EExpression:String too long"},
        {"2 ^ 3 ^ 2", "Float:64"},
        {"1 + 2 * 3", "Integer:7"},
        {"(1 + 2) * 3", "Integer:9"},
        {"10 - 4 - 3", "Integer:3"},
        {"1 < 2 = TRUE", "Boolean:TRUE"},
        // NOT binds to its factor: (NOT 1) = 0 is -2 = 0.
        {"NOT 1 = 0", "Boolean:FALSE"},
        {"NOT a = b", "EExpression:Operator opNot incompatible with String"},
        // Comparisons joined by AND need parentheses.
        {"FIELD1 = 'A' AND FIELD2 = 'B'", "EExpression:Operator opAnd incompatible with String"},
        {"(FIELD1 = 'A') AND (FIELD2 = 'B')", "Boolean:TRUE"},
        {"if(true, 1, 2)", "Integer:1"},
        {"If(False, 1, 2)", "Integer:2"},
        {"andy", "String:andy"},
        {"ORDER", "String:order"},
        {"andy + ORDER", "String:andyorder"},
        {"TRUE and TRUE", "Boolean:TRUE"},
        {"$1F", "Integer:31"},
        {"$ff", "Integer:255"},
        {"$", "EExpression:Invalid char in hex number"},
        {"$G", "EExpression:Invalid char in hex number"},
        {"$FFFFFFFF", "Integer:-1"},
        {"$80000000", "Integer:-2147483648"},
        {"$100000000", "EExpression:Invalid char in hex number"},
        {"$000000001F", "Integer:31"},
        {hex255, "Integer:31"},
        {hex256, "EExpression:Hex string too long"},
        {"$1G", "EExpression:G not appropriate"},
    };
    for (const ExpressionCase& c : cases) EXPECT_EQ(Evaluate(c.text), c.expected) << c.text;
}

// Deep and long texts parse, read and free without exhausting the stack; beyond the bounds, a clear error.
TEST(ExpressionTest, NestingAndChainsAreBounded) {
    // Concatenates text times copies, for building long chains.
    auto repeat = [](const std::string& text, int times) {
        std::string result;
        for (int i = 0; i < times; ++i) result += text;
        return result;
    };
    // Each error names the bound that was exceeded: NOTs and signs nest as brackets and parameter lists do.
    const std::string nestedTooDeep = "EExpression:Expression too deeply nested (more than " +
                                      std::to_string(kMaxNesting) +
                                      " brackets, NOTs, signs and parameter lists inside one another)";
    // A separate bound from nesting: it counts operators and functions chained in a row, not
    // nested.
    const std::string chainTooLong = "EExpression:Expression too deeply nested (more than " +
                                     std::to_string(kMaxDepth) + " operators and functions in a row)";
    // 2000 parentheses still parse, so kMaxNesting is at least 2000. "1 + " repeated kMaxDepth
    // times sums kMaxDepth + 1 ones and is accepted, while one more repetition is refused. A
    // million NOTs, or 50000 unclosed parentheses, hit the nesting bound and report it instead of
    // running out of stack or reaching the end-of-input error.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {std::string(2000, '(') + "1" + std::string(2000, ')'), "Integer:1"},
        {std::string(kMaxNesting, '(') + "1" + std::string(kMaxNesting, ')'), "Integer:1"},
        {std::string(kMaxNesting + 1, '(') + "1" + std::string(kMaxNesting + 1, ')'), nestedTooDeep},
        {repeat("NOT ", kMaxNesting - 1) + "TRUE", "Boolean:FALSE"},
        {repeat("NOT ", kMaxNesting + 1) + "TRUE", nestedTooDeep},
        {repeat("- ", kMaxNesting + 1) + "1", nestedTooDeep},
        {repeat("NOT ", 1000000) + "TRUE", nestedTooDeep},
        {repeat("1 + ", kMaxDepth - 1) + "1", "Integer:" + std::to_string(kMaxDepth)},
        {repeat("1 + ", kMaxDepth) + "1", "Integer:" + std::to_string(kMaxDepth + 1)},
        {repeat("1 + ", kMaxDepth + 1) + "1", chainTooLong},
        {repeat("ABS(", kMaxNesting + 1) + "1" + std::string(kMaxNesting + 1, ')'), nestedTooDeep},
        {std::string(50000, '('), nestedTooDeep},
    };
    // Only the first 40 characters are printed, so a failure does not dump texts of up to a
    // million characters.
    for (const auto& c : cases) EXPECT_EQ(Evaluate(c.text), c.expected) << c.text.substr(0, 40);
}

// A Boolean TRUE that counts how often it is read.
class TCountingNode : public TExpression {
public:
    // Keeps a reference to the caller's counter, so the counter must outlive the node.
    explicit TCountingNode(int& reads) : reads_(reads) {}
    bool ReadBoolean() const override {
        ++reads_;
        return true;
    }
    ValueKind Kind() const override { return ValueKind::Boolean; }

private:
    int& reads_;
};

// An IF nested in what decides another IF (its condition, a comparison, a function's parameter) is
// evaluated once per reading, not once for its kind and again for its value: the work must not double
// with every level.
TEST(ExpressionTest, NestedConditionsAreEvaluatedOncePerReading) {
    // Each shape wraps one level around the text at %, and every level evaluates to TRUE, so a
    // single reading should reach X exactly once.
    const struct {
        const char* shape;  // one level around the text at %, TRUE at every depth
        int levels;
    } cases[] = {
        {"IF(%, TRUE, FALSE)", 16},                  // in the condition
        {"IF(%, 1, 0) = 1", 16},                     // an operand of a comparison
        {"TRUNC(IF(%, 1, 0)) > 0.5", 16},            // a function's parameter, read as a float
        {"ABS(IF(%, -1, 0)) > 0", 16},               // checked, then read
        {"POWER(IF(%, 1, 0), 2) = 1", 16},           // POWER's base
        {"COPY('ab', IF(%, 1, 2), 1) = 'a'", 16},    // COPY's start
        {"IF(%, TRUE, FALSE)", 2000},                // deep: hours when every level doubled
        {"IF(IF(%, 1, 0) = 1, TRUE, FALSE)", 1000},  // deep, through comparisons
    };
    for (const auto& c : cases) {
        std::string text = "X";
        const std::string shape = c.shape;
        // Builds from the inside out: after two levels of "IF(%, TRUE, FALSE)" the text is
        // "IF(IF(X, TRUE, FALSE), TRUE, FALSE)".
        for (int i = 0; i < c.levels; ++i) {
            const size_t at = shape.find('%');
            text = shape.substr(0, at) + text + shape.substr(at + 1);
        }
        int reads = 0;
        // Only X resolves, to the counting node; any other name is unknown.
        ExpressionPtr root = ParseExpression(text, [&](const std::string& name, ParameterListPtr) -> ExpressionPtr {
            return name == "X" ? std::make_unique<TCountingNode>(reads) : nullptr;
        });
        reads = 0;  // building a node may ask an operand's kind once
        EXPECT_TRUE(root->ReadBoolean()) << c.shape << " x" << c.levels;
        // Exactly one read at 2000 levels shows that the work grows with depth, not doubling with
        // each level.
        EXPECT_EQ(reads, 1) << c.shape << " x" << c.levels;
        reads = 0;
        EXPECT_EQ(root->Kind(), ValueKind::Boolean);
        // Asking the kind may touch X at most once, however deep the nesting.
        EXPECT_LE(reads, 1) << c.shape << " x" << c.levels;
    }
}

TEST(ExpressionTest, ReadingStopsAtTheFirstNul) {
    // The explicit length keeps the NUL and "garbage" in the string; parsing stops at the NUL and
    // sees only "1 + 2".
    const std::string text("1 + 2\0garbage", 13);
    EXPECT_EQ(Read(*ParseExpression(text)), "Integer:3");
    EXPECT_EQ(Read(*ParseExpression(static_cast<const char*>(nullptr) ? "" : "TRUE")), "Boolean:TRUE");
}

TEST(ExpressionTest, WithoutAResolverEveryOtherNameIsUnknown) {
    // With no resolver, the built-in functions such as IF are still known.
    EXPECT_NO_THROW(ParseExpression("IF(TRUE, 1, 2)"));
    try {
        ParseExpression("andy");
        FAIL();
    } catch (const EExpression& e) {
        // The error names the identifier in upper case, as the parser passes it on.
        EXPECT_EQ(e.Message(), "Unknown Identifier ANDY");
    }
}

TEST(ExpressionTest, TheResolverGetsTheUpperCasedNameAndTheList) {
    std::vector<std::string> seen;
    auto resolver = [&](const std::string& name, ParameterListPtr params) -> ExpressionPtr {
        // Records each call's name and parameter count, or "none" when no list is passed.
        seen.push_back(name + "/" + (params ? std::to_string(params->Count()) : "none"));
        if (name == "COUNT") return std::make_unique<TIntegerLiteral>(params ? params->Count() : -1);
        return std::make_unique<TStringLiteral>("x");
    };
    EXPECT_EQ(ParseExpression("count(1, 'a', x_1)", resolver)->ReadInteger(), 3);
    EXPECT_EQ(ParseExpression("Count", resolver)->ReadInteger(), -1);
    // X_1 is resolved before COUNT, as a parameter while its list is built. A name with brackets
    // gets its three-entry list, and a bare name gets no list at all rather than an empty one.
    EXPECT_EQ(seen, (std::vector<std::string>{"X_1/none", "COUNT/3", "COUNT/none"}));
}

TEST(ExpressionTest, NodesRefuseOperatorsOfAnotherClass) {
    // Builds an owned Integer literal, so operand nodes can be made inline.
    auto lit = [](int v) { return std::make_unique<TIntegerLiteral>(v); };
    // Runs build and returns the EExpression message it throws, or "<no error>" if it throws
    // nothing.
    auto message = [](auto&& build) {
        try {
            build();
        } catch (const EExpression& e) {
            return e.Message();
        }
        return std::string("<no error>");
    };
    // Each node class checks its operator when it is built, so a wrong pairing fails at
    // construction, not at reading.
    EXPECT_EQ(message([&] { TUnaryOp(TOperator::opMult, lit(1)); }), "opMult is not simple unary operator");
    EXPECT_EQ(message([&] { TBinaryOp(TOperator::opEq, lit(1), lit(2)); }), "opEq is not a simple binary operator");
    EXPECT_EQ(message([&] { TBinaryOp(TOperator::opNot, lit(1), lit(2)); }), "opNot is not a simple binary operator");
    EXPECT_EQ(message([&] { TRelationalOp(TOperator::opPlus, lit(1), lit(2)); }), "opPlus is not relational operator");
    // An arithmetic value read as a Boolean (BOOLEAN(1 + 1)) is an ordinary reading error; a reading that the
    // typing rule keeps the parser from reaching stays internal.
    EXPECT_EQ(message([&] { TBinaryOp(TOperator::opPlus, lit(1), lit(2)).ReadBoolean(); }),
              "Cannot read Integer as boolean");
    // NOT on a Float is refused by the typing rule during parsing, so only a node built directly
    // can reach this reading.
    EXPECT_EQ(message([&] { TUnaryOp(TOperator::opNot, std::make_unique<TFloatLiteral>(1)).ReadInteger(); }),
              "Internal parser error. Code 6");
    EXPECT_EQ(message([&] { TUnaryOp(TOperator::opMinus, lit(1)).ReadBoolean(); }), "Cannot read Integer as boolean");
    // Base readings name the node's kind.
    EXPECT_EQ(message([&] { TFloatLiteral(1.5).ReadInteger(); }), "Cannot read Float as prInteger");
    EXPECT_EQ(message([&] { TIntegerLiteral(1).ReadBoolean(); }), "Cannot read Integer as boolean");
    EXPECT_EQ(message([&] { TStringLiteral("x").ReadFloat(); }), "Cannot read String as Float");
    // A Float reads as a String without error; the next lines show the exact conversions.
    EXPECT_EQ(message([&] { TFloatLiteral(1.5).ReadString(); }), "<no error>");
    EXPECT_EQ(TFloatLiteral(0.1).ReadString(), "0.1");
    EXPECT_EQ(TBooleanLiteral(true).ReadFloat(), 1.0);
    EXPECT_EQ(TBooleanLiteral(false).ReadString(), "FALSE");
    // The typing rule's corners.
    EXPECT_EQ(CommonKind(ValueKind::Boolean, ValueKind::Float), ValueKind::Float);
    EXPECT_EQ(OperatorResultKind(TOperator::opExp, ValueKind::Integer), ValueKind::Float);
    EXPECT_THROW(OperatorResultKind(TOperator::opExp, ValueKind::Boolean), EExpression);
}

TEST(ExpressionTest, BuiltinTableLeavesUnknownNamesAndTheirListAlone) {
    // MakeBuiltinFunction takes the list by reference: it leaves the list alone for an unknown
    // name and takes it over for a known one.
    ParameterListPtr params = std::make_unique<TParameterList>();
    params->Add(std::make_unique<TIntegerLiteral>(4));
    EXPECT_EQ(MakeBuiltinFunction("NOPE", params), nullptr);
    ASSERT_NE(params, nullptr);
    ExpressionPtr sqrt = MakeBuiltinFunction("SQRT", params);
    // SQRT took the list, leaving the caller's pointer null.
    EXPECT_EQ(params, nullptr);
    EXPECT_EQ(sqrt->ReadFloat(), 2.0);
    ParameterListPtr none;
    // "prInteger", the integer cast's stored name, builds even with a null list, and its kind is
    // Integer without reading anything.
    EXPECT_EQ(MakeBuiltinFunction("prInteger", none)->Kind(), ValueKind::Integer);
}

}  // namespace
