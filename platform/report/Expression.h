// Report expressions: a tree parsed from definition tokens, names resolved against the report's
// tables and parameters when it is parsed, evaluated against the rows of a run.
//
// Grammar (lowest precedence first): or; and; not; comparisons = <> < <= > >=; + - & (concatenation);
// * / div mod; unary minus; primaries: numbers, "texts", true, false, alias.Field (alias."Field Name"),
// ?Parameter, @Formula, the specials pagenumber, pagecount, printdate, printtime, reporttitle, a
// parenthesised expression and function calls name(arguments).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/report/Value.h"
#include "platform/rtl/DecimalSum.h"

namespace report {

class TokenStream;

// One table's values in a row: the fields the report reads, in the order of the table's slots; for
// a summary table its summary values.
struct Record {
    std::vector<Value> values;
};
using RecordPtr = std::shared_ptr<const Record>;
// One row of a report: a record per table of the report (null: the empty row of a lookup without
// a match, or a table not yet read).
using Row = std::vector<RecordPtr>;

enum class Special { PageNumber, PageCount, PrintDate, PrintTime, ReportTitle };
enum class Aggregate { Sum, Count, Minimum, Maximum };

// Sum, count, minimum or maximum of values, one at a time. Nothing values are not counted; count()
// without an expression counts rows through AddRow. A sum adds the numbers as the decimals they are
// written as, exactly, so that a total printed with a mask agrees with the exact sum of its lines.
class Accumulator {
public:
    explicit Accumulator(Aggregate aggregate) : aggregate_(aggregate) {}
    void AddRow() { ++count_; }
    void Add(const Value& value);
    Value Result() const;

private:
    Aggregate aggregate_;
    rtl::DecimalSum sum_;
    int count_ = 0;
    Value best_;
};

// The values fixed for a run.
struct RunValues {
    std::vector<Value> parameters;
    std::string title;
    double printDate = 0;
    double printTime = 0;
};

// Totals: the rows a report instance prints and the row ranges per level (0: the whole report or the
// subreport instance, n: the current group n); the cache keeps each total of one range.
struct TotalsFrame {
    const std::vector<Row>* rows = nullptr;
    const std::pair<int, int>* ranges = nullptr;  // `levels` entries, owned by whoever made the frame
    int levels = 0;
    int defaultLevel = 0;
    std::map<std::tuple<const void*, const void*, int, int>, Value>* cache = nullptr;  // (total, rows, begin, end)
};

struct EvalContext {
    const RunValues* run = nullptr;
    const Row* row = nullptr;             // the current row of this report
    const Record* self = nullptr;         // the raw row of a table's own selection or summary
    const EvalContext* parent = nullptr;  // the main report's context, from a subreport
    const TotalsFrame* totals = nullptr;
    int page = 0;  // 0: not laid out yet (page number and count print as placeholders)
    int pages = 0;
};

// Texts that stand for the page number and count until the layout knows them.
inline constexpr const char* kPageNumberPlaceholder = "{PageNumber}";
inline constexpr const char* kPageCountPlaceholder = "{PageCount}";

class Expr {
public:
    enum class Op { Literal, Field, Parameter, Special, Unary, Binary, Call, Total };

    Expr() = default;
    Expr(Expr&&) = default;
    Expr& operator=(Expr&&) = default;
    // Frees the tree below without recursing once per level.
    ~Expr();

    Op op = Op::Literal;
    Value literal;
    int depth = 0;     // Field: 0 this report, 1 the main report (from a subreport), -1 the raw row
    int table = 0;     // Field: table of the report
    int slot = 0;      // Field: slot in the record; Parameter: its index; Special, Unary, Binary, Call: code
    int level = -1;    // Total: explicit level, -1 the band's default
    std::string name;  // operator or function name, for messages
    std::vector<std::unique_ptr<Expr>> args;

    Value Evaluate(const EvalContext& context) const;
    // A Field's value in its record, without a copy; null where it reads none (no record: a lookup
    // without a match).
    const Value* FieldValue(const EvalContext& context) const;
    // True when the value depends on the page number or count.
    bool UsesPage() const;
    // Adds the indexes of the parameters it reads.
    void CollectParameters(std::vector<int>& indexes) const;
    bool HasTotals() const;
};
using ExprPtr = std::unique_ptr<Expr>;

// Resolves the names of an expression while it is parsed. Each method raises std::invalid_argument
// with the reason when the name is unknown.
class NameResolver {
public:
    virtual ~NameResolver() = default;
    // alias.Field: fills depth, table and slot.
    virtual void ResolveField(const std::string& alias, const std::string& field, Expr& node) = 0;
    virtual int ResolveParameter(const std::string& name) = 0;
    // The formula's expression, parsed in the caller's scope with ParseExpression(tokens, *this, nesting):
    // `nesting` is the levels of the expression around the use, so that the nesting bound holds for the whole.
    virtual ExprPtr ExpandFormula(const std::string& name, int nesting) = 0;
    virtual bool TotalsAllowed() const { return true; }
};

// Parses one expression from the stream, stopping before the first token that cannot continue it.
// Raises std::invalid_argument with the reason. An expression nests at most kMaxNesting levels with the
// formulas it uses expanded; `nesting` is nonzero only for a formula expanded inside another expression,
// whose whole tree its outermost parse checks.
inline constexpr int kMaxNesting = 500;
ExprPtr ParseExpression(TokenStream& tokens, NameResolver& resolver, int nesting = 0);

}  // namespace report
