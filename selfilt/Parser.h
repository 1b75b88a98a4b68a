// The filter language's parser: a recursive-descent parser over a NUL-terminated byte text that builds
// the expression tree in one pass, with no token list.
//
// Levels, loosest first, each left-associative: comparisons (= <> < > <= >=); + - OR XOR;
// * / DIV MOD AND SHL SHR; ^; factors (unary NOT + -, literals, parentheses, identifiers and functions).
// Identifiers that are neither TRUE, FALSE nor a built-in function go to the caller's resolver.
#pragma once

#include <functional>
#include <string>

#include "selfilt/Expression.h"

namespace selfilt {

// Takes the upper-cased identifier and its parameter list (null when written without parentheses) and
// returns a node, or null for a name it does not know. A node it returns owns the list; otherwise the
// list is freed with the argument.
using IdentifierResolver = std::function<ExpressionPtr(const std::string& name, ParameterListPtr params)>;

// Bounds that keep any text from exhausting the stack while it is parsed, read or freed: brackets, NOTs,
// signs and parameter lists nested more than kMaxNesting deep (2,049 NOTs in a row), or more than kMaxDepth
// operators and functions on one path of the tree (a chain of 10,001 ORs), are an EExpression "Expression
// too deeply nested (...)" that names the bound exceeded.
inline constexpr int kMaxNesting = 2048;
inline constexpr int kMaxDepth = 10000;

// The tree of text, owned by the caller. Raises EExpression on a syntax error (and rtl::EConvertError for
// an integer literal beyond 32 bits or a float literal beyond the range of a double), after freeing what
// it built. The resolver may be empty. Reading stops at the first NUL.
ExpressionPtr ParseExpression(const char* text, const IdentifierResolver& resolver = {});
inline ExpressionPtr ParseExpression(const std::string& text, const IdentifierResolver& resolver = {}) {
    return ParseExpression(text.c_str(), resolver);
}

}  // namespace selfilt
