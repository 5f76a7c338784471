/*
 * Does component-wise int32 arithmetic on grid positions and converts between them and float
 * vectors. Going to Vector2 is implicit, while coming back takes an explicit choice of FloorToInt,
 * CeilToInt or RoundToInt. Sums and products stay in int32, so callers must keep components small
 * enough for the results to fit. Lengths and distances are returned as float.
 */
#pragma once
// A 2D vector of ints (grid positions). Exact equality; hashable.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/Exceptions.h"
#include "engine/core/IntMath.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

namespace Engine {

struct Vector2Int {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    // Returns a writable reference for 0 and 1; another index throws with its value in the
    // message.
    int32_t& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        throw IndexOutOfRangeException("Invalid Vector2Int index addressed: " + std::to_string(index) + "!");
    }
    int32_t operator[](int index) const { return const_cast<Vector2Int&>(*this)[index]; }

    void Set(int32_t newX, int32_t newY) { x = newX; y = newY; }
    // The sum must fit int32: components up to 32767 in size do, while (32768, 32768) gives
    // 2147483648, one too many.
    int32_t sqrMagnitude() const { return x * x + y * y; }
    // Squares and adds in int before widening to double, so the range of sqrMagnitude applies here
    // too.
    float magnitude() const { return static_cast<float>(std::sqrt(static_cast<double>(x * x + y * y))); }

    // Widening to a float vector is implicit, as in the engine.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    bool Equals(const Vector2Int& other) const { return *this == other; }
    // Compares both members exactly. Comparing with a Vector2 instead converts this side and uses
    // the approximate == of Vector2.
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) = default;
    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator*(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a) { return {-a.x, -a.y}; }
    // The factor is an int, so a float passed here is truncated first: 0.5f becomes 0. Convert to
    // Vector2 to scale by a fraction.
    friend constexpr Vector2Int operator*(Vector2Int a, int32_t d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2Int operator*(int32_t d, Vector2Int a) { return {a.x * d, a.y * d}; }
    // Both components go through Div, so the handling of a zero divisor is settled there.
    friend constexpr Vector2Int operator/(Vector2Int a, int32_t d) { return {Div(a.x, d), Div(a.y, d)}; }
    Vector2Int& operator+=(Vector2Int o) { return *this = *this + o; }
    Vector2Int& operator-=(Vector2Int o) { return *this = *this - o; }

    // Subtracts in int but squares in float, so a gap of 100000 is fine here although its square
    // exceeds int32.
    static float Distance(Vector2Int a, Vector2Int b) {
        float dx = static_cast<float>(a.x - b.x);
        float dy = static_cast<float>(a.y - b.y);
        return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    }
    static Vector2Int Min(Vector2Int a, Vector2Int b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2Int Max(Vector2Int a, Vector2Int b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    // Rounds down, not towards zero: -0.5 goes to -1 and 0.5 to 0, so cells keep equal width
    // across the origin.
    static Vector2Int FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
};

} // namespace Engine

template <>
struct std::hash<Engine::Vector2Int> {
    std::size_t operator()(const Engine::Vector2Int& v) const noexcept {
        // Puts x in the high 32 bits and y in the low ones, so different pairs give different
        // 64-bit values. The unsigned cast keeps a negative y from spreading its sign bits over x:
        // -1 fills only the low half.
        return std::hash<int64_t>{}((static_cast<int64_t>(v.x) << 32) ^ static_cast<uint32_t>(v.y));
    }
};
