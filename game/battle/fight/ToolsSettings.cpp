/*
 * Registers the two tool options by name in the engine's type description.
 */
#include "game/battle/fight/ToolsSettings.h"

namespace DM {

ENGINE_DEFINE_TYPE(ToolsSettings, "DM") {
    type.Field("snapToOtherBones", &ToolsSettings::snapToOtherBones);
    type.Field("healthDisplayPrefab", &ToolsSettings::healthDisplayPrefab);
}

} // namespace DM
