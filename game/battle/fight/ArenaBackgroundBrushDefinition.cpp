/*
 * Registers the brush's sprite list under the name its saved assets use.
 */
#include "game/battle/fight/ArenaBackgroundBrushDefinition.h"

namespace DM {

ENGINE_DEFINE_TYPE(ArenaBackgroundBrushDefinition, "DM") {
    type.Field("sprites", &ArenaBackgroundBrushDefinition::sprites);
}

} // namespace DM
