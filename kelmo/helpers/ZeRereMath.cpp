/*
 * Pure numeric helpers: results come from the arguments alone, except where the random generator,
 * the frame time or a transform is read. Nothing is stored between calls, so no call order is
 * needed. Larger helpers are built from smaller ones: the float wraps share one stepping loop, the
 * fixed-decimal text rounds first and pads afterwards, and the two-stage interpolation borrows the
 * simple easing curves. The curves that leave 0..1 by swinging back pass through one restraining
 * step. Choosing a curve by enum value only dispatches to these same functions.
 */
#include "kelmo/helpers/ZeRereMath.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/IntMath.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/text/Number.h"
#include "engine/text/Text.h"
#include "kelmo/helpers/ZeRereLiterals.h"

namespace Kelmo::ZeRere {

using Engine::Mathf;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Starting "best" of the nearest searches. As only a strictly smaller distance replaces it, an
// element whose distance is NaN or infinite is not picked, and a non-empty input can still give
// -1.
constexpr float kMaxFloat = std::numeric_limits<float>::max();

// One span at a time up from below `min`, then down from above `max`, as
// repeated addition gives. Stops where a step no longer changes the value (an
// infinity, a value too large for the span, a span that is not positive).
float WrapFloat(float value, float min, float max) {
    float span = max - min;
    // Written as a negated test so that a NaN span also returns the value untouched; span <= 0
    // would let NaN through.
    if (!(span > 0.0f)) return value;
    // The number of steps grows with the distance from the range: 2.5 in 0..1 goes to 1.5, then
    // 0.5. A tiny negative value can round to exactly max when the span is added, which is still
    // in range.
    while (value < min) {
        float next = value + span;
        if (next == value) return value;
        value = next;
    }
    while (value > max) {
        float next = value - span;
        if (next == value) return value;
        value = next;
    }
    return value;
}

} // namespace

// --- grid indices, signs and chance ---

int32_t OneDee(Vector2 position, int32_t width, int32_t height) {
    // Each coordinate is truncated before the multiplication, so (2.9, 1.5) with width 10 gives 2
    // + 1 * 10 = 12. The unsigned arithmetic makes an overflow wrap around, where signed overflow
    // would be undefined.
    uint32_t x = static_cast<uint32_t>(Mathf::ToInt32(position.x));
    uint32_t y = static_cast<uint32_t>(Mathf::ToInt32(position.y));
    return static_cast<int32_t>(x + y * static_cast<uint32_t>(width));
}

int32_t OneDee(int32_t x, int32_t y, int32_t width, int32_t height) {
    return static_cast<int32_t>(static_cast<uint32_t>(y) * static_cast<uint32_t>(width) + static_cast<uint32_t>(x));
}

Vector2 TwoDee(int32_t index, int32_t width, int32_t height) {
    // Undoes OneDee for a non-negative index and in-range x: index 23 with width 10 gives (3, 2),
    // and 2 * 10 + 3 is 23 again.
    return {static_cast<float>(Engine::Mod(index, width)), static_cast<float>(Engine::Div(index, width))};
}

bool CoinFlip() { return Engine::Random::value() < 0.5f; }

float Sign(float value) {
    // Needs its own case because Mathf::Sign counts 0 as positive.
    if (value == 0.0f) return 0.0f;
    return Mathf::Sign(value);
}

float Decay(float value, float factor) {
    // With value 10, factor 0.5 and a frame of 0.1 s this gives 10 - 0.5 * 10 * 0.1 = 9.5. A long
    // frame can overshoot: factor 0 and 2 s give -10, whose sign differs, so the result is 0.
    float r = value - (1.0f - factor) * value * Engine::Time::deltaTime();
    if (Mathf::Sign(r) != Mathf::Sign(value)) return 0.0f;
    return r;
}

Vector2 GetAverage(const Engine::List<Vector2>& points) {
    Vector2 sum = Vector2::zero();
    for (const Vector2& p : points.items()) sum += p;
    return sum / static_cast<float>(points.Count());
}

// --- wrapping ---

float Wrap01(float value) { return WrapFloat(value, 0.0f, 1.0f); }

float Wrap(float value, float min, float max) { return WrapFloat(value, min, max); }

