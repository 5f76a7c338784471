#pragma once
// AssetReferenceCompanionData: a reference to a companion's data asset, as a serialized field of
// data assets. It adds nothing to the typed reference but its constructor from an asset key.
#include "engine/assets/AssetReference.h"
#include "game/data/CompanionData.h"

namespace DM {

class AssetReferenceCompanionData : public Engine::AssetReferenceT<CompanionData> {
public:
    AssetReferenceCompanionData() = default;
    explicit AssetReferenceCompanionData(Engine::String guid)
        : Engine::AssetReferenceT<CompanionData>(std::move(guid)) {}
};

} // namespace DM
