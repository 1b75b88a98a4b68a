// Small text routines of the employee records: benefit codes, codes of list lines, padded employee
// numbers and badges.
#pragma once

#include <string>
#include <vector>

namespace ui {
class ListBox;
}

namespace poller {

// Adds the code when it is not empty, the list holds fewer than five texts and does not hold the code yet
// (ignoring letter case).
void AddBenefitCode(const std::string& code, std::vector<std::string>& list);
// The trimmed text up to its first blank; "" for a text without a blank.
std::string CodeBeforeBlank(const std::string& text);
// Pads the text on the left with blanks to 10 characters; answers it.
std::string& PadEmpNo(std::string& text);
// Pads the text on the left with "0" to 9 characters; answers it.
std::string& PadBadge(std::string& text);
std::string& TrimInPlace(std::string& text);
// Trims the text and drops its leading "0" characters; answers it.
std::string& StripZerosInPlace(std::string& text);
// Empties the list and adds CodeBeforeBlank of every selected item, in order.
std::vector<std::string>& SelectedCodes(std::vector<std::string>& list, const ui::ListBox& listBox);

}  // namespace poller