int32_t Detail::WrapInt(int32_t value, int32_t min, int32_t max) {
    // The span in wrapping arithmetic; one that is not positive never converges.
    int32_t span = static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min));
    // A range wider than int32_t can hold wraps to a negative span and also ends here: -2000000000
    // to 2000000000 gives -294967296. The test also keeps the remainder below from dividing by
    // zero.
    if (span <= 0) return value;
    // Repeated steps of the span land on min + ((value - min) mod span); take it at once.
    int64_t offset = (static_cast<int64_t>(value) - min) % span;
    // The remainder takes the sign of the dividend, so values below min need one more span. For 1
    // in 3..8 the span is 5 and the offset -2 becomes 3, giving 6.
    if (offset < 0) offset += span;
    return static_cast<int32_t>(min + offset);
}

int32_t WrapCount(int32_t index, int32_t count) {
    // Guards the remainder against a zero count.
    if (count <= 0) return index;
    int32_t r = index % count;
    // For index -7 and count 5 the remainder is -2, and adding the count gives 3.
    return r < 0 ? r + count : r;
}

float WrapAngle(float degrees) {
    while (degrees < -180.0f) {
        float next = degrees + 360.0f;
        // Without this exit the loop would never end for negative infinity or a huge negative
        // value. The matching test below does the same for positive ones: at 10000000000
        // neighbouring floats are 1024 apart, so subtracting 360 changes nothing.
        if (next == degrees) return degrees;
        degrees = next;
    }
    while (degrees > 180.0f) {
        float next = degrees - 360.0f;
        if (next == degrees) return degrees;
        degrees = next;
    }
    return degrees;
}

// --- waves and curves ---

float SinWave(float x) { return (Mathf::Sin(x) + 1.0f) * 0.5f; }

float CosWave(float x) { return (Mathf::Cos(x) + 1.0f) * 0.5f; }

float ToOneAndBack(float t) { return 1.0f - CosWave(t * Mathf::PI * 2.0f); }

float EvalBezier(float t, float p0, float p1, float p2, float p3) {
    float u = 1.0f - t;
    // The four weights sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. t is not
    // clamped, so values outside 0..1 extrapolate.
    return Mathf::Pow(u, 3.0f) * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + Mathf::Pow(t, 3.0f) * p3;
}

// --- nearest element and closeness ---

int32_t ClosestIndex(float value, std::span<const float> values) {
    float best = kMaxFloat;
    int32_t index = -1;
    for (std::size_t i = 0; i < values.size(); ++i) {
        float d = Mathf::Abs(value - values[i]);
        if (d < best) {
            best = d;
            index = static_cast<int32_t>(i);
        }
    }
    return index;
}

int32_t ClosestIndex(Vector2 target, std::span<const Vector2> points) {
    float best = kMaxFloat;
    int32_t index = -1;
    Vector3 target3(target.x, target.y, 0.0f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Squared distances order the points as real distances would, without a square root. Both
        // z values are 0 and add nothing.
        float d = (target3 - Vector3(points[i].x, points[i].y, 0.0f)).sqrMagnitude();
        if (d < best) {
            best = d;
            index = static_cast<int32_t>(i);
        }
    }
    return index;
}

int32_t ClosestIndex(Vector3 target, std::span<const Vector3> points) {
    float best = kMaxFloat;
    int32_t index = -1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        float d = (target - points[i]).sqrMagnitude();
        if (d < best) {
            best = d;
            index = static_cast<int32_t>(i);
        }
    }
    return index;
}

int32_t AbsFloor(float value) {
    if (value > 0.0f) return Mathf::FloorToInt(value);
    if (value < 0.0f) return Mathf::CeilToInt(value);
    return 0;
}

bool IsClose(float a, float b, float threshold) { return Mathf::Abs(a - b) <= threshold; }

bool IsClose(Vector2 a, Vector2 b, float threshold) {
    return IsClose(a.x, b.x, threshold) && IsClose(a.y, b.y, threshold);
}

bool IsClose(Vector3 a, Vector3 b, float threshold) {
    return IsClose(a.x, b.x, threshold) && IsClose(a.y, b.y, threshold) && IsClose(a.z, b.z, threshold);
}

bool IsClose(Quaternion a, Quaternion b, float threshold) {
    // Compares components, not rotations: q and -q describe the same rotation but normally fail
    // this test.
    return IsClose(a.x, b.x, threshold) && IsClose(a.y, b.y, threshold) && IsClose(a.z, b.z, threshold) &&
           IsClose(a.w, b.w, threshold);
}

// --- interpolation ---

float FreeLerp(float a, float b, float t) { return (1.0f - t) * a + t * b; }

Vector2 FreeLerp(Vector2 a, Vector2 b, float t) { return {FreeLerp(a.x, b.x, t), FreeLerp(a.y, b.y, t)}; }

