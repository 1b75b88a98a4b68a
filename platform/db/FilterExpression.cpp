/*
 * Compiles a filter text into a tree once and then tests record bytes against it. Lexer hands out
 * one token at a time; Parser pulls them by recursive descent, resolving field names against the
 * TableDef and converting each literal to the type of the field it is compared with, so Evaluate
 * does no parsing. A comparison of two literals is decided while parsing. The constructor then
 * walks the top AND-chain to collect key bounds, and Evaluate reads field values out of a record
 * through FieldCodec and compares them with the stored literals. The TableDef is held by reference
 * and must outlive the filter.
 */
#include "platform/db/FilterExpression.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/ValueText.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

namespace db {

namespace {

// End is also a default Token's kind, which Next returns once only blanks remain.
enum class TokenKind { End, LeftParen, RightParen, Compare, Field, Quoted, Word, And, Or, Not };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    // Meaningful only for Compare tokens.
    CompareOp op = CompareOp::Equal;
};

// The six whitespace characters; they separate tokens and are stripped by Trim, but only ' ' is
// dropped when text values are compared.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Characters that end an unquoted word without a blank between, so EmpNo=00123 lexes as word,
// comparison, word; '/', '-', ',' and '.' stay inside the word, so 3/7/99 is one word.
bool EndsWord(char c) {
    return IsBlank(c) || c == '(' || c == ')' || c == '[' || c == ']' || c == '\'' || c == '=' || c == '<' || c == '>';
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && IsBlank(s.back())) s.pop_back();
    return s;
}

// Text is compared without its trailing blanks, on the literal's side as on the record's: only blanks, so
// that a value ending in a tab or a line break matches the record that holds it.
std::string TrimTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Strips every blank character from both ends; used for bracketed names and for literals of
// non-text fields.
std::string Trim(const std::string& s) {
    size_t start = 0;
    while (start < s.size() && IsBlank(s[start])) ++start;
    return TrimRight(s.substr(start));
}

// Mirrors the operator when the literal is on the left and the field on the right: 5 < [Amount]
// becomes Amount > 5; Equal and NotEqual stay as they are.
CompareOp Flip(CompareOp op) {
    switch (op) {
        case CompareOp::Less:
            return CompareOp::Greater;
        case CompareOp::LessEqual:
            return CompareOp::GreaterEqual;
        case CompareOp::Greater:
            return CompareOp::Less;
        case CompareOp::GreaterEqual:
            return CompareOp::LessEqual;
        default:
            return op;
    }
}

// `c` is the sign of left compared with right, so Holds(Less, -1) is true and Holds(Less, 0)
// false.
bool Holds(CompareOp op, int c) {
    switch (op) {
        case CompareOp::Equal:
            return c == 0;
        case CompareOp::NotEqual:
            return c != 0;
        case CompareOp::Less:
            return c < 0;
        case CompareOp::LessEqual:
            return c <= 0;
        case CompareOp::Greater:
            return c > 0;
        case CompareOp::GreaterEqual:
            return c >= 0;
    }
    return false;
}

class Lexer {
public:
    Lexer(const std::string& text, std::string context) : text_(text), context_(std::move(context)) {}

