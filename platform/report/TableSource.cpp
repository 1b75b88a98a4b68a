#include "platform/report/TableSource.h"

#include <algorithm>
#include <cmath>

#include "platform/btrieve/KeyTypes.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/IndexName.h"
#include "platform/report/ECrpeError.h"
#include "platform/rtl/StringUtils.h"

namespace report {
namespace {

// The field's text without its trailing blanks (as rtl::TrimRight), trimmed in place rather than copied.
std::string TrimmedText(const db::TField& field) {
    std::string text = field.AsString();
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    return text;
}

Value FieldValue(const db::TField& field) {
    using db::TFieldType;
    switch (field.DataType()) {
        case TFieldType::ftString:
            return Value::Text(TrimmedText(field));
        case TFieldType::ftDate:
            return field.IsNull() ? Value() : Value::Date(field.AsDateTime());
        case TFieldType::ftTime:
            return Value::Time(field.AsDateTime());
        case TFieldType::ftBoolean:
            return Value::Bool(field.AsBoolean());
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
        case TFieldType::ftBCD:
            return Value::Number(field.AsFloat());
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftWord:
        case TFieldType::ftLargeint:
        case TFieldType::ftAutoInc:
            return Value::Number(static_cast<double>(field.AsLargeInt()));
        default:
            return Value::Text(TrimmedText(field));
    }
}

// A value as a key of an index: a text trimmed as texts compare.
db::Variant KeyValue(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Null:
            return db::Variant();
        case Value::Kind::Text:
            return db::Variant(rtl::Trim(value.AsText()));
        default: {
            double n = value.AsNumber();
            if (n == std::trunc(n) && std::fabs(n) < 9e15) return db::Variant(static_cast<long long>(n));
            return db::Variant(n);
        }
    }
}

bool IsTextField(const db::FieldDef& field) {
    return field.type == btrieve::kTypeString || field.type == btrieve::kTypeLString ||
           field.type == btrieve::kTypeZString;
}

// More keys than this and the last fixed fields are left out of the ranges (their rows are still tested).
constexpr size_t kMaxKeys = 256;

// The keys of the index `rank` under which the rows whose leading fields equal `values` are stored, in the
// index's order. Texts compare trimmed, and a text field may hold its text after blanks (" 30"): each count of
// blanks the field leaves room for is a key of its own, more blanks first where the segment ascends. The last
// values are left out while there would be more than kMaxKeys keys; none left gives no key.
std::vector<std::vector<db::Variant>> IndexKeys(const db::TableDef& def, int rank, const std::vector<Value>& values) {
    std::vector<std::vector<db::Variant>> choices;
    size_t count = 1;
    for (size_t s = 0; s < values.size(); ++s) {
        const db::SegmentDef& segment = def.indexes[rank].segments[s];
        const db::FieldDef& field = def.fields[segment.field];
        std::vector<db::Variant> variants;
        if (IsTextField(field) && !values[s].IsNull()) {
            const std::string text = rtl::Trim(values[s].AsText());
            const size_t room = text.empty() || text.size() >= field.size ? 0 : field.size - text.size();
            for (size_t blanks = room + 1; blanks-- > 0;) variants.emplace_back(std::string(blanks, ' ') + text);
            if (segment.flags & btrieve::kKeyDescending) std::reverse(variants.begin(), variants.end());
        } else {
            variants.push_back(KeyValue(values[s]));
        }
        if (count * variants.size() > kMaxKeys) break;
        count *= variants.size();
        choices.push_back(std::move(variants));
    }
    std::vector<std::vector<db::Variant>> keys;
    if (choices.empty()) return keys;
    std::vector<size_t> at(choices.size(), 0);
    for (;;) {
        std::vector<db::Variant>& key = keys.emplace_back();
        for (size_t s = 0; s < choices.size(); ++s) key.push_back(choices[s][at[s]]);
        size_t s = choices.size();
        while (s > 0 && ++at[s - 1] == choices[s - 1].size()) at[--s] = 0;
        if (s == 0) return keys;
    }
}

bool Constant(const Expr& e) {
    if (e.op == Expr::Op::Field || e.op == Expr::Op::Total) return false;
    if (e.op == Expr::Op::Special) return false;
    for (const ExprPtr& a : e.args)
        if (!Constant(*a)) return false;
    return true;
}

// The equality terms of an AND chain: raw field slot = constant expression.
void EqualityTerms(const Expr* e, std::vector<std::pair<int, const Expr*>>& terms) {
    if (!e || e->op != Expr::Op::Binary) return;
    if (e->name == "and") {
        EqualityTerms(e->args[0].get(), terms);
        EqualityTerms(e->args[1].get(), terms);
        return;
    }
    if (e->name != "=") return;
    const Expr* a = e->args[0].get();
    const Expr* b = e->args[1].get();
    if (a->op != Expr::Op::Field) std::swap(a, b);
    if (a->op == Expr::Op::Field && a->depth < 0 && Constant(*b)) terms.emplace_back(a->slot, b);
}

// Appends one value's part of a link key of the table's copy: its text trimmed as texts compare, and a separator.
void AppendLinkValue(std::string& key, const Value& v) {
    std::string own;
    key += TrimmedView(v.kind() == Value::Kind::Text ? v.TextRef() : (own = v.AsText()));
    key += '\x1f';
}

// Whether the link values of `a` come before those of `b` in the order of an index led by them: texts by
// their bytes as stored (" 50" before "50"), other values as they compare.
bool LinksBefore(const Record& a, const Record& b, const std::vector<LinkTerm>& links, const std::vector<int>& order) {
    for (int l : order) {
        const Value& x = a.values[links[l].slot];
        const Value& y = b.values[links[l].slot];
        const int c = x.kind() == Value::Kind::Text && y.kind() == Value::Kind::Text ? x.TextRef().compare(y.TextRef())
                                                                                     : Compare(x, y);
        if (c != 0) return c < 0;
    }
    return false;
}

}  // namespace

