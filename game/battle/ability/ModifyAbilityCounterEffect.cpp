/*
 * Reads a counter from the ability's data, applies one integer operation and writes the result
 * back, with no suspension in between. The counter is looked up by id on each run, so nothing is
 * kept from one run to the next.
 */
#include "game/battle/ability/ModifyAbilityCounterEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/data/AbilityData.h"
#include "game/data/AbilityVariable.h"

namespace DM {

ENGINE_DEFINE_TYPE(ModifyAbilityCounterEffect, "DM") {
    type.Field("counter", &ModifyAbilityCounterEffect::counter_, Engine::FieldAccess::Private);
    type.Field("operation", &ModifyAbilityCounterEffect::operation_, Engine::FieldAccess::Private);
    type.Field("amount", &ModifyAbilityCounterEffect::amount_, Engine::FieldAccess::Private);
}

Engine::Task<> ModifyAbilityCounterEffect::Execute() {
    if (!counter_) throw Engine::NullReferenceException(name() + ": the counter reference is not set.");
    Engine::Ref<AbilityData> data = ability()->abilityData;
    if (!data) throw Engine::NullReferenceException(name() + ": the ability has no data.");
    std::shared_ptr<AbilityCounter> target = data->GetCounter(counter_->id);
    // Computed first, so a failing operation leaves the counter as it was.
    const int32_t next = ModifyInt::Modify(target->value(), operation_, amount_);
    // A counter at 3 with an add of 2 is written back as 5; the default, Set with amount 1, writes
    // 1 whatever was there.
    target->value(next);
    co_return;
}

} // namespace DM