    // Skips blanks, then the first character decides the token kind.
    Token Next() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        Token t;
        if (pos_ >= text_.size()) return t;
        char c = text_[pos_];
        if (c == '(' || c == ')') {
            ++pos_;
            t.kind = c == '(' ? TokenKind::LeftParen : TokenKind::RightParen;
            t.text = std::string(1, c);
            return t;
        }
        if (c == '[') {
            // A bracketed name runs to the first ']' with no nesting; blanks inside are trimmed,
            // so [ Emp No ] names "Emp No". A missing ']' is reported at the '['.
            size_t close = text_.find(']', pos_ + 1);
            if (close == std::string::npos) Fail("missing ']'");
            t.kind = TokenKind::Field;
            t.text = Trim(text_.substr(pos_ + 1, close - pos_ - 1));
            pos_ = close + 1;
            return t;
        }
        if (c == '\'') {
            t.kind = TokenKind::Quoted;
            // Two quotes in a row are one quote in the text: 'O''Brien' yields O'Brien.
            for (++pos_;; ++pos_) {
                if (pos_ >= text_.size()) Fail("unterminated quoted text");
                if (text_[pos_] == '\'') {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                        t.text += '\'';
                        ++pos_;
                        continue;
                    }
                    ++pos_;
                    return t;
                }
                t.text += text_[pos_];
            }
        }
        // A '<' followed by '>' is NotEqual, a '<' or '>' followed by '=' is inclusive, anything
        // else is a one-character operator; '=' is always one character.
        if (c == '=' || c == '<' || c == '>') {
            t.kind = TokenKind::Compare;
            char n = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
            if (c == '=') {
                t.op = CompareOp::Equal;
                pos_ += 1;
            } else if (c == '<' && n == '>') {
                t.op = CompareOp::NotEqual;
                pos_ += 2;
            } else if (n == '=') {
                t.op = c == '<' ? CompareOp::LessEqual : CompareOp::GreaterEqual;
                pos_ += 2;
            } else {
                t.op = c == '<' ? CompareOp::Less : CompareOp::Greater;
                pos_ += 1;
            }
            return t;
        }
        // ']' ends a word at once, so the word loop below would yield an empty word without
        // advancing; it is refused here instead.
        if (c == ']') Fail("unexpected ']'");
        size_t start = pos_;
        while (pos_ < text_.size() && !EndsWord(text_[pos_])) ++pos_;
        t.text = text_.substr(start, pos_ - start);
        // Keywords match in any letter case but only as whole words, so ANDY is a word, while a
        // field named And is read as the keyword unless bracketed.
        std::string upper = Upper(t.text);
        t.kind = upper == "AND"   ? TokenKind::And
                 : upper == "OR"  ? TokenKind::Or
                 : upper == "NOT" ? TokenKind::Not
                                  : TokenKind::Word;
        return t;
    }

    // The position is one-based; for errors the parser raises, the lexer already stands just past
    // the current token.
    [[noreturn]] void Fail(const std::string& what) const {
        throw EDatabaseError("Filter " + context_ + ": " + what + " at position " + std::to_string(pos_ + 1));
    }

private:
    // Only a reference: the lexed string must outlive the Lexer, which Parser satisfies by lexing
    // the text its constructor received.
    const std::string& text_;
    std::string context_;
    size_t pos_ = 0;
};

// A literal converted for comparison with a field of a given kind.
struct Literal {
    // False for numeric, date, time and boolean literals, which compare by `number`.
    bool isText = true;
    std::string text;  // trailing blanks removed; upper case when comparing without case
    // For dates and times a date-time serial, for booleans 0 or 1.
    double number = 0;
};

}  // namespace

struct FilterExpression::Node {
    enum class Type { And, Or, Not, Compare, Constant } type = Type::Constant;
    // And, Or: the terms of one chain (a AND b AND c is one node of three), so that a long chain never
    // deepens the tree; Not: its one operand.
    std::vector<std::unique_ptr<Node>> children;
    CompareOp op = CompareOp::Equal;
    // Compare: each side a field (index >= 0) or a literal.
    int fieldA = -1, fieldB = -1;
    std::string rawA, rawB;  // literal texts as written
    Literal litA, litB;
    // Type::Constant only: the outcome of comparing two literals, fixed while parsing.
    bool constant = false;
};

namespace {

class Parser {
public:
    Parser(const std::string& text, const TableDef& def, bool caseInsensitive)
        : lexer_(text, "'" + text + "'"), def_(def), caseInsensitive_(caseInsensitive) {
        // Primes the one-token lookahead that every parse method reads from token_.
        Advance();
    }

    std::unique_ptr<FilterExpression::Node> Parse() {
        // An empty or all-blank text gives no tree, which Evaluate treats as passing every row.
        if (token_.kind == TokenKind::End) return nullptr;
        auto node = Expression();
        // Tokens left after a full expression are an error: in a=1 b=2 it is reported at b.
        if (token_.kind != TokenKind::End) lexer_.Fail("unexpected '" + token_.text + "'");
        return node;
    }

private:
    using Node = FilterExpression::Node;

    void Advance() { token_ = lexer_.Next(); }

    // OR over terms and AND over factors, so AND binds tighter: a=1 OR b=2 AND c=3 is an Or node
    // over a=1 and an And node of two.
    std::unique_ptr<Node> Expression() { return Chain(TokenKind::Or, Node::Type::Or); }
    std::unique_ptr<Node> Term() { return Chain(TokenKind::And, Node::Type::And); }

