// The rules of the report-properties dialog's "Employees" page, without widgets: which employees a
// profile selects (MatchesSelection: the owner's rights, the four category lists, the activity and the
// selection expression through the filter library), the Available and Selected lists that follow from it
// and from the employees added or removed by hand, taking the lists back into those two lists, the
// activity check boxes, and the search with its Soundex codes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "reports/core/ListChooserRules.h"

namespace reports {

class TDM;
class TFilterLibrary;
class TUserInfo;
struct TProfileData;

// The fields of an EMP_MASTER row the page uses, trimmed.
struct TEmployeeRow {
    std::string empNo, badge, firstName, lastName, payrollId, shortName;
    std::string costCenter, payClass, jobClass, department;
    int actInact = 0;
};

// Activity 0 shows active employees only, 1 both, 2 inactive only.
bool ActivityFits(int activity, int actInact);
bool ShowsActive(int activity);
bool ShowsInactive(int activity);
// The activity after the user checked or unchecked "Show Active Employees" (activeBox) or "Show Inactive
// Employees".
int ActivityAfterClick(int activity, bool activeBox, bool checked);

// The "Search in:" items, in their order.
enum TSearchIn : int { siBadge, siEmpNo, siFirstName, siLastName, siPayrollId, siShortName };
// The four-character Soundex code: the first character in upper case, then the digit of each following
// letter that has one, a digit equal to the last one written skipped, at most three digits, filled with
// "0". Empty for an empty text.
std::string Soundex(const std::string& text);
// Whether a search text ending in c loses its last character.
bool IsSearchTrailer(char c);
// Badge, employee number and payroll id: the field begins with the text (case-sensitive); the names:
// equal Soundex codes.
bool SearchMatches(const TEmployeeRow& row, int searchIn, const std::string& text);

// The selection over a snapshot of EMP_MASTER taken at construction. The owner and the library are the
// dialog's; the library must be bound.
class TEmployeeSelection {
public:
    TEmployeeSelection(TDM& dm, const TUserInfo& owner, TFilterLibrary& library, const TProfileData& data);

    const std::vector<TEmployeeRow>& Rows() const { return rows_; }
    const TEmployeeRow* Find(const std::string& empNo) const;

    // True when the employee exists, the owner may see it, its categories are in the profile's lists, its
    // activity fits and, with an expression, the filter library answers 1 (-1, an invalid expression,
    // counts as not selected).
    bool MatchesSelection(const std::string& empNo);
    // The lists' items ("number<TAB>short name"), in table order: an employee that matches goes to
    // Available when removed by hand, else to Selected; one that does not goes to Selected when added by
    // hand, else to Available when the owner may see it and its activity fits.
    void Fill(std::vector<TChooserItem>& available, std::vector<TChooserItem>& selected);
    // The employees added by hand (Selected ones that do not match) and removed by hand (Available ones
    // that match).
    void TakeOver(const std::vector<std::string>& selected, const std::vector<std::string>& available,
                  std::vector<std::string>& added, std::vector<std::string>& removed);

private:
    bool Matches(const TEmployeeRow& row);

    TDM& dm_;
    const TUserInfo& owner_;
    TFilterLibrary& library_;
    const TProfileData& data_;
    std::vector<TEmployeeRow> rows_;
    std::map<std::string, size_t> index_;
};

}  // namespace reports
