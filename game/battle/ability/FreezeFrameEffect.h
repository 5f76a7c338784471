#pragma once
// FreezeFrameEffect: a hit-stop. Stops the game clock for `duration` times
// the game manager's freeze-frame multiplier (counted down in real time) and
// completes at once; a longer freeze already running is not shortened.
#include "engine/async/Task.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"

namespace DM {

class FreezeFrameEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(FreezeFrameEffect, UniversalPlayerAbilityEffect)
public:
    FreezeFrameEffect() = default;

    // Seconds before the multiplier; 0 or less freezes nothing.
    float duration = 0.1f;

    // Without a game manager the multiplier is 1.
    Engine::Task<> Execute() override;
    using UniversalPlayerAbilityEffect::Execute;
};

} // namespace DM
