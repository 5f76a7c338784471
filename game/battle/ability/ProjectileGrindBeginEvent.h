#pragma once
// ProjectileGrindBeginEvent: runs the effects on its object at a shot beginning to grind along a tile, for every
// projectile the ability registers, from its registration to its removal.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEvent.h"

namespace DM {

class ImpactRecord;
class MovePath;

class ProjectileGrindBeginEvent : public PlayerAbilityEventOf<IProjectileGrindBegin> {
    ENGINE_TYPE(ProjectileGrindBeginEvent, PlayerAbilityEvent)
public:
    ProjectileGrindBeginEvent() = default;

    void OnProjectileAdded(Engine::Ref<Projectile> projectile) override;
    void OnProjectileRemoved(Engine::Ref<Projectile> projectile) override;

    Engine::Task<> OnProjectileGrindBegin(Engine::Ref<Projectile> projectile, std::shared_ptr<MovePath> path);
};

} // namespace DM
