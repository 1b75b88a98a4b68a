// The workstation's history of filter expressions: the last 20 filters confirmed in the editor, kept as
// the string values Filter0 (the most recent) to Filter19 of one registry key under HKEY_LOCAL_MACHINE.
// Every text holds the editor's lines separated by CR LF.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace win {
class TRegistry;
}

namespace selfilt {

inline constexpr const char* kFilterHistoryParentKey = "SOFTWARE\\Velmar Brookfell Inc.\\Horalis for Windows Client";
inline constexpr const char* kFilterHistoryKeyName = "User Defined Filter";
inline constexpr size_t kFilterHistoryLength = 20;

// The full path of the history key.
std::string FilterHistoryKey();

// A loaded entry "name=value" without its leading value-name prefix ("Filter3=", any case): only that
// prefix is removed, so a stored text that itself holds such a prefix comes back whole.
std::string StripValueName(const std::string& entry);

// Adds a confirmed text as the first entry unless an equal entry (case counts) is there already; an
// existing entry keeps its place.
void AddToFilterHistory(std::vector<std::string>& entries, const std::string& text);

// The values to store for a list of entries: the first 20, named Filter0, Filter1, ... in list order.
std::vector<std::pair<std::string, std::string>> FilterHistoryValues(const std::vector<std::string>& entries);

// Opens the history key of registry (creating it when missing) and leaves it current; returns its entries
// in the order the registry lists its values, each stripped of its value name.
std::vector<std::string> LoadFilterHistory(win::TRegistry& registry);

// Replaces the key with the first 20 entries: the key is deleted with everything in it, created again and
// written. Registry errors leave here.
void SaveFilterHistory(win::TRegistry& registry, const std::vector<std::string>& entries);

}  // namespace selfilt
