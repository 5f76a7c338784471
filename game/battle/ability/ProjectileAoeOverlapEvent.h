#pragma once
// ProjectileAoeOverlapEvent: runs the effects on its object when an area of a
// registered projectile overlaps entities. Effects and conditions get an area
// impact built anew from the entities of the overlap.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEvent.h"

namespace DM {

class Entity;

class ProjectileAoeOverlapEvent : public PlayerAbilityEventOf<IProjectileAoeOverlap> {
    ENGINE_TYPE(ProjectileAoeOverlapEvent, PlayerAbilityEvent)
public:
    using EntityList = Engine::List<Engine::Ref<Entity>>;

    ProjectileAoeOverlapEvent() = default;

    void OnProjectileAdded(Engine::Ref<Projectile> projectile) override;
    void OnProjectileRemoved(Engine::Ref<Projectile> projectile) override;

    Engine::Task<> OnProjectileAoeOverlap(Engine::Ref<Projectile> projectile, std::shared_ptr<EntityList> entities);

private:
    Engine::Task<> Raise(Engine::Ref<Projectile> projectile, std::shared_ptr<EntityList> entities);
};

} // namespace DM
