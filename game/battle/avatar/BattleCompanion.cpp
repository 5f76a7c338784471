#include "game/battle/avatar/BattleCompanion.h"

namespace DM {

ENGINE_DEFINE_TYPE(BattleCompanion, "DM") {}

} // namespace DM
