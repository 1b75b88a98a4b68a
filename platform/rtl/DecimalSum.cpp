/*
 * Add turns each value into an integer count of units at a power of ten and keeps the running sum
 * at the smallest exponent seen so far. Every value is also added to binarySum_ as a plain double,
 * so the fallback is always ready. Value prints the exact sum as digits with an exponent and reads
 * it back with strtod.
 */
#include "platform/rtl/DecimalSum.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/rtl/FloatDecimal.h"

namespace rtl {

namespace {

// Units beyond this may overflow when scaled once more.
constexpr __int128 kLimit = static_cast<__int128>(1000000000000000000LL) * 1000000000000000000LL;

bool Scale(__int128& units, int places) {
    for (; places > 0; --places) {
        if (units > kLimit || units < -kLimit) return false;
        units *= 10;
    }
    return true;
}

}  // namespace

void DecimalSum::Add(double value) {
    binarySum_ += value;
    if (binary_ || value == 0) return;
    if (!std::isfinite(value)) {
        binary_ = true;
        return;
    }
    const TFloatRec written = ShortestDecimal(value);
    __int128 units = std::stoll(written.Digits);
    if (written.Negative) units = -units;
    // 1000.375 is 1000375 at 10^-3, and 234.35 is 23435 at 10^-2. The latter is scaled to 234350,
    // so the sum is 1234725 at 10^-3.
    const int exponent = written.Exponent - static_cast<int>(written.Digits.size());
    if (empty_) {
        units_ = units;
        exponent_ = exponent;
        empty_ = false;
        return;
    }
    if (exponent < exponent_) {
        if (!Scale(units_, exponent_ - exponent)) {
            binary_ = true;
            return;
        }
        exponent_ = exponent;
    } else if (!Scale(units, exponent - exponent_)) {
        binary_ = true;
        return;
    }
    units_ += units;
    if (units_ > kLimit || units_ < -kLimit) binary_ = true;
}

double DecimalSum::Value() const {
    if (binary_) return binarySum_;
    if (empty_ || units_ == 0) return 0;
    __int128 magnitude = units_ < 0 ? -units_ : units_;
    std::string text;
    for (; magnitude > 0; magnitude /= 10) text.insert(text.begin(), static_cast<char>('0' + magnitude % 10));
    if (units_ < 0) text.insert(text.begin(), '-');
    text += "e" + std::to_string(exponent_);
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace rtl
