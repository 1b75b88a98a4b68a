// A small regular-expression matcher in two steps: MakePattern compiles a pattern into a code string,
// FindPattern searches a text for the first match.
//
// Pattern syntax: "." any character; "^" first = start of text; "$" last = end of text; "[...]" a set,
// "[^...]" a negated set (ranges such as 0-9 or A-Z between two letters or digits, "\" escapes); "*"
// after an element = that element zero or more times ("*" first is a literal); "\c" the character c
// literally, "\t" a tab; anything else itself.
//
// Code string, element after element: "." any, "^" start, "$" end, "@" c a literal, "[" n c1..cn a set,
// "!" n c1..cn a negated set (n in one byte), and "*" directly before the element it repeats.
//
// Two rules kept as they stand: a negated set never matches the last character of the text, and the end
// of text is already satisfied at the last character (ab$ matches within abc).
#pragma once

#include <string>

namespace selfilt {

// The code of pattern from the 1-based position start; empty for an invalid pattern (a repetition with
// nothing, a start or end anchor, or another repetition before it; a set of more than 255 characters).
std::string MakePattern(const std::string& pattern, int start = 1);

// The 1-based position of the first match starting at or after from, and its length; 0 when none. With
// exact false, ASCII letters are compared as upper case. Raises rtl::Exception "should never happen!" on a
// code byte that is no element.
int FindPattern(const std::string& text, int from, const std::string& code, bool exact, int& length);

}  // namespace selfilt
