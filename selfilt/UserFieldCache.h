// The employees' user-defined fields as read once from USER_DEFINED_FIELDS, and the node that yields one
// of them in a filter.
//
// One record per employee number: keys compare with trailing blanks removed and without regard to the
// case of ASCII letters; of several rows with one key the first read stays.
#pragma once

#include <array>
#include <map>
#include <string>

#include "selfilt/Expression.h"

namespace selfilt {

inline constexpr int kUserFieldCount = 10;
using UserFields = std::array<std::string, kUserFieldCount>;

class UserFieldCache {
public:
    // Adds a record unless one with an equal key is there; false when it was discarded. The employee
    // number is cut to 10 characters and the values to 255.
    bool Insert(const std::string& empNo, const UserFields& values);
    // The record of an employee number (its first 10 characters), or null.
    const UserFields* Find(const std::string& empNo) const;
    // Field n (1 to 10) of the employee with trailing blanks removed; "" for an empty number, an employee
    // without a record, or another n.
    std::string FieldValue(const std::string& empNo, int n) const;
    size_t Size() const { return records_.size(); }
    void Clear() { records_.clear(); }

private:
    struct KeyLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    static std::string Key(const std::string& empNo);
    std::map<std::string, UserFields, KeyLess> records_;
};

// A user-defined field's value in a filter: a String fixed when the node is built.
class TUserDefinedField : public TExpression {
public:
    explicit TUserDefinedField(std::string value) : value_(std::move(value)) {}
    std::string ReadString() const override { return value_; }
    ValueKind Kind() const override { return ValueKind::String; }

private:
    std::string value_;
};

}  // namespace selfilt
