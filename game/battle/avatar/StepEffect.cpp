/*
 * Runs one coroutine from Start that lowers the sprite's alpha frame by frame and then destroys
 * the object.
 */
#include "game/battle/avatar/StepEffect.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "kelmo/helpers/ZeRereGeneral.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace DM {

ENGINE_DEFINE_TYPE(StepEffect, "DM") {
    type.Field("stepSprite", &StepEffect::stepSprite);
    type.Field("fadeDuration", &StepEffect::fadeDuration);
}

void StepEffect::Start() { StartCoroutine(DieCo()); }

Engine::Coroutine StepEffect::DieCo() {
    if (!stepSprite) throw Engine::NullReferenceException("StepEffect '" + name() + "' has no step sprite.");
    float elapsed = 0.0f;
    // A duration of zero or less skips the loop, so nothing is divided by it and the object goes
    // at once.
    while (elapsed < fadeDuration) {
        elapsed += Engine::Time::deltaTime();
        // The clamp catches the last frame's overshoot: 1.02 of 1 second gives 1, so the curve
        // ends at its input 0.
        const float k = Engine::Mathf::Clamp(elapsed / fadeDuration, 0.0f, 1.0f);
        stepSprite->color(Kelmo::ZeRere::HardAlpha(stepSprite->color(), kStartAlpha * Kelmo::ZeRere::SmoothIn(1.0f - k)));
        co_yield nullptr;
    }
    Destroy(Engine::Ref<Engine::Object>(gameObject()));
}

} // namespace DM
