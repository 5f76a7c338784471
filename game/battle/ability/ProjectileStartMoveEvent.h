#pragma once
// ProjectileStartMoveEvent: runs the effects on its object at a shot's launch, for every
// projectile the ability registers, from its registration to its removal.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEvent.h"

namespace DM {

class ImpactRecord;
class MovePath;

class ProjectileStartMoveEvent : public PlayerAbilityEventOf<IProjectileStartMove> {
    ENGINE_TYPE(ProjectileStartMoveEvent, PlayerAbilityEvent)
public:
    ProjectileStartMoveEvent() = default;

    void OnProjectileAdded(Engine::Ref<Projectile> projectile) override;
    void OnProjectileRemoved(Engine::Ref<Projectile> projectile) override;

    Engine::Task<> OnProjectileStartMove(Engine::Ref<Projectile> projectile);
};

} // namespace DM
