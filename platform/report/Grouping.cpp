#include "platform/report/Grouping.h"

#include <algorithm>
#include <numeric>

namespace report {

GroupedRows GroupRows(std::vector<Row> rows, const ReportDefinition& def, const std::vector<bool>& descending,
                      const RunValues& run) {
    const size_t groups = def.groups.size();
    const size_t n = rows.size();
    // Keys are evaluated once per row, into one array of `width` keys a row: group keys first, then
    // the record sort. Prepared once, as the sort compares each key many times. A key that is a field
    // points at the field's value in its record (the records live as long as the rows); others at their
    // value computed here, in an array that never grows past its first size.
    std::vector<const Expr*> exprs;
    for (const GroupSpec& g : def.groups) exprs.push_back(g.key.get());
    for (const SortSpec& s : def.sorts) exprs.push_back(s.key.get());
    const size_t width = exprs.size();
    const size_t computed =
        std::count_if(exprs.begin(), exprs.end(), [](const Expr* e) { return e->op != Expr::Op::Field; });
    std::vector<Value> keys;
    keys.reserve(n * computed);
    std::vector<OrderKey> orderKeys;
    orderKeys.reserve(n * width);
    EvalContext context;
    context.run = &run;
    const Value none;
    for (size_t i = 0; i < n; ++i) {
        context.row = &rows[i];
        for (const Expr* e : exprs) {
            if (e->op == Expr::Op::Field) {
                const Value* value = e->FieldValue(context);
                orderKeys.emplace_back(value ? *value : none);
            } else {
                keys.push_back(e->Evaluate(context));
                orderKeys.emplace_back(keys.back());
            }
        }
    }
    auto key = [&](size_t row, size_t k) -> const OrderKey& { return orderKeys[row * width + k]; };
    std::vector<bool> down;
    for (size_t g = 0; g < groups; ++g)
        down.push_back(g < descending.size() ? descending[g] : def.groups[g].descending);
    for (const SortSpec& s : def.sorts) down.push_back(s.descending);

    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (size_t k = 0; k < down.size(); ++k) {
            int c = Compare(key(a, k), key(b, k));
            if (c != 0) return down[k] ? c > 0 : c < 0;
        }
        return false;
    });

    GroupedRows result;
    result.rows.reserve(n);
    for (size_t i : order) result.rows.push_back(std::move(rows[i]));
    result.breakLevel.assign(n, static_cast<int>(groups) + 1);
    for (size_t i = 0; i < n; ++i) {
        if (i == 0) {
            result.breakLevel[i] = 1;
            continue;
        }
        for (size_t g = 0; g < groups; ++g)
            if (Compare(key(order[i], g), key(order[i - 1], g)) != 0) {
                result.breakLevel[i] = static_cast<int>(g) + 1;
                break;
            }
    }
    const size_t levels = groups + 1;
    result.levels = static_cast<int>(levels);
    result.ranges.assign(n * levels, {0, static_cast<int>(n)});
    for (size_t level = 1; level <= groups; ++level) {
        size_t begin = 0;
        for (size_t i = 1; i <= n; ++i) {
            if (i < n && result.breakLevel[i] > static_cast<int>(level)) continue;
            for (size_t j = begin; j < i; ++j)
                result.ranges[j * levels + level] = {static_cast<int>(begin), static_cast<int>(i)};
            begin = i;
        }
    }
    return result;
}

}  // namespace report
