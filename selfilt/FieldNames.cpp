#include "selfilt/FieldNames.h"

#include "selfilt/Pattern.h"

namespace selfilt {

namespace {

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string result;
    size_t at = 0;
    for (size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size())
        result += text.substr(at, found - at) + to;
    return result + text.substr(at);
}

// Rewrites the references of one stretch of text that holds no quoted text.
std::string ReplaceInUnquoted(std::string text, const UserFields& names) {
    static const std::string code = MakePattern("\\[[\\:\\!\\@\\#\\$\\%\\^\\&\\*\\(\\)\\-\\+\\-\\_0-9 A-Z]*\\]", 1);
    int from = 1;
    int length = 0;
    while (int at = FindPattern(text, from, code, false, length)) {
        const std::string reference = text.substr(static_cast<size_t>(at - 1), static_cast<size_t>(length));
        const std::string name = reference.substr(1, reference.size() - 2);
        int number = 0;
        for (int n = 0; n < kUserFieldCount && number == 0; ++n)
            if (names[n] == name) number = n + 1;
        if (number == 0) {
            from = at + length;
            continue;
        }
        const std::string replacement = "FIELD" + std::to_string(number);
        text = ReplaceAll(text, reference, replacement);
        from = at + static_cast<int>(replacement.size());
    }
    return text;
}

}  // namespace

// Quoted texts are compared as typed: only the stretches between them are rewritten. A quote inside a
// quoted text is doubled; an unterminated quoted text runs to the end (the parser reports it).
std::string ReplaceFieldNames(std::string text, const UserFields& names) {
    std::string result;
    size_t at = 0;
    while (at < text.size()) {
        size_t quote = text.find('\'', at);
        if (quote == std::string::npos) quote = text.size();
        result += ReplaceInUnquoted(text.substr(at, quote - at), names);
        if (quote == text.size()) break;
        size_t end = quote + 1;
        for (;;) {
            end = text.find('\'', end);
            if (end == std::string::npos || end + 1 >= text.size() || text[end + 1] != '\'') break;
            end += 2;  // a doubled quote stays inside the text
        }
        end = end == std::string::npos ? text.size() : end + 1;
        result += text.substr(quote, end - quote);
        at = end;
    }
    return result;
}

}  // namespace selfilt
