/*
 * Parses formula text into a tree of Expr nodes and evaluates such trees. The parser descends by
 * precedence: or, and, not, a single comparison, additive, multiplicative and unary operators,
 * then primaries. It asks the NameResolver to turn parameter, field and formula names into slots
 * or subtrees. Evaluation dispatches on each node's op and slot against an EvalContext that holds
 * the current row, parent contexts, run values and a totals frame. Nesting depth is bounded during
 * parsing and checked again on the finished tree, and freeing a tree walks it without recursion.
 */
#include "platform/report/Expression.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include <stdexcept>

#include "platform/report/Lexer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StringUtils.h"

namespace report {
namespace {

// The parser stores a function's enumerator in the node's slot and Call casts it back, so this
// value is what links a name in kFunctions to its code.
enum class Fn {
    If,
    Choose,
    Trim,
    TrimLeft,
    TrimRight,
    Upper,
    Lower,
    FormatFloat,
    FormatDateTime,
    DaysBetween,
    MonthsBetween,
    YearsBetween,
    AddDays,
    AddMonths,
    Date
};

struct FunctionInfo {
    const char* name;
    Fn fn;
    int minArgs;
    int maxArgs;  // -1: any
};

// Lookup compares the lower-cased word with each name; minArgs and maxArgs bound the argument
// count checked after parsing, so choose takes 2 or more.
const FunctionInfo kFunctions[] = {
    {"if", Fn::If, 3, 3},
    {"choose", Fn::Choose, 2, -1},
    {"trim", Fn::Trim, 1, 1},
    {"trimleft", Fn::TrimLeft, 1, 1},
    {"trimright", Fn::TrimRight, 1, 1},
    {"upper", Fn::Upper, 1, 1},
    {"lower", Fn::Lower, 1, 1},
    {"formatfloat", Fn::FormatFloat, 2, 2},
    {"formatdatetime", Fn::FormatDateTime, 2, 2},
    {"daysbetween", Fn::DaysBetween, 2, 2},
    {"monthsbetween", Fn::MonthsBetween, 2, 2},
    {"yearsbetween", Fn::YearsBetween, 2, 2},
    {"adddays", Fn::AddDays, 2, 2},
    {"addmonths", Fn::AddMonths, 2, 2},
    {"date", Fn::Date, 3, 3},
};

struct AggregateInfo {
    const char* name;
    Aggregate aggregate;
};
// Aggregates are looked up before functions, and only when a parenthesis follows the name.
const AggregateInfo kAggregates[] = {{"sum", Aggregate::Sum},
                                     {"count", Aggregate::Count},
                                     {"minimum", Aggregate::Minimum},
                                     {"maximum", Aggregate::Maximum}};

struct SpecialInfo {
    const char* name;
    Special special;
};
// Specials are names written without parentheses; the lower-cased word must match exactly.
const SpecialInfo kSpecials[] = {{"pagenumber", Special::PageNumber},
                                 {"pagecount", Special::PageCount},
                                 {"printdate", Special::PrintDate},
                                 {"printtime", Special::PrintTime},
                                 {"reporttitle", Special::ReportTitle}};

// Operators by code, so that evaluation switches instead of comparing names.
enum class Bin { And, Or, Eq, Ne, Lt, Le, Gt, Ge, Concat, Add, Subtract, Multiply, Divide, IntDiv, Mod };
enum class Un { Negate, Not };

// Maps the operator name chosen by the parser to its code; the parser passes only names from this
// table, so reaching the throw means the two disagree.
Bin BinaryCode(const std::string& name) {
    static const std::pair<const char*, Bin> kCodes[] = {
        {"and", Bin::And}, {"or", Bin::Or},       {"=", Bin::Eq},        {"<>", Bin::Ne},      {"<", Bin::Lt},
        {"<=", Bin::Le},   {">", Bin::Gt},        {">=", Bin::Ge},       {"&", Bin::Concat},   {"+", Bin::Add},
        {"-", Bin::Subtract}, {"*", Bin::Multiply}, {"/", Bin::Divide}, {"div", Bin::IntDiv}, {"mod", Bin::Mod}};
    for (const auto& [text, code] : kCodes)
        if (name == text) return code;
    throw std::logic_error("unknown operator " + name);
}

ExprPtr Node(Expr::Op op) {
    auto node = std::make_unique<Expr>();
    node->op = op;
    return node;
}

// ---- parser --------------------------------------------------------------------------------------

// How deep an expression may nest (kMaxNesting): parsing, evaluating and freeing it recurse once per level, and a
// definition written to break the program must not take its stack. Real formulas stay far below.
constexpr const char* kTooDeep = "expression nested too deeply";

// Levels of the tree under and including `root`, counted without recursion.
int Height(const Expr& root) {
    int height = 0;
    // An explicit stack of node and level pairs replaces recursion, so measuring a very deep tree
    // cannot exhaust the call stack. Example: a + b + c has height 3: the outer +, the inner +,
    // then a leaf.
    std::vector<std::pair<const Expr*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        const auto [node, level] = stack.back();
        stack.pop_back();
        height = std::max(height, level);
        for (const ExprPtr& a : node->args)
            if (a) stack.emplace_back(a.get(), level + 1);
    }
    return height;
}

class Parser {
public:
    // nesting starts at the caller's count, so a formula expanded inside another continues the
    // outer count instead of starting again at zero.
    Parser(TokenStream& tokens, NameResolver& resolver, int nesting)
        : t_(tokens), resolver_(resolver), nesting_(nesting) {}

