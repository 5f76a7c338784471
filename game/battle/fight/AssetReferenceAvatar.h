#pragma once
// A reference to the avatar's prefab: its loads and instantiations yield the Avatar.
#include "game/battle/avatar/Avatar.h"
#include "game/core/AssetReferenceComponent.h"

namespace DM {

class AssetReferenceAvatar : public AssetReferenceComponent<Avatar> {
public:
    AssetReferenceAvatar() = default;
    explicit AssetReferenceAvatar(Engine::String guid) : AssetReferenceComponent(std::move(guid)) {}
};

} // namespace DM
