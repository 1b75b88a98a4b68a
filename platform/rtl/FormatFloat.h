// FormatFloat: a number through the class library's picture mask.
//
//   0  digit, or 0 where the value has none          #  digit, or nothing
//   .  the decimal point (the first one counts)       ,  group thousands (anywhere in the section)
//   E+ E- e+ e-  scientific, the zeros after give the minimum exponent digits
//   'xx' "xx"  literal text; any other character is copied
//   up to three sections "positive;negative;zero": an empty or missing section falls back to the
//   first, and then a negative value gets a leading "-". A value that rounds to zero at the
//   section's decimals takes the zero section.
// Integer digits beyond the mask's placeholders come out at the first placeholder. The value is
// rounded half away from zero at the mask's decimals, with 15 significant digits, from the digits
// `from` names (FloatDecimal.h). An empty mask gives FloatToStr's text. Separators come from
// FormatSettings().
#pragma once

#include <string>

#include "platform/rtl/FloatDecimal.h"

namespace rtl {

std::string FormatFloat(const std::string& format, double value, TFloatDigits from = TFloatDigits::Binary);

}  // namespace rtl
