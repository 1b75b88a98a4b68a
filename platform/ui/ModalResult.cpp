/*
 * Maps modal results to the names scripts and records use and back, through one table of the
 * eleven named results. ModalResultName falls back to the decimal number. ParseModalResult tries
 * the names regardless of letter case, then a plain decimal.
 */
#include "platform/ui/ModalResult.h"

#include <array>
#include <cctype>
#include <utility>

namespace ui {

namespace {

constexpr std::array<std::pair<TModalResult, const char*>, 11> kNames{{{mrNone, "mrNone"},
                                                                       {mrOk, "mrOk"},
                                                                       {mrCancel, "mrCancel"},
                                                                       {mrAbort, "mrAbort"},
                                                                       {mrRetry, "mrRetry"},
                                                                       {mrIgnore, "mrIgnore"},
                                                                       {mrYes, "mrYes"},
                                                                       {mrNo, "mrNo"},
                                                                       {mrAll, "mrAll"},
                                                                       {mrNoToAll, "mrNoToAll"},
                                                                       {mrYesToAll, "mrYesToAll"}}};

}  // namespace

std::string ModalResultName(TModalResult result) {
    for (const auto& [value, name] : kNames)
        if (value == result) return name;
    return std::to_string(result);
}

bool ParseModalResult(const std::string& text, TModalResult& result) {
    for (const auto& [value, name] : kNames) {
        std::string n = name;
        if (n.size() == text.size()) {
            bool same = true;
            // Case-insensitive, so "MROK" and "mrok" both give mrOk.
            for (size_t i = 0; i < n.size() && same; ++i) same = std::tolower(n[i]) == std::tolower(text[i]);
            if (same) {
                result = value;
                return true;
            }
        }
    }
    // Digits only, at most six: no sign is accepted, and the largest value, 999999, stays within
    // int for std::stoi. "1234567" and "-1" give false.
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    result = std::stoi(text);
    return true;
}

}  // namespace ui
