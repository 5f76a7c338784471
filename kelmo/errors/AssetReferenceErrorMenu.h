#pragma once
// The error menu prefab's reference: yields its ErrorDisplayController.
#include "kelmo/addressables/AssetReferenceComponent.h"
#include "kelmo/errors/ErrorDisplayController.h"

namespace Kelmo {

class AssetReferenceErrorMenu : public AssetReferenceComponent<ErrorDisplayController> {
public:
    AssetReferenceErrorMenu() = default;
    explicit AssetReferenceErrorMenu(Engine::String guid) : AssetReferenceComponent(std::move(guid)) {}
};

} // namespace Kelmo
