#pragma once
// ProjectileTakeStepEvent: runs the effects on its object at each step boundary a shot crosses, for every
// projectile the ability registers, from its registration to its removal.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEvent.h"

namespace DM {

class ImpactRecord;
class MovePath;

class ProjectileTakeStepEvent : public PlayerAbilityEventOf<IProjectileTakeStep> {
    ENGINE_TYPE(ProjectileTakeStepEvent, PlayerAbilityEvent)
public:
    ProjectileTakeStepEvent() = default;

    void OnProjectileAdded(Engine::Ref<Projectile> projectile) override;
    void OnProjectileRemoved(Engine::Ref<Projectile> projectile) override;

    Engine::Task<> OnProjectileTakeStep(Engine::Ref<Projectile> projectile, int32_t stepsMoved,
                                        std::shared_ptr<MovePath> path);
};

} // namespace DM
