// Reading a report profile as both of its readers do, the report run and the report-properties dialog:
// required properties with their error texts, the options of a sort field, and the category and employee
// lists cleaned of codes that their tables no longer hold or that the owner may not see.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace reports {

class TDM;
class TUserInfo;

// The trimmed value of a property that must be present and not empty; otherwise raises error.
std::string RequiredProperty(TDM& dm, int repId, int code, const std::string& error);

// The order, page break, totals and header options of sort field n, as stored; raises "Wrong ordering info
// for sorting field " (page break, totalling, header) followed by n and " !" for one that is missing or empty.
std::array<std::string, 4> ReadSortOptions(TDM& dm, int repId, int n);

// The lists a profile selects employees by.
struct TCategoryLists {
    std::vector<std::string>* costCenters;
    std::vector<std::string>* departments;
    std::vector<std::string>* jobClasses;
    std::vector<std::string>* payClasses;
    std::vector<std::string>* added;
    std::vector<std::string>* removed;
};

// Reads the four category lists, keeping the codes their tables hold that the owner may see; the added
// employees the owner may see; the removed employees EMP_MASTER holds.
void ReadCategoryLists(TDM& dm, int repId, const TUserInfo& owner, const TCategoryLists& lists);

}  // namespace reports
