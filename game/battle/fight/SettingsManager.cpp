/*
 * Gives access to three settings assets through one load-and-cache helper. The getters differ only
 * in the cache field and the name they pass to it.
 */
#include "game/battle/fight/SettingsManager.h"

#include "engine/assets/Resources.h"
#include "engine/text/Format.h"

namespace DM {

ENGINE_DEFINE_TYPE(SettingsManager, "DM") {}

namespace {

template <class T>
Engine::Ref<T> LoadCached(Engine::Ref<T>& cache, const Engine::String& name) {
    // Tests the reference on each call, so an empty cache leads to another load instead of a
    // remembered failure.
    if (!cache) cache = Engine::Resources::Load<T>(SettingsManager::GetPath(name));
    return cache;
}

}  // namespace

const std::vector<Engine::String>& SettingsManager::AllSettings() {
    static const std::vector<Engine::String> names = {"GameSettings", "VisualSettings", "WeaponSoundSettings"};
    return names;
}

Engine::String SettingsManager::GetPath(const Engine::String& name) { return Engine::Format(kPathPattern, name); }

// The index must match the order in AllSettings: entry 0 gives the path "Settings/GameSettings".
Engine::Ref<GameSettings> SettingsManager::Game() { return LoadCached(game, AllSettings()[0]); }

Engine::Ref<VisualSettings> SettingsManager::Visuals() { return LoadCached(visuals, AllSettings()[1]); }

Engine::Ref<DM::WeaponSoundSettings> SettingsManager::WeaponSoundSettings() {
    return LoadCached(weaponSoundSettings, AllSettings()[2]);
}

} // namespace DM
