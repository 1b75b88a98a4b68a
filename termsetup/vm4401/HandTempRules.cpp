/*
 * Keeps the settings window's rules as plain functions over plain structs, so they run without any
 * widget. The two choice lists are built once on first use, and the index helpers map stored
 * values to list positions and back. CollectEdits fills the template and message records from the
 * panel. After a refused save, MergeEdits, ChangedSettings and SaveRefusedText share one walk over
 * the settings.
 */
#include "termsetup/vm4401/HandTempRules.h"

#include "platform/rtl/StringUtils.h"
#include "shared/TermUtils.h"
#include "termsetup/vm4401/TEmployeeMessage.h"
#include "termsetup/vm4401/TEmployeeTemplate.h"

namespace termsetup {

namespace {
// Bounds of the numeric reject thresholds, both included; the threshold list and both threshold
// helpers depend on them.
constexpr int kFirstThreshold = 30;
constexpr int kLastThreshold = 250;
}  // namespace

const std::vector<std::string>& AuthorityLevels() {
    static const std::vector<std::string> levels{"None", "Service", "Setup", "Management", "Enrollment", "Security"};
    return levels;
}

const std::vector<std::string>& RejectThresholds() {
    static const std::vector<std::string> thresholds = [] {
        std::vector<std::string> list{"Terminal Default"};
        for (int n = kFirstThreshold; n <= kLastThreshold; ++n) list.push_back(std::to_string(n));
        return list;
    }();
    return thresholds;
}

int AuthorityIndex(int authority) {
    return authority >= 0 && authority < static_cast<int>(AuthorityLevels().size()) ? authority : -1;
}

int ThresholdIndex(int threshold) {
    if (threshold == 0) return 0;
    // Offset by one for the "Terminal Default" entry: 30 gives 1, 100 gives 71 and 250 gives 221,
    // while 29 or 251 give -1.
    if (threshold >= kFirstThreshold && threshold <= kLastThreshold) return threshold - kFirstThreshold + 1;
    return -1;
}

// Inverse of ThresholdIndex: 1 gives 30 and 221 gives 250, while 0 and any negative index give 0.
int ThresholdValue(int index) { return index <= 0 ? 0 : index + kFirstThreshold - 1; }

std::string AssignmentLine(const std::string& location, const std::string& termAddr, const std::string& termName) {
    // The address padded to its heading "Term No ", so that the names line up also under a one-character address.
    return shared::PadString(location, 20, ' ', shared::kPadRight) + "  " +
           shared::PadString(termAddr, 8, ' ', shared::kPadRight) + termName;
}

std::string CaptionForRights(const std::string& caption, bool writable) {
    // A caption holding any '(' counts as already marked and is left alone, so a second call adds
    // nothing.
    if (!writable) return caption.find('(') == std::string::npos ? caption + " (Read Only)" : caption;
    const size_t mark = caption.rfind('(');
    if (mark == std::string::npos) return caption;
    return rtl::TrimRight(caption.substr(0, mark));
}

TCommandState CommandRules(const TCommandInputs& in) {
    TCommandState s;
    s.navigatorVisible = !in.editing;
    // Browsing needs write rights and no edit in progress; first and previous then also need not
    // bof, and next and last need not eof.
    const bool browse = in.writable && s.navigatorVisible;
    s.first = s.previous = browse && !in.bof;
    s.next = s.last = browse && !in.eof;
    s.modify = in.writable && in.canModify && !in.editing;
    s.save = s.cancel = in.writable && in.editing;
    s.global = in.writable;
    s.terminalInfo = in.editing;
    return s;
}

TCollectResult CollectEdits(const TSettingsEdits& edits, TEmployeeTemplate& tmpl, TEmployeeMessage& message) {
    if (!tmpl.Loaded) return TCollectResult::NoTemplate;
    // AUTHORITY is written before the threshold is checked, so an invalid threshold returns with
    // AUTHORITY already changed and the rest untouched.
    if (edits.authorityIndex < 0) return TCollectResult::InvalidAuthority;
    tmpl.AUTHORITY = edits.authorityIndex;
    if (edits.thresholdIndex < 0) return TCollectResult::InvalidThreshold;
    tmpl.REJECTTHRESHOLD = ThresholdValue(edits.thresholdIndex);
    // Lock out is kept as a time zone: kLockedOutTimeZone when set, else 0.
    tmpl.TIMEZONE = edits.lockOut ? kLockedOutTimeZone : 0;
    message.EMPNO = tmpl.EMPNO;
    message.LINE1 = edits.line1;
    message.LINE2 = edits.line2;
    message.CLEAR_LINES = edits.clearAfterDownload;
    message.DELETE_AFTER_SWIPE = edits.deleteAfterPunch;
    return TCollectResult::Ok;
}

namespace {

// Each setting of the panel with its label, in the panel's order.
template <class Visit>
void ForEachSetting(Visit&& visit) {
    // This order sets the order of the labels in ChangedSettings, and so in the refusal text.
    visit("Authority Level", &TSettingsEdits::authorityIndex);
    visit("Reject Threshold", &TSettingsEdits::thresholdIndex);
    visit("Lock Out", &TSettingsEdits::lockOut);
    visit("Line 1", &TSettingsEdits::line1);
    visit("Line 2", &TSettingsEdits::line2);
    visit("Clear Above Lines After Download", &TSettingsEdits::clearAfterDownload);
    visit("Delete after receiving punch", &TSettingsEdits::deleteAfterPunch);
}

}  // namespace

TSettingsEdits MergeEdits(const TSettingsEdits& shown, const TSettingsEdits& typed, const TSettingsEdits& stored) {
    TSettingsEdits merged = stored;
    ForEachSetting([&](const char*, auto member) {
        // Only a setting the user touched overrides the stored one; an untouched field keeps the
        // other workstation's value.
        if (typed.*member != shown.*member) merged.*member = typed.*member;
    });
    return merged;
}

std::vector<std::string> ChangedSettings(const TSettingsEdits& shown, const TSettingsEdits& typed) {
    std::vector<std::string> labels;
    ForEachSetting([&](const char* label, auto member) {
        if (typed.*member != shown.*member) labels.emplace_back(label);
    });
    return labels;
}

std::string SaveRefusedText(const std::string& error, const std::vector<std::string>& changed, bool templateKept) {
    std::string text = error;
    // A full stop is added unless the last byte is at or below '.', as for '.', '!', ',' or a
    // blank; an empty error gets none.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    text += "\n\nAnother workstation changed this employee's settings while you edited them: nothing was saved.";
    if (!templateKept) return text + " The employee's template is gone; the window shows another employee.";
    text += "\nThe window now shows the settings as stored";
    if (changed.empty()) return text + "; you had changed nothing.";
    std::string list;
    for (const std::string& label : changed) list += (list.empty() ? "" : ", ") + label;
    return text + ", with your own changes on top (" + list +
           "). Save stores your changes; Cancel keeps the stored settings.";
}

const ui::CommandLineForms& HandTempCommandLines() {
    static const ui::CommandLineForms forms("VM4401", {"P"}, true);
    return forms;
}

}  // namespace termsetup
