// The sort key of the schedule grid's rows and its ordering: each chosen column padded with blanks to its
// key width (a longer text stays whole), then the employee number padded to 10; keys compared character
// by character with only the letters a to z folded to capitals.
#pragma once

#include <string>
#include <vector>

namespace schedule {

// Key width of a criterion (1 short name 22, 2 pay class 3, 3 cost center 9, 4 department 10, 5 job class
// 9, 6..15 user-defined fields 20); 0 for a number outside 1..15, which adds nothing to a key.
int CriterionKeyWidth(int criterion);
inline constexpr int kEmployeeKeyWidth = 10;

// text followed by blanks up to width; a longer text unchanged.
std::string PadKey(const std::string& text, int width);

// Below, equal or above zero as a orders before, with or after b.
int CompareSortKeys(const std::string& a, const std::string& b);

// The positions (from 0) of keys in sorted order, by the grid's quicksort (equal keys in no kept order).
std::vector<int> SortedPositions(std::vector<std::string> keys);

// The criterion numbers of a saved [Sort] "Criteria" text: pieces between commas, empty pieces and pieces
// that are not integers left out.
std::vector<int> ParseCriteria(const std::string& text);
// The numbers joined by ",".
std::string FormatCriteria(const std::vector<int>& criteria);

}  // namespace schedule
