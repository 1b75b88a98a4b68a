/*
 * Rejects non-finite results: a NaN raises EInvalidOp, an infinity raises EOverflow, and any
 * finite value is returned unchanged.
 */
#include "platform/rtl/MathErrors.h"

#include <cmath>

namespace rtl {

double CheckedFloat(double value) {
    if (std::isnan(value)) throw EInvalidOp();
    if (std::isinf(value)) throw EOverflow();
    return value;
}

}  // namespace rtl