Vector3 FreeLerp(Vector3 a, Vector3 b, float t) {
    return {FreeLerp(a.x, b.x, t), FreeLerp(a.y, b.y, t), FreeLerp(a.z, b.z, t)};
}

// Inverse of FreeLerp: a = 2, b = 6 and value 8 give 1.5, and FreeLerp(2, 6, 1.5) gives 8 again.
float Delerp(float a, float b, float value) { return (value - a) / (b - a); }

Vector3 Delerp(Vector3 a, Vector3 b, Vector3 value) {
    return {Delerp(a.x, b.x, value.x), Delerp(a.y, b.y, value.y), Delerp(a.z, b.z, value.z)};
}

Vector2 Delerp(Vector3 a, Vector3 b, Vector2 value) { return {Delerp(a.x, b.x, value.x), Delerp(a.y, b.y, value.y)}; }

float Delerp(int64_t a, int64_t b, int64_t value) {
    // Wrapping differences, as unchecked 64-bit subtraction gives.
    auto num = static_cast<int64_t>(static_cast<uint64_t>(value) - static_cast<uint64_t>(a));
    auto den = static_cast<int64_t>(static_cast<uint64_t>(b) - static_cast<uint64_t>(a));
    // Dividing as double keeps the fraction (5 of 10 gives 0.5, not 0) and turns equal ends into
    // infinity or NaN rather than an integer division by zero. Narrowing to float comes last,
    // after the large differences have cancelled out.
    return static_cast<float>(static_cast<double>(num) / static_cast<double>(den));
}

float ReturnLerp(float a, float b, float t) { return Mathf::Lerp(a, b, Mathf::Sin(t * Mathf::PI)); }

float MidLerp(float a, float mid, float b, float t, float split) {
    // Both stretches meet at mid with their pace falling to zero there. With a = 0, mid = 10, b =
    // 30 and split = 0.5, t = 0.25 eases 0.5 to 0.75 and gives 7.5, while t = 0.75 eases 0.5 to
    // 0.25 and gives 15.
    if (t < split) return Mathf::Lerp(a, mid, SmoothOut(Mathf::Clamp01(t / split)));
    return Mathf::Lerp(mid, b, SmoothIn(Mathf::Clamp01((t - split) / (1.0f - split))));
}

float DeMidLerp(float a, float mid, float b, float value, float split) {
    // A value equal to mid takes the second formula and gives exactly split. With 0, 10, 30 and
    // split 0.5, value 5 gives 0.25 and value 20 gives 0.75.
    if (mid > value) return ((value - a) / (mid - a)) * split;
    return (1.0f - split) * ((value - mid) / (b - mid)) + split;
}

Vector3 LocalToLocal(Vector3 point, const Engine::Transform* from, const Engine::Transform* to) {
    if (!from || !to) throw Engine::NullReferenceException();
    return to->InverseTransformPoint(from->TransformPoint(point));
}

// --- rounding and text ---

float Round(float value, int32_t decimals) {
    // Negative decimals make p a fraction: 1234 with -2 is scaled to 12.34, rounded to 12 and
    // divided back to about 1200.
    float p = Mathf::Pow(10.0f, static_cast<float>(decimals));
    return Mathf::Round(value * p) / p;
}

Engine::String ShowDecimals(float value, int32_t decimals) {
    float r = Round(value, decimals);
    Engine::String s = Engine::ToString(r);
    int dot = Engine::IndexOf(s, u'.');
    std::string out = s.str();
    if (dot < 0) {
        out += Literals::decimalSeparator;
        for (int32_t i = 0; i < decimals; ++i) out += Literals::fill;
        return Engine::String(std::move(out));
    }
    // The general form of a float is ASCII, so bytes and UTF-16 units agree here.
    int64_t wanted = static_cast<int64_t>(dot) + 1 + decimals;
    // For 1.5 with 3 decimals the dot is at 1, so 5 units are wanted and "1.5" gets two fills.
    // Text that is already long enough is not cut.
    int64_t length = s.Length();
    // The fill literal must not be empty, or the length would never grow and the loop would not
    // end.
    int64_t fillLength = Engine::String(std::string(Literals::fill)).Length();
    while (length < wanted) {
        out += Literals::fill;
        length += fillLength;
    }
    return Engine::String(std::move(out));
}

// --- easing curves ---

float Detail::SmoothTimes(float t, int32_t times) {
    // Each pass pushes t further towards the nearer end while 0, 0.5 and 1 stay put: 0.25 becomes
    // 0.15625, then about 0.066.
    for (int32_t i = 0; i < times; ++i) t = Mathf::SmoothStep(0.0f, 1.0f, t);
    return t;
}