void SetLinkKey(std::string& key, const std::vector<Value>& values) {
    key.clear();
    for (const Value& v : values) AppendLinkValue(key, v);
}

TableSource::TableSource(const TableSpec& spec, std::string folder, const RunValues& run, std::function<void()> poll)
    : spec_(spec), folder_(std::move(folder)), run_(run), poll_(std::move(poll)) {
    shown_ = folder_.empty() ? spec_.name : folder_ + spec_.name;
    EqualityTerms(spec_.where.get(), constants_);
}

TableSource::~TableSource() { Close(); }

void TableSource::Raise(const std::string& what, const std::exception& error) const {
    throw ECrpeError(TCrpeErrorNumber::ceTable, what + " " + shown_ + ": " + error.what());
}

void TableSource::Open() {
    try {
        table_.SetDatabaseName(spec_.database);
        table_.SetTableName(shown_);
        table_.SetReadOnly(true);
        table_.Open();
    } catch (const db::EDatabaseError& error) {
        Raise("Cannot open table", error);
    }
    fields_.clear();
    for (const std::string& name : spec_.fields) {
        db::TField* field = table_.FindField(name);
        if (!field) throw ECrpeError(TCrpeErrorNumber::ceTable, "Table " + shown_ + " has no field '" + name + "'");
        fields_.push_back(field);
    }
    const db::TableDef& def = table_.Def();
    if (!spec_.index.empty()) {
        std::optional<int> number = db::ParseIndexNumber(spec_.index);
        rank_ = number ? def.FindIndex(*number) : -1;
        if (rank_ < 0)
            throw ECrpeError(TCrpeErrorNumber::ceTable, "Table " + shown_ + " has no index '" + spec_.index + "'");
    }
    // Lookups and summaries: an index whose leading fields are the link fields.
    if (spec_.role == TableRole::Lookup || spec_.role == TableRole::Summary) {
        const size_t n = spec_.links.size();
        for (size_t rank = 0; rank < def.indexes.size() && !linkIndex_; ++rank) {
            const db::IndexDef& index = def.indexes[rank];
            if (index.segments.size() < n) continue;
            std::vector<int> order;
            for (size_t s = 0; s < n; ++s) {
                const std::string& segmentField = def.fields[index.segments[s].field].name;
                for (size_t l = 0; l < n; ++l)
                    if (rtl::SameText(spec_.links[l].field, segmentField)) order.push_back(static_cast<int>(l));
            }
            if (order.size() == n) {
                linkIndex_ = true;
                linkOrder_ = order;
                rank_ = static_cast<int>(rank);
                physicalCopy_ = index.segments.size() == n && constants_.empty();
            }
        }
        if (linkIndex_) table_.SetIndexName(def.IndexName(rank_));
    }
}

