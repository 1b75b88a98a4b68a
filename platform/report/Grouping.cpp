#include "platform/report/Grouping.h"

#include <algorithm>
#include <numeric>

namespace report {

GroupedRows GroupRows(std::vector<Row> rows, const ReportDefinition& def, const std::vector<bool>& descending,
                      const RunValues& run) {
    const size_t groups = def.groups.size();
    const size_t n = rows.size();
    // Keys are evaluated once per row, into one array of `width` keys a row: group keys first, then
    // the record sort.
    const size_t width = groups + def.sorts.size();
    std::vector<Value> keys;
    keys.reserve(n * width);
    EvalContext context;
    context.run = &run;
    for (size_t i = 0; i < n; ++i) {
        context.row = &rows[i];
        for (const GroupSpec& g : def.groups) keys.push_back(g.key->Evaluate(context));
        for (const SortSpec& s : def.sorts) keys.push_back(s.key->Evaluate(context));
    }
    // Prepared once, as the sort compares each key many times.
    const std::vector<OrderKey> orderKeys(keys.begin(), keys.end());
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
