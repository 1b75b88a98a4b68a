// The restore dialog's groups of tables and the pure rules around them: which files a restore takes back
// for the groups and rows the user checked, and the split of a chosen zip's path into folder and name.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vm7740 {

// One row of a group's check list: the label shown, the description shown while it is selected ("&&"
// shows as "&") and the base name handed to the restore (which adds ".btr"; the last two rows of
// Miscellaneous are whole file names).
struct TRestoreTable {
    const char* label;
    const char* description;
    const char* baseName;
};

// A group: its row on the main page, the name of its page, its description on the main page, the caption
// over its page's check list, and its rows.
struct TRestoreGroup {
    const char* name;
    const char* page;
    const char* description;
    const char* caption;
    std::vector<TRestoreTable> tables;
};

// A description as the description box shows it: "&&" as "&".
std::string DescriptionText(const std::string& description);

// The six groups in the order of the main page.
const std::vector<TRestoreGroup>& RestoreGroups();

// The base names a restore takes back: for each checked group in group order, its checked rows in row order.
// groupChecked has one flag per group, rowChecked one list of flags per group (missing flags count as unchecked).
std::vector<std::string> BuildRestoreList(const std::vector<bool>& groupChecked,
                                          const std::vector<std::vector<bool>>& rowChecked);

// The tables among a zip's entries (bare names) that no group's row restores: each "*.btr" entry whose base
// name no row names (without regard to case), in entry order; a name holding "*" or "?" is none (it would be
// taken as a mask).
std::vector<std::string> TablesOutsideGroups(const std::vector<std::string>& entries);

// A path split at its last "\" or "/" into the folder (without the separator) and the file name; a path
// without either is all name.
std::pair<std::string, std::string> SplitPath(const std::string& path);

}  // namespace vm7740
