#pragma once
// The pause menu prefab's reference: yields its PauseMenuController.
#include "kelmo/addressables/AssetReferenceComponent.h"
#include "kelmo/menus/PauseMenuController.h"

namespace Kelmo {

class AssetReferencePauseMenu : public AssetReferenceComponent<PauseMenuController> {
public:
    AssetReferencePauseMenu() = default;
    explicit AssetReferencePauseMenu(Engine::String guid) : AssetReferenceComponent(std::move(guid)) {}
};

} // namespace Kelmo
