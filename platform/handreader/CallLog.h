// The call log of the simulated readers, "calls.log" in the simulation folder: one line per library call,
//
//   <entry point> channel=<handle|-> reader=<address|-> [<name>=<value> ...] [waited] result=<n>
//
// with the call's scalar arguments (port index, baud, phone, address, repeat flag, lengths, time-outs,
// milliseconds) and the text of each rsiCOMPutBuffer, control characters written as \r, \n or \xNN. Record
// contents are never written: the setup record carries the reader's menu passwords. "waited" marks a call
// that let real time pass.
#pragma once

#include <string>
#include <string_view>

namespace handreader {

// A value with its control characters, backslashes and quotes escaped, in double quotes.
std::string QuotedText(std::string_view text);

// Appends one line (a line feed is added) with one write under an exclusive lock. Errors are ignored: a
// call log that cannot be written must not change what the reader answers.
void AppendCallLine(const std::string& root, const std::string& line);

}  // namespace handreader
