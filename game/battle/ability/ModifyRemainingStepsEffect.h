#pragma once
// ModifyRemainingStepsEffect: changes the steps still to travel of every
// projectile the avatar is aiming (its aimed list, not the ability's), with
// one of the five integer operations and an operand resolved anew for each
// projectile. During flight the distance the shot may cover widens by the
// change times the step size; before a shot its launch recomputes it anyway.
#include <memory>

#include "engine/async/Task.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/core/ModifyInt.h"
#include "game/data/VariableReference.h"

namespace DM {

class ModifyRemainingStepsEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(ModifyRemainingStepsEffect, UniversalPlayerAbilityEffect)
public:
    ModifyRemainingStepsEffect() = default;

    ModifyOp op = ModifyOp::Set;
    // The operand; designers must set it.
    std::shared_ptr<VariableReference> value;

    // An op outside the five fails after the projectiles before the failing one changed.
    Engine::Task<> Execute() override;
    using UniversalPlayerAbilityEffect::Execute;
};

} // namespace DM
