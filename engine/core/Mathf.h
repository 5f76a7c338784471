/*
 * Stateless static maths in layers, so calls need no order and share nothing. ToInt32 and
 * RoundHalfEven sit at the bottom and serve the ToInt functions and Round. Clamp01 bounds the
 * interpolation helpers, and Repeat, built on Floor and Clamp, carries PingPong and the angle
 * functions. Trigonometry, powers, logs and roundings go through double, while clamping,
 * interpolation and angles are written in plain float arithmetic, so their results carry float
 * rounding at each operation.
 */
#pragma once
// Single-precision maths with the engine's rules: each function computes through
// double and narrows to float; Round and RoundToInt round half to even; Sign(0)
// is 1; Lerp clamps t; Epsilon is the smallest denormal float.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "engine/core/Exceptions.h"

namespace Engine {

class Mathf {
public:
    static constexpr float PI = 3.14159274f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // Derived from the float PI, and Rad2Deg is its reciprocal, so changing one constant shifts
    // the other two with it.
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    // The runtime's double-to-int conversion on this hardware: truncates toward
    // zero; NaN and values outside the int range give int.MinValue.
    static int32_t ToInt32(double value) {
        // The test is negated so that NaN, which fails both comparisons, lands here too. The upper
        // bound is exclusive because 2147483648 is one past the largest int; casting such a value
        // would be undefined behaviour.
        if (!(value >= -2147483648.0 && value < 2147483648.0)) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(value);
    }

    // Half to even, independent of the FPU rounding mode.
    static double RoundHalfEven(double value) {
        if (!std::isfinite(value)) return value;
        double floor = std::floor(value);
        // diff lies in [0, 1) for negative input as well, because floor goes down: -2.5 gives
        // floor -3 and diff 0.5.
        double diff = value - floor;
        if (diff > 0.5) return floor + 1.0;
        if (diff < 0.5) return floor;
        // On an exact tie the even neighbour wins: 2.5 has floor 2, remainder 0, and stays 2; 3.5
        // has floor 3 and becomes 4; -2.5 has floor -3, remainder -1, and becomes -2.
        return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    }

    static float Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
    static float Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
    static float Tan(float f) { return static_cast<float>(std::tan(static_cast<double>(f))); }
    static float Asin(float f) { return static_cast<float>(std::asin(static_cast<double>(f))); }
    static float Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
    static float Atan(float f) { return static_cast<float>(std::atan(static_cast<double>(f))); }
    static float Atan2(float y, float x) {
        return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
    }
    static float Sqrt(float f) { return static_cast<float>(std::sqrt(static_cast<double>(f))); }
    static float Abs(float f) { return std::fabs(f); }
    static int32_t Abs(int32_t value) {
        // The int range has no positive counterpart for its minimum, so negating it would
        // overflow; it throws instead.
        if (value == std::numeric_limits<int32_t>::min())
            throw ArithmeticException("Negating the minimum value of a twos complement number is invalid.");
        return value < 0 ? -value : value;
    }
    static float Pow(float f, float p) {
        return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
    }
    static float Exp(float power) { return static_cast<float>(std::exp(static_cast<double>(power))); }
    static float Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }
    // Logarithm of f in base p by the quotient of natural logs, divided in double and narrowed
    // once: Log(8, 2) is 3 up to rounding.
    static float Log(float f, float p) {
        return static_cast<float>(std::log(static_cast<double>(f)) / std::log(static_cast<double>(p)));
    }
    static float Log10(float f) { return static_cast<float>(std::log10(static_cast<double>(f))); }
    static float Ceil(float f) { return static_cast<float>(std::ceil(static_cast<double>(f))); }
    static float Floor(float f) { return static_cast<float>(std::floor(static_cast<double>(f))); }
    static float Round(float f) { return static_cast<float>(RoundHalfEven(f)); }
    // Rounding happens in double before the conversion, so the truncation in ToInt32 has no
    // fraction left to drop: -1.5 gives -1 here and -2 in FloorToInt. Results outside the int
    // range become the int minimum.
    static int32_t CeilToInt(float f) { return ToInt32(std::ceil(static_cast<double>(f))); }
    static int32_t FloorToInt(float f) { return ToInt32(std::floor(static_cast<double>(f))); }
    static int32_t RoundToInt(float f) { return ToInt32(RoundHalfEven(f)); }

