#pragma once
// The engine's one global random generator: xorshift128 on four 32-bit words,
// seeded by InitState. Tests and the runner seed it; every draw is counted.
//
// Draws per call: value, Range(float, float): 1. Range(int, int): 1, none when
// min == max. insideUnitCircle: 2 (angle, then radius). onUnitSphere: 2 (height,
// then angle). insideUnitSphere: 3 (onUnitSphere, then radius).
#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

class Random {
public:
    struct State {
        uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    // Seeds the generator (and zeroes the draw counter).
    static void InitState(int32_t seed);
    static State state();
    static void state(const State& value);

    // Uniform in [0, 1], both ends included (2^23 + 1 equally spaced values).
    static float value();
    // [min, max), or (max, min] when max < min; min itself when they are equal.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // [min, max], both ends included (either order).
    static float Range(float minInclusive, float maxInclusive);

    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Vector3 insideUnitSphere();

    // Raw 32-bit draws since start-up or the last InitState/ResetDrawCount.
    static int64_t drawCount();
    static void ResetDrawCount();

    // Next raw 32-bit value (counted).
    static uint32_t NextUInt();
};

} // namespace Engine
