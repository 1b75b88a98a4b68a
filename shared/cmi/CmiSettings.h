// What a CMI application file carries, as the application editor's controls hold it: the texts of the
// edits (a length or count that is not a number keeps its text, the file rules decide what it means), the
// check boxes, the chosen radio buttons, and whether the 12/24-hour choice is enabled. Reading a file
// changes such a value; building a file reads one. The editor copies its controls into it and back.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace cmi {

// Where a prompt's entry comes from (the Keyboard, Badge and Both buttons).
enum class PromptSource { Keyboard, Badge, Both };

struct CmiPrompt {
    std::string label;  // the fixed prompt text, padded with blanks to 16
    PromptSource source = PromptSource::Keyboard;
    bool validate = false;

    bool operator==(const CmiPrompt&) const = default;
};

// The main prompt or one function key: its boxes and its prompts in chain order.
struct CmiKey {
    bool enabled = false;
    bool restricted = false;
    std::vector<CmiPrompt> prompts;

    bool operator==(const CmiKey&) const = default;
};

// The function keys F0 to F6 and the number of prompts each has.
inline constexpr int kKeyCount = 7;
inline constexpr std::array<int, kKeyCount> kKeyPrompts{1, 2, 2, 2, 4, 3, 4};

struct CmiSettings {
    std::string dwnLabel;           // edtDwnLabel
    bool date = false;              // chkDate
    bool time = false;              // chkTime
    bool hour24 = false;            // rad24hour chosen (rad12hour otherwise)
    bool hourChoiceEnabled = true;  // rad12hour and rad24hour enabled
    bool magstripe = false;         // radMagstripe chosen (radBarcode otherwise)
    std::string badgeLen, jobLen, deptLen, ccLen, payCodeLen;
    std::string maxEmps, maxJobs, maxDepts, maxCCs, maxPayCodes, maxSuper;
    bool lockin = false;                 // chkLockin
    CmiPrompt supervisor;                // lblSupervisor, radSuper*, chkSuperValidate
    CmiKey main;                         // one prompt: lblMainPrompt, radMain*, chkMainValidate
    std::string mainAccess;              // edtMainAccess
    std::array<CmiKey, kKeyCount> keys;  // F0 to F6

    bool operator==(const CmiSettings&) const = default;
};

// A text padded with blanks (or cut) to width characters.
std::string PadRight(const std::string& text, size_t width);

// The editor's defaults with every maximum count "0"; mainPromptText is the company name as the editor
// keeps it (trimmed, at most 16 characters).
CmiSettings DefaultSettings(const std::string& mainPromptText);

}  // namespace cmi