    // 1 for zero and positive values, -1 otherwise (NaN included).
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // Min and Max return the second argument when the first comparison fails, as
    // the engine does; with NaN the result depends on the argument order.
    static float Min(float a, float b) { return a < b ? a : b; }
    static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
    // Of a list: 0 when empty.
    template <class T>
    static T Min(std::initializer_list<T> values) { return MinOf(values.begin(), values.end()); }
    template <class T>
    static T Max(std::initializer_list<T> values) { return MaxOf(values.begin(), values.end()); }
    // Works on a pair of iterators and returns a copy, never a reference into the range. An empty
    // range gives T{}, which a caller cannot tell from a real zero. Ties keep the earlier element,
    // and a NaN in first place stays the result because every comparison with it fails.
    template <class It>
    static auto MinOf(It first, It last) -> std::remove_cvref_t<decltype(*first)> {
        using T = std::remove_cvref_t<decltype(*first)>;
        if (first == last) return T{};
        T best = *first;
        for (++first; first != last; ++first)
            if (*first < best) best = *first;
        return best;
    }
    template <class It>
    static auto MaxOf(It first, It last) -> std::remove_cvref_t<decltype(*first)> {
        using T = std::remove_cvref_t<decltype(*first)>;
        if (first == last) return T{};
        T best = *first;
        for (++first; first != last; ++first)
            if (*first > best) best = *first;
        return best;
    }

    // The lower bound is tested first, so with min above max a value below min still returns min:
    // Clamp(5, 10, 0) is 10. NaN fails both tests and passes through unchanged.
    static float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static int32_t Clamp(int32_t value, int32_t min, int32_t max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static float Clamp01(float value) {
        if (value < 0.0f) return 0.0f;
        if (value > 1.0f) return 1.0f;
        return value;
    }

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // t outside 0 to 1 extrapolates: from 10 to 20 with t = 1.5 gives 25, where Lerp stops at 20.
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float value) {
        // The check keeps a zero-length range from dividing by zero. A descending range works too,
        // as both differences change sign: from 20 to 10, value 15 gives -5 / -10 = 0.5.
        if (a != b) return Clamp01((value - a) / (b - a));
        return 0.0f;
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The cubic 3t² - 2t³ has zero slope at both ends, so motion eases in and out. For t =
        // 0.25 it yields 0.15625, which between 0 and 10 gives 1.5625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    // t wrapped into [0, length].
    static float Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }
    static float PingPong(float t, float length) {
        // Wrapping over twice the length makes one period a rise and a fall. With length 3, t = 4
        // stays 4 and gives 3 - |4 - 3| = 2, on the way down; t = 7 wraps to 1 and gives 1.
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }

    // The shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // Repeat turns a negative difference into its positive equivalent first: from 350 to 10
        // the difference -340 becomes 20. From 10 to 350 it is 340, above 180, so the next line
        // makes it -20.
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    // Takes the short way round but does not wrap the result: from 350 to 10 with t = 0.5 it
    // returns 360, not 0.
    static float LerpAngle(float a, float b, float t) {
        float delta = Repeat(b - a, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return a + delta * Clamp01(t);
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Returning the target itself once it is within reach prevents overshoot and leaves no
        // rounding remainder, so repeated calls settle exactly on it.
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        // Rewrites the target as the equivalent angle nearest to current, so that the plain
        // MoveTowards goes the short way. From 350 to 10 with maxDelta 5 the target becomes 370
        // and the result is 355.
        target = current + delta;
        return MoveTowards(current, target, maxDelta);
    }

    static bool Approximately(float a, float b) {
        // The tolerance is a millionth of the larger magnitude, about 0.001 near 1000. Since the
        // comparison is strict, the Epsilon floor is what lets two zeros compare equal; against
        // zero, any value much above the smallest floats counts as different.
        return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // Clearing the lowest set bit leaves zero only when one bit was set: 8 & 7 is 0, 6 & 5 is 4.
    // Testing value > 0 first excludes zero and keeps value - 1 from overflowing at the int
    // minimum.
    static bool IsPowerOfTwo(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }
};

} // namespace Engine
