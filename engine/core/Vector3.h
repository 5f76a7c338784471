/*
 * Does the spatial counterpart of the Vector2 geometry and adds cross products, projections and
 * angles signed about an axis. Both normalizing members go through the static Normalize, so the
 * cut-off for tiny vectors lives in one place. Project and ProjectOnPlane split a vector into the
 * part along a direction and the rest. SignedAngle takes its size from Angle and its sign from a
 * cross product written out in place.
 */
#pragma once
// A 3D vector of floats. `==` is approximate (squared distance under 1e-10), as
// in the engine; Equals and the hash are exact. Converts to and from Vector2
// implicitly (z dropped or 0).
#include <cstddef>
#include <functional>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

namespace Engine {

struct Vector3 {
    static constexpr float kEpsilon = 0.00001f;
    // Lower bound for the product of two lengths in Angle, below which the angle is taken as 0.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Together with the conversion below, a round trip through Vector2 loses z: (1, 2, 3) comes
    // back as (1, 2, 0).
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    // With implicit conversions both ways, adding a Vector3 to a Vector2 is ambiguous to the
    // compiler; one side must be converted explicitly.
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector3 negativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // Returns a writable reference for 0 to 2 and throws for another index.
    float& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        if (index == 2) return z;
        throw IndexOutOfRangeException("Invalid Vector3 index!");
    }
    // Borrows the checked lookup above through a const cast, then copies the float out.
    float operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

    void Set(float newX, float newY, float newZ) { x = newX; y = newY; z = newZ; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return Mathf::Sqrt(x * x + y * y + z * z); }
    Vector3 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // Exact per component: +0 equals -0, and a NaN component makes the result false even against
    // itself.
    bool Equals(const Vector3& other) const { return x == other.x && y == other.y && z == other.z; }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float d) { return *this = *this * d; }
    Vector3& operator/=(float d) { return *this = *this / d; }

    // The gaps on the three axes add up: 0.000006 on one axis is equal (3.6e-11), but on all three
    // it gives 1.08e-10 and is not.
    friend bool operator==(Vector3 a, Vector3 b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        float dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz < 9.99999944e-11f;
    }

    static float Magnitude(Vector3 v) { return v.magnitude(); }
    static float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }
    // Zero when the magnitude is 1e-5 or less.
    static Vector3 Normalize(Vector3 v) {
        float mag = v.magnitude();
        // (0, 3, 4) has length 5 and gives (0, 0.6, 0.8). A NaN length fails the test and falls
        // through to zero.
        if (mag > kEpsilon) return v / mag;
        return zero();
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. Order matters: right() with
    // up() gives forward(), the reverse gives back().
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Limits t to 0..1, so the result stays between a and b; LerpUnclamped runs past them.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        float toX = target.x - current.x;
        float toY = target.y - current.y;
        float toZ = target.z - current.z;
        float sqDist = toX * toX + toY * toY + toZ * toZ;
        // Returning target itself makes arrival exact, so a caller stepping repeatedly does end
        // there: 10 away with step 12 compares 100 with 144. Past this line the distance is not
        // zero, and a step still too short, or negative, is applied along the line.
        if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float dist = Mathf::Sqrt(sqDist);
        return {current.x + toX / dist * maxDistanceDelta, current.y + toY / dist * maxDistanceDelta,
                current.z + toZ / dist * maxDistanceDelta};
    }
    // The normal must have length 1, as its length enters twice. (0, -1, 0) against (0, 1, 0)
    // gives (0, 1, 0), but against (0, 2, 0) it gives y = 7.
    static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
        float factor = -2.0f * Dot(inNormal, inDirection);
        return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y,
                factor * inNormal.z + inDirection.z};
    }
    // Dividing by the squared length lets onNormal have a length other than 1: (2, 3, 0) on (0, 2,
    // 0) has dot 6 and squared length 4, so y is 2 * 6 / 4 = 3.
    static Vector3 Project(Vector3 vector, Vector3 onNormal) {
        float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < Mathf::Epsilon) return zero();
        float dot = Dot(vector, onNormal);
        return {onNormal.x * dot / sqrMag, onNormal.y * dot / sqrMag, onNormal.z * dot / sqrMag};
    }
    // Subtracts what Project would return: (2, 3, 0) with normal (0, 2, 0) leaves (2, 0, 0).
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
        float sqrMag = Dot(planeNormal, planeNormal);
        // Without a usable normal there is nothing to remove, so the input is returned unchanged.
        // Project returns zero then, and the two parts still add up to the vector.
        if (sqrMag < Mathf::Epsilon) return vector;
        float dot = Dot(vector, planeNormal);
        return {vector.x - planeNormal.x * dot / sqrMag, vector.y - planeNormal.y * dot / sqrMag,
                vector.z - planeNormal.z * dot / sqrMag};
    }
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to) {
        // Multiplies the squared lengths first, so a single root gives the product of both
        // lengths.
        float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0.0f;
        // Keeps rounding errors from pushing the cosine outside the range of Acos, as could happen
        // for parallel vectors.
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return Mathf::Acos(dot) * Mathf::Rad2Deg;
    }
    // Positive when the rotation from `from` to `to` is counter-clockwise seen from the tip of `axis`.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        float unsignedAngle = Angle(from, to);
        float crossX = from.y * to.z - from.z * to.y;
        float crossY = from.z * to.x - from.x * to.z;
        float crossZ = from.x * to.y - from.y * to.x;
        // The axis decides the sign only; the angle is not measured in the plane across it. From
        // right() to up(), axis forward() gives +90 and back() gives -90.
        float sign = Mathf::Sign(axis.x * crossX + axis.y * crossY + axis.z * crossZ);
        return unsignedAngle * sign;
    }
    static float Distance(Vector3 a, Vector3 b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        float dz = a.z - b.z;
        return Mathf::Sqrt(dx * dx + dy * dy + dz * dz);
    }
    // Compares squared lengths and rescales only a vector that is too long: (0, 6, 8) with limit 5
    // becomes (0, 3, 4).
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength) {
        float sqrMag = vector.sqrMagnitude();
        if (sqrMag > maxLength * maxLength) {
            float mag = Mathf::Sqrt(sqrMag);
            return {vector.x / mag * maxLength, vector.y / mag * maxLength, vector.z / mag * maxLength};
        }
        return vector;
    }
    // Works per axis, so the result may equal neither input: (1, 5, 2) and (3, 0, 2) give (1, 0,
    // 2).
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
};

} // namespace Engine

// HashFloats works on exact values, so a hash container needs Equals for comparison rather than
// the approximate ==.
template <>
struct std::hash<Engine::Vector3> {
    std::size_t operator()(const Engine::Vector3& v) const noexcept { return Engine::HashFloats({v.x, v.y, v.z}); }
};
