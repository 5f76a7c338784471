#pragma once
// A rotation. Euler angles are in degrees, applied about z, then x, then y (so
// Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward));
// eulerAngles reads each angle back in [0, 360). `==` holds when the dot product
// is above 1 - 1e-6, as in the engine, so q and -q (the same rotation) compare
// unequal; Angle treats them as equal.
#include <cstddef>
#include <functional>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"

namespace Engine {

struct Quaternion {
    static constexpr float kEpsilon = 0.000001f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    float& operator[](int index) {
        switch (index) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            default: throw IndexOutOfRangeException("Invalid Quaternion index!");
        }
    }
    float operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

    void Set(float newX, float newY, float newZ, float newW) { x = newX; y = newY; z = newZ; w = newW; }

    Vector3 eulerAngles() const;
    void eulerAngles(Vector3 value) { *this = Euler(value); }

    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    bool Equals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    friend Quaternion operator*(Quaternion lhs, Quaternion rhs) {
        return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
    }
    // The point rotated by this rotation.
    friend Vector3 operator*(Quaternion rotation, Vector3 point) {
        float x2 = rotation.x * 2.0f;
        float y2 = rotation.y * 2.0f;
        float z2 = rotation.z * 2.0f;
        float xx = rotation.x * x2;
        float yy = rotation.y * y2;
        float zz = rotation.z * z2;
        float xy = rotation.x * y2;
        float xz = rotation.x * z2;
        float yz = rotation.y * z2;
        float wx = rotation.w * x2;
        float wy = rotation.w * y2;
        float wz = rotation.w * z2;
        return {(1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
                (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z,
                (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z};
    }
    friend bool operator==(Quaternion a, Quaternion b) { return IsEqualUsingDot(Dot(a, b)); }

    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations (0 for nearly equal ones).
    static float Angle(Quaternion a, Quaternion b) {
        float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
        return IsEqualUsingDot(dot) ? 0.0f : Mathf::Acos(dot) * 2.0f * Mathf::Rad2Deg;
    }

    static Quaternion Normalize(Quaternion q) {
        float mag = Mathf::Sqrt(Dot(q, q));
        if (mag < Mathf::Epsilon) return identity();
        return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
    }
    static Quaternion Inverse(Quaternion q);

    // `angle` degrees about `axis` (normalised first; a zero axis gives identity).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);
    // Zero forward gives identity; `up` parallel to forward falls back to any
    // perpendicular up.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());

    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
        float angle = Angle(from, to);
        if (angle == 0.0f) return to;
        return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
    }

private:
    static bool IsEqualUsingDot(float dot) { return dot > 1.0f - kEpsilon; }
};

} // namespace Engine

template <>
struct std::hash<Engine::Quaternion> {
    std::size_t operator()(const Engine::Quaternion& q) const noexcept {
        return Engine::HashFloats({q.x, q.y, q.z, q.w});
    }
};
