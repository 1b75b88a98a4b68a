// The settings window's rules in plain code: the two choice lists and how a stored value maps to a list
// position and back, the line of one terminal assignment, the caption mark of a read-only user, the
// enabling of the commands, the check of the edits before a save, and the command lines the program takes.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/CommandLine.h"

namespace termsetup {

class TEmployeeMessage;
class TEmployeeTemplate;

// "None" .. "Security": the position is the stored AUTHORITY.
const std::vector<std::string>& AuthorityLevels();
// "Terminal Default" (stored as 0), then "30" to "250".
const std::vector<std::string>& RejectThresholds();
// The list position of a stored AUTHORITY (-1, no choice, outside 0..5).
int AuthorityIndex(int authority);
// The list position of a stored REJECTTHRESHOLD: 0 for 0, the entry of a number from 30 to 250, else -1.
int ThresholdIndex(int threshold);
// The stored REJECTTHRESHOLD of a list position (0 or above).
int ThresholdValue(int index);

// LOCATION padded with blanks to 20, two blanks, TERM_ADDR padded with blanks to 8, TERM_NAME.
std::string AssignmentLine(const std::string& location, const std::string& termAddr, const std::string& termName);

// The caption for the user's rights: a read-only user's gets " (Read Only)" unless it already holds "(";
// a writable user's is cut before its last "(" and loses the blanks left before it.
std::string CaptionForRights(const std::string& caption, bool writable);

// What the window enables.
struct TCommandState {
    bool navigatorVisible = false;
    bool first = false, previous = false, next = false, last = false;   // the Browse menu
    bool modify = false, save = false, cancel = false, global = false;  // with their tool buttons
    bool terminalInfo = false;                                          // the "Terminal Info" panel
};
struct TCommandInputs {
    bool writable = false;
    bool editing = false;    // the template row is in edit or insert state
    bool canModify = false;  // the template table is open and holds a row
    bool bof = true, eof = true;
};
TCommandState CommandRules(const TCommandInputs& in);

// What the user chose in the settings panel.
struct TSettingsEdits {
    int authorityIndex = -1;  // -1: nothing chosen
    int thresholdIndex = -1;
    bool lockOut = false;
    std::string line1, line2;
    bool clearAfterDownload = false;
    bool deleteAfterPunch = false;
    bool operator==(const TSettingsEdits&) const = default;
};
enum class TCollectResult { Ok, NoTemplate, InvalidAuthority, InvalidThreshold };
// Takes the edits into the two records; the records change only as far as the edits are valid.
TCollectResult CollectEdits(const TSettingsEdits& edits, TEmployeeTemplate& tmpl, TEmployeeMessage& message);

// After a save was refused because another workstation changed the employee's rows: `stored` (the rows as
// they are now) with the settings the user changed (where `typed` differs from `shown`, the panel as the edit
// began) taken from `typed`. Saving the result writes only this user's changes over the other's.
TSettingsEdits MergeEdits(const TSettingsEdits& shown, const TSettingsEdits& typed, const TSettingsEdits& stored);
// The labels of the settings where `typed` differs from `shown`, in the panel's order.
std::vector<std::string> ChangedSettings(const TSettingsEdits& shown, const TSettingsEdits& typed);
// The box after such a refusal: the engine's `error`, that nothing was saved, and what the window now
// shows: the stored rows with the user's `changed` settings on top, or, when the employee's template row
// is gone, another employee.
std::string SaveRefusedText(const std::string& error, const std::vector<std::string>& changed, bool templateKept);

// The command lines the editor takes: "P" alone; another first word meets the launch guard.
const ui::CommandLineForms& HandTempCommandLines();

}  // namespace termsetup
