#include "selfilt/Expression.h"

#include <cmath>
#include <limits>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/MathErrors.h"

namespace selfilt {

namespace {

using enum TOperator;

[[noreturn]] void CannotRead(ValueKind kind, const char* as) {
    throw EExpression(std::string("Cannot read ") + KindName(kind) + " as " + as);
}

[[noreturn]] void InternalError(int code) { throw EExpression("Internal parser error. Code " + std::to_string(code)); }

// 32-bit integer arithmetic that wraps on overflow: computed on unsigned values, where the wrap is defined.
int32_t Wrap(uint32_t value) { return static_cast<int32_t>(value); }

int32_t IntegerOperation(TOperator op, int32_t left, int32_t right) {
    const auto l = static_cast<uint32_t>(left);
    const auto r = static_cast<uint32_t>(right);
    switch (op) {
        case opMult:
            return Wrap(l * r);
        case opDiv:
        case opMod:
            if (right == 0) throw rtl::EDivByZero();
            // The one quotient beyond 32 bits wraps (-2147483648 DIV -1 = -2147483648, MOD gives 0).
            if (right == -1) return op == opDiv ? Wrap(0u - l) : 0;
            return op == opDiv ? left / right : left % right;
        case opAnd:
            return Wrap(l & r);
        case opOr:
            return Wrap(l | r);
        case opXor:
            return Wrap(l ^ r);
        case opShl:
            return Wrap(l << (r % 32));
        case opShr:
            return Wrap(l >> (r % 32));
        case opPlus:
            return Wrap(l + r);
        case opMinus:
            return Wrap(l - r);
        default:
            InternalError(12);
    }
}

double Divide(double left, double right) {
    if (right == 0) {
        if (left == 0) throw rtl::EInvalidOp();
        throw rtl::EZeroDivide();
    }
    return rtl::CheckedFloat(left / right);
}

// e raised to (exponent times the natural logarithm of base): the base must be positive.
double Power(double base, double exponent) {
    if (!(base > 0)) throw rtl::EInvalidOp();
    return rtl::CheckedFloat(std::exp(exponent * std::log(base)));
}

// A float that must fit a 32-bit integer (TRUNC and ROUND).
int32_t ToInteger(double value) {
    if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0) throw rtl::EInvalidOp();
    return static_cast<int32_t>(value);
}

std::string Upper(std::string text, bool upper) {
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

// --- base readings ---

std::string TExpression::ReadString() const {
    const ValueKind kind = Kind();
    switch (kind) {
        case ValueKind::Float:
            return rtl::FloatToStr(ReadFloat());
        case ValueKind::Integer:
            return std::to_string(ReadInteger());
        case ValueKind::Boolean:
            return ReadBoolean() ? "TRUE" : "FALSE";
        case ValueKind::String:
            break;
    }
    CannotRead(kind, "String");
}

double TExpression::ReadFloat() const {
    const ValueKind kind = Kind();
    if (kind == ValueKind::Integer || kind == ValueKind::Boolean) return ReadInteger();
    CannotRead(kind, "Float");
}

int32_t TExpression::ReadInteger() const {
    const ValueKind kind = Kind();
    if (kind == ValueKind::Boolean) return ReadBoolean() ? 1 : 0;
    CannotRead(kind, "prInteger");
}

bool TExpression::ReadBoolean() const { CannotRead(Kind(), "boolean"); }

// --- TUnaryOp ---

TUnaryOp::TUnaryOp(TOperator op, ExpressionPtr operand) : op_(op), operand_(std::move(operand)) {
    if (op != opNot && op != opPlus && op != opMinus)
        throw EExpression(std::string(OperatorName(op)) + " is not simple unary operator");
    operandKind_ = operand_->Kind();
}

ValueKind TUnaryOp::Kind() const { return OperatorResultKind(op_, operandKind_); }

double TUnaryOp::ReadFloat() const {
    if (op_ == opPlus) return operand_->ReadFloat();
    if (op_ == opMinus) return -operand_->ReadFloat();
    return TExpression::ReadFloat();
}

int32_t TUnaryOp::ReadInteger() const {
    if (op_ == opPlus) return operand_->ReadInteger();
    if (op_ == opMinus) return Wrap(0u - static_cast<uint32_t>(operand_->ReadInteger()));
    if (operandKind_ == ValueKind::Integer) return ~operand_->ReadInteger();
    if (operandKind_ == ValueKind::Boolean) return ReadBoolean() ? 1 : 0;
    InternalError(6);
}

bool TUnaryOp::ReadBoolean() const {
    if (op_ == opNot) return !operand_->ReadBoolean();
    CannotRead(Kind(), "boolean");
}

// --- TBinaryOp ---

TBinaryOp::TBinaryOp(TOperator op, ExpressionPtr left, ExpressionPtr right)
    : op_(op), left_(std::move(left)), right_(std::move(right)) {
    if (op < opExp || op > opXor) throw EExpression(std::string(OperatorName(op)) + " is not a simple binary operator");
    commonKind_ = CommonKind(left_->Kind(), right_->Kind());
}

ValueKind TBinaryOp::Kind() const { return OperatorResultKind(op_, commonKind_); }

std::string TBinaryOp::ReadString() const {
    if (Kind() != ValueKind::String) return TExpression::ReadString();
    if (op_ != opPlus) InternalError(10);
    return left_->ReadString() + right_->ReadString();
}

double TBinaryOp::ReadFloat() const {
    switch (Kind()) {
        case ValueKind::Float:
            break;
        case ValueKind::Integer:
            return ReadInteger();
        case ValueKind::Boolean:
            return ReadBoolean() ? 1.0 : 0.0;
        case ValueKind::String:
            return 0.0;
    }
    switch (op_) {
        case opExp: {
            const double base = left_->ReadFloat();
            return Power(base, right_->ReadFloat());
        }
        case opMult:
            return rtl::CheckedFloat(left_->ReadFloat() * right_->ReadFloat());
        case opDivide: {
            const double dividend = left_->ReadFloat();
            return Divide(dividend, right_->ReadFloat());
        }
        case opPlus:
            return rtl::CheckedFloat(left_->ReadFloat() + right_->ReadFloat());
        case opMinus: {
            const double minuend = left_->ReadFloat();
            return rtl::CheckedFloat(minuend - right_->ReadFloat());
        }
        default:
            InternalError(11);
    }
}

int32_t TBinaryOp::ReadInteger() const {
    switch (Kind()) {
        case ValueKind::Integer:
            break;
        case ValueKind::Boolean:
            return ReadBoolean() ? 1 : 0;
        case ValueKind::String:
        case ValueKind::Float:
            return 0;
    }
    if (op_ != opMult && op_ != opDiv && op_ != opMod && op_ != opAnd && op_ != opOr && op_ != opXor && op_ != opShl &&
        op_ != opShr && op_ != opPlus && op_ != opMinus)
        InternalError(12);
    const int32_t left = left_->ReadInteger();
    return IntegerOperation(op_, left, right_->ReadInteger());
}

bool TBinaryOp::ReadBoolean() const {
    switch (op_) {
        case opAnd:
            return left_->ReadBoolean() && right_->ReadBoolean();
        case opOr:
            return left_->ReadBoolean() || right_->ReadBoolean();
        case opXor: {
            const bool left = left_->ReadBoolean();
            return left != right_->ReadBoolean();
        }
        default:
            // An arithmetic operator's value read as a Boolean (BOOLEAN(1 + 1)): the ordinary reading error.
            if (Kind() != ValueKind::Boolean) CannotRead(Kind(), "boolean");
            InternalError(13);
    }
}

// --- TRelationalOp ---

TRelationalOp::TRelationalOp(TOperator op, ExpressionPtr left, ExpressionPtr right)
    : op_(op), left_(std::move(left)), right_(std::move(right)) {
    if (op < opEq || op > opGTE) throw EExpression(std::string(OperatorName(op)) + " is not relational operator");
}

namespace {

template <typename T>
bool Compare(TOperator op, const T& left, const T& right) {
    switch (op) {
        case opEq:
            return left == right;
        case opNEQ:
            return left != right;
        case opLT:
            return left < right;
        case opGT:
            return left > right;
        case opLTE:
            return left <= right;
        default:
            return left >= right;
    }
}

}  // namespace

bool TRelationalOp::ReadBoolean() const {
    const TExpression& leftNode = left_->Resolve();
    const TExpression& rightNode = right_->Resolve();
    switch (CommonKind(leftNode.Kind(), rightNode.Kind())) {
        case ValueKind::String: {
            // std::string compares its bytes as unsigned characters.
            const std::string left = leftNode.ReadString();
            return Compare(op_, left, rightNode.ReadString());
        }
        case ValueKind::Float: {
            const double left = leftNode.ReadFloat();
            return Compare(op_, left, rightNode.ReadFloat());
        }
        case ValueKind::Integer: {
            const int32_t left = leftNode.ReadInteger();
            return Compare(op_, left, rightNode.ReadInteger());
        }
        case ValueKind::Boolean:
            break;
    }
    if (op_ != opEq && op_ != opNEQ)
        throw EExpression("cannot apply " + std::string(OperatorName(op_)) + " to boolean operands");
    const bool left = leftNode.ReadBoolean();
    return Compare(op_, left, rightNode.ReadBoolean());
}

// --- TStringExpression ---

const char* StringFunctionName(TStringFunction function) {
    static const char* const kNames[] = {"UPPER", "LOWER", "COPY", "POS", "LENGTH"};
    return kNames[static_cast<int>(function)];
}

ValueKind TStringExpression::Kind() const {
    return function_ == TStringFunction::POS || function_ == TStringFunction::LENGTH ? ValueKind::Integer
                                                                                     : ValueKind::String;
}

std::array<const TExpression*, 2> TStringExpression::CheckParameters() const {
    std::array<const TExpression*, 2> resolved{};
    bool valid = false;
    switch (function_) {
        case TStringFunction::UPPER:
        case TStringFunction::LOWER:
        case TStringFunction::LENGTH:
            valid = ParamCount() == 1;
            break;
        case TStringFunction::POS:
            valid = ParamCount() == 2;
            break;
        case TStringFunction::COPY:
            valid = ParamCount() == 3;
            for (int i = 1; valid && i < 3; ++i) {
                resolved[i - 1] = &Param(i).Resolve();
                const ValueKind kind = resolved[i - 1]->Kind();
                valid = kind == ValueKind::Integer || kind == ValueKind::Boolean;
            }
            break;
    }
    if (!valid) throw EExpression(std::string("Invalid parameter to ") + StringFunctionName(function_));
    return resolved;
}

std::string TStringExpression::ReadString() const {
    const auto copyBounds = CheckParameters();
    switch (function_) {
        case TStringFunction::UPPER:
            return Upper(Param(0).ReadString(), true);
        case TStringFunction::LOWER:
            return Upper(Param(0).ReadString(), false);
        case TStringFunction::COPY: {
            const std::string text = Param(0).ReadString();
            int64_t start = copyBounds[0]->ReadInteger();
            const int64_t count = copyBounds[1]->ReadInteger();
            if (start < 1) start = 1;
            if (start > static_cast<int64_t>(text.size()) || count < 1) return "";
            return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
        }
        case TStringFunction::POS:
        case TStringFunction::LENGTH:
            break;
    }
    return TExpression::ReadString();
}

int32_t TStringExpression::ReadInteger() const {
    CheckParameters();
    switch (function_) {
        case TStringFunction::POS: {
            const std::string sub = Param(0).ReadString();
            const std::string text = Param(1).ReadString();
            if (sub.empty()) return 0;
            const size_t at = text.find(sub);
            return at == std::string::npos ? 0 : static_cast<int32_t>(at + 1);
        }
        case TStringFunction::LENGTH:
            return static_cast<int32_t>(Param(0).ReadString().size());
        default:
            CannotRead(ValueKind::String, "prInteger");
    }
}

// --- TMathExpression ---

const char* MathFunctionName(TMathFunction function) {
    static const char* const kNames[] = {"TRUNC", "ROUND", "ABS", "ARCTAN", "COS", "EXP",  "FRAC",
                                         "INT",   "LN",    "PI",  "SIN",    "SQR", "SQRT", "POWER"};
    return kNames[static_cast<int>(function)];
}

ValueKind TMathExpression::Kind() const {
    return function_ == TMathFunction::TRUNC || function_ == TMathFunction::ROUND ? ValueKind::Integer
                                                                                  : ValueKind::Float;
}

std::array<const TExpression*, 2> TMathExpression::CheckParameters() const {
    std::array<const TExpression*, 2> resolved{};
    if (function_ == TMathFunction::PI) return resolved;
    const int wanted = function_ == TMathFunction::POWER ? 2 : 1;
    bool valid = ParamCount() == wanted;
    for (int i = 0; valid && i < wanted; ++i) {
        resolved[i] = &Param(i).Resolve();
        valid = resolved[i]->Kind() != ValueKind::String;
    }
    if (!valid) throw EExpression(std::string("Invalid parameter to ") + MathFunctionName(function_));
    return resolved;
}

double TMathExpression::ReadFloat() const {
    // TRUNC and ROUND are integers read as floats; their reading checks the parameter.
    if (function_ == TMathFunction::TRUNC || function_ == TMathFunction::ROUND) return TExpression::ReadFloat();
    const auto args = CheckParameters();
    if (function_ == TMathFunction::PI) return M_PI;
    const double x = args[0]->ReadFloat();
    // Beyond 2^63 the processor's sine and cosine give up; the result is then 0.
    constexpr double kTrigonometricRange = 9223372036854775808.0;
    switch (function_) {
        case TMathFunction::ABS:
            return std::fabs(x);
        case TMathFunction::ARCTAN:
            return std::atan(x);
        case TMathFunction::COS:
            return std::fabs(x) >= kTrigonometricRange ? 0.0 : std::cos(x);
        case TMathFunction::SIN:
            return std::fabs(x) >= kTrigonometricRange ? 0.0 : std::sin(x);
        case TMathFunction::EXP:
            return rtl::CheckedFloat(std::exp(x));
        case TMathFunction::FRAC:
            return x - std::trunc(x);
        case TMathFunction::INT:
            return std::trunc(x);
        case TMathFunction::LN:
            if (!(x > 0)) throw rtl::EInvalidOp();
            return std::log(x);
        case TMathFunction::SQR:
            return rtl::CheckedFloat(x * x);
        case TMathFunction::SQRT:
            if (x < 0) throw rtl::EInvalidOp();
            return std::sqrt(x);
        case TMathFunction::POWER:
            return Power(x, args[1]->ReadFloat());
        default:
            return 0.0;  // TRUNC, ROUND and PI are handled above
    }
}

int32_t TMathExpression::ReadInteger() const {
    const auto args = CheckParameters();
    switch (function_) {
        case TMathFunction::TRUNC:
            return ToInteger(std::trunc(args[0]->ReadFloat()));
        case TMathFunction::ROUND:
            return ToInteger(std::nearbyint(args[0]->ReadFloat()));
        case TMathFunction::ABS: {
            const int32_t value = args[0]->ReadInteger();
            return value < 0 ? Wrap(0u - static_cast<uint32_t>(value)) : value;
        }
        default:
            CannotRead(ValueKind::Float, "prInteger");
    }
}

// --- TTypeCast ---

const char* CastName(ValueKind target) {
    static const char* const kNames[] = {"STRING", "FLOAT", "prInteger", "BOOLEAN"};
    return kNames[static_cast<int>(target)];
}

const TExpression& TTypeCast::Operand() const {
    // A cast written without parentheses has nothing to read.
    if (ParamCount() == 0) throw EExpression(std::string("Invalid parameter to ") + CastName(target_));
    return Param(0);
}

std::string TTypeCast::ReadString() const { return Operand().ReadString(); }
double TTypeCast::ReadFloat() const { return Operand().ReadFloat(); }
int32_t TTypeCast::ReadInteger() const { return Operand().ReadInteger(); }
bool TTypeCast::ReadBoolean() const { return Operand().ReadBoolean(); }

// --- TConditional ---

const TExpression& TConditional::SelectBranch() const {
    if (ParamCount() != 3) throw EExpression("No condition to evaulate");
    const TExpression& condition = Param(0).Resolve();
    if (condition.Kind() != ValueKind::Boolean) throw EExpression("No condition to evaulate");
    return condition.ReadBoolean() ? Param(1) : Param(2);
}

}  // namespace selfilt
