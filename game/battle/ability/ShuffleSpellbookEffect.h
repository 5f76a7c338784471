#pragma once
// ShuffleSpellbookEffect: when a spellbook ability starts, the spellbook
// draws a new pair of spread abilities (never the current one) and the effect
// waits for the draw. On an avatar whose weapon is not a spellbook it fails.
#include "engine/async/Task.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"

namespace DM {

class ShuffleSpellbookEffect : public PlayerAbilityEffect, public IAbilityStart {
    ENGINE_TYPE(ShuffleSpellbookEffect, PlayerAbilityEffect)
public:
    ShuffleSpellbookEffect() = default;

    Engine::Task<> OnAbilityStart() override;
};

} // namespace DM
