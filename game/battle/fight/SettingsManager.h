#pragma once
// SettingsManager: the lazily made, scene-surviving holder of the shared
// settings assets. Each getter loads its asset from Resources on first use
// (the path pattern formatted with the asset's name from AllSettings) and
// keeps it; an asset that is missing gives null and is looked for again at
// the next call, and one that was destroyed is loaded again.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/VisualSettings.h"
#include "game/battle/fight/WeaponSoundSettings.h"
#include "game/core/SingletonManager.h"

namespace DM {

class SettingsManager : public SingletonManager<SettingsManager> {
    ENGINE_TYPE(SettingsManager, MonoBehaviour)
public:
    SettingsManager() = default;

    // The Resources path of a settings asset: this pattern with the asset's name as {0}.
    static constexpr const char* kPathPattern = "Settings/{0}";

    // The cached assets; empty until first used.
    Engine::Ref<GameSettings> game;
    Engine::Ref<VisualSettings> visuals;
    Engine::Ref<DM::WeaponSoundSettings> weaponSoundSettings;

    Engine::Ref<GameSettings> Game();
    Engine::Ref<VisualSettings> Visuals();
    Engine::Ref<DM::WeaponSoundSettings> WeaponSoundSettings();

    // The names of the game, visual and weapon-sound settings assets, in that order.
    static const std::vector<Engine::String>& AllSettings();
    // The Resources path of the asset of that name.
    static Engine::String GetPath(const Engine::String& name);
};

} // namespace DM
