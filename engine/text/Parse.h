#pragma once
// Reading numbers and booleans from text as the runtime's Parse and TryParse do,
// with the invariant culture. Named after the runtime's types: `int.Parse(s)` is
// `Int32::Parse(s)`, `float.TryParse(s, out v)` is `Single::TryParse(s, v)`.
//
// Integers: optional white space (U+0009..U+000D, U+0020), an optional "+" or
// "-", one or more ASCII digits, optional white space (and trailing NULs).
// Nothing else: no group separators, no decimal point, no white space between
// sign and digits.
// Single / Double: the same framing with digits that may hold "," group
// separators after the first digit, a "." fraction, an exponent ("e5", "E-3"),
// or the words Infinity, -Infinity, NaN (any case; also "∞"). The result is the
// correctly rounded nearest value; magnitudes beyond the type's range read as
// infinity, below it as zero (with its sign).
// Boolean: "True" or "False" in any case, with white space and NULs around.
//
// Parse throws ArgumentNullException (null text), FormatException (bad text) or
// OverflowException (an integer out of range). TryParse never throws: it returns
// false and sets the result to 0 / false.
#include <cstdint>

#include "engine/core/String.h"
#include "engine/text/OverflowException.h"

namespace Engine {

struct Int32 {
    static constexpr int32_t MaxValue = 2147483647;
    static constexpr int32_t MinValue = -2147483647 - 1;
    static int32_t Parse(const String& s);
    static bool TryParse(const String& s, int32_t& result);
};

struct Int64 {
    static constexpr int64_t MaxValue = 9223372036854775807LL;
    static constexpr int64_t MinValue = -9223372036854775807LL - 1;
    static int64_t Parse(const String& s);
    static bool TryParse(const String& s, int64_t& result);
};

struct Single {
    static float Parse(const String& s);
    static bool TryParse(const String& s, float& result);
};

struct Double {
    static double Parse(const String& s);
    static bool TryParse(const String& s, double& result);
};

struct Boolean {
    static bool Parse(const String& s);
    static bool TryParse(const String& s, bool& result);
};

} // namespace Engine
