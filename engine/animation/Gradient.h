#pragma once
// Gradient: a colour over 0..1 from colour keys (rgb) and alpha keys, each
// interpolated on its own. Blend mode interpolates linearly between the keys
// around t; Fixed mode takes the first key at or after t. Before the first
// key and after the last the end key holds; t is clamped to 0..1. A new
// gradient is white and opaque (keys at 0 and 1). Held by value like
// AnimationCurve. Content: { "colorKeys": [ { "color": {r,g,b,a}, "time": 0 } ],
// "alphaKeys": [ { "alpha": 1, "time": 0 } ], "mode": 0 }.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

// Values as the engine numbers them.
enum class GradientMode : int32_t { Blend = 0, Fixed = 1 };

struct GradientColorKey {
    ENGINE_TYPE(GradientColorKey, void)
    Color color;
    float time = 0.0f;

    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(Color color_, float time_) : color(color_), time(time_) {}
};

struct GradientAlphaKey {
    ENGINE_TYPE(GradientAlphaKey, void)
    float alpha = 1.0f;
    float time = 0.0f;

    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float alpha_, float time_) : alpha(alpha_), time(time_) {}
};

class Gradient {
    ENGINE_TYPE(Gradient, void)
public:
    Gradient();

    Color Evaluate(float time) const;

    const std::vector<GradientColorKey>& colorKeys() const noexcept { return m_ColorKeys; }
    // Keys are sorted by time; an empty list is an ArgumentException.
    void colorKeys(std::vector<GradientColorKey> value);
    const std::vector<GradientAlphaKey>& alphaKeys() const noexcept { return m_AlphaKeys; }
    void alphaKeys(std::vector<GradientAlphaKey> value);
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    GradientMode mode() const noexcept { return m_Mode; }
    void mode(GradientMode value) { m_Mode = value; }

private:
    void AfterFieldsRead();

    std::vector<GradientColorKey> m_ColorKeys;
    std::vector<GradientAlphaKey> m_AlphaKeys;
    GradientMode m_Mode = GradientMode::Blend;
};

} // namespace Engine
