/*
 * Small string helpers for employee records: collecting up to five distinct benefit codes, taking
 * the code that begins a list line, and padding, trimming or stripping numbers in place. The
 * in-place helpers assign to the string and return it, so calls can be chained.
 */
#include "poller/records/EmployeeRoutines.h"

#include <algorithm>

#include "platform/rtl/StringUtils.h"
#include "platform/ui/controls/ListBox.h"
#include "poller/records/Utils.h"

namespace poller {

void AddBenefitCode(const std::string& code, std::vector<std::string>& list) {
    // Five is the number of balance slots an employee carries, so codes after the fifth are
    // dropped without notice.
    if (code.empty() || list.size() >= 5) return;
    if (std::any_of(list.begin(), list.end(), [&](const std::string& s) { return rtl::SameText(s, code); })) return;
    list.push_back(code);
}

std::string CodeBeforeBlank(const std::string& text) {
    const std::string trimmed = rtl::Trim(text);
    // "  VAC Vacation " trims to "VAC Vacation" and gives "VAC"; a bare "VAC" has no blank and
    // gives "".
    const size_t blank = trimmed.find(' ');
    return blank == std::string::npos ? std::string() : trimmed.substr(0, blank);
}

std::string& PadEmpNo(std::string& text) { return text = PadString(text, 10, ' ', shared::kPadLeft); }

std::string& PadBadge(std::string& text) { return text = PadString(text, 9, '0', shared::kPadLeft); }

std::string& TrimInPlace(std::string& text) { return text = rtl::Trim(text); }

std::string& StripZerosInPlace(std::string& text) { return text = StripLeadingZeros(text); }

std::vector<std::string>& SelectedCodes(std::vector<std::string>& list, const ui::ListBox& listBox) {
    list.clear();
    // A selected item without a blank adds an empty code rather than being skipped, so the result
    // holds one entry per selected item.
    for (int i = 0; i < listBox.Count(); ++i)
        if (listBox.Selected(i)) list.push_back(CodeBeforeBlank(listBox.Items(i).toStdString()));
    return list;
}

}  // namespace poller