    ExprPtr Or() {
        // Or is entered for the whole expression, for every parenthesis and for every argument, so
        // this guard counts those levels; And, Comparison and the other levels loop instead of
        // recursing and need no guard.
        const Level level(*this);
        ExprPtr left = And();
        while (t_.AcceptWord("or")) left = Binary("or", std::move(left), And());
        return left;
    }

private:
    // One level of the parser's own recursion (a parenthesis, a function's arguments, a NOT or a sign).
    struct Level {
        // Refuses a new level once kMaxNesting levels are open, before counting it.
        explicit Level(Parser& parser) : parser_(parser) {
            if (parser_.nesting_ >= kMaxNesting) throw std::invalid_argument(kTooDeep);
            ++parser_.nesting_;
        }
        // Decrements on every exit, including when an error is thrown.
        ~Level() { --parser_.nesting_; }
        Parser& parser_;
    };

    ExprPtr Binary(const std::string& name, ExprPtr left, ExprPtr right) {
        ExprPtr node = Node(Expr::Op::Binary);
        node->name = name;
        // The slot holds the operator code so that evaluation can switch on it; name keeps the
        // operator as written.
        node->slot = static_cast<int>(BinaryCode(name));
        node->args.push_back(std::move(left));
        node->args.push_back(std::move(right));
        return node;
    }

    ExprPtr And() {
        // Left-associative: a and b and c becomes (a and b) and c.
        ExprPtr left = Not();
        while (t_.AcceptWord("and")) left = Binary("and", std::move(left), Not());
        return left;
    }

    ExprPtr Not() {
        // not binds more loosely than comparison: not a = b negates the comparison a = b.
        if (t_.AcceptWord("not")) {
            const Level level(*this);
            ExprPtr node = Node(Expr::Op::Unary);
            node->name = "not";
            node->slot = static_cast<int>(Un::Not);
            node->args.push_back(Not());
            return node;
        }
        return Comparison();
    }

    ExprPtr Comparison() {
        ExprPtr left = Additive();
        // At most one comparison is taken: in a < b < c, the second < is left unread for the
        // caller.
        for (const char* op : {"=", "<>", "<=", ">=", "<", ">"})
            if (t_.AcceptSymbol(op)) return Binary(op, std::move(left), Additive());
        return left;
    }

