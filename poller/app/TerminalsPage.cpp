/*
 * Builds the Terminals page's texts and answers: the terminal-number check, the delete question
 * and its two refusals, which controls the table state enables, and which setup dialog a terminal
 * type opens. Hand-reader types (0 and 5 to 8) share most of these rules. Type 1 or type 4 joins
 * them for single controls.
 */
#include "poller/app/TerminalsPage.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"
#include "poller/records/TerminalRoutines.h"

namespace poller {

namespace {
bool HandReaderType(int t) { return t == 0 || (t >= 5 && t <= 8); }
}  // namespace

std::string CheckTerminalNumberText(const std::string& typed, int termType) {
    const std::string text = rtl::Trim(typed);
    if (text.empty()) return "Terminal no. required.";
    // Text that is not a number reads as 0 and is then checked against the type's range like any
    // other number. An empty answer means the number is valid.
    const int number = rtl::StrToIntDef(text, 0);
    const int lowest = LowestTerminalNumber(termType), highest = HighestTerminalNumber(termType);
    if (number >= lowest && number <= highest) return {};
    return "Invalid Terminal No.\nTerminal No. must be in a range from " + rtl::IntToStr(lowest) + " to " +
           rtl::IntToStr(highest) + ".";
}

std::string TerminalDeleteQuestion(const std::string& termNo, const std::string& name) {
    return "Terminal: " + termNo + " " + name + "\n" + "Are you sure you want to delete this record?";
}

std::string TerminalAssignmentsRefusal(const std::string& termNo, const std::string& name) {
    return "Terminal: " + termNo + " " + name + "\n" + "This terminal has employee assignments." + "\n" +
           "You must first delete the assignments before" + "\n" + "the terminal can be deleted.";
}

std::string TerminalAutoScheduleRefusal(const std::string& termNo, const std::string& name) {
    return "Terminal: " + termNo + " " + name + "\n" + "This terminal has been scheduled for auto polling." + "\n" +
           "You must first remove the terminal from the auto polling schedule" + "\n" +
           "before the terminal can be deleted.";
}

TTerminalsEnabling TerminalsEnabling(const TTerminalsInput& in) {
    TTerminalsEnabling e;
    switch (in.state) {
        case TTableState::Browse:
            e.apply = true;
            e.navigator = e.locationPanel = true;
            e.recNew = in.locationsExist && in.editable;
            e.recEdit = e.recDelete = in.locationHasTerminals && in.editable;
            // Map Buttons needs editable access and a hand-reader or type 1 terminal. Advanced
            // Setup and Set Time need no editable access; Advanced Setup also needs a hand-reader
            // or type 4 terminal.
            e.mapButtons = in.terminalSelected && in.editable && (HandReaderType(in.termType) || in.termType == 1);
            e.advancedSetup = in.terminalSelected && (HandReaderType(in.termType) || in.termType == 4);
            e.setTime = in.terminalSelected;
            break;
        case TTableState::Edit:
        case TTableState::Insert:
            e.apply = true;
            // While a row is edited only the terminal group, Save and Cancel are on; the navigator
            // and the location panel go off.
            e.terminalGroup = e.recSave = e.recCancel = true;
            break;
        case TTableState::Closed:
        case TTableState::SetKey:
            e.apply = true;  // all off
            break;
    }
    return e;
}

TSetupDialog SetupDialogFor(int termType) {
    // Type 4 gets the CMI dialog; types 1, 2 and 3, and any other number, get none.
    if (HandReaderType(termType)) return TSetupDialog::RsiAdvanced;
    if (termType == 4) return TSetupDialog::Cmi;
    return TSetupDialog::None;
}

}  // namespace poller
