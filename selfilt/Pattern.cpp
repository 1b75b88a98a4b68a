/*
 * Compiles the pattern syntax into a compact code string and searches texts with it. MakePattern
 * turns each pattern element into a code element and moves a following "*" in front of the element
 * it repeats. ReadSet expands ranges into explicit members counted in one byte. FindPattern tries
 * each start position with a Matcher, which steps over elements by ElementLength, tests one at a
 * time with MatchOne and backtracks through repetitions by recursion.
 */
#include "selfilt/Pattern.h"

#include "platform/rtl/Exception.h"

namespace selfilt {

namespace {

// A set's member count is stored in one byte, so MakePattern rejects any longer set.
constexpr size_t kMaxSetSize = 255;

bool IsLetterOrDigit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

unsigned char Fold(unsigned char c, bool exact) { return !exact && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Reads a set from just after "[" (and "^"); false when the pattern ends before its "]".
bool ReadSet(const std::string& pattern, size_t& i, std::string& members) {
    bool lastIsRangeStart = false;  // the last member was written plainly and may begin a range
    while (i < pattern.size()) {
        const unsigned char c = pattern[i];
        if (c == ']') {
            ++i;
            return true;
        }
        if (c == '\\') {
            ++i;
            if (i >= pattern.size()) {
                members += '\\';
                return false;
            }
            members += pattern[i] == 't' ? '\t' : pattern[i];
            lastIsRangeStart = false;
            ++i;
            continue;
        }
        // A "-" makes a range only between a plain letter or digit and a following letter or digit
        // not below it: 0-9 appends 1 to 9 after 0. In z-a, or with a trailing "-", the "-" is a
        // member itself.
        if (c == '-' && lastIsRangeStart && i + 1 < pattern.size()) {
            const unsigned char first = members.back();
            const unsigned char last = pattern[i + 1];
            if (IsLetterOrDigit(last) && first <= last) {
                for (unsigned next = first + 1u; next <= last; ++next) members += static_cast<char>(next);
                i += 2;
                lastIsRangeStart = false;
                continue;
            }
        }
        members += static_cast<char>(c);
        lastIsRangeStart = IsLetterOrDigit(c);
        ++i;
    }
    return false;
}

// Length of the element that starts at j.
size_t ElementLength(const std::string& code, size_t j) {
    switch (code[j]) {
        case '@':
            return 2;
        case '[':
        case '!':
            // A set takes its marker, its count byte and that many members: a set of three members
            // is 5 bytes long.
            return 2 + static_cast<unsigned char>(code[j + 1]);
        default:
            return 1;
    }
}

class Matcher {
public:
    Matcher(const std::string& text, const std::string& code, bool exact) : text_(text), code_(code), exact_(exact) {}

    // Matches the code from element j at the 1-based position i: the position after the match, or 0.
    size_t Match(size_t i, size_t j) const {
        while (j < code_.size()) {
            // Greedy with backtracking: end runs as far as the repeated element matches, then the
            // rest of the code is tried from end back down to i. With code *@a@b on aab, end
            // reaches 3, @b matches there, and the result is 4.
            if (code_[j] == '*') {
                ++j;
                const size_t rest = j + ElementLength(code_, j);
                size_t end = i;
                while (size_t next = MatchOne(end, j)) end = next;
                for (size_t from = end;; --from) {
                    if (size_t result = Match(from, rest)) return result;
                    if (from == i) return 0;
                }
            }
            const size_t next = MatchOne(i, j);
            if (next == 0) return 0;
            i = next;
            j += ElementLength(code_, j);
        }
        return i;
    }

private:
    // One element at i: the position after it, or 0 on a mismatch.
    size_t MatchOne(size_t i, size_t j) const {
        // Positions are 1-based, so text_[i - 1] is the character at i and n + 1 is the position
        // past the end.
        const size_t n = text_.size();
        switch (code_[j]) {
            case '.':
                return i <= n ? i + 1 : 0;
            case '^':
                return i == 1 ? i : 0;
            case '$':
                return i >= n ? i : 0;
            case '@':
                return i <= n && Same(text_[i - 1], code_[j + 1]) ? i + 1 : 0;
            case '[':
                return i <= n && InSet(text_[i - 1], j) ? i + 1 : 0;
            case '!':
                return i < n && !InSet(text_[i - 1], j) ? i + 1 : 0;
            default:
                throw rtl::Exception("should never happen!");
        }
    }

    bool Same(char a, char b) const { return Fold(a, exact_) == Fold(b, exact_); }

    bool InSet(char c, size_t j) const {
        const size_t count = static_cast<unsigned char>(code_[j + 1]);
        for (size_t k = 0; k < count; ++k)
            if (Same(c, code_[j + 2 + k])) return true;
        return false;
    }

    const std::string& text_;
    const std::string& code_;
    bool exact_;
};

}  // namespace

std::string MakePattern(const std::string& pattern, int start) {
    std::string code;
    size_t last = std::string::npos;  // where the last element begins in code
    const size_t first = start < 1 ? 0 : static_cast<size_t>(start - 1);
    for (size_t i = first; i < pattern.size();) {
        const char c = pattern[i];
        const size_t begin = code.size();
        if (c == '.') {
            code += '.';
            ++i;
        } else if (c == '^' && i == first) {
            code += '^';
            ++i;
        } else if (c == '$' && i + 1 == pattern.size()) {
            code += '$';
            ++i;
        } else if (c == '[') {
            ++i;
            const bool negated = i < pattern.size() && pattern[i] == '^';
            if (negated) ++i;
            std::string members;
            if (!ReadSet(pattern, i, members)) continue;  // an unterminated set adds nothing
            if (members.size() > kMaxSetSize) return "";
            code += negated ? '!' : '[';
            code += static_cast<char>(members.size());
            code += members;
        } else if (c == '*' && i != first) {
            // A repetition of nothing, of an anchor or of another repetition makes the pattern invalid.
            if (last == std::string::npos || code[last] == '^' || code[last] == '$' || code[last] == '*') return "";
            // last is where the previous element begins, so the "*" goes in front of it: a* gives
            // *@a.
            code.insert(last, 1, '*');
            ++i;
            continue;  // the repeated element stays the last one
        } else if (c == '\\') {
            ++i;
            if (i >= pattern.size()) {
                // A trailing backslash with nothing to escape becomes a literal backslash.
                code += "@\\";
            } else {
                code += '@';
                code += pattern[i] == 't' ? '\t' : pattern[i];
                ++i;
            }
        } else {
            code += '@';
            code += c;
            ++i;
        }
        last = begin;
    }
    return code;
}

int FindPattern(const std::string& text, int from, const std::string& code, bool exact, int& length) {
    length = 0;
    const Matcher matcher(text, code, exact);
    // A start below 1 is raised to 1, and an empty text tries no position and returns 0. The
    // length is the end minus the start: *@a@b on aab returns 1 with length 3.
    for (size_t position = from < 1 ? 1 : static_cast<size_t>(from); position <= text.size(); ++position) {
        if (size_t end = matcher.Match(position, 0)) {
            length = static_cast<int>(end - position);
            return static_cast<int>(position);
        }
    }
    return 0;
}

}  // namespace selfilt
