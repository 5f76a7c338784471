#pragma once
// ZeRere, the studio library's static helpers: the numeric half. Grid indices,
// signs and decay, wrapping, waves, nearest-element search, closeness tests,
// unclamped and inverse interpolation, rounding, fixed-decimal text and easing
// curves. Include "kelmo/helpers/ZeRere.h" for the whole set.
//
// ZeRere is a namespace rather than a class so that its parts can live in
// several headers; calls read the same (ZeRere::WrapAngle(a)).
//
// Everything is single-precision float arithmetic in the order written, with the
// engine's Mathf (half-to-even rounding; Mathf::Sign(0) is 1). Only CoinFlip,
// Decay, LocalToLocal and Range read engine state (the random generator, the
// frame time, transforms).
//
// The wrap operations add or subtract one span per step, exactly as repeated
// addition gives; a span or count of 0 or less, an infinite value, or a value so
// large that adding the span no longer changes it is returned unchanged.
#include <concepts>
#include <cstdint>
#include <span>

#include "engine/core/List.h"
#include "engine/core/Quaternion.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "kelmo/containers/FloatRange.h"
#include "kelmo/containers/IntRange.h"
#include "kelmo/helpers/KeSmooth.h"

namespace Engine {
class Transform;
}

namespace Kelmo::ZeRere {

// --- grid indices, signs and chance ---

// truncate(x) + truncate(y) * width; height takes no part.
int32_t OneDee(Engine::Vector2 position, int32_t width, int32_t height);
// y * width + x; height takes no part.
int32_t OneDee(int32_t x, int32_t y, int32_t width, int32_t height);
// (index % width, index / width), truncated toward zero (a negative index gives a
// negative remainder). A width of 0 throws DivideByZeroException.
Engine::Vector2 TwoDee(int32_t index, int32_t width, int32_t height);
// Random::value below 0.5 (one draw).
bool CoinFlip();
// 0 for 0 (and -0), else 1 or -1.
float Sign(float value);
// value - (1 - factor) * value * Time::deltaTime, or 0 when that would cross
// zero (decided with Mathf::Sign, which counts 0 as positive).
float Decay(float value, float factor);
// Component-wise mean; an empty list gives NaN components.
Engine::Vector2 GetAverage(const Engine::List<Engine::Vector2>& points);

// --- wrapping ---

// Into [0, 1], both ends included: 1 stays 1, 2 gives 1, -0.25 gives 0.75.
float Wrap01(float value);
// Into [min, max], both ends included: max stays max.
float Wrap(float value, float min, float max);
// Into [min, max - 1]: max gives min. (A template on exactly int32_t, so that a
// call with a float value and integer bounds takes the float form.)
template <std::same_as<int32_t> I>
int32_t Wrap(I value, I min, I max);
// Into [0, count - 1]: -1 gives count - 1, count gives 0.
int32_t WrapCount(int32_t index, int32_t count);
// Into [-180, 180], both ends included: 540 gives 180, -190 gives 170.
float WrapAngle(float degrees);

// --- waves and curves ---

// (sin x + 1) * 0.5
float SinWave(float x);
// (cos x + 1) * 0.5
float CosWave(float x);
// 1 - CosWave(t * pi * 2): 0 at 0, 1 at 0.5, 0 at 1.
float ToOneAndBack(float t);
// The cubic Bezier term u^3 p0 + 3u^2 t p1 + 3u t^2 p2 + t^3 p3 with u = 1 - t.
float EvalBezier(float t, float p0, float p1, float p2, float p3);

// --- nearest element and closeness ---
// The first of equally close elements wins (only a strictly smaller distance
// replaces the best); an empty array gives -1.

int32_t ClosestIndex(float value, std::span<const float> values);
int32_t ClosestIndex(Engine::Vector2 target, std::span<const Engine::Vector2> points);
int32_t ClosestIndex(Engine::Vector3 target, std::span<const Engine::Vector3> points);
// Truncation toward zero: 2.7 gives 2, -2.7 gives -2; NaN gives 0.
int32_t AbsFloor(float value);
// |a - b| <= threshold (inclusive); the vector forms test each component in
// order x, y, z, w (a box test, not a distance).
bool IsClose(float a, float b, float threshold);
bool IsClose(Engine::Vector2 a, Engine::Vector2 b, float threshold);
bool IsClose(Engine::Vector3 a, Engine::Vector3 b, float threshold);
bool IsClose(Engine::Quaternion a, Engine::Quaternion b, float threshold);

// --- interpolation ---

// (1 - t) * a + t * b, unclamped.
float FreeLerp(float a, float b, float t);
Engine::Vector2 FreeLerp(Engine::Vector2 a, Engine::Vector2 b, float t);
Engine::Vector3 FreeLerp(Engine::Vector3 a, Engine::Vector3 b, float t);
// (value - a) / (b - a), unclamped; a zero range gives infinity or NaN.
float Delerp(float a, float b, float value);
Engine::Vector3 Delerp(Engine::Vector3 a, Engine::Vector3 b, Engine::Vector3 value);
// x and y only; the z of a and b takes no part.
Engine::Vector2 Delerp(Engine::Vector3 a, Engine::Vector3 b, Engine::Vector2 value);
// The differences are taken in 64-bit integers; their quotient is the real fraction.
float Delerp(int64_t a, int64_t b, int64_t value);
// Integer arguments of one type take the 64-bit form (mixed ones the float form).
template <std::integral I>
    requires(!std::same_as<I, int64_t> && !std::same_as<I, bool>)
float Delerp(I a, I b, I value) {
    return Delerp(static_cast<int64_t>(a), static_cast<int64_t>(b), static_cast<int64_t>(value));
}
// lerp(a, b, sin(t * pi)): out to b and back; where the sine is negative the
// clamped lerp gives a.
float ReturnLerp(float a, float b, float t);
// Eases out into mid before `split`, eases in from mid after it.
float MidLerp(float a, float mid, float b, float t, float split);
// Linear in both stretches (it does not undo MidLerp's easing); assumes a < mid < b.
float DeMidLerp(float a, float mid, float b, float value, float split);
// to.InverseTransformPoint(from.TransformPoint(point)); null transforms throw
// NullReferenceException.
Engine::Vector3 LocalToLocal(Engine::Vector3 point, const Engine::Transform* from, const Engine::Transform* to);

// --- rounding and text ---

// round(value * 10^decimals) / 10^decimals, ties to even; negative decimals
// round to tens, hundreds and so on.
float Round(float value, int32_t decimals);
// The number with a fixed count of decimals ("1.500", "2.00", "3."): rounds,
// then pads with the fill literal; a whole number always gets the separator.
Engine::String ShowDecimals(float value, int32_t decimals);

// --- easing curves (t normally in 0..1) ---

// smoothstep applied `times` times; times <= 0 returns t. (`times` must be an
// int: a call with the arguments swapped does not compile.)
template <std::same_as<int32_t> I>
float Smooth(float t, I times);
float SmoothIn(float t);
float SmoothOut(float t);
// 0 at 0, else 2^(10(t - 1)).
float SmoothInHard(float t);
// 1 - 2^(-10t); 0.9990234 at 1.
float SmoothOutHard(float t);
float SmoothInElastic(float t);
// Overshoots above 1; 0 at 0 and 1.0004883 at 1.
float SmoothOutElastic(float t);
// Dips below 0 before rising; restraint 1 removes the dip.
float SmoothInBack(float t, float restraint);
// Rises above 1 before settling; restraint 1 removes the overshoot.
float SmoothOutBack(float t, float restraint);
// Pulls a value outside 0..1 towards the nearer end by restraint (clamped to 0..1).
float RestrainOvershoot(float value, float restraint);
// Reaches b at 1 - portion, swings past it by (b - a) * overshoot (a half sine)
// and comes back to b at 1; b for t >= 1 or NaN.
float OverLerp(float a, float b, float t, float overshoot, float portion);
float SmoothType(float t, KeSmooth type);

// --- even spacing of items ---

// 0 for one item, else width / (count - 1).
float GetSpacingFromWidth(float width, int32_t count);
// spacing * -0.5 * (count - 1): the first of count items centred on 0.
float GetStartFromSpacing(float spacing, int32_t count);

// --- random values from ranges ---

// Random::Range(min, max): max excluded.
int32_t Range(const IntRange& range);
// Random::Range(min, max): both ends included.
float Range(const FloatRange& range);
// Null ranges throw NullReferenceException.
int32_t Range(const std::shared_ptr<IntRange>& range);
float Range(const std::shared_ptr<FloatRange>& range);

// ---------------------------------------------------------------------------

namespace Detail {
int32_t WrapInt(int32_t value, int32_t min, int32_t max);
float SmoothTimes(float t, int32_t times);
} // namespace Detail

template <std::same_as<int32_t> I>
int32_t Wrap(I value, I min, I max) {
    return Detail::WrapInt(value, min, max);
}

template <std::same_as<int32_t> I>
float Smooth(float t, I times) {
    return Detail::SmoothTimes(t, times);
}

} // namespace Kelmo::ZeRere
