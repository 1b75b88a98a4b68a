// Quoting of values that go into filter texts. Every filter built from a stored or typed value
// passes the value through here, so that a quote inside it stays part of the literal and can never
// end it early: x' OR 'a'='a becomes 'x'' OR ''a''=''a', one literal.
#pragma once

#include <string>

namespace db {

// The value between single quotes, each quote inside doubled.
std::string QuoteFilterValue(const std::string& value);

}  // namespace db
