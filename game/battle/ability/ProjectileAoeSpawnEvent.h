#pragma once
// ProjectileAoeSpawnEvent: runs the effects on its object when a registered
// projectile places an area of effect. The effects get the area itself; their
// conditions see an area impact built anew from the area's entities.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEvent.h"

namespace DM {

class ProjectileAoeSpawnEvent : public PlayerAbilityEventOf<IProjectileAoeSpawn> {
    ENGINE_TYPE(ProjectileAoeSpawnEvent, PlayerAbilityEvent)
public:
    ProjectileAoeSpawnEvent() = default;

    void OnProjectileAdded(Engine::Ref<Projectile> projectile) override;
    void OnProjectileRemoved(Engine::Ref<Projectile> projectile) override;

    Engine::Task<> OnProjectileAoeSpawn(Engine::Ref<Projectile> projectile, Engine::Ref<AreaOfEffect> area);

private:
    Engine::Task<> Raise(Engine::Ref<Projectile> projectile, Engine::Ref<AreaOfEffect> area);
};

} // namespace DM
