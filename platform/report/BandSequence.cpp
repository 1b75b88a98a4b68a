#include "platform/report/BandSequence.h"

#include <algorithm>
#include <stdexcept>

#include "platform/report/DataPass.h"
#include "platform/report/ECrpeError.h"

namespace report {
namespace {

const char* KindLabel(BandKind kind) {
    switch (kind) {
        case BandKind::ReportHeader:
            return "ReportHeader";
        case BandKind::PageHeader:
            return "PageHeader";
        case BandKind::GroupHeader:
            return "GroupHeader";
        case BandKind::Detail:
            return "Detail";
        case BandKind::GroupFooter:
            return "GroupFooter";
        case BandKind::PageFooter:
            return "PageFooter";
        case BandKind::ReportFooter:
            return "ReportFooter";
    }
    return "";
}

}  // namespace

BandSequence::BandSequence(std::shared_ptr<const ReportDefinition> def, RunValues run)
    : def_(std::move(def)), run_(std::move(run)) {
    emptyRow_.resize(def_->main.tables.size());
    noHeaders_.assign(def_->groups.size(), -1);
    for (size_t scope = 0; scope <= def_->subreports.size(); ++scope) {
        const ReportScope& report = scope == 0 ? def_->main : def_->subreports[scope - 1];
        std::vector<bool>& bands = usesPage_.emplace_back();
        for (const Band& band : report.bands)
            bands.push_back(std::any_of(band.items.begin(), band.items.end(),
                                        [](const Item& item) { return item.expr && item.expr->UsesPage(); }));
    }
    noRows_.assign(def_->groups.size() + 1, {0, 0});
}

const Band& BandSequence::BandOf(const BandInstance& instance) const {
    const ReportScope& scope = instance.scope == 0 ? def_->main : def_->subreports[instance.scope - 1];
    return scope.bands[instance.band];
}

std::string BandSequence::Label(const BandInstance& instance) const {
    const Band& band = BandOf(instance);
    std::string label = KindLabel(band.kind);
    if (band.group > 0) label += std::to_string(band.group);
    if (instance.scope > 0) label = def_->subreports[instance.scope - 1].name + "." + label;
    return label;
}

std::string BandSequence::Dump() const {
    std::string out;
    for (const BandInstance& instance : instances_) {
        const Band& band = BandOf(instance);
        out += std::string(2 * instance.depth, ' ') + Label(instance);
        if (instance.newPageBefore) out += " [new page]";
        out += ':';
        bool first = true;
        for (size_t i = 0; i < band.items.size(); ++i) {
            const Item::Type type = band.items[i].type;
            if (type != Item::Type::Text && type != Item::Type::Field) continue;
            out += first ? " " : " | ";
            out += instance.texts[i];
            first = false;
        }
        out += '\n';
    }
    return out;
}

std::string BandSequence::Text(const Item& item, const EvalContext& context, int bandLine) const {
    if (item.type == Item::Type::Text) return item.text;
    if (item.type != Item::Type::Field) return {};
    try {
        // A field prints from its record, not from a copy of its value.
        if (item.expr->op == Expr::Op::Field)
            if (const Value* value = item.expr->FieldValue(context)) return value->Format(item.format);
        return item.expr->Evaluate(context).Format(item.format);
    } catch (const ECrpeError&) {
        throw;
    } catch (const std::exception& error) {
        throw ECrpeError(TCrpeErrorNumber::ceEvaluation,
                         def_->file + ", line " + std::to_string(bandLine) + ": " + error.what());
    }
}

std::optional<BandInstance> BandSequence::Evaluate(int scope, int bandIndex,
                                                   std::shared_ptr<const InstanceContext> context, int page,
                                                   int pages) const {
    const ReportScope& report = scope == 0 ? def_->main : def_->subreports[scope - 1];
    const Band& band = report.bands[bandIndex];
    EvalContext evalContext = context->context;
    evalContext.page = page;
    evalContext.pages = pages;
    if (band.when) {
        bool print = false;
        try {
            print = band.when->Evaluate(evalContext).AsBool();
        } catch (const std::exception& error) {
            throw ECrpeError(TCrpeErrorNumber::ceEvaluation,
                             def_->file + ", line " + std::to_string(band.line) + ": " + error.what());
        }
        if (!print) return std::nullopt;
    }
    BandInstance instance;
    instance.scope = scope;
    instance.band = bandIndex;
    instance.texts.reserve(band.items.size());
    for (const Item& item : band.items) instance.texts.push_back(Text(item, evalContext, band.line));
    instance.usesPage = usesPage_[scope][bandIndex];
    instance.context = std::move(context);
    return instance;
}

std::vector<std::string> BandSequence::Texts(const BandInstance& instance, int page, int pages) const {
    if (!instance.usesPage) return instance.texts;
    const Band& band = BandOf(instance);
    EvalContext context = instance.context->context;
    context.page = page;
    context.pages = pages;
    std::vector<std::string> texts;
    for (const Item& item : band.items) texts.push_back(Text(item, context, band.line));
    return texts;
}

std::vector<Value> BandSequence::Values(const BandInstance& instance) const {
    const Band& band = BandOf(instance);
    std::vector<Value> values;
    for (const Item& item : band.items) {
        if (item.type == Item::Type::Text) {
            values.push_back(Value::Text(item.text));
        } else if (item.type == Item::Type::Field) {
            try {
                values.push_back(item.expr->Evaluate(instance.context->context));
            } catch (const ECrpeError&) {
                throw;
            } catch (const std::exception& error) {
                throw ECrpeError(TCrpeErrorNumber::ceEvaluation,
                                 def_->file + ", line " + std::to_string(band.line) + ": " + error.what());
            }
        }
    }
    return values;
}

std::optional<BandInstance> BandSequence::PageBand(BandKind kind, const BandInstance* at, int page, int pages) const {
    for (size_t b = 0; b < def_->main.bands.size(); ++b) {
        if (def_->main.bands[b].kind != kind) continue;
        std::shared_ptr<const InstanceContext> context;
        if (at) {
            context = at->context;
            while (context->parent) context = context->parent;
        } else {
            context = MainContext(-1, 0);
        }
        std::optional<BandInstance> instance = Evaluate(0, static_cast<int>(b), context, page, pages);
        if (instance) instance->openHeaders = noHeaders_;
        return instance;
    }
    return std::nullopt;
}

std::shared_ptr<InstanceContext> BandSequence::NewContext() {
    // Not owning: the instances that point at it live in the sequence, as do the rows it points at.
    if (contexts_.empty() || contexts_.back().size() == contexts_.back().capacity()) {
        contexts_.emplace_back();
        contexts_.back().reserve(kContextsPerBlock);
    }
    return std::shared_ptr<InstanceContext>(std::shared_ptr<void>(), &contexts_.back().emplace_back());
}

void BandSequence::FillMainContext(InstanceContext& context, int row, int level) const {
    context.context.run = &run_;
    context.context.row = row >= 0 ? &main_.rows[row] : &emptyRow_;
    context.totals.rows = &main_.rows;
    context.totals.ranges = row >= 0 ? main_.Ranges(row) : noRows_.data();
    context.totals.levels = row >= 0 ? main_.levels : static_cast<int>(noRows_.size());
    context.totals.defaultLevel = level;
    context.totals.cache = &cache_;
    context.context.totals = &context.totals;
}

std::shared_ptr<InstanceContext> BandSequence::MainContext(int row, int level) const {
    auto context = std::make_shared<InstanceContext>();
    FillMainContext(*context, row, level);
    return context;
}

void BandSequence::SetOpenHeader(int level, int index) {
    if (openHeaders_[level] == index) return;
    openHeaders_[level] = index;
    headersChanged_ = true;
}

int BandSequence::Emit(int scope, int band, std::shared_ptr<const InstanceContext> context, int depth, DataPass& pass) {
    std::optional<BandInstance> instance = Evaluate(scope, band, context, 0, 0);
    if (!instance) return -1;
    instance->depth = depth;
    instance->newPageBefore = pendingNewPage_;
    pendingNewPage_ = false;
    if (headersChanged_) {
        headerSets_.push_back(openHeaders_);
        headersChanged_ = false;
    }
    instance->openHeaders = headerSets_.back();
    instance->subreportHeader = subreportHeader_;
    instances_.push_back(std::move(*instance));
    const int index = static_cast<int>(instances_.size()) - 1;
    const ReportScope& report = scope == 0 ? def_->main : def_->subreports[scope - 1];
    // The subreports printed in a group's header go on in that group: its header is open for them.
    const Band& emitted = report.bands[band];
    if (scope == 0 && emitted.kind == BandKind::GroupHeader && openHeaders_[emitted.group - 1] < 0)
        SetOpenHeader(emitted.group - 1, index);
    EmitSubreports(emitted, context, depth, pass);
    return index;
}

void BandSequence::EmitSubreports(const Band& band, std::shared_ptr<const InstanceContext> context, int depth,
                                  DataPass& pass) {
    for (int sub : band.subreports) {
        std::vector<Row> rows = pass.SubreportRows(sub, context->context);
        if (rows.empty()) continue;
        subRows_.push_back(std::move(rows));
        const std::vector<Row>& subRows = subRows_.back();
        const ReportScope& report = def_->subreports[sub];
        const int n = static_cast<int>(subRows.size());
        auto subContext = [&](int row) {
            std::shared_ptr<InstanceContext> c = NewContext();
            c->parent = context;
            c->context.run = &run_;
            c->context.row = &subRows[row];
            c->context.parent = &context->context;
            c->totals.rows = &subRows;
            c->instanceRange = {0, n};
            c->totals.ranges = &c->instanceRange;
            c->totals.levels = 1;
            c->totals.cache = &cache_;
            c->context.totals = &c->totals;
            return c;
        };
        auto emitKind = [&](BandKind kind, int row) {
            for (size_t b = 0; b < report.bands.size(); ++b)
                if (report.bands[b].kind == kind) {
                    const int index = Emit(sub + 1, static_cast<int>(b), subContext(row), depth + 1, pass);
                    if (kind == BandKind::ReportHeader && index >= 0 && subreportHeader_ < 0) subreportHeader_ = index;
                }
        };
        subreportHeader_ = -1;
        emitKind(BandKind::ReportHeader, 0);
        for (int row = 0; row < n; ++row) emitKind(BandKind::Detail, row);
        emitKind(BandKind::ReportFooter, n - 1);
        subreportHeader_ = -1;
    }
}

size_t BandSequence::ExpectedInstances() const {
    // Every band of the main report once per row it prints at: details at every row, a group's header
    // and footer once per group; subreports come on top.
    const int groups = static_cast<int>(def_->groups.size());
    std::vector<size_t> perGroup(groups + 2, 0);  // bands a group of that level prints
    size_t perRow = 0, once = 0;
    for (const Band& band : def_->main.bands) {
        if (band.kind == BandKind::Detail) ++perRow;
        if (band.kind == BandKind::ReportHeader || band.kind == BandKind::ReportFooter) ++once;
        if ((band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter) && band.group >= 1 &&
            band.group <= groups)
            ++perGroup[band.group];
    }
    size_t count = once + perRow * main_.rows.size();
    for (int level : main_.breakLevel)
        for (int g = level; g <= groups; ++g) count += perGroup[g];
    return count;
}

void BandSequence::Build(GroupedRows rows, DataPass& pass, const std::vector<bool>& repeatHeaders) {
    main_ = std::move(rows);
    repeat_ = repeatHeaders;
    emptyRow_ = pass.SinglesRow();
    const int groups = static_cast<int>(def_->groups.size());
    const int n = static_cast<int>(main_.rows.size());
    openHeaders_.assign(groups, -1);
    headersChanged_ = true;
    const auto& bands = def_->main.bands;
    auto emitKind = [&](BandKind kind, int group, int row, int level, int depth) {
        int last = -1;
        for (size_t b = 0; b < bands.size(); ++b)
            if (bands[b].kind == kind && bands[b].group == group) {
                std::shared_ptr<InstanceContext> context = NewContext();
                FillMainContext(*context, row, level);
                int index = Emit(0, static_cast<int>(b), std::move(context), depth, pass);
                if (index >= 0 && last < 0) last = index;
            }
        return last;
    };

    instances_.reserve(instances_.size() + ExpectedInstances());
    emitKind(BandKind::ReportHeader, 0, n > 0 ? 0 : -1, 0, 0);
    for (int i = 0; i < n; ++i) {
        const int breakLevel = main_.breakLevel[i];
        if (i > 0)
            for (int level = groups; level >= breakLevel; --level) {
                emitKind(BandKind::GroupFooter, level, i - 1, level, level - 1);
                SetOpenHeader(level - 1, -1);
            }
        for (int level = breakLevel; level <= groups; ++level) {
            const GroupSpec& group = def_->groups[level - 1];
            // A new page comes between groups: the report's first group starts where the report does.
            if (group.newPage && i > 0) {
                bool newPage = true;
                if (group.newPageWhen) {
                    EvalContext context;
                    context.run = &run_;
                    context.row = &main_.rows[i];
                    newPage = group.newPageWhen->Evaluate(context).AsBool();
                }
                if (newPage) pendingNewPage_ = true;
            }
            SetOpenHeader(level - 1, emitKind(BandKind::GroupHeader, level, i, level, level - 1));
        }
        emitKind(BandKind::Detail, 0, i, groups, groups);
    }
    if (n > 0)
        for (int level = groups; level >= 1; --level) {
            emitKind(BandKind::GroupFooter, level, n - 1, level, level - 1);
            SetOpenHeader(level - 1, -1);
        }
    emitKind(BandKind::ReportFooter, 0, n > 0 ? n - 1 : -1, 0, 0);
}

}  // namespace report