    ExprPtr Additive() {
        ExprPtr left = Multiplicative();
        // +, - and & share one precedence and associate left: "x" & 1 + 2 groups as ("x" & 1) + 2.
        for (;;) {
            if (t_.AcceptSymbol("+"))
                left = Binary("+", std::move(left), Multiplicative());
            else if (t_.AcceptSymbol("-"))
                left = Binary("-", std::move(left), Multiplicative());
            else if (t_.AcceptSymbol("&"))
                left = Binary("&", std::move(left), Multiplicative());
            else
                return left;
        }
    }

    ExprPtr Multiplicative() {
        ExprPtr left = Unary();
        // div and mod are words in the token stream; all four operators associate left, so 7 div 2
        // * 3 is (7 div 2) * 3.
        for (;;) {
            if (t_.AcceptSymbol("*"))
                left = Binary("*", std::move(left), Unary());
            else if (t_.AcceptSymbol("/"))
                left = Binary("/", std::move(left), Unary());
            else if (t_.AcceptWord("div"))
                left = Binary("div", std::move(left), Unary());
            else if (t_.AcceptWord("mod"))
                left = Binary("mod", std::move(left), Unary());
            else
                return left;
        }
    }

    ExprPtr Unary() {
        // Unary minus binds more tightly than * and may repeat; each sign is one guarded level.
        if (t_.AcceptSymbol("-")) {
            const Level level(*this);
            ExprPtr node = Node(Expr::Op::Unary);
            node->name = "-";
            node->slot = static_cast<int>(Un::Negate);
            node->args.push_back(Unary());
            return node;
        }
        return Primary();
    }

    std::vector<ExprPtr> Arguments() {
        std::vector<ExprPtr> args;
        // A closing parenthesis right away gives an empty list, as in count().
        if (t_.AcceptSymbol(")")) return args;
        do args.push_back(Or());
        while (t_.AcceptSymbol(","));
        if (!t_.AcceptSymbol(")")) throw std::invalid_argument("')' expected");
        return args;
    }

