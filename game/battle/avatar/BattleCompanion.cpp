#include "game/battle/avatar/BattleCompanion.h"

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(BattleCompanion, "DM") {}

Engine::Task<> BattleCompanion::Execute() {
    throw Engine::NotImplementedException("This companion has no action of its own.");
}

} // namespace DM
