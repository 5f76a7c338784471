/*
 * Turns a position from 0 to 1 into a colour by sampling two independent key lists, one for red,
 * green and blue and one for alpha. Sampling relies on both lists being non-empty and sorted by
 * time and does not check it; the constructor, the setters and AfterFieldsRead establish that.
 */
#include "engine/animation/Gradient.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"

namespace Engine {

ENGINE_DEFINE_TYPE(GradientColorKey, "Engine") {
    type.Field("color", &GradientColorKey::color);
    type.Field("time", &GradientColorKey::time);
}

ENGINE_DEFINE_TYPE(GradientAlphaKey, "Engine") {
    type.Field("alpha", &GradientAlphaKey::alpha);
    type.Field("time", &GradientAlphaKey::time);
}

ENGINE_DEFINE_TYPE(Gradient, "Engine") {
    type.Field("colorKeys", &Gradient::m_ColorKeys, FieldAccess::Private);
    type.Field("alphaKeys", &Gradient::m_AlphaKeys, FieldAccess::Private);
    type.Field("mode", &Gradient::m_Mode, FieldAccess::Private);
    type.AfterRead(&Gradient::AfterFieldsRead);
}

namespace {

template <class K>
void SortKeys(std::vector<K>& keys) {
    // Stable, so keys at the same time keep their given order and form a hard step: with red then
    // blue at 0.5, sampling gives red at 0.5 and starts from blue just after.
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

// One channel of keys at `t`: `value(key)` reads it.
template <class K, class V>
auto Sample(const std::vector<K>& keys, float t, GradientMode mode, V value) {
    // A single key always returns here or on the next line. Past both, `t` lies strictly between
    // the ends, so `next` has a predecessor.
    if (t <= keys.front().time) return value(keys.front());
    if (t >= keys.back().time) return value(keys.back());
    auto next = std::find_if(keys.begin(), keys.end(), [t](const K& k) { return k.time >= t; });
    // Fixed takes the key ahead: with keys at 0.25 and 0.75, 0.5 gives the second.
    if (mode == GradientMode::Fixed || next->time == t) return value(*next);
    const K& prev = *(next - 1);
    // Never divides by zero, since prev.time < t < next.time. Keys at 0.2 and 0.6 with t 0.4 give
    // 0.5.
    float f = (t - prev.time) / (next->time - prev.time);
    return value(prev) + (value(*next) - value(prev)) * f;
}

} // namespace

Gradient::Gradient()
    : m_ColorKeys{GradientColorKey(Color::white(), 0.0f), GradientColorKey(Color::white(), 1.0f)},
      m_AlphaKeys{GradientAlphaKey(1.0f, 0.0f), GradientAlphaKey(1.0f, 1.0f)} {}

// The alpha inside colour keys is ignored.
Color Gradient::Evaluate(float time) const {
    float t = Mathf::Clamp01(time);
    Color rgb = Sample(m_ColorKeys, t, m_Mode, [](const GradientColorKey& k) { return k.color; });
    float a = Sample(m_AlphaKeys, t, m_Mode, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, a};
}

void Gradient::colorKeys(std::vector<GradientColorKey> value) {
    if (value.empty()) throw ArgumentException("A gradient needs at least one colour key.");
    SortKeys(value);
    m_ColorKeys = std::move(value);
}

void Gradient::alphaKeys(std::vector<GradientAlphaKey> value) {
    if (value.empty()) throw ArgumentException("A gradient needs at least one alpha key.");
    SortKeys(value);
    m_AlphaKeys = std::move(value);
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // Both are tested first, so a refused call changes neither list.
    if (colorKeys.empty() || alphaKeys.empty()) throw ArgumentException("A gradient needs at least one colour key and one alpha key.");
    this->colorKeys(std::move(colorKeys));
    this->alphaKeys(std::move(alphaKeys));
}

void Gradient::AfterFieldsRead() {
    // Content without keys of a kind gets the default's (white, opaque).
    if (m_ColorKeys.empty()) m_ColorKeys = {GradientColorKey(Color::white(), 0.0f), GradientColorKey(Color::white(), 1.0f)};
    if (m_AlphaKeys.empty()) m_AlphaKeys = {GradientAlphaKey(1.0f, 0.0f), GradientAlphaKey(1.0f, 1.0f)};
    // Reading fills the fields without the setters, so the keys may be unsorted.
    SortKeys(m_ColorKeys);
    SortKeys(m_AlphaKeys);
}

} // namespace Engine
