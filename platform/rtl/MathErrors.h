// The class library's arithmetic errors. C++ stops the process on an integer division by zero and lets
// floating-point faults pass as infinities or NaN; code that must report such faults checks its operands
// and results itself and raises these. They are not conversion errors and derive only from Exception.
#pragma once

#include <string>

#include "platform/rtl/Exception.h"

namespace rtl {

// Integer faults.
class EIntError : public Exception {
public:
    using Exception::Exception;
};

class EDivByZero : public EIntError {
public:
    EDivByZero() : EIntError("Division by zero") {}
};

// Floating-point faults.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// Checks a floating-point result: NaN raises EInvalidOp, an infinity EOverflow; the value otherwise.
double CheckedFloat(double value);

}  // namespace rtl
