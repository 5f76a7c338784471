/*
 * Turns one shared stream of 32-bit draws into floats, ranges and points. NextUInt alone advances
 * the four-word state, and the samplers all draw through it, so an added, dropped or reordered
 * call shifts every later result. Repeating a run takes the same seed or state and the same
 * sequence of calls.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr int32_t kDefaultSeed = 0;

Random::State Seeded(int32_t seed) {
    // Each word follows from the previous by the classic 1812433253 recurrence,
    // so that nearby seeds give unrelated streams.
    Random::State s;
    // The + 1 keeps seed 0 from giving an all-zero state: s0 = 0 leads to s1 = 1.
    s.s0 = static_cast<uint32_t>(seed);
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    return s;
}

Random::State g_state = Seeded(kDefaultSeed);
int64_t g_draws = 0;

constexpr double kTwoPi = 6.283185307179586;

} // namespace

void Random::InitState(int32_t seed) {
    g_state = Seeded(seed);
    g_draws = 0;
}

Random::State Random::state() { return g_state; }

// Leaves the draw counter as it is, unlike InitState.
void Random::state(const State& value) {
    // An all-zero state would stay zero for ever.
    g_state = (value.s0 | value.s1 | value.s2 | value.s3) == 0 ? Seeded(kDefaultSeed) : value;
}

uint32_t Random::NextUInt() {
    ++g_draws;
    // Mixes the oldest word before the shift below overwrites it; the newest word is also the
    // result.
    uint32_t t = g_state.s0 ^ (g_state.s0 << 11);
    g_state.s0 = g_state.s1;
    g_state.s1 = g_state.s2;
    g_state.s2 = g_state.s3;
    g_state.s3 = g_state.s3 ^ (g_state.s3 >> 19) ^ t ^ (t >> 8);
    return g_state.s3;
}

// Keeps 23 bits, 0 to 8388607, and divides by that maximum, so 0 and 1 both come out exactly.
float Random::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    if (minInclusive < maxExclusive) {
        // Unsigned arithmetic holds spans that would overflow int32_t, up to 4294967295.
        uint32_t span = static_cast<uint32_t>(maxExclusive) - static_cast<uint32_t>(minInclusive);
        return static_cast<int32_t>(static_cast<uint32_t>(minInclusive) + NextUInt() % span);
    }
    // Counts down from min: Range(5, 2) has span 3 and yields 5, 4 or 3.
    uint32_t span = static_cast<uint32_t>(minInclusive) - static_cast<uint32_t>(maxExclusive);
    return static_cast<int32_t>(static_cast<uint32_t>(minInclusive) - NextUInt() % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
    // In double, min + (max - min) * t is exact at both ends and monotone, so the
    // narrowed result stays inside [min, max] and reaches both.
    double t = static_cast<double>(value());
    double lo = minInclusive;
    double hi = maxInclusive;
    return static_cast<float>(lo + (hi - lo) * t);
}

Vector2 Random::insideUnitCircle() {
    double angle = static_cast<double>(value()) * kTwoPi;
    // Area grows with the square of the radius; without the root, points would crowd the centre.
    double radius = std::sqrt(static_cast<double>(value()));
    return {static_cast<float>(std::cos(angle) * radius), static_cast<float>(std::sin(angle) * radius)};
}

Vector3 Random::onUnitSphere() {
    // Equal slices of height cover equal areas of a sphere, so a uniform height spreads points
    // evenly.
    double z = static_cast<double>(value()) * 2.0 - 1.0;
    double angle = static_cast<double>(value()) * kTwoPi;
    double r = std::sqrt(std::max(0.0, 1.0 - z * z));
    return {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)), static_cast<float>(z)};
}

Vector3 Random::insideUnitSphere() {
    Vector3 direction = onUnitSphere();
    // Volume grows with the cube of the radius: a draw of 0.125 gives 0.5.
    float radius = static_cast<float>(std::cbrt(static_cast<double>(value())));
    return direction * radius;
}

int64_t Random::drawCount() { return g_draws; }
void Random::ResetDrawCount() { g_draws = 0; }

} // namespace Engine
