// The identifiers the filter library adds to the expression language: FIELD1 to FIELD10 (the current
// employee's user-defined fields), ASINTEGER(text) and ASDATE(text), both converted while the filter is
// parsed. Every other name is a text of one blank.
#pragma once

#include <string>

#include "selfilt/Parser.h"
#include "selfilt/UserFieldCache.h"

namespace selfilt {

// A date text read through a picture such as "mm/dd/yyyy" into a day number (days since 1 January 1600):
// only a text exactly as long as the picture is read, and another length gives the first day of
// currentYear/currentMonth; the runs mm, dd and yyyy of the picture give month, day and year (blanks inside
// a run ignored; a run of blanks only, or holding another non-digit, makes the date invalid); a year below
// 100 lies in the hundred years from epoch. An invalid date gives -1.
int32_t PictureDateToDayNumber(const std::string& picture, const std::string& text, int epoch, int currentYear,
                               int currentMonth);

class FieldResolver {
public:
    // The cache and the employee stay the caller's; currentYear and currentMonth are those ASDATE uses for a
    // text of another length.
    FieldResolver(const UserFieldCache& cache, std::string empNo, int currentYear, int currentMonth)
        : cache_(cache), empNo_(std::move(empNo)), currentYear_(currentYear), currentMonth_(currentMonth) {}

    // The IdentifierResolver: never null. ASINTEGER and ASDATE without exactly one parameter raise
    // EExpression "Invalid Parameters to %s"; ASINTEGER of a text that is no integer raises
    // rtl::EConvertError.
    ExpressionPtr operator()(const std::string& name, ParameterListPtr params) const;

private:
    const UserFieldCache& cache_;
    std::string empNo_;
    int currentYear_;
    int currentMonth_;
};

}  // namespace selfilt