float SmoothIn(float t) { return t * t; }

// Equals 1 - (1 - t)^2, SmoothIn mirrored: 0.25 gives 0.4375. Past t = 1 it falls again.
float SmoothOut(float t) { return -t * (t - 2.0f); }

float SmoothInHard(float t) {
    // The formula alone would give 2^-10, about 0.00098, at 0, so the start is pinned to exactly
    // 0.
    if (t == 0.0f) return 0.0f;
    return Mathf::Pow(2.0f, 10.0f * (t - 1.0f));
}

float SmoothOutHard(float t) { return 1.0f - Mathf::Pow(2.0f, -10.0f * t); }

float SmoothInElastic(float t) { return Mathf::Sin(20.420353f * t) * Mathf::Pow(2.0f, 10.0f * (t - 1.0f)); }

float SmoothOutElastic(float t) {
    // At t = 0 the power is 1 and the sine is -1, which cancels the final 1. The shrinking power
    // then damps the swings around 1.
    return Mathf::Pow(2.0f, -10.0f * t) * Mathf::Sin((t - 0.075f) * 6.2831855f / 0.3f) + 1.0f;
}

float SmoothInBack(float t, float restraint) {
    // At t = 0.5 the raw curve is 0.125 - 0.5 = -0.375; restraint 0.5 halves the dip to -0.1875.
    return RestrainOvershoot(t * t * t - t * Mathf::Sin(Mathf::PI * t), restraint);
}

float SmoothOutBack(float t, float restraint) {
    float u = 1.0f - t;
    // SmoothInBack's curve turned around both axes: t = 0.5 gives 1.375, and restraint 0.5 brings
    // it to 1.1875.
    return RestrainOvershoot(1.0f - (u * u * u - u * Mathf::Sin(Mathf::PI * u)), restraint);
}

float RestrainOvershoot(float value, float restraint) {
    if (value > 1.0f) return Mathf::Lerp(value, 1.0f, restraint);
    if (value < 0.0f) return Mathf::Lerp(value, 0.0f, restraint);
    return value;
}

float OverLerp(float a, float b, float t, float overshoot, float portion) {
    float c = 1.0f - portion;
    // With portion 0 this branch takes every t below 1, so the division by portion is never
    // reached.
    if (t < c) return Mathf::Lerp(a, b, Mathf::Clamp01(t / c));
    if (t < 1.0f) {
        float s = Mathf::Clamp01((t - c) / portion);
        // s stays in 0..1, so the sine rises from 0 to 1 and returns. For 0 to 1 with overshoot
        // 0.125 and portion 0.5, t = 0.75 gives s = 0.5 and the peak 1.125.
        return b + Mathf::Lerp(0.0f, (b - a) * overshoot, Mathf::Sin(s * Mathf::PI));
    }
    return b;
}

float SmoothType(float t, KeSmooth type) {
    switch (type) {
        case KeSmooth::Linear: return t;
        case KeSmooth::Smooth: return Detail::SmoothTimes(t, 1);
        case KeSmooth::In: return SmoothIn(t);
        case KeSmooth::Out: return SmoothOut(t);
        case KeSmooth::Overshoot: return OverLerp(0.0f, 1.0f, t, 0.125f, 0.5f);
    }
    // A KeSmooth value without a case above is treated as linear.
    return t;
}

// --- even spacing of items ---

float GetSpacingFromWidth(float width, int32_t count) {
    // A single item has no gap, and count - 1 would divide by zero.
    if (count == 1) return 0.0f;
    return width / static_cast<float>(count - 1);
}

// Pairs with GetSpacingFromWidth: width 10 and 5 items give spacing 2.5 and start -5, so the items
// run from -5 to 5.
float GetStartFromSpacing(float spacing, int32_t count) { return spacing * -0.5f * static_cast<float>(count - 1); }

// --- random values from ranges ---

int32_t Range(const IntRange& range) { return Engine::Random::Range(range.min, range.max); }

float Range(const FloatRange& range) { return Engine::Random::Range(range.min, range.max); }

int32_t Range(const std::shared_ptr<IntRange>& range) {
    if (!range) throw Engine::NullReferenceException();
    return Range(*range);
}

float Range(const std::shared_ptr<FloatRange>& range) {
    if (!range) throw Engine::NullReferenceException();
    return Range(*range);
}

} // namespace Kelmo::ZeRere