    ExprPtr Primary() {
        const Token& token = t_.Peek();
        if (token.type == Token::Type::Number) {
            ExprPtr node = Node(Expr::Op::Literal);
            const Token& number = t_.Next();
            node->literal = Value::Number(number.number);
            node->name = number.text;  // as written, for messages
            return node;
        }
        if (token.type == Token::Type::Text) {
            ExprPtr node = Node(Expr::Op::Literal);
            node->literal = Value::Text(t_.Next().text);
            return node;
        }
        if (t_.AcceptSymbol("(")) {
            ExprPtr inner = Or();
            if (!t_.AcceptSymbol(")")) throw std::invalid_argument("')' expected");
            return inner;
        }
        if (t_.AcceptSymbol("?")) {
            // A parameter is written ?name; the resolver turns the name into the index that
            // evaluation reads from the run's parameters.
            if (t_.Peek().type != Token::Type::Word) throw std::invalid_argument("parameter name expected after '?'");
            ExprPtr node = Node(Expr::Op::Parameter);
            node->name = t_.Next().text;
            node->slot = resolver_.ResolveParameter(node->name);
            return node;
        }
        if (t_.AcceptSymbol("@")) {
            if (t_.Peek().type != Token::Type::Word) throw std::invalid_argument("formula name expected after '@'");
            // The resolver parses the formula in its place and gets this parser's nesting, so the
            // formula's levels add to the current ones.
            return resolver_.ExpandFormula(t_.Next().text, nesting_);
        }
        if (token.type != Token::Type::Word)
            throw std::invalid_argument(token.type == Token::Type::End ? "expression expected"
                                                                       : "unexpected '" + token.text + "'");
        const std::string word = t_.Next().text;
        const std::string lower = rtl::LowerCase(word);
        // A word, a dot and a word or text token form a field; the resolver receives the node,
        // whose depth, table and slot FieldValue reads later.
        if (t_.AcceptSymbol(".")) {
            const Token& field = t_.Next();
            if (field.type != Token::Type::Word && field.type != Token::Type::Text)
                throw std::invalid_argument("field name expected after '" + word + ".'");
            ExprPtr node = Node(Expr::Op::Field);
            node->name = word + "." + field.text;
            resolver_.ResolveField(word, field.text, *node);
            return node;
        }
        // true and false are accepted in any case; they are tried after the field syntax, so
        // true.x is still a field.
        if (lower == "true" || lower == "false") {
            ExprPtr node = Node(Expr::Op::Literal);
            node->literal = Value::Bool(lower == "true");
            return node;
        }
        for (const SpecialInfo& s : kSpecials)
            if (lower == s.name) {
                ExprPtr node = Node(Expr::Op::Special);
                node->name = lower;
                node->slot = static_cast<int>(s.special);
                return node;
            }
        // Every other name must be a call, so a bare unknown word is refused here.
        if (!t_.AcceptSymbol("(")) throw std::invalid_argument("unknown name '" + word + "'");
        for (const AggregateInfo& a : kAggregates)
            if (lower == a.name) return Total(lower, a.aggregate);
        for (const FunctionInfo& f : kFunctions)
            if (lower == f.name) {
                ExprPtr node = Node(Expr::Op::Call);
                node->name = lower;
                node->slot = static_cast<int>(f.fn);
                node->args = Arguments();
                // The count is checked only after all arguments are parsed, so an error inside an
                // argument is reported first.
                const int count = static_cast<int>(node->args.size());
                if (count < f.minArgs || (f.maxArgs >= 0 && count > f.maxArgs))
                    throw std::invalid_argument("wrong number of arguments to " + lower);
                return node;
            }
        throw std::invalid_argument("unknown function '" + word + "'");
    }

    // sum(x), sum(x, level), count(), count(x, level): level 0 is the whole report (or subreport
    // instance), n the group n.
    ExprPtr Total(const std::string& name, Aggregate aggregate) {
        // The resolver decides where totals may appear.
        if (!resolver_.TotalsAllowed()) throw std::invalid_argument(name + " is not allowed here");
        ExprPtr node = Node(Expr::Op::Total);
        node->name = name;
        node->slot = static_cast<int>(aggregate);
        std::vector<ExprPtr> args = Arguments();
        // Only count may go without an argument; it then counts rows instead of values.
        if (args.empty() && aggregate != Aggregate::Count)
            throw std::invalid_argument("wrong number of arguments to " + name);
        if (args.size() > 2) throw std::invalid_argument("wrong number of arguments to " + name);
        if (args.size() == 2) {
            // The level argument is used up here and not kept as a child, so only a constant level
            // is possible.
            node->level = TotalLevel(name, *args[1]);
            args.pop_back();
        }
        if (!args.empty()) node->args.push_back(std::move(args[0]));
        return node;
    }

    // A total's level: a whole number from 0 that an int holds, written as a number (a minus sign allowed, so
    // that a negative level is named as written too). Any other is refused with the number as written.
    static int TotalLevel(const std::string& name, const Expr& arg) {
        // A negative number parses as a unary minus over a literal; it is unwrapped so that the
        // message can show -1 instead of only saying the level is not a number.
        const bool negative = arg.op == Expr::Op::Unary && arg.name == "-" && arg.args.size() == 1;
        const Expr& number = negative ? *arg.args[0] : arg;
        if (number.op != Expr::Op::Literal || number.literal.kind() != Value::Kind::Number)
            throw std::invalid_argument("the level of " + name + " must be a number from 0");
        const double level = negative ? -number.literal.AsNumber() : number.literal.AsNumber();
        // The negated test also refuses NaN, and the upper bound is checked before the cast so
        // converting a huge level to int cannot overflow. Example: 2.5 and 3e10 are refused, 2 is
        // accepted.
        if (!(level >= 0 && level <= std::numeric_limits<int>::max() && level == std::floor(level)))
            throw std::invalid_argument("the level of " + name + " must be a whole number from 0 to " +
                                        std::to_string(std::numeric_limits<int>::max()) + ", not " +
                                        (negative ? "-" : "") + number.name);
        return static_cast<int>(level);
    }

