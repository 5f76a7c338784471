// Type registrations of the types declared ahead of their own work.
#include "game/battle/avatar/StuntedModifier.h"

namespace DM {

ENGINE_DEFINE_TYPE(StuntedModifier, "DM") {}

} // namespace DM
