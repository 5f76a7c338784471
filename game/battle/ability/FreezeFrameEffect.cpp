/*
 * Requests a world freeze and returns a finished task, so effects after it are not held up. A
 * duration of 0.1 with a multiplier of 2 asks for 0.2.
 */
#include "game/battle/ability/FreezeFrameEffect.h"

#include "game/battle/fight/GameManager.h"
#include "game/battle/fight/World.h"

namespace DM {

ENGINE_DEFINE_TYPE(FreezeFrameEffect, "DM") { type.Field("duration", &FreezeFrameEffect::duration); }

Engine::Task<> FreezeFrameEffect::Execute() {
    if (duration > 0.0f) {
        Engine::Ref<GameManager> manager = GameManager::I();
        const float multiplier = manager ? manager->freezeFrameMultiplier : 1.0f;
        World::Freeze(duration * multiplier);
    }
    return Engine::CompletedTask();
}

} // namespace DM