    TokenStream& t_;
    NameResolver& resolver_;
    int nesting_;  // levels in progress, those of the expressions around a formula's use included
};

// ---- evaluation ----------------------------------------------------------------------------------

int64_t Whole(const Value& v) { return static_cast<int64_t>(std::trunc(v.AsNumber())); }

// The value of `e` without a copy where it is a field or a literal; else computed into `scratch`.
const Value& ValueOf(const Expr& e, const EvalContext& c, Value& scratch) {
    // A missing field returns a reference to this shared null value, because a temporary would not
    // outlive the call.
    static const Value kNone;
    if (e.op == Expr::Op::Field) {
        const Value* value = e.FieldValue(c);
        return value ? *value : kNone;
    }
    if (e.op == Expr::Op::Literal) return e.literal;
    // Other nodes are computed into the caller's scratch, so the returned reference lives as long
    // as that scratch does.
    scratch = e.Evaluate(c);
    return scratch;
}

void AppendText(std::string& out, const Value& v) {
    if (v.kind() == Value::Kind::Text)
        out += v.TextRef();
    else
        out += v.AsText();
}

Value Concatenation(const Value& a, const Value& b) {
    std::string text;
    if (a.kind() == Value::Kind::Text && b.kind() == Value::Kind::Text)
        text.reserve(a.TextRef().size() + b.TextRef().size());
    AppendText(text, a);
    AppendText(text, b);
    return Value::Text(std::move(text));
}

Value Arithmetic(Bin op, const Value& a, const Value& b) {
    using K = Value::Kind;
    switch (op) {
        case Bin::Concat:
            return Concatenation(a, b);
        case Bin::Add:
            // A text on either side turns + into concatenation.
            if (a.kind() == K::Text || b.kind() == K::Text) return Concatenation(a, b);
            // A date plus a non-date, in either order, stays a date; two dates add to a plain
            // number.
            if (a.kind() == K::Date && b.kind() != K::Date) return Value::Date(a.AsNumber() + b.AsNumber());
            if (b.kind() == K::Date && a.kind() != K::Date) return Value::Date(a.AsNumber() + b.AsNumber());
            return Value::Number(a.AsNumber() + b.AsNumber());
        case Bin::Subtract:
            // A date minus a number stays a date; a date minus a date, or minus a time, gives a
            // plain number.
            if (a.kind() == K::Date && b.kind() != K::Date && b.kind() != K::Time)
                return Value::Date(a.AsNumber() - b.AsNumber());
            return Value::Number(a.AsNumber() - b.AsNumber());
        case Bin::Multiply:
            return Value::Number(a.AsNumber() * b.AsNumber());
        case Bin::Divide:
            // Division by zero throws instead of producing an infinity.
            if (b.AsNumber() == 0) throw std::domain_error("division by zero");
            return Value::Number(a.AsNumber() / b.AsNumber());
        default: {
            // div and mod work on operands truncated toward zero, and C++ integer division also
            // truncates: 7 div -2 is -3 and -7 mod 2 is -1.
            const int64_t x = Whole(a), y = Whole(b);
            if (y == 0) throw std::domain_error("division by zero");
            return Value::Number(static_cast<double>(op == Bin::IntDiv ? x / y : x % y));
        }
    }
}

// A text without its leading and/or trailing blanks (as the run-time layer's trims), copied once.
Value Trimmed(const Value& v, bool left, bool right) {
    std::string own;
    // A text value is read in place; any other kind is converted once into own.
    const std::string& text = v.kind() == Value::Kind::Text ? v.TextRef() : (own = v.AsText());
    return Value::Text(std::string(TrimmedView(text, left, right)));
}

int MonthsBetween(double from, double to) {
    rtl::Word y1, m1, d1, y2, m2, d2;
    rtl::DecodeDate(from, y1, m1, d1);
    rtl::DecodeDate(to, y2, m2, d2);
    // Whole months from the year and month difference, less one when the end day has not reached
    // the start day: 31 January to 28 February gives 1, corrected to 0.
    int months = (y2 - y1) * 12 + (m2 - m1);
    if (months > 0 && d2 < d1) --months;
    // The same correction, mirrored for a backward span.
    if (months < 0 && d2 > d1) ++months;
    return months;
}

Value Call(Fn fn, const Expr& e, const EvalContext& c) {
    // Arguments are evaluated only when asked for, so if evaluates only the branch it picks, and
    // choose only the entry it picks.
    auto arg = [&](int i) { return e.args[i]->Evaluate(c); };
    switch (fn) {
        case Fn::If:
            return arg(0).AsBool() ? arg(1) : arg(2);
        case Fn::Choose: {
            // choose counts from 1 after the index argument: choose(2, "a", "b") gives "b", while
            // 0 or a number past the list gives an empty value.
            const int64_t n = Whole(arg(0));
            if (n < 1 || n >= static_cast<int64_t>(e.args.size())) return Value();
            return arg(static_cast<int>(n));
        }
        case Fn::Trim:
        case Fn::TrimLeft:
        case Fn::TrimRight: {
            Value scratch;
            // Trim strips both sides, TrimLeft only the left side and TrimRight only the right
            // side.
            return Trimmed(ValueOf(*e.args[0], c, scratch), fn != Fn::TrimRight, fn != Fn::TrimLeft);
        }
        case Fn::Upper:
            return Value::Text(rtl::UpperCase(arg(0).AsText()));
        case Fn::Lower:
            return Value::Text(rtl::LowerCase(arg(0).AsText()));
        case Fn::FormatFloat:
            return Value::Text(FormatNumber(arg(0).AsText(), arg(1).AsNumber()));
        case Fn::FormatDateTime: {
            Value v = arg(1);
            // A null value or a zero date formats as empty text.
            if (v.IsNull() || (v.kind() == Value::Kind::Date && v.AsNumber() == 0)) return Value::Text("");
            return Value::Text(rtl::FormatDateTime(arg(0).AsText(), v.AsNumber()));
        }
        case Fn::DaysBetween:
            // Both ends are floored first, so times of day are ignored: 10.9 to 12.1 gives 2.
            return Value::Number(std::floor(arg(1).AsNumber()) - std::floor(arg(0).AsNumber()));
        case Fn::MonthsBetween:
            return Value::Number(MonthsBetween(arg(0).AsNumber(), arg(1).AsNumber()));
        case Fn::YearsBetween:
            // The month count is divided as integers: 23 months give 1 year, and -23 give -1.
            return Value::Number(MonthsBetween(arg(0).AsNumber(), arg(1).AsNumber()) / 12);
        case Fn::AddDays:
            // The day count is truncated, so adddays(d, 1.9) adds one day.
            return Value::Date(arg(0).AsNumber() + Whole(arg(1)));
        case Fn::AddMonths:
            return Value::Date(rtl::IncMonth(arg(0).AsNumber(), static_cast<int>(Whole(arg(1)))));
        case Fn::Date:
            return Value::Date(rtl::EncodeDate(static_cast<int>(Whole(arg(0))), static_cast<int>(Whole(arg(1))),
                                               static_cast<int>(Whole(arg(2)))));
    }
    return Value();
}

Value EvaluateTotal(const Expr& e, const EvalContext& c) {
    const TotalsFrame* frame = c.totals;
    // Without a totals frame or rows there is nothing to total, and the result is null.
    if (!frame || !frame->rows) return Value();
    // A negative level on the node means the frame's default level; a level past the deepest is
    // clamped, so level 5 with 3 levels uses level 2.
    int level = e.level >= 0 ? e.level : frame->defaultLevel;
    if (level >= frame->levels) level = frame->levels - 1;
    // A frame with no levels leaves the level negative, and the result is null.
    if (level < 0) return Value();
    const auto [begin, end] = frame->ranges[level];
    // The key combines the node, the row set and the row range, so the same total over the same
    // rows is computed only once while the cache lives.
    const auto key = std::make_tuple(static_cast<const void*>(&e), static_cast<const void*>(frame->rows), begin, end);
    if (frame->cache) {
        auto it = frame->cache->find(key);
        if (it != frame->cache->end()) return it->second;
    }
    Accumulator accumulator(static_cast<Aggregate>(e.slot));
    // A copy of the context in which only the row changes, once for each row in [begin, end).
    EvalContext rowContext = c;
    for (int i = begin; i < end; ++i) {
        rowContext.row = &(*frame->rows)[i];
        // count() without an argument counts every row; with an argument, Add skips null values.
        if (e.args.empty())
            accumulator.AddRow();
        else
            accumulator.Add(e.args[0]->Evaluate(rowContext));
    }
    const Value result = accumulator.Result();
    if (frame->cache) (*frame->cache)[key] = result;
    return result;
}

}  // namespace

