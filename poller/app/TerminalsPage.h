// The Terminals page's rules in plain code: the terminal-number check, the question and refusal texts of a
// terminal delete, and which of the page's controls are enabled by the state of the terminals table.
#pragma once

#include <string>

#include "poller/app/PollerRules.h"

namespace poller {

// The warning for the number typed into the terminal's number field at a location of that terminal type;
// empty when the number is accepted. A text that is no number counts as 0.
std::string CheckTerminalNumberText(const std::string& typed, int termType);

// "Terminal: " + number + " " + name + "\n" + the rest.
std::string TerminalDeleteQuestion(const std::string& termNo, const std::string& name);
std::string TerminalAssignmentsRefusal(const std::string& termNo, const std::string& name);
std::string TerminalAutoScheduleRefusal(const std::string& termNo, const std::string& name);

// What the page's enabling reads.
struct TTerminalsInput {
    TTableState state = TTableState::Closed;
    bool editable = false;
    bool locationsExist = false;
    bool locationHasTerminals = false;
    bool terminalSelected = false;  // a line of the terminal list is selected
    int termType = 0;               // the location's terminal type
};

// The page's thirteen controls; apply is false in a state that changes nothing.
struct TTerminalsEnabling {
    bool apply = false;
    bool navigator = false, locationPanel = false, terminalGroup = false;
    bool recNew = false, recEdit = false, recSave = false, recCancel = false, recDelete = false;
    bool mapButtons = false;  // "Do&wnload", "&Upload" and "&Clear Terminal"
    bool advancedSetup = false, setTime = false;
};
TTerminalsEnabling TerminalsEnabling(const TTerminalsInput& in);

// The setup dialog a terminal type's "Advanced Setup" shows.
enum class TSetupDialog { None, RsiAdvanced, Cmi };
TSetupDialog SetupDialogFor(int termType);

}  // namespace poller
