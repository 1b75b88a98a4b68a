// The engine's one error class: a number of our own that says what kind of thing failed, and a text
// that names it (a definition's file, line and reason; a table's path and the data-access layer's
// "Btrieve Status %d - %s" text; a parameter's name).
#pragma once

#include <string>

#include "platform/rtl/Exception.h"

namespace report {

enum class TCrpeErrorNumber {
    ceNoReport = 501,    // Execute without a report file name, or a subreport that does not exist
    ceDefinition = 502,  // the definition file is missing, unreadable or wrong
    ceTable = 503,       // a table cannot be opened or read, or lacks a field the report reads
    ceParameter = 504,   // a parameter without a value, or with a value of the wrong kind
    ceEvaluation = 505,  // an expression failed while the report ran
    ceOutput = 506,      // the laid-out report could not be shown, printed or exported
};

class ECrpeError : public rtl::Exception {
public:
    ECrpeError(TCrpeErrorNumber number, const std::string& text) : rtl::Exception(text), number_(number) {}
    TCrpeErrorNumber Number() const { return number_; }

private:
    TCrpeErrorNumber number_;
};

}  // namespace report
