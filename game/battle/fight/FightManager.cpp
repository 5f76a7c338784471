#include "game/battle/fight/FightManager.h"

namespace DM {

ENGINE_DEFINE_TYPE(FightManager, "DM") { type.Field("arena", &FightManager::arena); }

} // namespace DM
