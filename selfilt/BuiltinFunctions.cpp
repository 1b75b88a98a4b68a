#include "selfilt/BuiltinFunctions.h"

namespace selfilt {

ExpressionPtr MakeBuiltinFunction(const std::string& name, ParameterListPtr& params) {
    if (name == "IF") return std::make_unique<TConditional>(std::move(params));
    for (ValueKind kind : {ValueKind::String, ValueKind::Float, ValueKind::Integer, ValueKind::Boolean})
        if (name == CastName(kind)) return std::make_unique<TTypeCast>(std::move(params), kind);
    for (int i = 0; i <= static_cast<int>(TMathFunction::POWER); ++i) {
        const auto function = static_cast<TMathFunction>(i);
        if (name == MathFunctionName(function)) return std::make_unique<TMathExpression>(std::move(params), function);
    }
    for (int i = 0; i <= static_cast<int>(TStringFunction::LENGTH); ++i) {
        const auto function = static_cast<TStringFunction>(i);
        if (name == StringFunctionName(function))
            return std::make_unique<TStringExpression>(std::move(params), function);
    }
    return nullptr;
}

}  // namespace selfilt
