#pragma once
// A reference to an essence prefab: its loads and instantiations yield the Essence.
#include "game/battle/avatar/Essence.h"
#include "game/core/AssetReferenceComponent.h"

namespace DM {

class AssetReferenceEssence : public AssetReferenceComponent<Essence> {
public:
    AssetReferenceEssence() = default;
    explicit AssetReferenceEssence(Engine::String guid) : AssetReferenceComponent(std::move(guid)) {}
};

} // namespace DM
