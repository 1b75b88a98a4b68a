// Scripted failures of the simulated readers: the file "script" in the simulation folder, one rule a line:
//
//   <entry point> [line <line folder>] [reader <address>] [after <N>] fail <N>|always
//   <entry point> [line <line folder>] [reader <address>] [after <N>] drop
//   <entry point> [line <line folder>] [reader <address>] [after <N>] kill
//
// e.g. "rsiGetSetupData line com1 reader 3 fail 2". A call of the entry point that matches the rule (on that
// line and reader when they are given) fails; "fail N" holds for the next N matching calls and is counted
// down in the file, "fail always" for every call. "after N" lets the next N matching calls pass first
// (counted down too). "drop" fails one call and drops the connection: the channel loses its line, so every
// later call on it that needs the line fails. "kill" ends the calling process (SIGKILL) in one call, as a poller
// killed at that moment: rsiGetDataLogElement with repeat flag 0 once the event has left the log, any other
// call before it reaches the reader. The first rule that matches is used. Lines starting with "#"
// and blank lines are ignored.
#pragma once

#include <string>
#include <string_view>

namespace handreader {

struct CallSite {
    std::string_view entryPoint;
    std::string line;  // the channel's line folder, empty when none
    int reader = -1;   // the channel's current reader, -1 when none
};

enum class ScriptedOutcome { Pass, Fail, Drop, Kill };

// What the script makes of this call; a counted rule is used up by one. Raises rtl::Exception for a script
// line it cannot read.
ScriptedOutcome ConsumeScriptedOutcome(const std::string& root, const CallSite& site);

}  // namespace handreader
