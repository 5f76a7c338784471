/*
 * Works out a buildup amount and has the fight's beast apply it. Execute finds the beast first,
 * then calls CalculateBuildup, then awaits the beast's own task.
 */
#include "game/battle/ability/BuildupConditionEffect.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/FightManager.h"
#include "game/state/BeastStats.h"

namespace DM {

ENGINE_DEFINE_TYPE(BuildupConditionEffect, "DM") {
    type.Field("conditionType", &BuildupConditionEffect::conditionType);
    type.Field("amountMode", &BuildupConditionEffect::amountMode);
    type.Field("amount", &BuildupConditionEffect::amount);
    type.Field("levelMultiplier", &BuildupConditionEffect::levelMultiplier);
}

using Engine::Ref;

namespace {
// Shared by both methods so that a missing fight and a missing beast give the same error, headed
// by the effect's name.
Ref<Battle::Beast> FightBeast(const Engine::String& effect) {
    Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->beast()) throw Engine::NullReferenceException(effect + ": there is no fighting beast.");
    return fight->beast();
}
}  // namespace

int32_t BuildupConditionEffect::CalculateBuildup() const {
    switch (amountMode) {
        case AmountMode::Fixed: return Resolve(amount, "amount");
        case AmountMode::BeastLevel: {
            Ref<Battle::Beast> beast = FightBeast(name());
            if (!beast->stats() || !beast->stats()->level())
                throw Engine::NullReferenceException(name() + ": the beast has no level.");
            const float level = static_cast<float>(beast->stats()->level()->amount());
            // Rounds down, not towards zero: a multiplier of 0.5 at level 5 gives 2.5 and so 2,
            // while -0.5 would give -3.
            return Engine::Mathf::FloorToInt(levelMultiplier * level);
        }
    }
    return 0;
}

Engine::Task<> BuildupConditionEffect::Execute() {
    // Fetched whatever the mode, so even a Fixed amount throws when no beast is fighting.
    Ref<Battle::Beast> beast = FightBeast(name());
    const int32_t buildup = CalculateBuildup();
    const BeastConditionType type = conditionType;
    Engine::Task<> adding = beast->AddConditionBuildup(type, buildup);
    co_await adding;
}

} // namespace DM
