// The CMI driver's rules that need no line: a transaction message turned into a punch record, the commands
// as they go to the terminal, the validation widths an application file declares and the names of
// application files the driver reads.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace poller::cmi {

// A punch message ("?P", type in positions 3-5, badge from position 8 up to the first RS, fields of RS, a
// two-character tag and a value; the date-time after the first US) as a 66-character punch record of the
// terminal type's record type. No value is read beyond its field: positions a value does not reach, and
// values the message does not send, stay blank; the record holds printable characters only. nullopt for a message
// shorter than 7 characters or a punch type other than 1 to 6 and 50. accessRow says whether the record is also an
// access-control swipe: punch type 50 at a terminal of usage 0 (access control), whose codes begin with "5".
std::optional<std::string> PunchRecord(const std::string& message, int termType, int termUsage, bool& accessRow);

// Why a punch message ("?P") cannot be a punch whatever its type: "BADGE IS NOT DIGITS" when its badge is
// missing or holds anything but digits, "DATE-TIME IS NOT DIGITS" when its date-time (after the first US)
// does. A frame's check is a 6-bit XOR, so line noise passes it now and then. nullopt for every other message.
std::optional<std::string> RefusedPunch(const std::string& message);

// A command as it goes to the terminal: "8C050" with 16 blanks in positions 6-21 gets the company name cut
// or padded to 16 there; "T" becomes "T00" and the terminal's time as yymmddhhnnss. nullopt when the first
// character is none of "0" to "9", "B", "D", "L", "O", "S", "T".
std::optional<std::string> TerminalCommand(const std::string& command, const std::string& companyName,
                                           rtl::TDateTime terminalTime);

// The workstation's time moved by a location's time-zone offset (subtracted for a negative zone).
rtl::TDateTime ZoneTime(rtl::TDateTime now, double offset, bool negative);

// The validation tables' key widths, in the order jobs, departments, cost centers, pay codes, supervisors,
// employees.
enum TValidationTable { vtJobs, vtDepartments, vtCostCenters, vtPayCodes, vtSupervisors, vtEmployees };
using TValidationWidths = std::array<int, 6>;

// The widths the "9B" records of the lines declare (table number in positions 3-4, width in 10-11); -1 for a
// table without a record, or whose width is no number. A later record of a table replaces an earlier one.
TValidationWidths ValidationWidths(const std::vector<std::string>& lines);

// Whether an application name names a file of the program folder itself: not empty, no folder part, no
// drive, not "." or "..".
bool IsBareFileName(const std::string& name);

// "S05" status lines: a line beginning "AS05" whose fifth character is not RS is a failure; the text of the
// first such line up to its first RS, or nullopt when every line passes.
std::optional<std::string> FailedStatus(const std::vector<std::string>& statusLines);

}  // namespace poller::cmi
