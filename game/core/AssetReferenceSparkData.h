#pragma once
// AssetReferenceSparkData: a reference to a spark's data asset, as a serialized field of data
// assets. It adds nothing to the typed reference but its constructor from an asset key.
#include "engine/assets/AssetReference.h"
#include "game/data/SparkData.h"

namespace DM {

class AssetReferenceSparkData : public Engine::AssetReferenceT<SparkData> {
public:
    AssetReferenceSparkData() = default;
    explicit AssetReferenceSparkData(Engine::String guid)
        : Engine::AssetReferenceT<SparkData>(std::move(guid)) {}
};

} // namespace DM
