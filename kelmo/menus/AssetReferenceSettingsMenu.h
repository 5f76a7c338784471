#pragma once
// The settings menu prefab's reference: yields its SettingsMenuController.
#include "kelmo/addressables/AssetReferenceComponent.h"
#include "kelmo/menus/SettingsMenuController.h"

namespace Kelmo {

class AssetReferenceSettingsMenu : public AssetReferenceComponent<SettingsMenuController> {
public:
    AssetReferenceSettingsMenu() = default;
    explicit AssetReferenceSettingsMenu(Engine::String guid) : AssetReferenceComponent(std::move(guid)) {}
};

} // namespace Kelmo
