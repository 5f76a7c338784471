/*
 * Holds the base companion's default action and its used flag, which is stored before listeners
 * are told.
 */
#include "game/battle/avatar/BattleCompanion.h"

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(BattleCompanion, "DM") {
    type.Field("companion", &BattleCompanion::companion);
    type.Field("appearSound", &BattleCompanion::appearSound);
}

Engine::Task<> BattleCompanion::Execute() {
    // Without co_await or co_return this is a plain function, so the throw happens at the call
    // itself, before a Task exists.
    throw Engine::NotImplementedException(name() + ": this companion has no action of its own.");
}

void BattleCompanion::isUsed(bool value) {
    used = value;
    onUsedChanged(value);
}

} // namespace DM
