#pragma once
// ProjectileTag: passes without a projectile; otherwise whether the projectile's object
// carries the tag.
#include <cstdint>

#include "engine/core/String.h"
#include "game/battle/ability/PlayerAbilityEffectCondition.h"

namespace DM {

class ProjectileTag : public PlayerAbilityEffectCondition {
    ENGINE_TYPE(ProjectileTag, PlayerAbilityEffectCondition)
public:
    ProjectileTag() = default;

    Engine::String tag;

    bool CheckCondition(CheckConditionData data) override;
};

} // namespace DM
