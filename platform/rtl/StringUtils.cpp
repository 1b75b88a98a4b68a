/*
 * Implements the 1-based, byte-wise string helpers. Each position is turned into a 0-based offset
 * and clamped against the length before std::string's substr or erase is called, so an index
 * outside the string never reaches them. Case handling folds only ASCII letters, and the trims and
 * text comparisons share the byte tests in the anonymous namespace.
 */
#include "platform/rtl/StringUtils.h"

#include <algorithm>

namespace rtl {

namespace {

// Every byte from 0 through 32 counts as blank, so tabs and newlines are trimmed too; the unsigned
// cast keeps bytes above 127 out of that range.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

unsigned char UpperAscii(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 32) : u;
}

}  // namespace

std::string Copy(const std::string& s, int index, int count) {
    const long long length = static_cast<long long>(s.size());
    // An index of 0 or below starts at offset 0, and the arithmetic is done in long long so
    // subtracting start from the length cannot overflow.
    long long start = index < 1 ? 0 : static_cast<long long>(index) - 1;
    if (start >= length || count <= 0) return {};
    long long n = count;
    // Clamps the count to what is left, e.g. Copy("abc", 2, 5): start is 1, n drops from 5 to 2,
    // giving "bc"; the INT_MAX default count takes the rest of the string this way.
    if (n > length - start) n = length - start;
    return s.substr(static_cast<size_t>(start), static_cast<size_t>(n));
}

int Pos(const std::string& substr, const std::string& s) {
    if (substr.empty()) return 0;
    const size_t at = s.find(substr);
    // Turns the 0-based find result into a 1-based position, so Pos("c", "abc") is 3.
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

void Delete(std::string& s, int index, int count) {
    const long long length = static_cast<long long>(s.size());
    // Unlike Copy, an index below 1 removes nothing instead of starting at the first character.
    if (index < 1 || index > length || count <= 0) return;
    const long long start = static_cast<long long>(index) - 1;
    long long n = count;
    if (n > length - start) n = length - start;
    s.erase(static_cast<size_t>(start), static_cast<size_t>(n));
}

std::string Trim(const std::string& s) { return TrimLeft(TrimRight(s)); }

std::string TrimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return s.substr(i);
}

std::string TrimRight(const std::string& s) {
    size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1])) --n;
    return s.substr(0, n);
}

std::string PadRight(const std::string& s, int width) {
    return static_cast<int>(s.size()) < width ? s + std::string(width - s.size(), ' ') : s;
}

std::string UpperCase(const std::string& s) {
    std::string result = s;
    for (char& c : result) c = static_cast<char>(UpperAscii(c));
    return result;
}

std::string LowerCase(const std::string& s) {
    std::string result = s;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return result;
}

int CompareText(const std::string& s1, const std::string& s2) {
    const size_t n = s1.size() < s2.size() ? s1.size() : s2.size();
    for (size_t i = 0; i < n; ++i) {
        const int a = UpperAscii(s1[i]);
        const int b = UpperAscii(s2[i]);
        if (a != b) return a - b;
    }
    // When one string is a prefix of the other, the shorter one sorts first: "ab" against "ABC"
    // gives 2 - 3 = -1.
    return static_cast<int>(s1.size()) - static_cast<int>(s2.size());
}

bool SameText(const std::string& s1, const std::string& s2) {
    // Strings of different lengths return false at once, without scanning their bytes.
    return s1.size() == s2.size() && CompareText(s1, s2) == 0;
}

std::vector<std::string> SplitNonEmpty(const std::string& list, char separator) {
    std::vector<std::string> pieces;
    size_t from = 0;
    // The loop runs while from is at most size(). A missing separator (npos) is clamped to size(),
    // so the last piece is taken; for "a;;b;" it pushes "a" at [0,1), skips the empty piece at 2,
    // pushes "b" at [3,4), skips the empty tail at 5 and stops when from reaches 6.
    while (from <= list.size()) {
        const size_t end = std::min(list.find(separator, from), list.size());
        if (end > from) pieces.push_back(list.substr(from, end - from));
        from = end + 1;
    }
    return pieces;
}

}  // namespace rtl