void Accumulator::Add(const Value& value) {
    // Null values are left out of the count, the sum, the minimum and the maximum.
    if (value.IsNull()) return;
    ++count_;
    sum_.Add(value.AsNumber());
    // The first non-null value becomes the best; a later value replaces it when Compare finds it
    // smaller (for minimum) or larger (otherwise).
    if (best_.IsNull() || (aggregate_ == Aggregate::Minimum ? Compare(value, best_) < 0 : Compare(value, best_) > 0))
        best_ = value;
}

Value Accumulator::Result() const {
    switch (aggregate_) {
        case Aggregate::Sum:
            return Value::Number(sum_.Value());
        case Aggregate::Count:
            return Value::Number(count_);
        default:
            // Minimum and maximum give the best value kept, which is null when every value was
            // null.
            return best_;
    }
}

Value Expr::Evaluate(const EvalContext& c) const {
    switch (op) {
        case Op::Literal:
            return literal;
        case Op::Field: {
            const Value* value = FieldValue(c);
            return value ? *value : Value();
        }
        case Op::Parameter:
            // A parameter reads its slot from the run's values; without a run it is null.
            return c.run ? c.run->parameters[slot] : Value();
        case Op::Special:
            switch (static_cast<Special>(slot)) {
                case Special::PageNumber:
                    // While the page is not known (0 or less), page number and page count evaluate
                    // to placeholder texts rather than numbers; UsesPage tells which trees contain
                    // them.
                    return c.page > 0 ? Value::Number(c.page) : Value::Text(kPageNumberPlaceholder);
                case Special::PageCount:
                    return c.pages > 0 ? Value::Number(c.pages) : Value::Text(kPageCountPlaceholder);
                case Special::PrintDate:
                    return Value::Date(c.run ? c.run->printDate : 0);
                case Special::PrintTime:
                    return Value::Time(c.run ? c.run->printTime : 0);
                case Special::ReportTitle:
                    return Value::Text(c.run ? c.run->title : std::string());
            }
            return Value();
        case Op::Unary: {
            Value scratch;
            const Value& v = ValueOf(*args[0], c, scratch);
            if (static_cast<Un>(slot) == Un::Not) return Value::Bool(!v.AsBool());
            return Value::Number(-v.AsNumber());
        }
        case Op::Binary: {
            const auto code = static_cast<Bin>(slot);
            // and and or evaluate their right side only when it is needed, through C++ && and ||.
            if (code == Bin::And) return Value::Bool(args[0]->Evaluate(c).AsBool() && args[1]->Evaluate(c).AsBool());
            if (code == Bin::Or) return Value::Bool(args[0]->Evaluate(c).AsBool() || args[1]->Evaluate(c).AsBool());
            Value scratchA, scratchB;
            // Fields and literals are read without copying, while other operands are computed into
            // the scratch values.
            const Value& a = ValueOf(*args[0], c, scratchA);
            const Value& b = ValueOf(*args[1], c, scratchB);
            switch (code) {
                case Bin::Eq:
                    return Value::Bool(Compare(a, b) == 0);
                case Bin::Ne:
                    return Value::Bool(Compare(a, b) != 0);
                case Bin::Lt:
                    return Value::Bool(Compare(a, b) < 0);
                case Bin::Le:
                    return Value::Bool(Compare(a, b) <= 0);
                case Bin::Gt:
                    return Value::Bool(Compare(a, b) > 0);
                case Bin::Ge:
                    return Value::Bool(Compare(a, b) >= 0);
                default:
                    return Arithmetic(code, a, b);
            }
        }
        case Op::Call:
            return Call(static_cast<Fn>(slot), *this, c);
        case Op::Total:
            return EvaluateTotal(*this, c);
    }
    return Value();
}

