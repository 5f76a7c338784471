#pragma once
// Catalogue entries for the settings assets that SettingsManager loads from
// Resources, each made fresh (with the type's defaults) by a factory when it
// loads. Tests change values through GameSettings::I() and friends. Call
// Engine::AssetDatabase::Clear() when done (the entries hold their paths).
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/String.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/VisualSettings.h"
#include "game/battle/fight/WeaponSoundSettings.h"

namespace Testing {

// Adds the entry of one settings asset, found under the manager's path for `name`.
template <class T>
void AddSettingsAsset(const Engine::String& name) {
    Engine::CatalogueEntry entry;
    entry.address = "Test/" + name;
    entry.type = Engine::TypeOf<T>().FullName();
    entry.resource = DM::SettingsManager::GetPath(name);
    entry.factory = [name] {
        std::shared_ptr<T> made = Engine::ScriptableObject::CreateInstance<T>();
        made->name(name);
        return std::shared_ptr<Engine::Object>(made);
    };
    Engine::AssetDatabase::AddAsset(std::move(entry));
}

// The game, visual and weapon-sound settings under their names.
inline void AddAllSettingsAssets() {
    const auto& names = DM::SettingsManager::AllSettings();
    AddSettingsAsset<DM::GameSettings>(names[0]);
    AddSettingsAsset<DM::VisualSettings>(names[1]);
    AddSettingsAsset<DM::WeaponSoundSettings>(names[2]);
}

} // namespace Testing
