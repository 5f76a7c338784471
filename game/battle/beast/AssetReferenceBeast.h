#pragma once
// A reference to a battle beast prefab: its loads and instantiations yield the Beast.
#include "game/battle/beast/Beast.h"
#include "kelmo/addressables/AssetReferenceComponent.h"

namespace DM {

class AssetReferenceBeast : public Kelmo::AssetReferenceComponent<Battle::Beast> {
public:
    AssetReferenceBeast() = default;
    explicit AssetReferenceBeast(Engine::String guid) : AssetReferenceComponent(std::move(guid)) {}
};

} // namespace DM
