#include "platform/db/ValueText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/db/FieldCodec.h"
#include "platform/rtl/Exception.h"

namespace db {
namespace {

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

[[noreturn]] void Bad(const std::string& text, const char* what) {
    throw rtl::Exception("'" + text + "' is not a valid " + what);
}

}  // namespace

std::string FloatText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return buffer;
}

std::string DateText(double serial) {
    int y, m, d;
    CivilFromDays(static_cast<int64_t>(std::floor(serial)), y, m, d);
    return std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y);
}

std::string TimeText(double serial) {
    double fraction = serial - std::floor(serial);
    int64_t seconds = std::llround(fraction * 86400.0) % 86400;
    int h = static_cast<int>(seconds / 3600), n = static_cast<int>(seconds / 60 % 60),
        s = static_cast<int>(seconds % 60);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", h % 12 == 0 ? 12 : h % 12, n, s, h < 12 ? "AM" : "PM");
    return buffer;
}

int64_t ParseInteger(const std::string& text) {
    std::string t = Trim(text);
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (t.empty() || *end != '\0') Bad(text, "integer value");
    return v;
}

double ParseFloat(const std::string& text) {
    std::string t = Trim(text);
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (t.empty() || *end != '\0') Bad(text, "floating point value");
    return v;
}

double ParseDate(const std::string& text) {
    int m = 0, d = 0, y = 0;
    char tail = 0;
    if (std::sscanf(Trim(text).c_str(), "%d/%d/%d%c", &m, &d, &y, &tail) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
        Bad(text, "date");
    if (y < 100) y += y < 50 ? 2000 : 1900;
    int cy, cm, cd;
    double serial = static_cast<double>(DaysFromCivil(y, m, d));
    CivilFromDays(static_cast<int64_t>(serial), cy, cm, cd);
    if (cd != d) Bad(text, "date");
    return serial;
}

double ParseTime(const std::string& text) {
    int h = 0, n = 0, s = 0;
    char ampm[3] = {0};
    std::string t = Trim(text);
    int got = std::sscanf(t.c_str(), "%d:%d:%d %2s", &h, &n, &s, ampm);
    if (got < 2) Bad(text, "time");
    if (got < 3) std::sscanf(t.c_str(), "%d:%d %2s", &h, &n, ampm);
    if (std::toupper(ampm[0]) == 'P' && h < 12) h += 12;
    if (std::toupper(ampm[0]) == 'A' && h == 12) h = 0;
    if (h > 23 || n > 59 || s > 59) Bad(text, "time");
    return (h * 3600.0 + n * 60.0 + s) / 86400.0;
}

bool ParseBoolean(const std::string& text) {
    std::string t = Trim(text);
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!t.empty() && std::string("TRUE").starts_with(t)) return true;
    if (!t.empty() && std::string("FALSE").starts_with(t)) return false;
    Bad(text, "boolean value");
}

}  // namespace db
