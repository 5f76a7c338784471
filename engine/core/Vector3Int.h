/*
 * Extends the integer grid arithmetic to three axes, with component-wise operators and exact
 * comparison. Values widen to Vector3 implicitly and return from it through FloorToInt, CeilToInt
 * or RoundToInt. Distance reuses subtraction and magnitude, and Scale reuses the product operator,
 * so changes to those carry over. Intermediate results are int32 and have to fit.
 */
#pragma once
// A 3D vector of ints (cube coordinates of hex grids). Exact equality; hashable.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/IntMath.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"

namespace Engine {

struct Vector3Int {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    constexpr Vector3Int() = default;
    // With z defaulting to 0, a plane position can be written with two numbers.
    constexpr Vector3Int(int32_t x_, int32_t y_, int32_t z_ = 0) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static constexpr Vector3Int up() { return {0, 1, 0}; }
    static constexpr Vector3Int down() { return {0, -1, 0}; }
    static constexpr Vector3Int left() { return {-1, 0, 0}; }
    static constexpr Vector3Int right() { return {1, 0, 0}; }
    static constexpr Vector3Int forward() { return {0, 0, 1}; }
    static constexpr Vector3Int back() { return {0, 0, -1}; }

    // Accepts 0 to 2 and returns a writable reference; otherwise throws, naming the index.
    int32_t& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        if (index == 2) return z;
        throw IndexOutOfRangeException("Invalid Vector3Int index addressed: " + std::to_string(index) + "!");
    }
    int32_t operator[](int index) const { return const_cast<Vector3Int&>(*this)[index]; }

    void Set(int32_t newX, int32_t newY, int32_t newZ) { x = newX; y = newY; z = newZ; }
    // Three squares share the int32 range: components up to 26754 in size fit, while 26755 on each
    // axis already exceeds it.
    int32_t sqrMagnitude() const { return x * x + y * y + z * z; }
    // The sum is formed in int and only then widened, so it has the same limit as sqrMagnitude.
    // (2, 3, 6) gives 49 and thus 7.
    float magnitude() const { return static_cast<float>(std::sqrt(static_cast<double>(x * x + y * y + z * z))); }

    // Floats hold whole numbers exactly up to 16777216; beyond that neighbours can merge. Reaching
    // Vector2 needs a second conversion, which the compiler does not chain implicitly.
    constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    bool Equals(const Vector3Int& other) const { return *this == other; }
    friend constexpr bool operator==(Vector3Int a, Vector3Int b) = default;
    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3Int operator*(Vector3Int a, Vector3Int b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend constexpr Vector3Int operator-(Vector3Int a) { return {-a.x, -a.y, -a.z}; }
    // A float factor is truncated to int before multiplying, so 1.5f acts as 1.
    friend constexpr Vector3Int operator*(Vector3Int a, int32_t d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3Int operator*(int32_t d, Vector3Int a) { return {a.x * d, a.y * d, a.z * d}; }
    // Uses Div per axis, so rounding and a zero divisor follow that function.
    friend constexpr Vector3Int operator/(Vector3Int a, int32_t d) { return {Div(a.x, d), Div(a.y, d), Div(a.z, d)}; }
    Vector3Int& operator+=(Vector3Int o) { return *this = *this + o; }
    Vector3Int& operator-=(Vector3Int o) { return *this = *this - o; }

    // Squares the offset in int, unlike Vector2Int::Distance, which squares in float; the offset
    // must therefore respect the limit of sqrMagnitude.
    static float Distance(Vector3Int a, Vector3Int b) { return (a - b).magnitude(); }
    static Vector3Int Min(Vector3Int a, Vector3Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3Int Max(Vector3Int a, Vector3Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3Int Scale(Vector3Int a, Vector3Int b) { return a * b; }
    // Rounds towards negative infinity on each axis, so -0.25 becomes -1.
    static Vector3Int FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(Vector3 v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    // Axes round independently, so cube coordinates that sum to 0 may stop doing so: (0.4, 0.3,
    // -0.7) becomes (0, 0, -1). A caller relying on that sum must restore it.
    static Vector3Int RoundToInt(Vector3 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
};

} // namespace Engine

template <>
struct std::hash<Engine::Vector3Int> {
    std::size_t operator()(const Engine::Vector3Int& v) const noexcept {
        // The unsigned casts stop negative components from filling the upper bits.
        std::size_t h = static_cast<uint32_t>(v.x);
        // Multiplication binds tighter than ^, so the earlier axes are scrambled before the next
        // is mixed in, which makes order count. Unsigned overflow simply wraps. Three ints do not
        // fit 64 bits, so collisions are possible and == settles them.
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(v.y);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(v.z);
        return h;
    }
};
