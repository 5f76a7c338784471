/*
 * Raises the flee counter of the current fight by a resolved amount, and faults if there is no
 * fight or no such counter.
 */
#include "game/battle/ability/IncreaseRampageCounter.h"

#include "engine/core/Exceptions.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/Resource.h"

namespace DM {

ENGINE_DEFINE_TYPE(IncreaseRampageCounter, "DM") { type.Field("amount", &IncreaseRampageCounter::amount); }

Engine::Task<> IncreaseRampageCounter::Execute() {
    Engine::Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->flee()) throw Engine::NullReferenceException(name() + ": there is no rampage counter.");
    // Resolved before the gain starts, so a failing resolve leaves the counter untouched.
    const int32_t gain = Resolve(amount, "amount");
    Engine::Discard(fight->flee()->Gain(gain));
    co_return;
}

} // namespace DM
