/*
 * Keeps the recent filter texts in the registry under one key. Loading reads every value back as a
 * text. Saving deletes the key and rewrites at most kFilterHistoryLength values, named Filter0,
 * Filter1 and on, in list order. AddToFilterHistory puts a new text in front.
 */
#include "selfilt/FilterHistory.h"

#include "platform/win/Registry.h"
#include "selfilt/Pattern.h"

namespace selfilt {

std::string FilterHistoryKey() { return std::string(kFilterHistoryParentKey) + "\\" + kFilterHistoryKeyName; }

std::string StripValueName(const std::string& entry) {
    static const std::string code = MakePattern("^FILTER[0-9]*=", 1);
    int length = 0;
    // FindPattern counts positions from 1, so only a match at the start strips the prefix;
    // otherwise the entry comes back whole.
    if (FindPattern(entry, 1, code, false, length) != 1) return entry;
    return entry.substr(static_cast<size_t>(length));
}

void AddToFilterHistory(std::vector<std::string>& entries, const std::string& text) {
    // A text already in the list leaves the list and its order unchanged.
    for (const std::string& entry : entries)
        if (entry == text) return;
    entries.insert(entries.begin(), text);
}

std::vector<std::pair<std::string, std::string>> FilterHistoryValues(const std::vector<std::string>& entries) {
    std::vector<std::pair<std::string, std::string>> values;
    for (size_t i = 0; i < entries.size() && i < kFilterHistoryLength; ++i)
        values.emplace_back("Filter" + std::to_string(i), entries[i]);
    return values;
}

std::vector<std::string> LoadFilterHistory(win::TRegistry& registry) {
    registry.OpenKey("\\" + FilterHistoryKey(), true);
    std::vector<std::string> entries;
    for (const std::string& name : registry.GetValueNames())
        entries.push_back(StripValueName(name + "=" + registry.ReadString(name)));
    return entries;
}

void SaveFilterHistory(win::TRegistry& registry, const std::vector<std::string>& entries) {
    registry.OpenKey(std::string("\\") + kFilterHistoryParentKey, true);
    // Deleting the key first drops values beyond the new count that an earlier, longer save left
    // behind.
    registry.DeleteKey(kFilterHistoryKeyName);
    registry.OpenKey(kFilterHistoryKeyName, true);
    for (const auto& [name, value] : FilterHistoryValues(entries)) registry.WriteString(name, value);
}

}  // namespace selfilt
