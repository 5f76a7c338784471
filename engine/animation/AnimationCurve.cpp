/*
 * Stores keyframes and turns a time into a value by cubic Hermite interpolation. m_Curve is kept
 * sorted with strictly rising times: the constructor, the keys setter and the hook after reading
 * run Normalize, while AddKey and MoveKey insert in place. Evaluate's binary search and the
 * divisions by key spacing depend on that order. A time outside the keys is first folded or
 * clamped into their range by the wrap modes, then the segment around it is evaluated.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Keyframe, "Engine") {
    type.Field("time", &Keyframe::time);
    type.Field("value", &Keyframe::value);
    type.Field("inTangent", &Keyframe::inTangent);
    type.Field("outTangent", &Keyframe::outTangent);
}

ENGINE_DEFINE_TYPE(AnimationCurve, "Engine") {
    type.Field("keys", &AnimationCurve::m_Curve, FieldAccess::Private);
    type.Field("preWrapMode", &AnimationCurve::m_PreInfinity, FieldAccess::Private);
    type.Field("postWrapMode", &AnimationCurve::m_PostInfinity, FieldAccess::Private);
    type.AfterRead(&AnimationCurve::AfterFieldsRead);
}

namespace {

// Sorted by time; of keys at one time the first stays.
void Normalize(std::vector<Keyframe>& keys) {
    // The sort must be stable because unique keeps the first of each equal run: times 1(a), 0,
    // 1(b) become 0, 1(a).
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys.erase(std::unique(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
}

// m0 and m1 must already be scaled by the segment's length. At t = 0.5 the weights are 0.5, 0.125,
// -0.125 and 0.5.
float Hermite(float t, float p0, float m0, float m1, float p1) {
    float t2 = t * t;
    float t3 = t2 * t;
    float a = 2.0f * t3 - 3.0f * t2 + 1.0f;
    float b = t3 - 2.0f * t2 + t;
    float c = t3 - t2;
    float d = -2.0f * t3 + 3.0f * t2;
    return a * p0 + b * m0 + c * m1 + d * p1;
}

// Needs last > first. With keys from 1 to 3, time 3.5 loops to 1.5 and ping-pongs to 2.5.
float Wrap(float time, float first, float last, WrapMode mode) {
    float span = last - first;
    switch (mode) {
        case WrapMode::Loop: return first + Mathf::Repeat(time - first, span);
        case WrapMode::PingPong: return first + Mathf::PingPong(time - first, span);
        default: return Mathf::Clamp(time, first, last);
    }
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Curve(std::move(keys)) { Normalize(m_Curve); }

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Equal times have returned above, so the divisor is not zero. From (0, 10) to (4, 20) the
    // slope is 2.5, and time 1 evaluates to 12.5.
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
    return AnimationCurve({Keyframe(timeStart, value, 0.0f, 0.0f), Keyframe(timeEnd, value, 0.0f, 0.0f)});
}

float AnimationCurve::Evaluate(float time) const {
    if (m_Curve.empty()) return 0.0f;
    // NaN fails both range tests below and would make upper_bound return end, so it is answered
    // here.
    if (m_Curve.size() == 1 || std::isnan(time)) return m_Curve.front().value;
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    if (time < first) time = Wrap(time, first, last, m_PreInfinity);
    else if (time > last) time = Wrap(time, first, last, m_PostInfinity);
    // These two returns leave a time strictly between the ends, so upper below is neither begin
    // nor end.
    if (time <= first) return m_Curve.front().value;
    if (time >= last) return m_Curve.back().value;

    auto upper = std::upper_bound(m_Curve.begin(), m_Curve.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *upper;
    const Keyframe& k0 = *(upper - 1);
    // An infinite tangent times a zero weight would give NaN. At k1.time itself k1 becomes k0, and
    // the value jumps there.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float dt = k1.time - k0.time;
    float s = (time - k0.time) / dt;
    // Tangents are per second while s runs from 0 to 1, hence the factor dt.
    return Hermite(s, k0.value, k0.outTangent * dt, k1.inTangent * dt, k1.value);
}

void AnimationCurve::keys(std::vector<Keyframe> value) {
    m_Curve = std::move(value);
    Normalize(m_Curve);
}

void AnimationCurve::CheckIndex(int32_t index) const {
    if (index < 0 || index >= length()) {
        throw IndexOutOfRangeException("Key index " + std::to_string(index) + " is outside the curve's " +
                                       std::to_string(length()) + " keys.");
    }
}

// The reference points into m_Curve and may dangle once keys are added, moved or removed.
const Keyframe& AnimationCurve::operator[](int32_t index) const {
    CheckIndex(index);
    return m_Curve[static_cast<std::size_t>(index)];
}

int32_t AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != m_Curve.end() && at->time == key.time) return -1;
    at = m_Curve.insert(at, key);
    return static_cast<int32_t>(at - m_Curve.begin());
}

float AnimationCurve::SmoothSlope(std::size_t index) const {
    if (m_Curve.size() < 2) return 0.0f;
    // At an end the key stands in for its missing neighbour. For (0,0), (1,5), (2,4) the middle
    // slope is 2 and the first is 5.
    const Keyframe& a = m_Curve[index == 0 ? 0 : index - 1];
    const Keyframe& b = m_Curve[index + 1 == m_Curve.size() ? index : index + 1];
    return (b.value - a.value) / (b.time - a.time);
}

int32_t AnimationCurve::AddKey(float time, float value) {
    int32_t index = AddKey(Keyframe(time, value));
    if (index < 0) return index;
    auto i = static_cast<std::size_t>(index);
    // The key must already be inserted, since the slope comes from its neighbours. Their own
    // tangents stay as they were.
    float slope = SmoothSlope(i);
    m_Curve[i].inTangent = slope;
    m_Curve[i].outTangent = slope;
    return index;
}

int32_t AnimationCurve::MoveKey(int32_t index, const Keyframe& key) {
    CheckIndex(index);
    Keyframe moved = key;
    for (std::size_t i = 0; i < m_Curve.size(); ++i) {
        // The old time has to be read before the erase below, and it is free again afterwards, so
        // AddKey finds a place.
        if (static_cast<int32_t>(i) != index && m_Curve[i].time == key.time) moved.time = m_Curve[static_cast<std::size_t>(index)].time;
    }
    m_Curve.erase(m_Curve.begin() + index);
    return AddKey(moved);
}

void AnimationCurve::RemoveKey(int32_t index) {
    CheckIndex(index);
    m_Curve.erase(m_Curve.begin() + index);
}

void AnimationCurve::AfterFieldsRead() { Normalize(m_Curve); }

// Floats are compared exactly, and a NaN in a key makes even a curve and its copy unequal.
bool operator==(const AnimationCurve& a, const AnimationCurve& b) {
    if (a.m_PreInfinity != b.m_PreInfinity || a.m_PostInfinity != b.m_PostInfinity) return false;
    if (a.m_Curve.size() != b.m_Curve.size()) return false;
    for (std::size_t i = 0; i < a.m_Curve.size(); ++i) {
        const Keyframe& x = a.m_Curve[i];
        const Keyframe& y = b.m_Curve[i];
        if (x.time != y.time || x.value != y.value || x.inTangent != y.inTangent || x.outTangent != y.outTangent) return false;
    }
    return true;
}

} // namespace Engine
