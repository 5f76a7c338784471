#pragma once
// CheckConditionData: what an event hands its effects' conditions: the
// ability, and the projectile, impact and path of the event where it has them.
// Copied wherever it is passed.
#include <memory>

#include "engine/core/Ref.h"

namespace DM {

class ImpactRecord;
class MovePath;
class PlayerAbility;
class Projectile;

struct CheckConditionData {
    CheckConditionData() = default;
    CheckConditionData(Engine::Ref<PlayerAbility> ability, Engine::Ref<Projectile> projectile,
                       std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath> movePath)
        : ability(std::move(ability)),
          projectile(std::move(projectile)),
          impact(std::move(impact)),
          movePath(std::move(movePath)) {}

    Engine::Ref<PlayerAbility> ability;
    Engine::Ref<Projectile> projectile;
    std::shared_ptr<ImpactRecord> impact;
    std::shared_ptr<MovePath> movePath;
};

} // namespace DM
