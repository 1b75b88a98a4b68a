/*
 * Names the value kinds and operators for messages and applies the typing rule. OperatorResultKind
 * maps an operator and an operand kind to the result kind. For any pair it does not list, it
 * throws EExpression with both names in the message. CommonKind picks whichever kind comes earlier
 * in the enum.
 */
#include "selfilt/ValueKinds.h"

namespace selfilt {

const char* KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::String:
            return "String";
        case ValueKind::Float:
            return "Float";
        case ValueKind::Integer:
            return "Integer";
        case ValueKind::Boolean:
            return "Boolean";
    }
    // This line is reached only for a value outside the four enumerators.
    return "";
}

const char* OperatorName(TOperator op) {
    // The list is indexed by the enumerator's position, so it must keep the enum's order and count
    // (19).
    static const char* const kNames[] = {"opNot", "opExp", "opMult", "opDivide", "opDiv", "opMod", "opAnd",
                                         "opShl", "opShr", "opPlus", "opMinus",  "opOr",  "opXor", "opEq",
                                         "opNEQ", "opLT",  "opGT",   "opLTE",    "opGTE"};
    return kNames[static_cast<int>(op)];
}

// Integer with Float gives Float, and String with any kind gives String.
ValueKind CommonKind(ValueKind a, ValueKind b) { return static_cast<int>(a) <= static_cast<int>(b) ? a : b; }

namespace {

// This depends on opEq to opGTE being contiguous and last in the enum.
bool IsRelational(TOperator op) { return op >= TOperator::opEq && op <= TOperator::opGTE; }

}  // namespace

ValueKind OperatorResultKind(TOperator op, ValueKind kind) {
    using enum TOperator;
    switch (kind) {
        case ValueKind::String:
            if (op == opPlus) return ValueKind::String;
            if (IsRelational(op)) return ValueKind::Boolean;
            break;
        case ValueKind::Float:
            // Float takes no opDiv, opMod, opNot or bitwise operators; those fall through to the
            // throw.
            if (op == opExp || op == opMult || op == opDivide || op == opPlus || op == opMinus) return ValueKind::Float;
            if (IsRelational(op)) return ValueKind::Boolean;
            break;
        case ValueKind::Integer:
            // Integer ^ and / give Float, so 7 / 2 is a Float while 7 DIV 2 stays an Integer.
            if (op == opExp || op == opDivide) return ValueKind::Float;
            if (op == opNot || op == opMult || op == opDiv || op == opMod || op == opAnd || op == opShl ||
                op == opShr || op == opPlus || op == opMinus || op == opOr || op == opXor)
                return ValueKind::Integer;
            if (IsRelational(op)) return ValueKind::Boolean;
            break;
        case ValueKind::Boolean:
            // Booleans compare only with = and <>. For example, opLT throws "Operator opLT
            // incompatible with Boolean".
            if (op == opNot || op == opAnd || op == opOr || op == opXor || op == opEq || op == opNEQ)
                return ValueKind::Boolean;
            break;
    }
    throw EExpression("Operator " + std::string(OperatorName(op)) + " incompatible with " + KindName(kind));
}

std::string ReplaceArg(const std::string& format, const std::string& arg) {
    const size_t at = format.find('%');
    // Only the first % and the character after it are replaced: "Bad %s here" with "x" gives "Bad
    // x here". With no % or a trailing %, the format comes back unchanged.
    if (at == std::string::npos || at + 1 >= format.size()) return format;
    return format.substr(0, at) + arg + format.substr(at + 2);
}

}  // namespace selfilt
