#pragma once
// WaitEffect: a pause of engine seconds. The event awaits each effect before
// the next, so it holds back the effects after it on the same event.
#include "engine/async/Task.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"

namespace DM {

class WaitEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(WaitEffect, UniversalPlayerAbilityEffect)
public:
    WaitEffect() = default;

    float seconds = 0.1f;

    // Completes `seconds` of scaled engine time later (not the fight's game clock).
    Engine::Task<> Execute() override;
};

} // namespace DM
