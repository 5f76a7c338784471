#pragma once
// ProjectilePierceEvent: runs the effects on its object at each step a shot passes through a body, for every
// projectile the ability registers, from its registration to its removal.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEvent.h"

namespace DM {

class ImpactRecord;
class MovePath;

class ProjectilePierceEvent : public PlayerAbilityEventOf<IProjectilePierce> {
    ENGINE_TYPE(ProjectilePierceEvent, PlayerAbilityEvent)
public:
    ProjectilePierceEvent() = default;

    void OnProjectileAdded(Engine::Ref<Projectile> projectile) override;
    void OnProjectileRemoved(Engine::Ref<Projectile> projectile) override;

    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path);
};

} // namespace DM