void TableSource::Close() {
    try {
        table_.Close();
    } catch (const db::EDatabaseError&) {
        // A read-only table has nothing pending to lose; closing is best effort after a failure.
    }
}

Record TableSource::ReadRecord() {
    Record record;
    record.values.reserve(fields_.size());
    for (const db::TField* field : fields_) record.values.push_back(FieldValue(*field));
    return record;
}

bool TableSource::Selected(const Record& record) const {
    if (!spec_.where) return true;
    EvalContext context;
    context.run = &run_;
    context.self = &record;
    return spec_.where->Evaluate(context).AsBool();
}

std::vector<std::vector<db::Variant>> TableSource::PrepareRange(const std::vector<Value>& fixed) {
    const db::TableDef& def = table_.Def();
    // Slots with a known value: the link fields, then the selection's equality terms.
    std::vector<std::pair<int, Value>> known;
    for (size_t i = 0; i < fixed.size() && i < spec_.links.size(); ++i)
        known.emplace_back(spec_.links[i].slot, fixed[i]);
    EvalContext context;
    context.run = &run_;
    for (const auto& [slot, expr] : constants_) known.emplace_back(slot, expr->Evaluate(context));

    auto fixedPrefix = [&](int rank, std::vector<Value>* values) {
        int count = 0;
        for (const db::SegmentDef& segment : def.indexes[rank].segments) {
            const std::string& name = def.fields[segment.field].name;
            bool found = false;
            for (const auto& [slot, value] : known)
                if (rtl::SameText(spec_.fields[slot], name)) {
                    if (values) values->push_back(value);
                    found = true;
                    break;
                }
            if (!found) break;
            ++count;
        }
        return count;
    };
    int rank = table_.PhysicalOrder() ? -1 : rank_;
    if (rank < 0 && !def.indexes.empty() && !table_.PhysicalOrder()) {
        rank = 0;
        int best = fixedPrefix(0, nullptr);
        for (int r = 1; r < static_cast<int>(def.indexes.size()); ++r)
            if (int c = fixedPrefix(r, nullptr); c > best) best = c, rank = r;
    }
    std::vector<std::vector<db::Variant>> keys;
    try {
        if (rank >= 0) {
            table_.SetIndexName(def.IndexName(rank));
            std::vector<Value> values;
            fixedPrefix(rank, &values);
            keys = IndexKeys(def, rank, values);
            if (keys.empty()) table_.CancelRange();
        }
    } catch (const db::EDatabaseError& error) {
        Raise("Cannot read table", error);
    }
    return keys;
}

std::vector<RecordPtr> TableSource::SelectedRows(const std::vector<Value>& fixed) {
    std::vector<RecordPtr> rows;
    const std::vector<std::vector<db::Variant>> keys = PrepareRange(fixed);
    try {
        // One walk of each key's range in turn, or of the whole table without one.
        for (size_t k = 0; k < std::max<size_t>(keys.size(), 1); ++k) {
            if (!keys.empty()) table_.SetRange(keys[k], keys[k]);
            for (table_.First(); !table_.Eof(); table_.Next()) {
                poll_();
                Record record = ReadRecord();
                bool linked = true;
                for (size_t i = 0; i < fixed.size() && i < spec_.links.size() && linked; ++i)
                    linked = Compare(record.values[spec_.links[i].slot], fixed[i]) == 0;
                if (linked && Selected(record)) rows.push_back(kept_.Keep(std::move(record)));
                if (spec_.role == TableRole::Single && !rows.empty()) return rows;
            }
        }
    } catch (const db::EDatabaseError& error) {
        Raise("Cannot read table", error);
    }
    return rows;
}

