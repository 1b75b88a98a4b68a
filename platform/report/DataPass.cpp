#include "platform/report/DataPass.h"

namespace report {

DataPass::DataPass(const ReportDefinition& def, const std::vector<std::vector<std::string>>& folders,
                   const RunValues& run, std::function<void()> poll)
    : def_(def), run_(run) {
    const size_t count = 1 + def.subreports.size();
    scopes_.resize(count);
    for (size_t s = 0; s < count; ++s) {
        Scope& scope = scopes_[s];
        scope.spec = s == 0 ? &def.main : &def.subreports[s - 1];
        scope.caches.resize(scope.spec->tables.size());
        for (size_t t = 0; t < scope.spec->tables.size(); ++t)
            scope.sources.push_back(
                std::make_unique<TableSource>(scope.spec->tables[t], folders.at(s).at(t), run, poll));
    }
}

DataPass::~DataPass() { Close(); }

void DataPass::Open() {
    for (Scope& scope : scopes_)
        for (auto& source : scope.sources) source->Open();
}

void DataPass::Close() {
    for (Scope& scope : scopes_)
        for (auto& source : scope.sources) source->Close();
}

RecordPtr DataPass::Summarise(const TableSpec& spec, const std::vector<RecordPtr>& rows) const {
    auto record = std::make_shared<Record>();
    EvalContext context;
    context.run = &run_;
    for (const SummaryValue& value : spec.values) {
        Accumulator accumulator(value.aggregate);
        for (const RecordPtr& row : rows) {
            context.self = row.get();
            if (value.expr)
                accumulator.Add(value.expr->Evaluate(context));
            else
                accumulator.AddRow();
        }
        record->values.push_back(accumulator.Result());
    }
    return record;
}

Row DataPass::Join(Scope& scope, RecordPtr driving, const EvalContext* parent) {
    const auto& tables = scope.spec->tables;
    Row row(tables.size());
    row[0] = std::move(driving);
    ReadSingles(scope);
    EvalContext context;
    context.run = &run_;
    context.row = &row;
    context.parent = parent;
    for (size_t t = 1; t < tables.size(); ++t) {
        const TableSpec& spec = tables[t];
        if (spec.role == TableRole::Single) {
            row[t] = scope.singles[t];
            continue;
        }
        std::vector<Value>& values = linkValues_;
        values.clear();
        for (const LinkTerm& link : spec.links) values.push_back(link.value->Evaluate(context));
        TableSource& source = *scope.sources[t];
        if (spec.role == TableRole::Lookup && !source.IndexedMatches()) {
            // The copy is itself a map from link values to rows.
            row[t] = source.FirstMatch(values);
            continue;
        }
        SetLinkKey(linkKey_, values);
        const std::string& key = linkKey_;
        auto& cache = scope.caches[t];
        if (auto it = cache.find(key); it != cache.end()) {
            row[t] = it->second;
            continue;
        }
        RecordPtr record;
        if (spec.role == TableRole::Lookup) {
            record = source.FirstMatch(values);
        } else {
            record = Summarise(spec, source.Matching(values, false));
        }
        cache.emplace(key, record);
        row[t] = std::move(record);
    }
    return row;
}

void DataPass::ReadSingles(Scope& scope) {
    if (scope.singlesRead) return;
    const auto& tables = scope.spec->tables;
    scope.singlesRead = true;
    scope.singles.resize(tables.size());
    for (size_t t = 1; t < tables.size(); ++t)
        if (tables[t].role == TableRole::Single) {
            std::vector<RecordPtr> rows = scope.sources[t]->SelectedRows();
            if (!rows.empty()) scope.singles[t] = rows.front();
        }
}

Row DataPass::SinglesRow() {
    Scope& scope = scopes_[0];
    ReadSingles(scope);
    Row row(scope.spec->tables.size());
    for (size_t t = 1; t < row.size(); ++t)
        if (scope.spec->tables[t].role == TableRole::Single) row[t] = scope.singles[t];
    return row;
}

std::vector<Row> DataPass::MainRows() {
    Scope& scope = scopes_[0];
    std::vector<RecordPtr> driving = scope.sources[0]->SelectedRows();
    for (size_t t = 1; t < scope.sources.size(); ++t)
        if (scope.spec->tables[t].role != TableRole::Single)
            scope.sources[t]->ExpectLookups(static_cast<int>(driving.size()));
    std::vector<Row> rows;
    rows.reserve(driving.size());
    for (RecordPtr& record : driving) rows.push_back(Join(scope, std::move(record), nullptr));
    return rows;
}

std::vector<Row> DataPass::SubreportRows(int sub, const EvalContext& mainContext) {
    Scope& scope = scopes_.at(sub + 1);
    const TableSpec& driving = scope.spec->tables[0];
    EvalContext linkContext;
    linkContext.run = &run_;
    linkContext.parent = &mainContext;
    std::vector<Value> fixed;
    for (const LinkTerm& link : driving.links) fixed.push_back(link.value->Evaluate(linkContext));
    std::vector<Row> rows;
    for (RecordPtr& record : scope.sources[0]->SelectedRows(fixed))
        rows.push_back(Join(scope, std::move(record), &mainContext));
    return rows;
}

}  // namespace report
