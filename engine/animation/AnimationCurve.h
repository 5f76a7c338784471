#pragma once
// AnimationCurve: a value over time through keys joined by cubic Hermite
// segments. Between keys k0 and k1 (t measured from k0, over dt = k1.time -
// k0.time) the value is
//   h00(s) v0 + h10(s) dt m0 + h01(s) v1 + h11(s) dt m1,  s = t / dt,
// with m0 = k0.outTangent and m1 = k1.inTangent (value per second). An
// infinite tangent on either side makes the segment hold v0 (a step). Before
// the first key and after the last the wrap modes apply (Clamp holds the end
// value, Loop repeats, PingPong mirrors). No keys evaluate to 0; one key to
// its value.
//
// Held by value in designer data (a field of this type is never null) and
// copied like one; the kernel's pointer kind also takes it when a class
// needs the reference form. Content: { "keys": [ { "time": 0, "value": 0,
// "inTangent": 0, "outTangent": 0 } ], "preWrapMode": 8, "postWrapMode": 8 }.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace Engine {

// Values as the engine numbers them (Clamp and Once are the same mode).
enum class WrapMode : int32_t { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
    ENGINE_TYPE(Keyframe, void)

    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

class AnimationCurve {
    ENGINE_TYPE(AnimationCurve, void)
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time (keys at one time: the first given stays).
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    // Flat tangents at both ends: slow in, slow out. Equal times give one key.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // A straight line (both tangents the slope). Equal times give one key.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const noexcept { return m_Curve; }
    void keys(std::vector<Keyframe> value);
    int32_t length() const noexcept { return static_cast<int32_t>(m_Curve.size()); }
    // IndexOutOfRangeException outside [0, length).
    const Keyframe& operator[](int32_t index) const;

    // Adds a key and returns its index; -1 (nothing added) when a key already
    // sits at that time. AddKey(time, value) gives the key smooth tangents:
    // the slope between its neighbours (one-sided at an end, flat when alone).
    int32_t AddKey(float time, float value);
    int32_t AddKey(const Keyframe& key);
    // Replaces key `index` and returns its new index after sorting (a time
    // already taken by another key keeps the old time).
    int32_t MoveKey(int32_t index, const Keyframe& key);
    void RemoveKey(int32_t index);

    WrapMode preWrapMode() const noexcept { return m_PreInfinity; }
    void preWrapMode(WrapMode value) { m_PreInfinity = value; }
    WrapMode postWrapMode() const noexcept { return m_PostInfinity; }
    void postWrapMode(WrapMode value) { m_PostInfinity = value; }

    friend bool operator==(const AnimationCurve& a, const AnimationCurve& b);

private:
    void CheckIndex(int32_t index) const;
    void AfterFieldsRead();
    float SmoothSlope(std::size_t index) const;

    std::vector<Keyframe> m_Curve;
    WrapMode m_PreInfinity = WrapMode::ClampForever;
    WrapMode m_PostInfinity = WrapMode::ClampForever;
};

} // namespace Engine
