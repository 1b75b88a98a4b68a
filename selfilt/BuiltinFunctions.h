// The table of built-in functions and casts that the parser tries before the caller's resolver.
#pragma once

#include <string>

#include "selfilt/Expression.h"

namespace selfilt {

// The node for name (already upper-cased), taking over params; null, with params left untouched, when
// the name is not in the table. Parameter counts and kinds are checked only when the node is read.
// The integer cast is stored under the name "prInteger" and so never matches an upper-cased name:
// INTEGER(...) reaches the resolver.
ExpressionPtr MakeBuiltinFunction(const std::string& name, ParameterListPtr& params);

}  // namespace selfilt
