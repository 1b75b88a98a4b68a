// The expression tree: the base node with its four readings and its kind, the literals, the operators,
// the built-in functions and casts, and the parameter list.
//
// Ownership: every node owns its operands and its parameter list through std::unique_ptr, so freeing the
// root frees the tree. Constructors take their operands by value: a constructor that raises (an operator
// of the wrong class, an incompatible pair of kinds) frees what it was given.
//
// Readings of the base class depend on the node's Kind: a Float node reads as text in the general float
// format, an Integer node as decimal text and as a float, a Boolean node as "TRUE"/"FALSE", 1/0 and
// 1.0/0.0; every other reading raises EExpression "Cannot read <kind> as ...".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "selfilt/ValueKinds.h"

namespace selfilt {

class TExpression {
public:
    TExpression() = default;
    virtual ~TExpression() = default;
    TExpression(const TExpression&) = delete;
    TExpression& operator=(const TExpression&) = delete;

    virtual std::string ReadString() const;
    virtual double ReadFloat() const;
    virtual int32_t ReadInteger() const;
    virtual bool ReadBoolean() const;
    virtual ValueKind Kind() const = 0;

    // The node that answers for this one in the current evaluation: the node itself, or for IF the branch
    // its condition selects, followed through nested IFs. A reader that needs an operand's kind and then
    // its value resolves the operand once, so that a condition is evaluated once per evaluation and not
    // once per question (which doubles the work at every nested IF).
    virtual const TExpression& Resolve() const { return *this; }
};

using ExpressionPtr = std::unique_ptr<TExpression>;

// The parameters of a function, in the order written; owns them.
class TParameterList {
public:
    void Add(ExpressionPtr item) { items_.push_back(std::move(item)); }
    int Count() const { return static_cast<int>(items_.size()); }
    const TExpression& Item(int index) const { return *items_.at(index); }

private:
    std::vector<ExpressionPtr> items_;
};

using ParameterListPtr = std::unique_ptr<TParameterList>;

class TStringLiteral : public TExpression {
public:
    explicit TStringLiteral(std::string value) : value_(std::move(value)) {}
    std::string ReadString() const override { return value_; }
    ValueKind Kind() const override { return ValueKind::String; }

private:
    std::string value_;
};

class TFloatLiteral : public TExpression {
public:
    explicit TFloatLiteral(double value) : value_(value) {}
    double ReadFloat() const override { return value_; }
    ValueKind Kind() const override { return ValueKind::Float; }

private:
    double value_;
};

class TIntegerLiteral : public TExpression {
public:
    explicit TIntegerLiteral(int32_t value) : value_(value) {}
    int32_t ReadInteger() const override { return value_; }
    double ReadFloat() const override { return value_; }
    ValueKind Kind() const override { return ValueKind::Integer; }

private:
    int32_t value_;
};

class TBooleanLiteral : public TExpression {
public:
    explicit TBooleanLiteral(bool value) : value_(value) {}
    bool ReadBoolean() const override { return value_; }
    ValueKind Kind() const override { return ValueKind::Boolean; }

private:
    bool value_;
};

// NOT, unary plus and unary minus; the operand's kind is taken when the node is built.
class TUnaryOp : public TExpression {
public:
    TUnaryOp(TOperator op, ExpressionPtr operand);
    double ReadFloat() const override;
    int32_t ReadInteger() const override;
    bool ReadBoolean() const override;
    ValueKind Kind() const override;

private:
    TOperator op_;
    ExpressionPtr operand_;
    ValueKind operandKind_;
};

// The arithmetic, bitwise and logical operators opExp to opXor. The common kind of the operands is taken
// when the node is built; the result kind is worked out at every call, so an incompatible pair fails when
// its kind is first asked for.
class TBinaryOp : public TExpression {
public:
    TBinaryOp(TOperator op, ExpressionPtr left, ExpressionPtr right);
    std::string ReadString() const override;
    double ReadFloat() const override;
    int32_t ReadInteger() const override;
    bool ReadBoolean() const override;
    ValueKind Kind() const override;

private:
    TOperator op_;
    ExpressionPtr left_;
    ExpressionPtr right_;
    ValueKind commonKind_;
};

// The six comparisons, always Boolean; operands are compared in the common kind of their current kinds.
class TRelationalOp : public TExpression {
public:
    TRelationalOp(TOperator op, ExpressionPtr left, ExpressionPtr right);
    bool ReadBoolean() const override;
    ValueKind Kind() const override { return ValueKind::Boolean; }

private:
    TOperator op_;
    ExpressionPtr left_;
    ExpressionPtr right_;
};

// A function with its parameter list (or none, when written without parentheses).
class TFunction : public TExpression {
public:
    explicit TFunction(ParameterListPtr params) : params_(std::move(params)) {}
    int ParamCount() const { return params_ ? params_->Count() : 0; }
    const TExpression& Param(int index) const { return params_->Item(index); }

private:
    ParameterListPtr params_;
};

enum class TStringFunction { UPPER, LOWER, COPY, POS, LENGTH };

class TStringExpression : public TFunction {
public:
    TStringExpression(ParameterListPtr params, TStringFunction function)
        : TFunction(std::move(params)), function_(function) {}
    std::string ReadString() const override;
    int32_t ReadInteger() const override;
    ValueKind Kind() const override;

private:
    // Raises "Invalid parameter to ..." unless the parameters fit; returns COPY's start and count resolved
    // (null for the other functions), so that each is evaluated once for the check and the reading.
    std::array<const TExpression*, 2> CheckParameters() const;
    TStringFunction function_;
};

enum class TMathFunction { TRUNC, ROUND, ABS, ARCTAN, COS, EXP, FRAC, INT, LN, PI, SIN, SQR, SQRT, POWER };

class TMathExpression : public TFunction {
public:
    TMathExpression(ParameterListPtr params, TMathFunction function)
        : TFunction(std::move(params)), function_(function) {}
    double ReadFloat() const override;
    int32_t ReadInteger() const override;
    ValueKind Kind() const override;

private:
    // Raises "Invalid parameter to ..." unless the parameters fit; returns them resolved (null where the
    // function takes none), so that each is evaluated once for the check and the reading.
    std::array<const TExpression*, 2> CheckParameters() const;
    TMathFunction function_;
};

// STRING(x), FLOAT(x), BOOLEAN(x): the kind the enclosing node sees changes; the value is read from the
// parameter in the form that kind asks for.
class TTypeCast : public TFunction {
public:
    TTypeCast(ParameterListPtr params, ValueKind target) : TFunction(std::move(params)), target_(target) {}
    std::string ReadString() const override;
    double ReadFloat() const override;
    int32_t ReadInteger() const override;
    bool ReadBoolean() const override;
    ValueKind Kind() const override { return target_; }

private:
    const TExpression& Operand() const;
    ValueKind target_;
};

// IF(condition, then, else): the kind and every reading are those of the branch the condition selects.
class TConditional : public TFunction {
public:
    explicit TConditional(ParameterListPtr params) : TFunction(std::move(params)) {}
    std::string ReadString() const override { return SelectBranch().ReadString(); }
    double ReadFloat() const override { return SelectBranch().ReadFloat(); }
    int32_t ReadInteger() const override { return SelectBranch().ReadInteger(); }
    bool ReadBoolean() const override { return SelectBranch().ReadBoolean(); }
    ValueKind Kind() const override { return SelectBranch().Kind(); }
    const TExpression& Resolve() const override { return SelectBranch().Resolve(); }

private:
    const TExpression& SelectBranch() const;
};

// Names of the string and math functions, as written and as messages show them.
const char* StringFunctionName(TStringFunction function);
const char* MathFunctionName(TMathFunction function);
// "STRING", "FLOAT", "prInteger", "BOOLEAN".
const char* CastName(ValueKind target);

}  // namespace selfilt
