#include "selfilt/Parser.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/Conversions.h"
#include "selfilt/BuiltinFunctions.h"

namespace selfilt {

namespace {

using enum TOperator;

constexpr size_t kMaxStringLength = 256;
constexpr size_t kMaxNumberLength = 28;
constexpr size_t kMaxHexDigits = 255;

bool IsBlank(unsigned char c) { return c >= 1 && c <= 32; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsWordChar(unsigned char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
char ToUpper(unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }
int HexDigit(unsigned char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Which binary level an operator belongs to: 1 comparisons, 2 sums, 3 terms, 4 powers; 0 for NOT.
int LevelOf(TOperator op) {
    switch (op) {
        case opEq:
        case opNEQ:
        case opLT:
        case opGT:
        case opLTE:
        case opGTE:
            return 1;
        case opPlus:
        case opMinus:
        case opOr:
        case opXor:
            return 2;
        case opMult:
        case opDivide:
        case opDiv:
        case opMod:
        case opAnd:
        case opShl:
        case opShr:
            return 3;
        case opExp:
            return 4;
        case opNot:
            return 0;
    }
    return 0;
}

// Reads the operator at q and moves q past it; false (q unchanged) when none stands there. A keyword
// operator is a word of two or three characters compared with the keywords over its own length, so the
// word NO reads as NOT and a word of four or more characters (ANDY, ORDER) is never an operator.
bool ReadOperator(const unsigned char*& q, TOperator& op) {
    switch (*q) {
        case '*':
            op = opMult;
            ++q;
            return true;
        case '+':
            op = opPlus;
            ++q;
            return true;
        case '-':
            op = opMinus;
            ++q;
            return true;
        case '/':
            op = opDivide;
            ++q;
            return true;
        case '=':
            op = opEq;
            ++q;
            return true;
        case '^':
            op = opExp;
            ++q;
            return true;
        case '<':
            ++q;
            if (*q == '=')
                op = opLTE, ++q;
            else if (*q == '>')
                op = opNEQ, ++q;
            else
                op = opLT;
            return true;
        case '>':
            ++q;
            if (*q == '=')
                op = opGTE, ++q;
            else
                op = opGT;
            return true;
        default:
            break;
    }
    if (!std::strchr("ADMNOSX", ToUpper(*q)) || *q == 0) return false;
    char word[5] = {};
    size_t length = 0;
    while (length < 4 && IsWordChar(q[length])) {
        word[length] = ToUpper(q[length]);
        ++length;
    }
    if (length != 2 && length != 3) return false;
    static const struct {
        const char* text;
        TOperator op;
    } kKeywords[] = {{"NOT", opNot}, {"DIV", opDiv}, {"MOD", opMod}, {"AND", opAnd},
                     {"SHL", opShl}, {"SHR", opShr}, {"OR", opOr},   {"XOR", opXor}};
    for (const auto& keyword : kKeywords) {
        if (std::strncmp(word, keyword.text, length) == 0) {
            op = keyword.op;
            q += length;
            return true;
        }
    }
    return false;
}

// Text to double with "." as the decimal separator, whatever the process's locale.
double ConvertFloat(const std::string& text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    errno = 0;
    const double value = strtod_l(text.c_str(), nullptr, cLocale);
    if (errno == ERANGE && std::isinf(value))
        throw rtl::EConvertError("'" + text + "' is not a valid floating point value");
    return value;
}

class Parser {
public:
    Parser(const char* text, const IdentifierResolver& resolver)
        : p_(reinterpret_cast<const unsigned char*>(text ? text : "")), resolver_(resolver) {}

    ExpressionPtr Parse() {
        ExpressionPtr root = Level(1);
        SkipBlanks();
        if (*p_ != 0) throw EExpression(std::string(1, static_cast<char>(*p_)) + " not appropriate");
        return root;
    }

private:
    // Parsing recurses once per bracket, sign or parameter list, and reading and freeing a tree once per
    // node on its longest path; both are bounded so that no text can exhaust the stack.
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : parser_(parser) {
            if (++parser_.nesting_ > kMaxNesting) throw EExpression(NestedTooDeep());
        }
        ~Nesting() { --parser_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    // Each limit names what counts towards it: a chain of NOTs or signs nests as deep as brackets do.
    static std::string NestedTooDeep() {
        return "Expression too deeply nested (more than " + std::to_string(kMaxNesting) +
               " brackets, NOTs, signs and parameter lists inside one another)";
    }
    static std::string ChainTooLong() {
        return "Expression too deeply nested (more than " + std::to_string(kMaxDepth) +
               " operators and functions in a row)";
    }

    // Records the depth of the node just built, counted in operators and functions over it on its longest
    // path (a literal or a field is 0); every builder sets it before returning its node.
    void SetDepth(int depth) {
        if (depth > kMaxDepth) throw EExpression(ChainTooLong());
        depth_ = depth;
    }

    void SkipBlanks() {
        while (IsBlank(*p_)) ++p_;
    }
    bool AtStop() const { return *p_ == 0 || *p_ == ')' || *p_ == ','; }

    // Operators of `level` or tighter over factors, each level left-associative (precedence climbing: a
    // bracket costs one call of this and one of Factor, whatever the number of levels).
    ExpressionPtr Level(int level) {
        ExpressionPtr result = Factor();
        int depth = depth_;
        for (;;) {
            SkipBlanks();
            if (AtStop()) break;
            const unsigned char* q = p_;
            TOperator op;
            if (!ReadOperator(q, op) || LevelOf(op) < level) break;
            p_ = q;
            const int opLevel = LevelOf(op);
            ExpressionPtr right = opLevel == 4 ? Factor() : Level(opLevel + 1);
            depth = std::max(depth, depth_) + 1;
            SetDepth(depth);
            if (opLevel == 1)
                result = std::make_unique<TRelationalOp>(op, std::move(result), std::move(right));
            else
                result = std::make_unique<TBinaryOp>(op, std::move(result), std::move(right));
        }
        SetDepth(depth);
        return result;
    }

    ExpressionPtr Factor() {
        SkipBlanks();
        const unsigned char* q = p_;
        TOperator op;
        if (ReadOperator(q, op)) {
            p_ = q;
            if (op != opNot && op != opPlus && op != opMinus)
                throw EExpression(std::string(OperatorName(op)) + " not allowed here");
            Nesting nesting(*this);
            ExpressionPtr operand = Factor();
            SetDepth(depth_ + 1);
            return std::make_unique<TUnaryOp>(op, std::move(operand));
        }
        const unsigned char c = *p_;
        if (c == '$') return HexNumber();
        if (c == '\'') return StringLiteral();
        if (c == '(') {
            Nesting nesting(*this);
            ++p_;
            ExpressionPtr inner = Level(1);
            if (!inner) throw EExpression("invalid sub-expression");
            SkipBlanks();
            if (*p_ != ')') throw EExpression(" ) expected");
            ++p_;
            return inner;
        }
        if (IsDigit(c)) return Number();
        if (IsLetter(c) || c == '_') return Identifier();
        if (AtStop()) throw EExpression("Unexpected end of factor");
        throw EExpression("Syntax error");
    }

    // "$" and up to 255 hexadecimal digits naming the 32 bits of an integer: $FFFFFFFF is -1.
    ExpressionPtr HexNumber() {
        ++p_;
        size_t digits = 0;
        size_t significant = 0;
        uint32_t value = 0;
        while (HexDigit(*p_) >= 0) {
            if (++digits > kMaxHexDigits) throw EExpression("Hex string too long");
            const int digit = HexDigit(*p_++);
            if (significant > 0 || digit != 0) {
                if (++significant > 8) {
                    // Too large: keep reading, a longer run still fails as too long.
                    continue;
                }
                value = value * 16 + static_cast<uint32_t>(digit);
            }
        }
        if (digits == 0 || significant > 8) throw EExpression("Invalid char in hex number");
        SetDepth(0);
        return std::make_unique<TIntegerLiteral>(static_cast<int32_t>(value));
    }

    // A text in single quotes; a doubled quote stands for one.
    ExpressionPtr StringLiteral() {
        ++p_;
        std::string text;
        for (;;) {
            if (*p_ == 0) throw EExpression("Unterminated string");
            if (*p_ == '\'') {
                if (p_[1] != '\'') {
                    ++p_;
                    break;
                }
                ++p_;
            }
            text += static_cast<char>(*p_++);
            if (text.size() > kMaxStringLength) throw EExpression("String too long");
        }
        SetDepth(0);
        return std::make_unique<TStringLiteral>(std::move(text));
    }

    // Digits, at most one ".", then optionally E or e, an optional "-" and at least one digit.
    ExpressionPtr Number() {
        std::string text;
        bool dot = false;
        bool exponent = false;
        auto append = [&](unsigned char c) {
            if (text.size() >= kMaxNumberLength) throw EExpression("Bad numeric format");
            text += static_cast<char>(c);
            ++p_;
        };
        for (;;) {
            const unsigned char c = *p_;
            if (IsDigit(c)) {
                append(c);
            } else if (c == '.') {
                if (dot || exponent) throw EExpression("Bad numeric format");
                dot = true;
                append(c);
            } else if (c == 'E' || c == 'e') {
                if (exponent) throw EExpression("Bad numeric format");
                exponent = true;
                append(c);
                if (*p_ == '-') append(*p_);
                if (!IsDigit(*p_)) throw EExpression("Bad numeric format");
            } else {
                break;
            }
        }
        SetDepth(0);
        if (!dot && !exponent) return std::make_unique<TIntegerLiteral>(rtl::StrToInt(text));
        return std::make_unique<TFloatLiteral>(ConvertFloat(text));
    }

    ExpressionPtr Identifier() {
        std::string name;
        while (IsWordChar(*p_)) name += ToUpper(*p_++);
        SetDepth(0);
        if (name == "TRUE") return std::make_unique<TBooleanLiteral>(true);
        if (name == "FALSE") return std::make_unique<TBooleanLiteral>(false);
        SkipBlanks();
        ParameterListPtr params;
        int depth = 0;
        if (*p_ == '(') {
            Nesting nesting(*this);
            ++p_;
            params = std::make_unique<TParameterList>();
            for (;;) {
                params->Add(Level(1));
                depth = std::max(depth, depth_ + 1);
                SkipBlanks();
                if (*p_ != ',') break;
                ++p_;
            }
            if (*p_ != ')') throw EExpression("Incorrectly formed parameters");
            ++p_;
        }
        SetDepth(depth);
        ExpressionPtr node = MakeBuiltinFunction(name, params);
        if (!node && resolver_) node = resolver_(name, std::move(params));
        if (!node) throw EExpression("Unknown Identifier " + name);
        return node;
    }

    const unsigned char* p_;
    const IdentifierResolver& resolver_;
    int nesting_ = 0;
    int depth_ = 0;
};

}  // namespace

ExpressionPtr ParseExpression(const char* text, const IdentifierResolver& resolver) {
    return Parser(text, resolver).Parse();
}

}  // namespace selfilt