    // operand { keyword operand }, the operands being terms (OR) or factors (AND).
    std::unique_ptr<Node> Chain(TokenKind keyword, Node::Type type) {
        auto first = keyword == TokenKind::Or ? Term() : Factor();
        // A lone operand is returned as it is, not wrapped in a one-child chain node.
        if (token_.kind != keyword) return first;
        auto node = std::make_unique<Node>();
        node->type = type;
        node->children.push_back(std::move(first));
        while (token_.kind == keyword) {
            Advance();
            node->children.push_back(keyword == TokenKind::Or ? Term() : Factor());
        }
        return node;
    }

    // Parentheses and NOT nest by recursion; the depth is bounded so that no text can exhaust the stack.
    std::unique_ptr<Node> Factor() {
        if (token_.kind == TokenKind::Not || token_.kind == TokenKind::LeftParen) {
            // depth_ counts the NOT and parentheses currently open; it goes up before descending
            // and back down after.
            if (++depth_ > kMaxFilterNesting)
                lexer_.Fail("nesting deeper than " + std::to_string(kMaxFilterNesting) + " levels");
            std::unique_ptr<Node> node;
            if (token_.kind == TokenKind::Not) {
                Advance();
                node = std::make_unique<Node>();
                node->type = Node::Type::Not;
                // NOT takes a factor, so NOT NOT a=1 nests two Not nodes.
                node->children.push_back(Factor());
            } else {
                Advance();
                node = Expression();
                if (token_.kind != TokenKind::RightParen) lexer_.Fail("missing ')'");
                Advance();
            }
            --depth_;
            return node;
        }
        auto node = std::make_unique<Node>();
        node->type = Node::Type::Compare;
        // A comparison is operand, operator, operand; either side, or both, may be a field or a
        // literal.
        Operand(node->fieldA, node->rawA);
        if (token_.kind != TokenKind::Compare) lexer_.Fail("comparison expected");
        node->op = token_.op;
        Advance();
        Operand(node->fieldB, node->rawB);
        Prepare(*node);
        return node;
    }

    void Operand(int& field, std::string& raw) {
        switch (token_.kind) {
            case TokenKind::Field:
                field = def_.FindField(token_.text);
                // A bracketed name must be a field; an unknown one is an error rather than a
                // literal.
                if (field < 0) lexer_.Fail("field '" + token_.text + "' not found");
                break;
            case TokenKind::Word:
                // A word naming a field is the field; any other word is a literal as written.
                field = def_.FindField(token_.text);
                // A word naming a field leaves raw empty; a word naming no field, digits included,
                // is kept as a literal.
                if (field < 0) raw = token_.text;
                break;
            case TokenKind::Quoted:
                // Quoted text is always a literal, even when it spells a field's name.
                field = -1;
                raw = token_.text;
                break;
            default:
                lexer_.Fail(token_.kind == TokenKind::End ? std::string("value expected")
                                                          : "unexpected '" + token_.text + "'");
        }
        Advance();
    }

    Literal Convert(const std::string& raw, int field) {
        Literal lit;
        // Used only when both sides are literals: plain text with trailing blanks dropped,
        // upper-cased for a case-insensitive filter.
        if (field < 0) {
            lit.text = caseInsensitive_ ? Upper(TrimTrailingBlanks(raw)) : TrimTrailingBlanks(raw);
            return lit;
        }
        const FieldDef& f = def_.fields[field];
        // Non-text literals are read with blanks trimmed on both sides; text literals keep their
        // leading blanks.
        std::string t = Trim(raw);
        try {
            switch (KindOf(f)) {
                case ValueKind::Text:
                case ValueKind::Bytes:
                    lit.text = caseInsensitive_ ? Upper(TrimTrailingBlanks(raw)) : TrimTrailingBlanks(raw);
                    return lit;
                case ValueKind::Integer:
                case ValueKind::Float:
                case ValueKind::Currency:
                    lit.isText = false;
                    // Integer fields also take a floating literal, so Qty<1.5 compares as doubles.
                    lit.number = ParseFloat(t);
                    return lit;
                case ValueKind::Date:
                    lit.isText = false;
                    // An empty text is 0, the value FieldValue gives an all-zero empty date.
                    lit.number = t.empty() ? 0 : ParseMonthDayYear(t, f);
                    return lit;
                case ValueKind::Time:
                    lit.isText = false;
                    lit.number = t.empty() ? 0 : ParseTime(t);
                    return lit;
                case ValueKind::Boolean: {
                    lit.isText = false;
                    std::string u = Upper(t);
                    if (u == "TRUE" || u == "FALSE")
                        lit.number = u == "TRUE" ? 1 : 0;
                    else
                        lit.number = ParseFloat(t) != 0 ? 1 : 0;
                    return lit;
                }
            }
        } catch (const EDatabaseError&) {
            throw;
        } catch (const rtl::Exception&) {
            lexer_.Fail("'" + raw + "' is not a valid value for field " + f.name);
        }
        return lit;
    }

