// The bracket rewrite: a user-defined field referred to by its display name in square brackets
// ([Department]) becomes FIELD1 to FIELD10 before the filter is parsed.
#pragma once

#include <string>

#include "selfilt/UserFieldCache.h"

namespace selfilt {

// Replaces every bracketed reference whose text equals a display name (with case; the first equal name
// wins) by "FIELD" and the name's number, all occurrences of that reference at once. A bracketed text that
// equals no name stays, and so does a reference holding a character outside letters, digits, blanks and
// : ! @ # $ % ^ & * ( ) - + _ (such as "." or "/"), which the search does not find.
std::string ReplaceFieldNames(std::string text, const UserFields& names);

}  // namespace selfilt
