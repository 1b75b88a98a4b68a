// A Kronos clock's transaction report turned into punch records: the response blocks joined and cut into
// lines, each line checked and dispatched by its letter, and the records of forms A (punch), B (department
// transfer), E (punch with a second date-time) and I (hours entry) built in the punch-record layout.
//
// Date-times are whole days and minutes: the reference day (set by the "Z" line, days since 1 January 1985
// plus the day base) plus the line's minutes, a minute count of a day or more carrying into the following
// days; so every minute the clock reports is written as itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace poller::kronos {

struct TReportContext {
    int termType = 2;            // the location's terminal type: record type "06" for 2, "07" for 3
    bool accessControl = false;  // terminal usage 0: codes are marked with "5"
};

// The state of one terminal's report: the reference day stays from one terminal to the next in a driver.
struct TReportState {
    int referenceDay = 0;  // day number from 30 December 1899; 0 until a "Z" line
    int transactionCount = 0;
};

// The lines of the response entries (each a framed block: its first four and last three characters are
// dropped). False when the text after the last line feed does not begin with SUB; it is the last line.
bool SplitReportLines(const std::vector<std::string>& entries, std::vector<std::string>& lines,
                      const std::function<void(int entry)>& progress = {});

// One line: a record of forms A, B, E and I appended to records; false for a line that fails.
bool DispatchLine(const std::string& line, const TReportContext& context, TReportState& state,
                  std::vector<std::string>& records);

}  // namespace poller::kronos
