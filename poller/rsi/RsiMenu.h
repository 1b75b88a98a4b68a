// The HandPunch function-key menu: the text transforms a menu source goes through before the compiler, and
// the rule for the application file's name.
#pragma once

#include <string>
#include <vector>

#include "poller/com/ComHost.h"

namespace poller {

// After each line "INFO BENEFIT1" to "INFO BENEFIT5" (n), the prompt naming the n-th benefit pay code:
// ` PROMPT "<name> HOURS"`, or ` PROMPT "NA"` when fewer than n names are given.
std::vector<std::string> AddBenefitPrompts(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& benefitNames);

// After each line with "TACODE 20"/"TACODE 23", " VALID VALIDCC" (cost centers ticked); "TACODE 21"/"TACODE 24",
// " VALID VALIDDEPT" (departments); "TACODE 22"/"TACODE 25", " VALID VALIDJOB" (job classes); in that order.
std::vector<std::string> AddValidPrompts(const std::vector<std::string>& lines, const TDownloadBoxes& boxes);

// Appends "VALID VALIDCC", "VALID VALIDDEPT" and "VALID VALIDJOB", each with " " and every trimmed code of its
// list, for the ticked boxes.
std::vector<std::string> AppendValidLists(const std::vector<std::string>& lines, const TDownloadBoxes& boxes,
                                          const std::vector<std::string>& costCenters,
                                          const std::vector<std::string>& departments,
                                          const std::vector<std::string>& jobClasses);

// A name stored as the terminal's application file is used only when it is a bare file name of the
// programs' folder: no "\", "/", ":" or "..".
bool IsBareFileName(const std::string& name);

}  // namespace poller
