#pragma once
// SetupTrigonEffect: when a projectile's area is spawned, stretches its
// triangle between the avatar and the ability's projectiles, before the area
// looks for overlaps. Fewer than two projectiles is logged and changes nothing.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"

namespace DM {

class SetupTrigonEffect : public PlayerAbilityEffect, public IProjectileAoeSpawn {
    ENGINE_TYPE(SetupTrigonEffect, PlayerAbilityEffect)
public:
    SetupTrigonEffect() = default;

    // An area without a triangle component faults the task.
    Engine::Task<> OnProjectileAoeSpawn(Engine::Ref<Projectile> projectile, Engine::Ref<AreaOfEffect> area) override;
};

} // namespace DM
