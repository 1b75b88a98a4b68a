/*
 * Builds the editor's default settings: fixed texts for the label and lengths, zero maximum
 * counts, unvalidated supervisor and main prompts that take the badge, and a prompt chain for each
 * function key.
 */
#include "shared/cmi/CmiSettings.h"

namespace cmi {

std::string PadRight(const std::string& text, size_t width) {
    // substr cuts a long text to width, and resize fills a short one with blanks: "Enter Badge"
    // (11 characters) gains five.
    std::string padded = text.substr(0, width);
    padded.resize(width, ' ');
    return padded;
}

namespace {

// Default prompts are never validated.
CmiPrompt Prompt(const char* label, PromptSource source) { return CmiPrompt{PadRight(label, 16), source, false}; }

// The prompt texts of F0 to F6 after the common first prompt "Enter Badge".
const std::array<std::vector<const char*>, kKeyCount> kFurtherPrompts{{
    {},
    {"Enter Job"},
    {"Enter Department"},
    {"Enter CostCenter"},
    {"Enter CostCenter", "Enter Department", "Enter Job"},
    {"Date yymmdd", "Time hhmm"},
    {"Pay Code", "Date yymmdd", "Hours hhmm"},
}};

}  // namespace

CmiSettings DefaultSettings(const std::string& mainPromptText) {
    CmiSettings s;
    s.dwnLabel = "VBK";
    s.date = true;
    s.time = true;
    s.hour24 = false;
    s.hourChoiceEnabled = true;
    s.magstripe = false;
    s.badgeLen = "9";
    s.jobLen = "9";
    s.deptLen = "10";
    s.ccLen = "9";
    s.payCodeLen = "3";
    s.maxEmps = s.maxJobs = s.maxDepts = s.maxCCs = s.maxPayCodes = s.maxSuper = "0";
    s.lockin = false;
    s.supervisor = Prompt("Enter Supervisor", PromptSource::Badge);
    s.main.enabled = true;
    s.main.restricted = false;
    s.main.prompts = {CmiPrompt{PadRight(mainPromptText, 16), PromptSource::Badge, false}};
    s.mainAccess = "0";
    for (int n = 0; n < kKeyCount; ++n) {
        CmiKey& key = s.keys[n];
        // Each chain starts with the badge prompt and then adds its keyboard prompts, so F4 gets 1
        // + 3 = 4 prompts, matching kKeyPrompts.
        key.prompts = {Prompt("Enter Badge", PromptSource::Badge)};
        for (const char* label : kFurtherPrompts[n]) key.prompts.push_back(Prompt(label, PromptSource::Keyboard));
    }
    return s;
}

}  // namespace cmi
