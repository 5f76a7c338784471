#pragma once
// The alert menu prefab's reference: yields its AlertMenuController.
#include "kelmo/addressables/AssetReferenceComponent.h"
#include "kelmo/menus/AlertMenuController.h"

namespace Kelmo {

class AssetReferenceAlertMenu : public AssetReferenceComponent<AlertMenuController> {
public:
    AssetReferenceAlertMenu() = default;
    explicit AssetReferenceAlertMenu(Engine::String guid) : AssetReferenceComponent(std::move(guid)) {}
};

} // namespace Kelmo
