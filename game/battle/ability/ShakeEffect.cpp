/*
 * Looks up the camera shake through the game manager and starts it with a scaled strength,
 * returning an already completed task.
 */
#include "game/battle/ability/ShakeEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/fight/GameManager.h"
#include "game/core/KeShake.h"

namespace DM {

ENGINE_DEFINE_TYPE(ShakeEffect, "DM") {
    type.Field("shakeDefinition", &ShakeEffect::shakeDefinition);
    type.Field("amount", &ShakeEffect::amount);
    type.Field("intensity", &ShakeEffect::intensity);
}

Engine::Task<> ShakeEffect::Execute() {
    Engine::Ref<GameManager> game = GameManager::I();
    if (!game) throw Engine::NullReferenceException(name() + ": there is no game manager.");
    Engine::Ref<KeShake> shake = game->cameraShake();
    if (!shake) throw Engine::NullReferenceException(name() + ": the game manager has no camera shake.");
    const float resolved = static_cast<float>(Resolve(amount, "amount"));
    // An intensity of 0.5 and an amount of 3 shake with 1.5; an amount of 0 gives 0.
    shake->Shake(shakeDefinition, intensity * resolved);
    return Engine::CompletedTask();
}

} // namespace DM
