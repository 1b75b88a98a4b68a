// String helpers with the class library's semantics: 1-based positions, byte strings with
// ASCII case rules (bytes above 127 are never changed or folded).
#pragma once

#include <climits>
#include <string>
#include <vector>

namespace rtl {

// Count characters from the 1-based Index. An Index below 1 starts at the first character;
// an Index past the end or a Count of 0 or less gives "".
std::string Copy(const std::string& s, int index, int count = INT_MAX);

// 1-based position of the first occurrence of substr in s; 0 when absent or when substr is empty.
int Pos(const std::string& substr, const std::string& s);

// Removes Count characters from the 1-based Index. An Index below 1 or past the end, or a Count
// of 0 or less, leaves s unchanged; a Count past the end removes to the end.
void Delete(std::string& s, int index, int count);

// Remove leading and/or trailing blanks and control characters (every byte up to and including ' ').
std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);

// Blanks added on the right up to width characters; a longer text is returned whole.
std::string PadRight(const std::string& s, int width);

// ASCII letters only, as the class library's UpperCase and LowerCase.
std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);

// Compares without regard to ASCII case: the difference of the first differing (upper-cased)
// bytes, else the difference of the lengths. 0 means equal.
int CompareText(const std::string& s1, const std::string& s2);
bool SameText(const std::string& s1, const std::string& s2);

// The pieces of a list separated by `separator`, empty pieces left out ("a;;b;" gives "a", "b").
std::vector<std::string> SplitNonEmpty(const std::string& list, char separator);

}  // namespace rtl
