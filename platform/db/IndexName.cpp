/*
 * Builds and reads index names and splits lists of index field names. Formatting pads the index
 * number to two characters and joins field names with '+'; parsing takes only the leading number,
 * so any suffix after it selects the same index.
 */
#include "platform/db/IndexName.h"

#include <cctype>

namespace db {

std::string FormatIndexName(int number, const std::vector<std::string>& fieldNames) {
    std::string text = std::to_string(number);
    // Numbers of one digit get one leading blank: 5 becomes " 5", 10 stays "10".
    if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
    text += " - ";
    for (size_t i = 0; i < fieldNames.size(); ++i) {
        if (i > 0) text += '+';
        text += fieldNames[i];
    }
    return text;
}

std::optional<int> ParseIndexNumber(std::string_view indexName) {
    size_t i = 0;
    while (i < indexName.size() && indexName[i] == ' ') ++i;
    if (i == indexName.size() || !std::isdigit(static_cast<unsigned char>(indexName[i]))) return std::nullopt;
    int number = 0;
    for (; i < indexName.size() && std::isdigit(static_cast<unsigned char>(indexName[i])); ++i) {
        number = number * 10 + (indexName[i] - '0');
        // Numbers above 9999 are refused, which also keeps the running value within int: "12345 -
        // X" gives nothing.
        if (number > 9999) return std::nullopt;
    }
    // The number must end the name or be followed by blanks or the " - " separator.
    if (i < indexName.size() && indexName[i] != ' ' && indexName[i] != '-') return std::nullopt;
    return number;
}

std::vector<std::string> SplitIndexFieldNames(std::string_view text) {
    std::vector<std::string> names;
    size_t start = 0;
    // `<=` lets the piece after the last ';', or a text with no ';', be read; start passes the end
    // only after it. "A;;B " gives A and B.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(start, end - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        if (!part.empty()) names.emplace_back(part);
        start = end + 1;
    }
    return names;
}

}  // namespace db