void TableSource::MakeCopy() {
    if (copied_) return;
    copied_ = true;
    if (physicalCopy_) {
        // Reads the table's pages alone, not those of the index as well.
        try {
            table_.SetPhysicalOrder(true);
        } catch (const db::EDatabaseError& error) {
            Raise("Cannot read table", error);
        }
    }
    copyRows_ = SelectedRows();
    const int n = static_cast<int>(copyRows_.size());
    copyNext_.assign(n, -1);
    copyFirst_.Reserve(n);
    copyLead_.resize(n);
    std::vector<int> last(n, -1);  // per first row of a key: the last row so far
    for (int i = 0; i < n; ++i) {
        key_.clear();
        for (const LinkTerm& link : spec_.links) AppendLinkValue(key_, copyRows_[i]->values[link.slot]);
        const int first = copyFirst_.Insert(key_, i);
        if (first == i) {
            copyLead_[i] = i;
        } else {
            copyNext_[last[first]] = i;
            // Read in physical order, the rows of one trimmed key need not stand in the link index's order
            // (" 50" written after "50"): the lookup's row is the one that comes first there.
            if (physicalCopy_ && LinksBefore(*copyRows_[i], *copyRows_[copyLead_[first]], spec_.links, linkOrder_))
                copyLead_[first] = i;
        }
        last[first] = i;
    }
}

int TableSource::CopyFirst(const std::vector<Value>& values) {
    MakeCopy();
    SetLinkKey(key_, values);
    return copyFirst_.Find(key_);
}

RecordPtr TableSource::FirstMatch(const std::vector<Value>& values) {
    const std::vector<RecordPtr> rows = Matching(values, true);
    return rows.empty() ? nullptr : rows.front();
}

void TableSource::ExpectLookups(int count) {
    if (!linkIndex_ || copied_) return;
    int rows = 0;
    try {
        rows = table_.RecordCount();
    } catch (const db::EDatabaseError& error) {
        Raise("Cannot read table", error);
    }
    if (static_cast<int64_t>(count) * 2 >= rows) linkIndex_ = false;
}

std::vector<RecordPtr> TableSource::Matching(const std::vector<Value>& values, bool first) {
    std::vector<RecordPtr> rows;
    if (!linkIndex_) {
        const int head = CopyFirst(values);
        if (head >= 0 && first) rows.push_back(copyRows_[copyLead_[head]]);
        if (first) return rows;
        for (int i = head; i >= 0; i = copyNext_[i]) rows.push_back(copyRows_[i]);
        return rows;
    }
    std::vector<Value> ordered;
    for (int l : linkOrder_) ordered.push_back(values[l]);
    try {
        for (const std::vector<db::Variant>& key : IndexKeys(table_.Def(), rank_, ordered)) {
            table_.SetRange(key, key);
            for (table_.First(); !table_.Eof(); table_.Next()) {
                poll_();
                Record record = ReadRecord();
                bool linked = true;
                for (size_t l = 0; l < values.size() && linked; ++l)
                    linked = Compare(record.values[spec_.links[l].slot], values[l]) == 0;
                if (!linked || !Selected(record)) continue;
                // A summary's rows live only until they are summed; a lookup's match is kept with the rows.
                if (first) return {kept_.Keep(std::move(record))};
                rows.push_back(std::make_shared<const Record>(std::move(record)));
            }
        }
    } catch (const db::EDatabaseError& error) {
        Raise("Cannot read table", error);
    }
    return rows;
}

}  // namespace report
