/*
 * Turns the identifiers met while a filter is parsed into expression nodes. FIELD names become the
 * cached user-defined field value for the resolver's employee. ASINTEGER and ASDATE read their
 * single parameter's text at once and become an integer or a float literal. Any other name becomes
 * a text of one blank. PictureDateToDayNumber serves ASDATE, reading each of month, day and year
 * through ReadRun.
 */
#include "selfilt/FieldResolver.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DayNumbers.h"
#include "platform/rtl/StringUtils.h"

namespace selfilt {

namespace {

// The number in text at the picture's run of c ("mm", "dd", "yyyy"), blanks ignored; -1 when the run is
// missing, holds only blanks or holds another character.
int ReadRun(const std::string& picture, const std::string& text, char c) {
    // Only the first occurrence of c starts the run. The text is indexed at the picture's
    // positions, so it must be at least as long as the picture; PictureDateToDayNumber makes sure
    // the lengths are equal.
    const size_t start = picture.find(c);
    if (start == std::string::npos) return -1;
    size_t end = start;
    while (end < picture.size() && picture[end] == c) ++end;
    int value = 0;
    bool digits = false;
    for (size_t i = start; i < end; ++i) {
        if (text[i] == ' ') continue;
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
        digits = true;
    }
    return digits ? value : -1;
}

const std::string& SingleParameterText(const char* name, const ParameterListPtr& params, std::string& text) {
    // A missing list and a wrong count both raise, so the list is never dereferenced when it is
    // null.
    if (!params || params->Count() != 1) throw EExpression(std::string("Invalid Parameters to ") + name);
    text = params->Item(0).ReadString();
    return text;
}

}  // namespace

int32_t PictureDateToDayNumber(const std::string& picture, const std::string& text, int epoch, int currentYear,
                               int currentMonth) {
    if (text.size() != picture.size()) return rtl::DayNumber(currentYear, currentMonth, 1);
    const int month = ReadRun(picture, text, 'm');
    const int day = ReadRun(picture, text, 'd');
    int year = ReadRun(picture, text, 'y');
    if (month < 0 || day < 0 || year < 0) return rtl::kBadDayNumber;
    // With epoch 1950, year 49 becomes 1949, which lies below 1950 and so becomes 2049; year 50
    // becomes 1950 and stays.
    if (year < 100) {
        year += epoch / 100 * 100;
        if (year < epoch) year += 100;
    }
    return rtl::DayNumber(year, month, day);
}

ExpressionPtr FieldResolver::operator()(const std::string& name, ParameterListPtr params) const {
    if (name.rfind("FIELD", 0) == 0) {
        // The sixth character picks the field: "1" is field 1 in FIELD1 and field 10 in anything longer.
        int number = 0;
        if (name.size() > 5) {
            const char c = name[5];
            // FIELD1 is six characters long, so it reads field 1. FIELD10, and any longer name
            // starting FIELD1, reads field 10.
            if (c == '1') number = name.size() < 7 ? 1 : 10;
            if (c >= '2' && c <= '9') number = c - '0';
        }
        return std::make_unique<TUserDefinedField>(cache_.FieldValue(empNo_, number));
    }
    std::string text;
    if (name == "ASINTEGER") {
        SingleParameterText("ASINTEGER", params, text);
        // An empty text gives 0 without reaching StrToInt.
        return std::make_unique<TIntegerLiteral>(text.empty() ? 0 : rtl::StrToInt(text));
    }
    if (name == "ASDATE") {
        // Trailing blanks are removed before the length test. "01/05/2020" then reads as 5 January
        // 2020, while "1/5/2020" is shorter than the picture and gives the first day of the
        // current month.
        text = rtl::TrimRight(SingleParameterText("ASDATE", params, text));
        if (text.empty()) return std::make_unique<TFloatLiteral>(0.0);
        return std::make_unique<TFloatLiteral>(
            PictureDateToDayNumber("mm/dd/yyyy", text, 1950, currentYear_, currentMonth_));
    }
    return std::make_unique<TStringLiteral>(" ");
}

}  // namespace selfilt
