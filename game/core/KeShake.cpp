/*
 * Sums per-frame offsets from any number of shakes and applies them around a rest position.
 * ShakeInstant and ShakeCo only append to the shared list; Update alone writes the transform and
 * then empties the list. A shake that stops appending therefore needs no cleanup.
 */
#include "game/core/KeShake.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

namespace DM {

using Engine::Mathf;
using Engine::Vector3;

ENGINE_DEFINE_TYPE(KeShake, "DM") {}

void KeShake::Awake() {
    restPosition = transform()->localPosition();
    offsets.clear();
    // Separate seeds keep the axes out of step; with equal ones x and y would match and the motion
    // would run along a diagonal.
    seedX = Engine::Random::value() * 10.0f;
    seedY = Engine::Random::value() * 10.0f;
}

void KeShake::Recenter() { restPosition = transform()->localPosition(); }

void KeShake::Update() {
    // Written from the rest position, not added to the current one, so offsets cannot build up
    // into drift.
    transform()->localPosition(restPosition + GetTotalOffset());
    offsets.clear();
}

Vector3 KeShake::GetTotalOffset() const {
    Vector3 total = Vector3::zero();
    for (const Vector3& offset : offsets) total += offset;
    return total;
}

void KeShake::Shake(const Engine::Ref<ShakeDefinition>& definition, float intensity) {
    if (!definition) throw Engine::ArgumentNullException("KeShake.Shake needs a shake definition.");
    // Zero needs its own path because ShakeCo's loop would not run even once for it.
    if (definition->duration == 0.0f) {
        ShakeInstant(definition->amplitude * intensity, definition->frequency);
        return;
    }
    StartCoroutine(ShakeCo(definition->falloff, definition->amplitude * intensity, definition->duration,
                           definition->frequency));
}

void KeShake::Shake(Engine::AnimationCurve falloff, float amplitude, float duration, float frequency) {
    StartCoroutine(ShakeCo(std::move(falloff), amplitude, duration, frequency));
}

void KeShake::ShakeInstant(float amplitude, float frequency) {
    float t = Engine::Time::time();
    // Frequency multiplies seconds inside the sine, so it is in radians per second: about 6.28
    // gives one full swing a second.
    offsets.push_back(Vector3(Mathf::Sin((seedX + t) * frequency) * amplitude,
                              Mathf::Sin((seedY + t) * frequency) * amplitude, 0.0f));
}

Engine::Coroutine KeShake::ShakeCo(Engine::AnimationCurve falloff, float amplitude, float duration, float frequency) {
    Vector3 offset = Vector3::zero();
    // Each timed shake draws its own phases, so shakes that overlap do not move in unison.
    float phaseX = Engine::Random::value() * 10.0f;
    float phaseY = Engine::Random::value() * 10.0f;
    float elapsed = 0.0f;
    // Time is tested before it is advanced, so the last step may overshoot. With duration 0.1 and
    // 0.04 s frames, elapsed runs 0.04, 0.08, 0.12 and t runs 0.4, 0.8, 1. A duration of zero or
    // less adds nothing and never reaches the division.
    while (elapsed < duration) {
        elapsed += Engine::Time::deltaTime();
        float t = Mathf::Clamp01(elapsed / duration);
        Engine::Vector2 raw(Mathf::Sin((phaseX + elapsed) * frequency) * amplitude,
                            Mathf::Sin((elapsed + phaseY) * frequency) * amplitude);
        // Lerp clamps its factor: a curve above 1 never enlarges the shake.
        Engine::Vector2 scaled = Engine::Vector2::Lerp(Engine::Vector2::zero(), raw, falloff.Evaluate(t));
        offset = Vector3(scaled.x, scaled.y, 0.0f);
        offsets.push_back(offset);
        co_yield nullptr;
    }
}

} // namespace DM
