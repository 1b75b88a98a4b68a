#include "platform/ui/CommandLine.h"

#include <algorithm>
#include <cstdio>

#include "platform/rtl/StringUtils.h"

namespace ui {
namespace {

std::string Listed(const std::vector<std::string>& words, const char* quote) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : ", ") + (quote + word + quote);
    return text;
}

bool Holds(const std::string& parameter, const std::string& keyword) {
    return !keyword.empty() && keyword.back() == '=' ? parameter.find(keyword) != std::string::npos
                                                     : parameter == keyword;
}

}  // namespace

bool MiscasedKeyword(const std::string& parameter, const std::vector<std::string>& keywords) {
    const bool exact = std::any_of(keywords.begin(), keywords.end(),
                                   [&](const std::string& keyword) { return Holds(parameter, keyword); });
    if (exact) return false;
    const std::string upper = rtl::UpperCase(parameter);
    return std::any_of(keywords.begin(), keywords.end(),
                       [&](const std::string& keyword) { return Holds(upper, rtl::UpperCase(keyword)); });
}

std::vector<std::string> MiscasedKeywords(const std::vector<std::string>& parameters,
                                          const std::vector<std::string>& keywords) {
    std::vector<std::string> miscased;
    for (const std::string& parameter : parameters)
        if (MiscasedKeyword(parameter, keywords)) miscased.push_back(parameter);
    return miscased;
}

std::string KeywordsNotRecognised(const std::vector<std::string>& miscased, const std::vector<std::string>& keywords) {
    return (miscased.size() == 1 ? "keyword " : "keywords ") + Listed(miscased, "\"") +
           " not recognised (keywords are case-sensitive: " + Listed(keywords, "") + "); nothing was run";
}

std::string CommandLineRefusal(const std::vector<std::string>& parameters, const CommandLineWords& words) {
    const bool guarded = words.launchGuard && !parameters.empty() && !words.takes(parameters, 0) &&
                         !MiscasedKeyword(parameters[0], words.keywords);
    std::vector<std::string> unread;
    for (size_t i = 0; i < parameters.size(); ++i)
        if (!words.takes(parameters, i) && (!guarded || MiscasedKeyword(parameters[i], words.keywords)))
            unread.push_back(parameters[i]);
    if (unread.empty()) return {};
    if (const std::vector<std::string> miscased = MiscasedKeywords(unread, words.keywords); !miscased.empty())
        return KeywordsNotRecognised(miscased, words.keywords);
    return (unread.size() == 1 ? "parameter " : "parameters ") + Listed(unread, "\"") +
           " not recognised (the command line is " + words.usage + "); nothing was run";
}

void WriteRefusal(const std::string& programName, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), text.c_str());
    std::fflush(stderr);
}

}  // namespace ui
