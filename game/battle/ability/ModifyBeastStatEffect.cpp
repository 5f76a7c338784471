/*
 * Picks one of three stat counters of the fighting beast, works out a new amount from the current
 * one and sets it. Fight, beast, stats and counter are checked in that order, and a missing one
 * faults the task before any value changes.
 */
#include "game/battle/ability/ModifyBeastStatEffect.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/Resource.h"
#include "game/state/BeastStats.h"

namespace DM {

ENGINE_DEFINE_TYPE(ModifyBeastStatEffect, "DM") {
    type.Field("stat", &ModifyBeastStatEffect::stat);
    type.Field("mode", &ModifyBeastStatEffect::mode);
    type.Field("amount", &ModifyBeastStatEffect::amount);
    type.Field("multiplier", &ModifyBeastStatEffect::multiplier);
}

Engine::Task<> ModifyBeastStatEffect::Execute() {
    Engine::Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->beast()) throw Engine::NullReferenceException(name() + ": there is no fighting beast.");
    const std::shared_ptr<BeastStats>& stats = fight->beast()->stats();
    if (!stats) throw Engine::NullReferenceException(name() + ": the beast has no stats.");
    std::shared_ptr<Resource> counter;
    switch (stat) {
        case 0: counter = stats->strength(); break;
        case 1: counter = stats->defense(); break;
        case 2: counter = stats->aggro(); break;
        // Leaves before mode is looked at, so an unknown stat raises nothing even when the mode is
        // unknown too.
        default: co_return;
    }
    if (!counter) throw Engine::NullReferenceException(name() + ": the beast lacks the stat.");
    int32_t value = 0;
    switch (mode) {
        // SetAmount takes a total, so the change is added to the current amount here: 3 with an
        // amount of -2 gives 1.
        case ModifyMode::Fixed: value = counter->amount() + Resolve(amount, "amount"); break;
        case ModifyMode::Multiplier:
            // Fractions are dropped downwards: 5 at a multiplier of 1.5 is 7.5 and becomes 7, and
            // 1 at 0.5 becomes 0. The amount field is not read in this mode.
            value = Engine::Mathf::FloorToInt(multiplier * static_cast<float>(counter->amount()));
            break;
        default:
            throw Engine::NotImplementedException(name() + ": no stat mode " +
                                                  Engine::String(std::to_string(static_cast<int32_t>(mode))) + ".");
    }
    Engine::Discard(counter->SetAmount(value));
}

} // namespace DM
