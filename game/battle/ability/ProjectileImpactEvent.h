#pragma once
// ProjectileImpactEvent: runs the effects on its object at each impact of a shot, for every
// projectile the ability registers, from its registration to its removal.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEvent.h"

namespace DM {

class ImpactRecord;
class MovePath;

class ProjectileImpactEvent : public PlayerAbilityEventOf<IProjectileImpact> {
    ENGINE_TYPE(ProjectileImpactEvent, PlayerAbilityEvent)
public:
    ProjectileImpactEvent() = default;

    void OnProjectileAdded(Engine::Ref<Projectile> projectile) override;
    void OnProjectileRemoved(Engine::Ref<Projectile> projectile) override;

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path);
};

} // namespace DM
