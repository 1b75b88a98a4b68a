/*
 * Keeps each employee's ten user-defined values in a map keyed by employee number. Insert, Find
 * and FieldValue all build the key through Key, so a lookup sees the same truncation and trimming
 * as an insert. The comparator ignores ASCII case.
 */
#include "selfilt/UserFieldCache.h"

#include <algorithm>

#include "platform/rtl/StringUtils.h"

namespace selfilt {

namespace {

constexpr size_t kEmpNoLength = 10;
constexpr size_t kMaxValueLength = 255;

// Only ASCII a to z are folded; bytes of any other letter compare as they are.
unsigned char Fold(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

bool UserFieldCache::KeyLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return Fold(static_cast<unsigned char>(x)) < Fold(static_cast<unsigned char>(y));
    });
}

// Cutting comes before trimming: "E001      X" is cut to "E001      " and then trimmed to "E001".
std::string UserFieldCache::Key(const std::string& empNo) { return rtl::TrimRight(empNo.substr(0, kEmpNoLength)); }

bool UserFieldCache::Insert(const std::string& empNo, const UserFields& values) {
    UserFields record;
    for (int i = 0; i < kUserFieldCount; ++i) record[i] = values[i].substr(0, kMaxValueLength);
    // emplace leaves an existing record with an equal key in place and returns false in .second.
    return records_.emplace(Key(empNo), std::move(record)).second;
}

const UserFields* UserFieldCache::Find(const std::string& empNo) const {
    const auto it = records_.find(Key(empNo));
    return it == records_.end() ? nullptr : &it->second;
}

std::string UserFieldCache::FieldValue(const std::string& empNo, int n) const {
    if (empNo.empty() || n < 1 || n > kUserFieldCount) return "";
    const UserFields* record = Find(empNo);
    return record ? rtl::TrimRight((*record)[n - 1]) : "";
}

}  // namespace selfilt
