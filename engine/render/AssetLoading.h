#pragma once
// Loading the render and animation asset kinds: the content file is a JSON
// object read strictly through the type's member table (members by field
// name, any order, missing ones keep their defaults, unknown ones are errors),
// asset references by key.
#include <memory>

#include "engine/assets/AssetKinds.h"
#include "engine/core/Object.h"

namespace Engine::Detail {

// Reads the asset's file into `asset` (a new object of the entry's type),
// named after the asset and published before its members are read.
void ReadAssetMembers(AssetLoadContext& context, Object& asset);

template <class T>
std::shared_ptr<T> LoadRegisteredAsset(AssetLoadContext& context) {
    auto made = std::make_shared<T>();
    ReadAssetMembers(context, *made);
    return made;
}

} // namespace Engine::Detail
