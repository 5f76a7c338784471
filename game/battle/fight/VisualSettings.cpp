/*
 * Registers the designer's fields and reaches the shared asset through the settings manager.
 */
#include "game/battle/fight/VisualSettings.h"

#include "game/battle/fight/SettingsManager.h"

namespace DM {

ENGINE_DEFINE_TYPE(VisualSettings, "DM") {
    type.Field("varPositiveColor", &VisualSettings::varPositiveColor);
    type.Field("varNegativeColor", &VisualSettings::varNegativeColor);
    type.Field("triggerTileMaterial", &VisualSettings::triggerTileMaterial);
    type.Field("genericStamp", &VisualSettings::genericStamp);
}

Engine::Ref<VisualSettings> VisualSettings::I() {
    Engine::Ref<SettingsManager> manager = SettingsManager::I();
    // A missing manager gives a null reference, not an exception, so callers test the result
    // before using it.
    if (!manager) return {};
    return manager->Visuals();
}

} // namespace DM
