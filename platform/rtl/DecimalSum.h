// A sum of amounts taken as the decimals they are written as: each value counts as its shortest
// digits that read back as the same value (0.1 as one tenth, 234.35 as 234.35), and the decimals are
// added exactly, so that 1000.375 + 234.35 is 1234.725 and not the binary sum just below it. The result
// is the value nearest to the exact sum. Values whose decimals are too far apart to be held in one
// scale (1e300 and 1e-300) are added in binary instead.
#pragma once

namespace rtl {

class DecimalSum {
public:
    void Add(double value);
    double Value() const;

private:
    __int128 units_ = 0;  // the exact sum in units of 10^exponent_
    int exponent_ = 0;
    bool empty_ = true;
    bool binary_ = false;  // an addend did not fit the scale: binarySum_ holds the sum
    double binarySum_ = 0;
};

}  // namespace rtl