const Value* Expr::FieldValue(const EvalContext& c) const {
    const Record* record = nullptr;
    // A negative depth reads the context's own record; otherwise depth steps up through the parent
    // contexts, and table picks the record from that context's current row.
    if (depth < 0) {
        record = c.self;
    } else {
        const EvalContext* at = &c;
        for (int d = 0; d < depth && at; ++d) at = at->parent;
        if (at && at->row && table < static_cast<int>(at->row->size())) record = (*at->row)[table].get();
    }
    // A missing record, or a slot past its values, gives no value rather than an error.
    if (!record || slot >= static_cast<int>(record->values.size())) return nullptr;
    return &record->values[slot];
}

bool Expr::UsesPage() const {
    // These three walks recurse once per level; parsing keeps trees within kMaxNesting, which
    // bounds that depth. True when page number or page count appears anywhere in the tree.
    if (op == Op::Special &&
        (static_cast<Special>(slot) == Special::PageNumber || static_cast<Special>(slot) == Special::PageCount))
        return true;
    for (const ExprPtr& a : args)
        if (a->UsesPage()) return true;
    return false;
}

void Expr::CollectParameters(std::vector<int>& indexes) const {
    // Indexes are appended in tree order, so a parameter used twice appears twice.
    if (op == Op::Parameter) indexes.push_back(slot);
    for (const ExprPtr& a : args) a->CollectParameters(indexes);
}

bool Expr::HasTotals() const {
    if (op == Op::Total) return true;
    for (const ExprPtr& a : args)
        if (a->HasTotals()) return true;
    return false;
}

Expr::~Expr() {
    // Children are moved into a work list before this node's members are destroyed; each popped
    // node has its own children moved out first, so when it is freed its args hold only empty
    // pointers and no destructor recurses.
    std::vector<ExprPtr> pending;
    for (ExprPtr& a : args)
        if (a) pending.push_back(std::move(a));
    while (!pending.empty()) {
        ExprPtr node = std::move(pending.back());
        pending.pop_back();
        for (ExprPtr& a : node->args)
            if (a) pending.push_back(std::move(a));
    }
}

ExprPtr ParseExpression(TokenStream& tokens, NameResolver& resolver, int nesting) {
    ExprPtr expr = Parser(tokens, resolver, nesting).Or();
    // A chain of operators nests without recursing in the parser ("a + a + ... + a"); formulas add theirs. Only
    // the whole tree is walked: nothing recurses over a formula's part before it is complete.
    if (nesting == 0 && Height(*expr) > kMaxNesting) throw std::invalid_argument(kTooDeep);
    return expr;
}

}  // namespace report
