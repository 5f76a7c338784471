/*
 * Stores two floats by value and does plane geometry on them: arithmetic, lengths, angles,
 * interpolation, stepping and clamping. The static helpers take copies and return new values; Set,
 * Normalize, the compound operators and the non-const index operator change the vector in place.
 * Angle builds on Dot, and SignedAngle adds a direction to Angle's result. HashFloats sits outside
 * the struct because the Vector3 hash uses it as well.
 */
#pragma once
// A 2D vector of floats. `==` is approximate (squared distance under 1e-10), as
// in the engine; Equals and the hash are exact, for use as dictionary keys.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"

namespace Engine {

struct Vector2 {
    // Length at or below which Normalize gives zero instead of dividing by a tiny number.
    static constexpr float kEpsilon = 0.00001f;
    // Compared in Angle with the product of two lengths, not with one length: 1e-8 times 1e-8 is
    // 1e-16, which counts as zero.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector2 negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

    // Returns a reference, so v[0] = 3 writes x. An index other than 0 or 1, negatives included,
    // throws.
    float& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        throw IndexOutOfRangeException("Invalid Vector2 index!");
    }
    // Casts const away only to reuse the bounds check above; the component is returned by value,
    // so nothing is modified.
    float operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

    void Set(float newX, float newY) { x = newX; y = newY; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(x * x + y * y); }
    // Zero when the magnitude is 1e-5 or less.
    Vector2 normalized() const {
        Vector2 v = *this;
        v.Normalize();
        return v;
    }
    // Takes the length once, before x changes, so both components are divided by the same number:
    // (3, 4) has length 5 and becomes (0.6, 0.8).
    void Normalize() {
        float mag = magnitude();
        // A NaN length fails this test too, so such a vector becomes zero.
        if (mag > kEpsilon) {
            x /= mag;
            y /= mag;
        } else {
            x = 0.0f;
            y = 0.0f;
        }
    }

    bool Equals(const Vector2& other) const { return x == other.x && y == other.y; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    // Multiplies component by component; the scalar product is Dot.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float d) { return *this = *this * d; }
    Vector2& operator/=(float d) { return *this = *this / d; }

    // Compares squares to spare a root: an x gap of 0.000005 gives 2.5e-11 and is equal, 0.00002
    // gives 4e-10 and is not. The relation is not transitive. Matching infinities compare unequal,
    // since their difference is NaN, while Equals accepts them.
    friend bool operator==(Vector2 a, Vector2 b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        return dx * dx + dy * dy < 9.99999944e-11f;
    }

    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Leaves t free to extrapolate: from (0, 0) to (8, 4), t = 1.5 gives (12, 6).
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        float toX = target.x - current.x;
        float toY = target.y - current.y;
        float sqDist = toX * toX + toY * toY;
        // The zero test prevents a division by zero below, and the second prevents overshoot.
        // Squaring loses the sign, so the step must be checked first: -5 squared would seem to
        // reach a target 3 away.
        if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float dist = Mathf::Sqrt(sqDist);
        // From (0, 0) towards (3, 4) with step 2 the distance is 5 and the result (1.2, 1.6). A
        // negative step moves away from the target.
        return {current.x + toX / dist * maxDistanceDelta, current.y + toY / dist * maxDistanceDelta};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Expects a normal of length 1. Direction (1, -1) against (0, 1) has dot -1, so factor is 2
    // and the result (1, 1).
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal) {
        float factor = -2.0f * Dot(inNormal, inDirection);
        return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
    }
    // Rotated 90 degrees counter-clockwise.
    static Vector2 Perpendicular(Vector2 inDirection) { return {-inDirection.y, inDirection.x}; }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to) {
        float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0.0f;
        // Rounding can push the ratio just past 1, where the arc cosine would be NaN.
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return Mathf::Acos(dot) * Mathf::Rad2Deg;
    }
    // Counter-clockwise positive.
    static float SignedAngle(Vector2 from, Vector2 to) {
        float unsignedAngle = Angle(from, to);
        // The z part of the cross product gives the side: (1, 0) to (0, 1) yields 1, so +90, and
        // the reverse yields -90.
        float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
        return unsignedAngle * sign;
    }
    static float Distance(Vector2 a, Vector2 b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        return Mathf::Sqrt(dx * dx + dy * dy);
    }
    static Vector2 ClampMagnitude(Vector2 vector, float maxLength) {
        float sqrMag = vector.sqrMagnitude();
        // Takes the root only when the vector is too long. (6, 8) with limit 5 compares 100 with
        // 25 and becomes (3, 4).
        if (sqrMag > maxLength * maxLength) {
            float mag = Mathf::Sqrt(sqrMag);
            float nx = vector.x / mag;
            float ny = vector.y / mag;
            return {nx * maxLength, ny * maxLength};
        }
        return vector;
    }
    static float SqrMagnitude(Vector2 a) { return a.sqrMagnitude(); }
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
};

// Bitwise hash of float components (+0 and -0 hash alike, as they are Equal).
inline std::size_t HashFloats(std::initializer_list<float> values) {
    std::size_t h = 0x811c9dc5u;
    for (float f : values) {
        uint32_t bits = f == 0.0f ? 0u : std::bit_cast<uint32_t>(f);
        // Mixes in the shifted running value, so the order of the components affects the result.
        h ^= bits + 0x9e3779b9u + (h << 6) + (h >> 2);
    }
    return h;
}

} // namespace Engine

// Standard hash containers compare with == by default, yet vectors equal under == can hash
// differently, so keys need a comparator built on Equals.
template <>
struct std::hash<Engine::Vector2> {
    std::size_t operator()(const Engine::Vector2& v) const noexcept { return Engine::HashFloats({v.x, v.y}); }
};
