#include "game/battle/ability/RedirectEntity.h"

namespace DM {

ENGINE_DEFINE_TYPE(RedirectEntity, "DM") { type.Field("targetEntity", &RedirectEntity::targetEntity); }

} // namespace DM
