#pragma once
// The runtime's arithmetic overflow error (a number too large for its type),
// raised by strict parsing and by time-span arithmetic.
#include "engine/core/Exceptions.h"

namespace Engine {

ENGINE_DECLARE_EXCEPTION(OverflowException, ArithmeticException, "Arithmetic operation resulted in an overflow.")

} // namespace Engine
