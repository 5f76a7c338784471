/*
 * Applies one operation to a value and an operand; Set ignores the value.
 */
#include "game/core/ModifyInt.h"

#include "engine/core/Exceptions.h"
#include "engine/core/IntMath.h"
#include "engine/text/Number.h"

namespace DM {

int32_t ModifyInt::Modify(int32_t value, ModifyOp op, int32_t operand) {
    switch (op) {
    case ModifyOp::Set: return operand;
    case ModifyOp::Add: return value + operand;
    case ModifyOp::Subtract: return value - operand;
    case ModifyOp::Multiply: return value * operand;
    // The fraction is dropped, so -7 divided by 2 gives -3.
    case ModifyOp::Divide: return Engine::Div(value, operand);
    }
    // Reached only by a number cast to ModifyOp that matches no member, such as 9.
    throw Engine::ArgumentOutOfRangeException("Unknown integer operation. (Parameter 'op')\nActual value was " +
                                              Engine::ToString(static_cast<int32_t>(op)) + ".");
}

} // namespace DM
