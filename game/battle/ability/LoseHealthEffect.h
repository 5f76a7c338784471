#pragma once
// LoseHealthEffect: damages the avatar's own entity by `amount` on any event,
// dealt by the event's projectile when there is one. It bypasses the damage
// stat and raises no dealt-damage report; block absorbs first unless
// ignoreBlock is set.
#include <memory>

#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/data/VariableReference.h"

namespace DM {

class LoseHealthEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(LoseHealthEffect, UniversalPlayerAbilityEffect)
public:
    LoseHealthEffect() = default;

    // Serialized.
    std::shared_ptr<VariableReference> amount = std::make_shared<VariableReference>(1);
    bool ignoreBlock = false;

    // Awaits the damage.
    Engine::Task<> Execute(PlayerAbilityTrigger kind, Engine::Ref<Projectile> projectile,
                           std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath> movePath,
                           Engine::Ref<AreaOfEffect> area, int32_t stepsMoved) override;
};

} // namespace DM
