/*
 * Registers the fight's shared numbers as serialized fields and fetches the asset through the
 * settings manager on each call, with no copy cached here.
 */
#include "game/battle/fight/GameSettings.h"

#include "game/battle/fight/SettingsManager.h"

namespace DM {

ENGINE_DEFINE_TYPE(GameSettings, "DM") {
    type.Field("stepSize", &GameSettings::stepSize);
    type.Field("baseShotSpeed", &GameSettings::baseShotSpeed);
    type.Field("shotSpeedGainPerSecond", &GameSettings::shotSpeedGainPerSecond);
    type.Field("baseCollision", &GameSettings::baseCollision);
    type.Field("avatarOverlapLayers", &GameSettings::avatarOverlapLayers);
    type.Field("passThroughLayers", &GameSettings::passThroughLayers);
    type.Field("removeBlockAtEndOfTurn", &GameSettings::removeBlockAtEndOfTurn);
}

Engine::Ref<GameSettings> GameSettings::I() {
    Engine::Ref<SettingsManager> manager = SettingsManager::I();
    // With no manager there is nothing to ask, so callers must be ready for null.
    if (!manager) return {};
    return manager->Game();
}

} // namespace DM
