// The data pass of a run: opens every table of the main report and its subreports, reads the driving
// rows and joins to each the tables after it (single-row tables once per run, lookups and summaries by
// their link values, each distinct link looked up once), and closes every table at the end. Rows come
// in the driving table's index order; grouping and sorting are the caller's.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/report/ReportDefinition.h"
#include "platform/report/TableSource.h"

namespace report {

class DataPass {
public:
    // `folders[s][t]`: the Path of table t of scope s (0 the main report, 1.. the subreports).
    // `poll` is called for every row read and may raise to stop the run.
    DataPass(const ReportDefinition& def, const std::vector<std::vector<std::string>>& folders, const RunValues& run,
             std::function<void()> poll);
    ~DataPass();
    DataPass(const DataPass&) = delete;
    DataPass& operator=(const DataPass&) = delete;

    // Opens every table; raises ECrpeError (ceTable) naming the first that fails.
    void Open();
    void Close();

    std::vector<Row> MainRows();
    // A main-report row without driving row: only the single tables filled, which are the same for every
    // row. Bands printed without a row of the driving table (the page header of a report with no rows)
    // read it.
    Row SinglesRow();
    // The rows of subreport `sub` (0-based) for the main report's row in `mainContext`.
    std::vector<Row> SubreportRows(int sub, const EvalContext& mainContext);

private:
    struct Scope {
        const ReportScope* spec = nullptr;
        std::vector<std::unique_ptr<TableSource>> sources;
        std::vector<RecordPtr> singles;
        bool singlesRead = false;
        std::vector<std::unordered_map<std::string, RecordPtr>> caches;  // per table: link key -> record
    };

    Row Join(Scope& scope, RecordPtr driving, const EvalContext* parent);
    void ReadSingles(Scope& scope);
    RecordPtr Summarise(const TableSpec& spec, const std::vector<RecordPtr>& rows) const;

    const ReportDefinition& def_;
    const RunValues& run_;
    std::vector<Scope> scopes_;
    std::vector<Value> linkValues_;  // buffers of Join, reused row after row
    std::string linkKey_;
};

}  // namespace report
