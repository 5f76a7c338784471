#pragma once
// ModifyInt: one of five integer operations chosen by a ModifyOp value.
#include <cstdint>

namespace DM {

enum class ModifyOp : int32_t {
    Set = 0,
    Add = 1,
    Subtract = 2,
    Multiply = 3,
    Divide = 4,
};

class ModifyInt {
public:
    ModifyInt() = delete;

    // Set: operand; Add, Subtract, Multiply: wrapping as the runtime's ints do;
    // Divide: truncating toward zero, DivideByZeroException for 0. Any other op
    // throws ArgumentOutOfRangeException naming the parameter and its value.
    static int32_t Modify(int32_t value, ModifyOp op, int32_t operand);
};

} // namespace DM
