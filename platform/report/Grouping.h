// Groups and record sort of the main report: rows ordered by the group keys (each group in its
// direction) and then by the record sort, equal rows keeping the table's order; and for each row the
// range of rows of its group at every level, over which the totals of group bands are taken.
#pragma once

#include <utility>
#include <vector>

#include "platform/report/ReportDefinition.h"

namespace report {

struct GroupedRows {
    std::vector<Row> rows;
    // breakLevel[i]: the outermost group level (1-based) that starts a new group at row i; groups + 1
    // when row i continues every group of row i - 1. Row 0 starts every level (1).
    std::vector<int> breakLevel;
    // Ranges(i)[level]: [begin, end) of the rows that share row i's group at that level; level 0 is
    // the whole report. Kept in one array of `levels` entries a row, so that grouping allocates
    // nothing per row.
    int levels = 1;
    std::vector<std::pair<int, int>> ranges;
    const std::pair<int, int>* Ranges(size_t row) const { return ranges.data() + row * levels; }
};

// `descending[g]` overrides the definition's direction of group g.
GroupedRows GroupRows(std::vector<Row> rows, const ReportDefinition& def, const std::vector<bool>& descending,
                      const RunValues& run);

}  // namespace report
