// Scripted failures of the simulated readers: the file "script" in the simulation folder, one rule a line:
//
//   <entry point> [line <line folder>] [reader <address>] [after <N>] fail <N>|always
//   <entry point> [line <line folder>] [reader <address>] [after <N>] drop
//
// e.g. "rsiGetSetupData line com1 reader 3 fail 2". A call of the entry point that matches the rule (on that
// line and reader when they are given) fails; "fail N" holds for the next N matching calls and is counted
// down in the file, "fail always" for every call. "after N" lets the next N matching calls pass first
// (counted down too). "drop" fails one call and drops the connection: the channel loses its line, so every
// later call on it that needs the line fails. The first rule that matches is used. Lines starting with "#"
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

enum class ScriptedOutcome { Pass, Fail, Drop };

// What the script makes of this call; a counted rule is used up by one. Raises rtl::Exception for a script
// line it cannot read.
ScriptedOutcome ConsumeScriptedOutcome(const std::string& root, const CallSite& site);

}  // namespace handreader
