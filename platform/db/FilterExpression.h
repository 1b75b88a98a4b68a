// A table filter, parsed once and evaluated on record bytes by the layer itself (never turned into
// SQL). The grammar the programs write:
//   expression := term { OR term }        term := factor { AND factor }
//   factor     := NOT factor | "(" expression ")" | operand comparison operand
//   comparison := "=" | "<>" | "<" | "<=" | ">" | ">="
//   operand    := field name | [field name with blanks] | 'quoted text' ('' inside) | unquoted word
// Keywords in any letter case; blanks, tabs and line breaks separate tokens. Parentheses and NOT nest at
// most kMaxFilterNesting deep. An unquoted word that
// names a field of the table is that field; any other word is a literal taken as written, so that
// EmpNo=00123 matches the text '00123'. A literal compared with a field converts to the field's
// type: text as text (trailing blanks ignored, on both sides, and only blanks), numbers as numbers (quoted or not),
// dates as month/day/year with or without leading zeros (an empty text is the empty date), logicals as True/False or a
// number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/TableDef.h"

namespace db {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

inline constexpr int kMaxFilterNesting = 256;

class FilterExpression {
public:
    // Raises EDatabaseError for a syntax error, an unknown bracketed field or a literal that does not
    // convert to its field's type. An empty (or blank) text lets every row pass.
    FilterExpression(const std::string& text, const TableDef& def, bool caseInsensitive);
    ~FilterExpression();
    FilterExpression(const FilterExpression&) = delete;
    FilterExpression& operator=(const FilterExpression&) = delete;

    bool Empty() const { return root_ == nullptr; }
    bool Evaluate(const uint8_t* record) const;

    // A comparison of a field with a literal that every passing row satisfies: one of the AND-terms
    // at the top of the filter. `value` is a record buffer holding the literal in the field's place.
    // Only text, integer and date fields give bounds; the table uses them to narrow its key walk.
    struct Bound {
        int field = 0;
        CompareOp op = CompareOp::Equal;  // never NotEqual
        std::vector<uint8_t> value;
    };
    const std::vector<Bound>& Bounds() const { return bounds_; }
    bool CaseInsensitive() const { return caseInsensitive_; }

    struct Node;

private:
    const TableDef& def_;
    bool caseInsensitive_;
    std::unique_ptr<Node> root_;
    std::vector<Bound> bounds_;
};

}  // namespace db
