#include "reports/core/EmployeeSelection.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/rtl/StringUtils.h"
#include "reports/core/DataModule.h"
#include "reports/core/EditPropModel.h"
#include "reports/core/FilterLibrary.h"
#include "reports/core/UserInfo.h"

namespace reports {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

char SoundexDigit(char c) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'B':
        case 'F':
        case 'P':
        case 'V':
            return '1';
        case 'C':
        case 'G':
        case 'J':
        case 'K':
        case 'Q':
        case 'S':
        case 'X':
        case 'Z':
            return '2';
        case 'D':
        case 'T':
            return '3';
        case 'L':
            return '4';
        case 'M':
        case 'N':
            return '5';
        case 'R':
            return '6';
        default:
            return 0;
    }
}

}  // namespace

bool ActivityFits(int activity, int actInact) {
    switch (activity) {
        case 0:
            return actInact == 0;
        case 2:
            return actInact == 1;
        default:
            return true;
    }
}

bool ShowsActive(int activity) { return activity == 0 || activity == 1; }
bool ShowsInactive(int activity) { return activity == 1 || activity == 2; }

int ActivityAfterClick(int activity, bool activeBox, bool checked) {
    if (activeBox) {
        if (!checked && (activity == 0 || activity == 1)) return 2;
        if (checked && activity == 2) return 1;
    } else {
        if (checked && activity == 0) return 1;
        if (!checked && (activity == 1 || activity == 2)) return 0;
    }
    return activity;
}

std::string Soundex(const std::string& text) {
    if (text.empty()) return "";
    std::string code(1, static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
    char last = 0;
    for (size_t i = 1; i < text.size() && code.size() < 4; ++i) {
        const char digit = SoundexDigit(text[i]);
        if (!digit || digit == last) continue;
        code += digit;
        last = digit;
    }
    code.resize(4, '0');
    return code;
}

bool IsSearchTrailer(char c) { return c != 0 && std::strchr(" ,.;:\"'+-=|\\/{}[]()@%^?!`~", c) != nullptr; }

bool SearchMatches(const TEmployeeRow& row, int searchIn, const std::string& text) {
    const auto begins = [&](const std::string& field) { return field.compare(0, text.size(), text) == 0; };
    const auto sounds = [&](const std::string& field) { return Soundex(field) == Soundex(text); };
    switch (searchIn) {
        case siBadge:
            return begins(row.badge);
        case siEmpNo:
            return begins(row.empNo);
        case siPayrollId:
            return begins(row.payrollId);
        case siFirstName:
            return sounds(row.firstName);
        case siLastName:
            return sounds(row.lastName);
        case siShortName:
            return sounds(row.shortName);
        default:
            return false;
    }
}

TEmployeeSelection::TEmployeeSelection(TDM& dm, const TUserInfo& owner, TFilterLibrary& library,
                                       const TProfileData& data)
    : dm_(dm), owner_(owner), library_(library), data_(data) {
    // A snapshot: the rights check below moves the table's cursor.
    db::TtbTable& master = dm_.tbTableEMP_MASTER;
    const auto text = [&](const char* field) { return rtl::Trim(master.FieldByName(field)->AsString()); };
    for (master.First(); !master.Eof(); master.Next()) {
        TEmployeeRow row{text("EmpNo"),
                         text("BagId"),
                         text("FstName"),
                         text("LstName"),
                         text("PayrollId"),
                         text("ShtName"),
                         text("CstCenter"),
                         text("PayClass"),
                         text("JobClass"),
                         text("DptNo"),
                         master.FieldByName("ActInact")->AsInteger()};
        index_.emplace(row.empNo, rows_.size());
        rows_.push_back(std::move(row));
    }
}

const TEmployeeRow* TEmployeeSelection::Find(const std::string& empNo) const {
    const auto it = index_.find(rtl::Trim(empNo));
    return it == index_.end() ? nullptr : &rows_[it->second];
}

bool TEmployeeSelection::Matches(const TEmployeeRow& row) {
    if (!owner_.IsEmployeeAllowed(row.empNo)) return false;
    if (!Contains(data_.costCenters, row.costCenter) || !Contains(data_.payClasses, row.payClass) ||
        !Contains(data_.jobClasses, row.jobClass) || !Contains(data_.departments, row.department))
        return false;
    if (!ActivityFits(data_.activity, row.actInact)) return false;
    return data_.expression.empty() || library_.IsEmployeeSelected(row.empNo, data_.expression) == 1;
}

bool TEmployeeSelection::MatchesSelection(const std::string& empNo) {
    const TEmployeeRow* row = Find(empNo);
    return row && Matches(*row);
}

void TEmployeeSelection::Fill(std::vector<TChooserItem>& available, std::vector<TChooserItem>& selected) {
    available.clear();
    selected.clear();
    for (const TEmployeeRow& row : rows_) {
        const TChooserItem item{row.empNo + "\t" + row.shortName, 0, false};
        if (Matches(row)) {
            (Contains(data_.removed, row.empNo) ? available : selected).push_back(item);
        } else if (Contains(data_.added, row.empNo)) {
            selected.push_back(item);
        } else if (owner_.IsEmployeeAllowed(row.empNo) && ActivityFits(data_.activity, row.actInact)) {
            available.push_back(item);
        }
    }
}

void TEmployeeSelection::TakeOver(const std::vector<std::string>& selected, const std::vector<std::string>& available,
                                  std::vector<std::string>& added, std::vector<std::string>& removed) {
    added.clear();
    removed.clear();
    for (const std::string& empNo : selected)
        if (!MatchesSelection(empNo)) added.push_back(empNo);
    for (const std::string& empNo : available)
        if (MatchesSelection(empNo)) removed.push_back(empNo);
}

}  // namespace reports
