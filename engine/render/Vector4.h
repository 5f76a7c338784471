/*
 * Four public floats with by-value arithmetic: the operators and Lerp build new vectors, while
 * changes in place go through the fields or the mutable index operator. Both magnitude and the
 * approximate comparison rest on sqrMagnitude.
 */
#pragma once
// A 4D vector of floats, the form shader vector properties take. Converts
// implicitly from Vector2 (z and w 0) and Vector3 (w 0), and to them by
// dropping components. `==` is approximate (squared distance under 1e-10), as
// the engine's other vectors are; Equals is exact.
#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

struct Vector4 {
    ENGINE_TYPE(Vector4, void)

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    constexpr Vector4(float x_, float y_) : x(x_), y(y_), z(0.0f), w(0.0f) {}
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    constexpr operator Vector2() const { return {x, y}; }
    constexpr operator Vector3() const { return {x, y, z}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Returns a reference, so v[3] = 1 writes w. An index outside 0 to 3 throws instead of reading
    // past the fields.
    float& operator[](int index) {
        switch (index) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            default: throw IndexOutOfRangeException("Invalid Vector4 index!");
        }
    }
    // Borrows the switch above for const vectors. The cast is used for a read alone, and returning
    // by value keeps a writable reference from escaping.
    float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }

    bool Equals(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    // The bound is on the squared distance, so vectors less than about 0.00001 apart compare
    // equal. A gap of 0.000009 gives 8.1e-11 and passes; 0.00002 gives 4e-10 and fails. Such
    // equality is not transitive, so don't use it for hashing or ordering.
    friend bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }

    static Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        // Clamping keeps the result between the end points: from 2 to 10 with t = 1.5 gives 10,
        // not 14.
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
};

} // namespace Engine
