#include "platform/db/FieldCodec.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/btrieve/KeyTypes.h"
#include "platform/db/EDatabaseError.h"
#include "platform/rtl/Conversions.h"

namespace db {
namespace {

using namespace btrieve;

int64_t LoadSigned(const uint8_t* p, int size) {
    uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | p[i];
    if (size < 8 && (p[size - 1] & 0x80)) v |= ~uint64_t{0} << (size * 8);
    return static_cast<int64_t>(v);
}

uint64_t LoadUnsigned(const uint8_t* p, int size) {
    uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

void Store(uint8_t* p, int size, uint64_t v) {
    for (int i = 0; i < size; ++i, v >>= 8) p[i] = static_cast<uint8_t>(v);
}

int IntegerBytes(const FieldDef& f) { return f.size >= 8 ? 8 : f.size >= 4 ? 4 : f.size >= 2 ? 2 : 1; }

// Packed BCD: 2 * size - 1 digits, sign nibble last (0xD negative, anything else positive).
double LoadBcd(const FieldDef& f, const uint8_t* p) {
    double v = 0;
    int nibbles = f.size * 2;
    for (int i = 0; i < nibbles - 1; ++i) {
        int d = (i % 2 == 0) ? p[i / 2] >> 4 : p[i / 2] & 0x0F;
        v = v * 10 + (d > 9 ? 0 : d);
    }
    int decimals = f.type == kTypeMoney && f.decimals == 0 ? 2 : f.decimals;
    v /= std::pow(10.0, decimals);
    return (p[f.size - 1] & 0x0F) == 0x0D ? -v : v;
}

void StoreBcd(const FieldDef& f, uint8_t* p, double value) {
    int decimals = f.type == kTypeMoney && f.decimals == 0 ? 2 : f.decimals;
    double scaled = std::round(std::fabs(value) * std::pow(10.0, decimals));
    int nibbles = f.size * 2;
    std::memset(p, 0, f.size);
    p[f.size - 1] = value < 0 ? 0x0D : 0x0F;
    for (int i = nibbles - 2; i >= 0; --i) {
        int d = static_cast<int>(std::fmod(scaled, 10.0));
        scaled = std::floor(scaled / 10.0);
        if (i % 2 == 0)
            p[i / 2] = static_cast<uint8_t>((p[i / 2] & 0x0F) | (d << 4));
        else
            p[i / 2] = static_cast<uint8_t>((p[i / 2] & 0xF0) | d);
    }
}

[[noreturn]] void RangeError(const FieldDef& f, long double value, long double low, long double high) {
    auto text = [](long double v) {
        if (v == std::floor(v) && std::fabs(v) < 1e19) return std::to_string(static_cast<long long>(v));
        return std::to_string(static_cast<double>(v));
    };
    throw EDatabaseError(text(value) + " is not a valid value for field '" + f.name + "'. The allowed range is " +
                         text(low) + " to " + text(high));
}

}  // namespace

ValueKind KindOf(const FieldDef& f) {
    switch (f.type) {
        case kTypeString:
        case kTypeLString:
        case kTypeZString:
        case kTypeNumeric:
            return ValueKind::Text;
        case kTypeInteger:
        case kTypeAutoIncrement:
        case kTypeUnsignedBinary:
            return f.size <= 8 ? ValueKind::Integer : ValueKind::Bytes;
        case kTypeFloat:
        case kTypeBFloat:
        case kTypeDecimal:
            return ValueKind::Float;
        case kTypeMoney:
        case kTypeCurrency:
            return ValueKind::Currency;
        case kTypeDate:
            return ValueKind::Date;
        case kTypeTime:
            return ValueKind::Time;
        case kTypeLogical:
            return ValueKind::Boolean;
        default:
            return ValueKind::Bytes;
    }
}

std::string ReadText(const FieldDef& f, const uint8_t* record) {
    const char* p = reinterpret_cast<const char*>(record + f.offset);
    size_t width = f.size;
    if (f.type == kTypeLString) {
        width = std::min<size_t>(static_cast<uint8_t>(p[0]), f.size > 0 ? f.size - 1u : 0u);
        ++p;
    }
    size_t length = 0;
    while (length < width && p[length] != '\0') ++length;
    while (length > 0 && p[length - 1] == ' ') --length;
    return std::string(p, length);
}

size_t TextRoom(const FieldDef& f) {
    if (f.type == kTypeLString || f.type == kTypeZString) return f.size > 0 ? f.size - 1u : 0u;
    return f.size;
}

void WriteText(const FieldDef& f, uint8_t* record, const std::string& text, bool padded) {
    uint8_t* p = record + f.offset;
    if (f.type == kTypeLString) {
        size_t n = std::min<size_t>(text.size(), TextRoom(f));
        std::memset(p, 0, f.size);
        p[0] = static_cast<uint8_t>(n);
        std::memcpy(p + 1, text.data(), n);
        return;
    }
    // A zero-terminated type keeps room for its terminator.
    size_t n = std::min(text.size(), TextRoom(f));
    std::memcpy(p, text.data(), n);
    std::memset(p + n, padded && f.type != kTypeZString ? ' ' : '\0', f.size - n);
}

int64_t ReadInteger(const FieldDef& f, const uint8_t* record) {
    const uint8_t* p = record + f.offset;
    switch (KindOf(f)) {
        case ValueKind::Integer:
            return f.type == kTypeUnsignedBinary ? static_cast<int64_t>(LoadUnsigned(p, IntegerBytes(f)))
                                                 : LoadSigned(p, IntegerBytes(f));
        case ValueKind::Boolean:
            return ReadBoolean(f, record) ? 1 : 0;
        default:
            return rtl::Round(ReadNumber(f, record));
    }
}

void WriteInteger(const FieldDef& f, uint8_t* record, int64_t value) {
    uint8_t* p = record + f.offset;
    if (KindOf(f) != ValueKind::Integer) {
        if (KindOf(f) == ValueKind::Boolean) return WriteBoolean(f, record, value != 0);
        return WriteNumber(f, record, static_cast<double>(value));
    }
    int bytes = IntegerBytes(f);
    if (bytes < 8) {
        long double low, high;
        if (f.type == kTypeUnsignedBinary) {
            low = 0;
            high = std::ldexp(1.0L, bytes * 8) - 1;
        } else {
            high = std::ldexp(1.0L, bytes * 8 - 1) - 1;
            low = -high - 1;
        }
        if (value < low || value > high) RangeError(f, static_cast<long double>(value), low, high);
    }
    std::memset(p, 0, f.size);
    Store(p, bytes, static_cast<uint64_t>(value));
}

double ReadNumber(const FieldDef& f, const uint8_t* record) {
    const uint8_t* p = record + f.offset;
    switch (f.type) {
        case kTypeFloat:
        case kTypeBFloat:
            if (f.size == 4) {
                float v;
                std::memcpy(&v, p, 4);
                return v;
            } else if (f.size >= 8) {
                double v;
                std::memcpy(&v, p, 8);
                return v;
            }
            return 0;
        case kTypeCurrency:
            return static_cast<double>(LoadSigned(p, 8)) / 10000.0;
        case kTypeMoney:
        case kTypeDecimal:
            return LoadBcd(f, p);
        case kTypeDate:
        case kTypeTime:
            return ReadDateTime(f, record);
        default:
            if (KindOf(f) == ValueKind::Integer) return static_cast<double>(ReadInteger(f, record));
            if (KindOf(f) == ValueKind::Boolean) return ReadBoolean(f, record) ? 1 : 0;
            return 0;
    }
}

void WriteNumber(const FieldDef& f, uint8_t* record, double value) {
    uint8_t* p = record + f.offset;
    switch (f.type) {
        case kTypeFloat:
        case kTypeBFloat:
            std::memset(p, 0, f.size);
            if (f.size == 4) {
                float v = static_cast<float>(value);
                std::memcpy(p, &v, 4);
            } else if (f.size >= 8) {
                std::memcpy(p, &value, 8);
            }
            return;
        case kTypeCurrency: {
            double scaled = std::round(value * 10000.0);
            if (!(std::fabs(scaled) < 9.2e18)) RangeError(f, value, -9.2e14L, 9.2e14L);
            Store(p, 8, static_cast<uint64_t>(static_cast<int64_t>(scaled)));
            return;
        }
        case kTypeMoney:
        case kTypeDecimal:
            return StoreBcd(f, p, value);
        case kTypeDate:
        case kTypeTime:
            return WriteDateTime(f, record, value);
        default:
            if (KindOf(f) == ValueKind::Integer) {
                if (!(std::fabs(value) < 9.2e18)) RangeError(f, value, -9.2e18L, 9.2e18L);
                return WriteInteger(f, record, rtl::Round(value));
            }
            if (KindOf(f) == ValueKind::Boolean) return WriteBoolean(f, record, value != 0);
            return;
    }
}

int64_t DaysFromCivil(int y, int m, int d) {
    // Days since 1970-01-01 of the proleptic Gregorian calendar, shifted to 1899-12-30.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;
}

void CivilFromDays(int64_t serial, int& year, int& month, int& day) {
    int64_t z = serial - 25569 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

double ReadDateTime(const FieldDef& f, const uint8_t* record) {
    const uint8_t* p = record + f.offset;
    if (f.size < 4) return 0;
    if (f.type == kTypeDate) {
        int day = p[0], month = p[1], year = static_cast<int16_t>(p[2] | (p[3] << 8));
        if (day == 0 && month == 0 && year == 0) return 0;
        if (month < 1 || month > 12 || day < 1 || day > 31) return 0;  // not a date: read as empty
        return static_cast<double>(DaysFromCivil(year, month, day));
    }
    if (f.type == kTypeTime) {
        double ms = ((p[3] * 60.0 + p[2]) * 60.0 + p[1]) * 1000.0 + p[0] * 10.0;
        return ms / 86400000.0;
    }
    return ReadNumber(f, record);
}

void WriteDateTime(const FieldDef& f, uint8_t* record, double value) {
    uint8_t* p = record + f.offset;
    if (f.type == kTypeDate) {
        std::memset(p, 0, f.size);
        // Only the day part is kept; 0 stands for the empty date.
        double days = std::floor(value + 1e-9);
        if (days == 0) return;
        int y, m, d;
        CivilFromDays(static_cast<int64_t>(days), y, m, d);
        p[0] = static_cast<uint8_t>(d);
        p[1] = static_cast<uint8_t>(m);
        p[2] = static_cast<uint8_t>(y & 0xFF);
        p[3] = static_cast<uint8_t>((y >> 8) & 0xFF);
        return;
    }
    if (f.type == kTypeTime) {
        std::memset(p, 0, f.size);
        double fraction = value - std::floor(value);
        int64_t hundredths = std::llround(fraction * 8640000.0);
        if (hundredths >= 8640000) hundredths = 8640000 - 1;
        p[0] = static_cast<uint8_t>(hundredths % 100);
        p[1] = static_cast<uint8_t>(hundredths / 100 % 60);
        p[2] = static_cast<uint8_t>(hundredths / 6000 % 60);
        p[3] = static_cast<uint8_t>(hundredths / 360000);
        return;
    }
    WriteNumber(f, record, value);
}

bool ReadBoolean(const FieldDef& f, const uint8_t* record) {
    if (f.type == kTypeLogical || KindOf(f) == ValueKind::Integer) {
        for (int i = 0; i < f.size; ++i)
            if (record[f.offset + i] != 0) return true;
        return false;
    }
    if (KindOf(f) == ValueKind::Text) {
        std::string t = ReadText(f, record);
        return !t.empty() && (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y' || t[0] == '1');
    }
    return ReadNumber(f, record) != 0;
}

void WriteBoolean(const FieldDef& f, uint8_t* record, bool value) {
    if (f.type == kTypeLogical || KindOf(f) == ValueKind::Integer) {
        std::memset(record + f.offset, 0, f.size);
        if (f.size > 0) record[f.offset] = value ? 1 : 0;
        return;
    }
    if (KindOf(f) == ValueKind::Text) return WriteText(f, record, value ? "True" : "False", true);
    WriteNumber(f, record, value ? 1 : 0);
}

bool IsZero(const FieldDef& f, const uint8_t* record) {
    for (int i = 0; i < f.size; ++i)
        if (record[f.offset + i] != 0) return false;
    return true;
}

void ClearField(const FieldDef& f, uint8_t* record, bool padded) {
    if (KindOf(f) == ValueKind::Text)
        WriteText(f, record, std::string(), padded);
    else
        std::memset(record + f.offset, 0, f.size);
}

}  // namespace db