    // Dates in filters are month/day/year whatever the short date format says.
    double ParseMonthDayYear(const std::string& t, const FieldDef& f) {
        int parts[3] = {0, 0, 0};
        int count = 0;
        size_t i = 0;
        // Reads up to three groups of one to four digits, each but the last followed by '/'; a
        // group that is empty or longer stops the loop.
        while (i < t.size() && count < 3) {
            size_t start = i;
            while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
            if (i == start || i - start > 4) break;
            parts[count++] = std::stoi(t.substr(start, i - start));
            if (i < t.size() && t[i] == '/' && count < 3)
                ++i;
            else
                break;
        }
        rtl::TDateTime date = 0;
        // The groups are month, day, year: 3/7/99 gives parts 3, 7, 99 and encodes year 99, month
        // 3, day 7. Fewer than three groups or trailing characters, as in 3/7 or 3/7/99x, are
        // errors.
        if (count != 3 || i != t.size() || !rtl::TryEncodeDate(parts[2], parts[0], parts[1], date))
            lexer_.Fail("'" + t + "' is not a valid date for field " + f.name);
        return date;
    }

    void Prepare(Node& node) {
        // A literal facing a field is converted to that field's type; two fields need no
        // preparation.
        if (node.fieldA >= 0 && node.fieldB < 0) {
            node.litB = Convert(node.rawB, node.fieldA);
        } else if (node.fieldA < 0 && node.fieldB >= 0) {
            node.litA = Convert(node.rawA, node.fieldB);
        } else if (node.fieldA < 0 && node.fieldB < 0) {
            Literal a = Convert(node.rawA, -1), b = Convert(node.rawB, -1);
            node.type = Node::Type::Constant;
            // Two literals compare as texts once: with a case-insensitive filter 'a'='A ' becomes
            // "A" against "A", a constant true.
            node.constant = Holds(node.op, a.text.compare(b.text));
        }
    }

