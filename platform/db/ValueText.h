// Text forms of field values, with the run-time library's conversions and the process-wide format
// settings, so that text written by one program reads back in another (the table viewer's export
// and import go through here).
#pragma once

#include <cstdint>
#include <string>

namespace db {

std::string FloatText(double value);
std::string DateText(double serial);
std::string TimeText(double serial);

// Raise the run-time library's conversion error for bad text.
int64_t ParseInteger(const std::string& text);
double ParseFloat(const std::string& text);
double ParseDate(const std::string& text);
double ParseTime(const std::string& text);
bool ParseBoolean(const std::string& text);

}  // namespace db
