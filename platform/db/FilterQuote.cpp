/*
 * Wraps a value in single quotes, doubling each inner quote, so the filter lexer reads one
 * literal.
 */
#include "platform/db/FilterQuote.h"

namespace db {

std::string QuoteFilterValue(const std::string& value) {
    std::string quoted = "'";
    for (char c : value) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    return quoted + "'";
}

}  // namespace db
