#pragma once
// Integer division and remainder with the runtime's rules: truncation toward
// zero (the remainder takes the dividend's sign), DivideByZeroException for a
// zero divisor, and an ArithmeticException for MinValue / -1, which overflows.
#include <concepts>
#include <limits>

#include "engine/core/Exceptions.h"

namespace Engine {

template <std::integral T>
constexpr T Div(T a, T b) {
    if (b == 0) throw DivideByZeroException();
    if constexpr (std::is_signed_v<T>) {
        if (b == -1) {
            if (a == std::numeric_limits<T>::min())
                throw ArithmeticException("Arithmetic operation resulted in an overflow.");
            return static_cast<T>(-a);
        }
    }
    return static_cast<T>(a / b);
}

template <std::integral T>
constexpr T Mod(T a, T b) {
    if (b == 0) throw DivideByZeroException();
    if constexpr (std::is_signed_v<T>) {
        if (b == -1) {
            if (a == std::numeric_limits<T>::min())
                throw ArithmeticException("Arithmetic operation resulted in an overflow.");
            return 0;
        }
    }
    return static_cast<T>(a % b);
}

} // namespace Engine
