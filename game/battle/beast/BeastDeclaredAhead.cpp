// Type registrations of the beast types declared ahead of their own work.
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastBrain.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/battle/beast/BeastThorn.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastBrain, "DM") {}
ENGINE_DEFINE_TYPE(BeastAttack, "DM") {}
ENGINE_DEFINE_TYPE(BeastThorn, "DM") {}
ENGINE_DEFINE_TYPE(BeastCondition, "DM") {}
ENGINE_DEFINE_TYPE(AngerCondition, "DM") {}
ENGINE_DEFINE_TYPE(ScarCondition, "DM") {}
ENGINE_DEFINE_TYPE(SlowCondition, "DM") {}
ENGINE_DEFINE_TYPE(StunCondition, "DM") {}
ENGINE_DEFINE_TYPE(WeakCondition, "DM") {}

} // namespace DM
