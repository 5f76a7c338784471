/*
 * Holds four float channels and the arithmetic on them, done channel by channel with alpha treated
 * like the rest. The operators do not clamp their results, so sums and products can leave the
 * range 0 to 1. Equality comes in two strengths: the operator tolerates tiny differences, while
 * Equals wants each channel to match.
 */
#pragma once
// An RGBA colour of floats. `==` compares as the engine's 4D vectors do
// (squared distance under 1e-10). ToString gives "RGBA(r, g, b, a)" with three
// decimals, the text the game also parses back.
#include <cstdio>
#include <functional>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"

namespace Engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Alpha starts at 0, so a default colour equals clear() and not black(); the constructor
    // taking three channels sets it to 1 instead.
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}

    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // (1, 235/255, 4/255, 1)
    static constexpr Color yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    float& operator[](int index) {
        switch (index) {
            case 0: return r;
            case 1: return g;
            case 2: return b;
            case 3: return a;
            default: throw IndexOutOfRangeException("Invalid Color index(" + std::to_string(index) + ")!");
        }
    }
    // The cast only borrows the switch and range check of the other overload; the channel is
    // returned by value, so a const colour cannot be changed through it.
    float operator[](int index) const { return const_cast<Color&>(*this)[index]; }

    // The weights add up to 1, so white gives about 1 and pure green 0.587; alpha plays no part.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    bool Equals(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

    friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    // Scales alpha as well: white() * 0.5f is half transparent, not an opaque grey.
    friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator*(float d, Color x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
    friend bool operator==(Color x, Color y) {
        float dr = x.r - y.r;
        float dg = x.g - y.g;
        float db = x.b - y.b;
        float da = x.a - y.a;
        // The four gaps are summed before the test: a single gap of 0.000005 gives 2.5e-11 and
        // passes as equal, while 0.00002 gives 4e-10 and does not.
        return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
    }

    // Clamping keeps the result between the two colours: for a channel going from 0.2 to 0.6, t =
    // 1.5 gives 0.6 here but 0.8 from LerpUnclamped.
    static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    String ToString() const {
        char buf[128];
        // Color(1, 0.5f, 0) becomes "RGBA(1.000, 0.500, 0.000, 1.000)".
        std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(r),
                      static_cast<double>(g), static_cast<double>(b), static_cast<double>(a));
        return String(buf);
    }
};

} // namespace Engine

// Sits outside namespace Engine because a std template cannot be specialised from within it.
template <>
struct std::hash<Engine::Color> {
    std::size_t operator()(const Engine::Color& c) const noexcept { return Engine::HashFloats({c.r, c.g, c.b, c.a}); }
};
