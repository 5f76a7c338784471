#pragma once
// ProjectileEndMoveEvent: runs the effects on its object at the end of a shot, for every
// projectile the ability registers, from its registration to its removal.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEvent.h"

namespace DM {

class ImpactRecord;
class MovePath;

class ProjectileEndMoveEvent : public PlayerAbilityEventOf<IProjectileEndMove> {
    ENGINE_TYPE(ProjectileEndMoveEvent, PlayerAbilityEvent)
public:
    ProjectileEndMoveEvent() = default;

    void OnProjectileAdded(Engine::Ref<Projectile> projectile) override;
    void OnProjectileRemoved(Engine::Ref<Projectile> projectile) override;

    Engine::Task<> OnProjectileEndMove(Engine::Ref<Projectile> projectile, std::shared_ptr<MovePath> path);
};

} // namespace DM
