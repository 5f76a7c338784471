#pragma once
// ProjectileGrindEndEvent: runs the effects on its object at a shot's grind lapsing, for every
// projectile the ability registers, from its registration to its removal.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEvent.h"

namespace DM {

class ImpactRecord;
class MovePath;

class ProjectileGrindEndEvent : public PlayerAbilityEventOf<IProjectileGrindEnd> {
    ENGINE_TYPE(ProjectileGrindEndEvent, PlayerAbilityEvent)
public:
    ProjectileGrindEndEvent() = default;

    void OnProjectileAdded(Engine::Ref<Projectile> projectile) override;
    void OnProjectileRemoved(Engine::Ref<Projectile> projectile) override;

    Engine::Task<> OnProjectileGrindEnd(Engine::Ref<Projectile> projectile, std::shared_ptr<MovePath> path);
};

} // namespace DM
