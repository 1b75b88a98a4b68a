// The filter language's value kinds and operators, the typing rule that says which operator applies to
// which kind, and the evaluator's error class.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/Exception.h"

namespace selfilt {

// In this order: CommonKind of two kinds is the one listed first.
enum class ValueKind { String, Float, Integer, Boolean };

// In this order; the position is the operator's number.
enum class TOperator {
    opNot,
    opExp,
    opMult,
    opDivide,
    opDiv,
    opMod,
    opAnd,
    opShl,
    opShr,
    opPlus,
    opMinus,
    opOr,
    opXor,
    opEq,
    opNEQ,
    opLT,
    opGT,
    opLTE,
    opGTE
};

// Every syntax, typing and reading error of the evaluator. Arithmetic faults are rtl's arithmetic errors
// and an integer literal beyond 32 bits is rtl::EConvertError; neither is an EExpression.
class EExpression : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// "String", "Float", "Integer", "Boolean".
const char* KindName(ValueKind kind);
// "opNot" ... "opGTE".
const char* OperatorName(TOperator op);

ValueKind CommonKind(ValueKind a, ValueKind b);
// The kind of op applied to operands of kind; raises "Operator %s incompatible with %s".
ValueKind OperatorResultKind(TOperator op, ValueKind kind);

// The evaluator's messages with their argument filled in.
std::string ReplaceArg(const std::string& format, const std::string& arg);

}  // namespace selfilt
