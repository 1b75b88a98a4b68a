// Helpers shared by the library's source files: quoted filter values and the open-filter-walk steps that
// every routine repeats. Internal to the library.
#pragma once

#include <cmath>
#include <string>

#include "accruals/engine/AcrlCalendar.h"
#include "platform/db/FilterQuote.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"

namespace accruals::detail {

// A value between quotes, a quote inside doubled.
inline std::string Q(const std::string& value) { return db::QuoteFilterValue(value); }
// A date between quotes, as filter texts write dates.
inline std::string QD(TDateTime date) { return db::QuoteFilterValue(DateToText(date)); }

inline double WholeDay(TDateTime date) { return std::floor(date); }

inline void OpenIfClosed(db::TtbTable& table) {
    if (!table.Active()) table.Open();
}

// Sets the filter text, turns filtering on and stands on the first row.
inline void FilterOn(db::TtbTable& table, const std::string& text) {
    OpenIfClosed(table);
    table.SetFilter(text);
    table.SetFiltered(true);
    table.First();
}

inline std::string Str(const db::TtbTable& table, const char* field) { return table.FieldByName(field)->AsString(); }

// Puts a remembered filter text back when the routine ends, also when it raises.
class FilterRestore {
public:
    explicit FilterRestore(db::TtbTable& table) : table_(table), text_(table.Filter()) {}
    ~FilterRestore() {
        try {
            table_.SetFilter(text_);
        } catch (...) {
            // The text parsed when it was set; a destructor cannot report.
        }
    }
    FilterRestore(const FilterRestore&) = delete;
    FilterRestore& operator=(const FilterRestore&) = delete;

private:
    db::TtbTable& table_;
    std::string text_;
};

// Text to number as the history fields are read back; an empty text reads 0.
double HoursFromText(const std::string& text);

// month/day without leading zeros.
std::string MonthDayText(TDateTime date);

}  // namespace accruals::detail
