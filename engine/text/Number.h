#pragma once
// The runtime's text forms of numbers (`value.ToString()` and
// `value.ToString(format)`), always with the invariant culture's symbols: "."
// decimal point, "," group separator (groups of three), "-" and "+" signs,
// "NaN", "Infinity", "-Infinity", percent pattern "n %", currency "¤".
//
// Standard formats: a letter and an optional precision.
//   G  general (the default): integers in full; a float or double in its shortest
//      form that reads back to the same value ("0.1", "1E+10", "1.5E-05"),
//      switching to an exponent when it is more than 9 (float) or 17 (double)
//      digits long or the value is below 1E-4; with a precision, that many
//      significant digits.
//   R  round-trip (float, double): as G without precision.
//   F, N  fixed point (N with group separators), 2 decimals by default.
//   E  scientific, 6 decimals by default, exponent of at least 3 digits ("1.5E+003").
//   P  percent: the value times 100, "n %", 2 decimals by default.
//   C  currency: "¤n" and "(¤n)", 2 decimals by default.
//   D  integers only: decimal digits, zero-padded to the precision ("D2": "07").
//   X  integers only: hexadecimal (two's complement for negatives, in the
//      type's width), upper case for X, lower case for x, zero-padded.
// Custom formats ("0.0", "00", "#,##0.##", "0%", "0.00E+00", quoted literals,
// "\" escapes, up to three ";" sections for positive, negative and zero).
//
// Rounding: the standard formats round the exact binary value to the nearest
// text, an exact tie to the even digit; the custom formats first take 15
// (double) or 7 (float) significant digits and round those half away from zero.
// A negative value that rounds to zero keeps its sign ("-0.00").
// An unknown format letter, D or X on a float, is a FormatException.
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "engine/core/String.h"

namespace Engine {

namespace detail {
String FormatInteger(uint64_t magnitude, bool negative, uint64_t twosComplement, int byteWidth, const String& format);
}

template <class T>
concept FormattableInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                             !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> &&
                             !std::same_as<T, wchar_t>;

template <FormattableInteger T>
String ToString(T value, const String& format = {}) {
    using U = std::make_unsigned_t<T>;
    const bool negative = value < 0;
    const uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(static_cast<int64_t>(value))
                                        : static_cast<uint64_t>(value);
    return detail::FormatInteger(magnitude, negative, static_cast<uint64_t>(static_cast<U>(value)), sizeof(T), format);
}

String ToString(float value, const String& format = {});
String ToString(double value, const String& format = {});
// "True" or "False".
String ToString(bool value);
// A single UTF-16 code unit as text.
String ToString(char16_t value);

} // namespace Engine
