// The printed band instances of a run, in print order: report header, group headers, details (each
// followed by the subreport instances printed in its band), group footers, report footer. Each
// instance keeps its band, its nesting, its items' texts and the context it was evaluated in, so that
// the layout can evaluate page numbers and the page header and footer of every page. Page bands are
// not in the sequence; the layout prints them per page.
//
// The text dump has one line per instance: two blanks per nesting level, the band's label
// ("GroupHeader1", "Detail", "<Subreport>.Detail"), " [new page]" when a group starts a new page
// there, then ": " and the texts of its text and field items joined by " | ".
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/report/Grouping.h"
#include "platform/report/ReportDefinition.h"

namespace report {

class DataPass;

// What an instance was evaluated in; it and the rows it points at live as long as the sequence.
struct InstanceContext {
    EvalContext context;
    TotalsFrame totals;
    std::pair<int, int> instanceRange;  // a subreport instance's rows (its frame's one level)
    std::shared_ptr<const InstanceContext> parent;
};

struct BandInstance {
    int scope = 0;  // 0: the main report; s: subreport s - 1
    int band = 0;   // index in the scope's bands
    int depth = 0;  // nesting: open groups of the main report, plus one inside a subreport
    bool newPageBefore = false;
    // Main report: the sequence index of the current header instance of each group level (from the
    // outermost), -1 where it was not printed or the group is not open. Kept by the sequence, which
    // shares one array among the instances between two changes.
    std::span<const int> openHeaders;
    // Inside a subreport: the sequence index of its instance's report header, -1 where none printed.
    int subreportHeader = -1;
    std::vector<std::string> texts;  // per item of the band; "" for lines and boxes
    bool usesPage = false;           // a text depends on the page number or count
    std::shared_ptr<const InstanceContext> context;
};

class BandSequence {
public:
    BandSequence(std::shared_ptr<const ReportDefinition> def, RunValues run);
    BandSequence(const BandSequence&) = delete;
    BandSequence& operator=(const BandSequence&) = delete;

    const ReportDefinition& Definition() const { return *def_; }
    const std::vector<BandInstance>& Instances() const { return instances_; }
    const Band& BandOf(const BandInstance& instance) const;
    // Whether the header of group level `group` (1-based) prints again on continuation pages.
    bool RepeatHeader(int group) const {
        return group >= 1 && group <= static_cast<int>(repeat_.size()) && repeat_[group - 1];
    }
    std::string Label(const BandInstance& instance) const;
    std::string Dump() const;

    // The instance's texts evaluated again with the page number and count (the stored texts hold
    // placeholders for them).
    std::vector<std::string> Texts(const BandInstance& instance, int page, int pages) const;
    // The raw values of the instance's text and field items, in the band's item order (lines and boxes
    // left out); texts of text items as text values. Evaluated without a page.
    std::vector<Value> Values(const BandInstance& instance) const;
    // The page header or footer for a page whose first (header) or last (footer) instance is `at`
    // (null for an empty report); nothing when the report has no such band or its condition is false.
    std::optional<BandInstance> PageBand(BandKind kind, const BandInstance* at, int page, int pages) const;

    // Builds the sequence of a run from its grouped rows, reading the subreports' rows through `pass`.
    void Build(GroupedRows rows, DataPass& pass, const std::vector<bool>& repeatHeaders);

private:
    struct SubreportRows;
    std::optional<BandInstance> Evaluate(int scope, int band, std::shared_ptr<const InstanceContext> context, int page,
                                         int pages) const;
    std::shared_ptr<InstanceContext> MainContext(int row, int level) const;
    void FillMainContext(InstanceContext& context, int row, int level) const;
    // A context kept in the sequence's store, which allocates them in blocks, not one by one.
    std::shared_ptr<InstanceContext> NewContext();
    // How many main-report instances a run of the grouped rows prints at most.
    size_t ExpectedInstances() const;
    int Emit(int scope, int band, std::shared_ptr<const InstanceContext> context, int depth, DataPass& pass);
    void EmitSubreports(const Band& band, std::shared_ptr<const InstanceContext> context, int depth, DataPass& pass);
    std::string Text(const Item& item, const EvalContext& context, int bandLine) const;

    std::shared_ptr<const ReportDefinition> def_;
    RunValues run_;
    GroupedRows main_;
    std::deque<std::vector<Row>> subRows_;  // rows of every subreport instance (stable addresses)
    Row emptyRow_;
    std::vector<std::pair<int, int>> noRows_;  // the ranges of an empty report
    mutable std::map<std::tuple<const void*, const void*, int, int>, Value> cache_;
    // The contexts of the instances built, in blocks that never grow (stable addresses).
    static constexpr size_t kContextsPerBlock = 1024;
    std::vector<std::vector<InstanceContext>> contexts_;
    std::vector<bool> repeat_;
    std::vector<std::vector<bool>> usesPage_;  // per scope and band: a text of the band depends on the page
    std::vector<BandInstance> instances_;
    // Sets the header instance of group level `level` (0-based) open now.
    void SetOpenHeader(int level, int index);

    std::vector<int> openHeaders_;
    bool headersChanged_ = true;             // openHeaders_ differs from the last array kept
    std::deque<std::vector<int>> headerSets_;  // the arrays the instances' openHeaders view
    std::vector<int> noHeaders_;              // every level closed (page bands)
    int subreportHeader_ = -1;
    bool pendingNewPage_ = false;
};

}  // namespace report