    Lexer lexer_;
    const TableDef& def_;
    bool caseInsensitive_;
    Token token_;
    int depth_ = 0;
};

// A field's value for comparison: its text for text fields, else its number (dates as whole days).
Literal FieldValue(const FieldDef& f, const uint8_t* record, bool caseInsensitive, bool asText) {
    Literal v;
    ValueKind kind = KindOf(f);
    if (kind == ValueKind::Text || kind == ValueKind::Bytes) {
        v.text = ReadText(f, record);
        v.text = TrimTrailingBlanks(std::move(v.text));
        if (caseInsensitive) v.text = Upper(v.text);
        return v;
    }
    v.isText = false;
    switch (kind) {
        case ValueKind::Integer:
            v.number = static_cast<double>(ReadInteger(f, record));
            break;
        case ValueKind::Date:
            // An all-zero date is 0; any other date is cut to whole days so it equals a day-only
            // literal.
            v.number = IsZero(f, record) ? 0 : std::floor(ReadDateTime(f, record));
            break;
        case ValueKind::Time:
            // Times keep the fraction, their time of day.
            v.number = ReadDateTime(f, record);
            break;
        case ValueKind::Boolean:
            v.number = ReadBoolean(f, record) ? 1 : 0;
            break;
        default:
            v.number = ReadNumber(f, record);
            break;
    }
    // Set only when the other field is text: the number is rendered through DateText or FloatText,
    // an empty date as empty text.
    if (asText) {
        v.isText = true;
        v.text = kind == ValueKind::Date ? (v.number == 0 ? std::string() : DateText(v.number)) : FloatText(v.number);
    }
    return v;
}

// Any text side makes a text comparison; the result is folded to -1, 0 or 1 for Holds.
int CompareValues(const Literal& a, const Literal& b) {
    if (a.isText || b.isText) {
        int c = a.text.compare(b.text);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

}  // namespace

FilterExpression::FilterExpression(const std::string& text, const TableDef& def, bool caseInsensitive)
    : def_(def), caseInsensitive_(caseInsensitive) {
    // Syntax and conversion errors propagate out of the constructor, so no object exists for a bad
    // filter.
    root_ = Parser(text, def, caseInsensitive).Parse();

    // The AND-terms at the top that compare a key-friendly field with a literal.
    std::vector<const Node*> pending;
    if (root_) pending.push_back(root_.get());
    while (!pending.empty()) {
        const Node* n = pending.back();
        pending.pop_back();
        if (n->type == Node::Type::And) {
            for (const auto& child : n->children) pending.push_back(child.get());
            continue;
        }
        if (n->type != Node::Type::Compare || n->op == CompareOp::NotEqual) continue;
        // A bound needs exactly one field side: two fields or two literals are skipped.
        if ((n->fieldA >= 0) == (n->fieldB >= 0)) continue;
        Bound b;
        b.field = n->fieldA >= 0 ? n->fieldA : n->fieldB;
        // Every bound reads field op value, whichever side the field was written on.
        b.op = n->fieldA >= 0 ? n->op : Flip(n->op);
        // Text bounds are written from the raw literal; integers and dates from the converted
        // number.
        const std::string& raw = n->fieldA >= 0 ? n->rawB : n->rawA;
        const Literal& lit = n->fieldA >= 0 ? n->litB : n->litA;
        const FieldDef& f = def.fields[b.field];
        // A zeroed buffer of a full record, with only the field's bytes written at its offset, so
        // it can stand in for a record where keys are built or compared.
        b.value.assign(def.RecordLength(), 0);
        try {
            switch (KindOf(f)) {
                case ValueKind::Text:
                    WriteText(f, b.value.data(), TrimTrailingBlanks(raw), true);
                    break;
                case ValueKind::Integer:
                    // NaN and magnitudes of 9e18 or more make no bound; continue moves on to the
                    // next pending node.
                    if (!(std::fabs(lit.number) < 9e18)) continue;
                    // Rounding to the nearest whole number never excludes a row the filter lets
                    // through: the bound stays on the far side of the literal's whole neighbours.
                    WriteInteger(f, b.value.data(), std::llround(lit.number));
                    break;
                case ValueKind::Date:
                    // An empty-date literal (0) is written as a date serial like any other.
                    WriteDateTime(f, b.value.data(), lit.number);
                    break;
                // Only text, integer and date fields give bounds.
                default:
                    continue;
            }
        } catch (const rtl::Exception&) {
            continue;  // a literal outside the field's range narrows nothing
        }
        // The stack pops the last child first, so bounds from one chain come out last-written
        // first.
        bounds_.push_back(std::move(b));
    }
}

FilterExpression::~FilterExpression() = default;

// With no tree every record passes.
bool FilterExpression::Evaluate(const uint8_t* record) const {
    if (!root_) return true;
    // Recursive evaluation with short-circuit; the parser bounds the depth.
    struct Eval {
        const FilterExpression& self;
        const uint8_t* record;
        // One Eval call per node; All, Or and Not recurse through the same object.
        bool operator()(const Node& n) const {
            switch (n.type) {
                case Node::Type::And:
                    // all_of stops at the first false term and any_of below at the first true one,
                    // so later terms are not read.
                    return std::all_of(n.children.begin(), n.children.end(),
                                       [this](const auto& c) { return (*this)(*c); });
                case Node::Type::Or:
                    return std::any_of(n.children.begin(), n.children.end(),
                                       [this](const auto& c) { return (*this)(*c); });
                case Node::Type::Not:
                    return !(*this)(*n.children.front());
                case Node::Type::Constant:
                    return n.constant;
                case Node::Type::Compare:
                    break;
            }
            const auto& fields = self.def_.fields;
            bool ci = self.caseInsensitive_;
            Literal a, b;
            // Two fields compare as numbers only when neither is text.
            if (n.fieldA >= 0 && n.fieldB >= 0) {
                // Two fields: as numbers when both are numeric, else as their texts.
                bool textA =
                    KindOf(fields[n.fieldA]) == ValueKind::Text || KindOf(fields[n.fieldA]) == ValueKind::Bytes;
                bool textB =
                    KindOf(fields[n.fieldB]) == ValueKind::Text || KindOf(fields[n.fieldB]) == ValueKind::Bytes;
                bool asText = textA || textB;
                a = FieldValue(fields[n.fieldA], record, ci, asText);
                b = FieldValue(fields[n.fieldB], record, ci, asText);
            } else if (n.fieldA >= 0) {
                a = FieldValue(fields[n.fieldA], record, ci, false);
                b = n.litB;
            } else {
                a = n.litA;
                b = FieldValue(fields[n.fieldB], record, ci, false);
            }
            // The comparison's sign is left against right, as written.
            return Holds(n.op, CompareValues(a, b));
        }
    };
    return Eval{*this, record}(*root_);
}

}  // namespace db
