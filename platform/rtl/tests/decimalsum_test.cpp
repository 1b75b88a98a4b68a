#include "platform/rtl/DecimalSum.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

double Sum(const std::vector<double>& values) {
    rtl::DecimalSum sum;
    for (double value : values) sum.Add(value);
    return sum.Value();
}

// Each case is a sum whose binary total misses the decimal one; the decimal sum is the value nearest
// to the exact total.
TEST(DecimalSumTest, AddsTheDecimalsExactly) {
    struct Case {
        std::vector<double> values;
        double exact;
    } cases[] = {
        {{174.32, 125.44, 322.56, 375.79, 234.38, 2.235}, 1234.725},
        {{0.1, 0.2}, 0.3},
        {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 1},
        {{844000.01, 747.32}, 844747.33},
        {{-0.1, -0.2, 0.3}, 0},
        {{1e20, 0.1}, 1e20 + 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exact);
        EXPECT_EQ(Sum(c.values), c.exact);
    }
    // The first cases do show the fault of the binary sum.
    EXPECT_NE(174.32 + 125.44 + 322.56 + 375.79 + 234.38 + 2.235, 1234.725);
    EXPECT_NE(0.1 + 0.2, 0.3);
}

TEST(DecimalSumTest, EmptyWholeAndFarApartValues) {
    EXPECT_EQ(Sum({}), 0);
    EXPECT_EQ(Sum({485, 480, -30}), 935);
    EXPECT_EQ(Sum({1e300, 1e-300}), 1e300);  // too far apart for one scale: added in binary
    EXPECT_EQ(Sum({1e300, 1e-300, 1e300}), 2e300);
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Sum({1, infinity}), infinity);
}

}  // namespace
