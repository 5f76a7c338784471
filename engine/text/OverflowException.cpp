/*
 * Defines the overflow exception type its header declares, beneath ArithmeticException.
 */
#include "engine/text/OverflowException.h"

namespace Engine {
ENGINE_DEFINE_EXCEPTION(OverflowException, ArithmeticException)
} // namespace Engine
