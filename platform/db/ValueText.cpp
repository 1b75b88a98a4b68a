/*
 * Converts field values to and from text with the run-time library's routines; integers and
 * Booleans are parsed here, and a bad text raises the library's conversion error.
 */
#include "platform/db/ValueText.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTimeParse.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatDateTime.h"

namespace db {

std::string FloatText(double value) { return rtl::FloatToStr(value); }

std::string DateText(double serial) { return rtl::DateToStr(serial); }

std::string TimeText(double serial) { return rtl::TimeToStr(serial); }

int64_t ParseInteger(const std::string& text) {
    // 64 bits, for the 8-byte integer fields; the class library's text for bad input.
    size_t start = text.find_first_not_of(' ');
    size_t end = text.find_last_not_of(' ');
    // Only blanks are trimmed, so an all-blank text becomes empty and raises below.
    std::string t = start == std::string::npos ? std::string() : text.substr(start, end - start + 1);
    char* stop = nullptr;
    errno = 0;
    long long value = std::strtoll(t.c_str(), &stop, 10);
    // Rejects empty text, trailing characters and overflow: " 12 " gives 12, "12a" stops at 'a'
    // and raises.
    if (t.empty() || *stop != '\0' || errno == ERANGE)
        throw rtl::EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

double ParseFloat(const std::string& text) { return rtl::StrToFloat(text); }

double ParseDate(const std::string& text) { return rtl::StrToDate(text); }

double ParseTime(const std::string& text) { return rtl::StrToTime(text); }

bool ParseBoolean(const std::string& text) {
    std::string t;
    for (char c : text)
        if (c != ' ') t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Blanks are dropped anywhere and case is ignored, so any non-empty prefix counts: "t" and "T
    // RUE" give true, "f" gives false, an empty text raises.
    if (!t.empty() && std::string("TRUE").starts_with(t)) return true;
    if (!t.empty() && std::string("FALSE").starts_with(t)) return false;
    throw rtl::EConvertError("'" + text + "' is not a valid boolean value");
}

}  // namespace db
