#pragma once
// AssetReferenceScriptableObject: a reference to any designer data asset, as a serialized field of
// data assets. It adds nothing to the typed reference but its constructor from an asset key.
#include "engine/assets/AssetReference.h"
#include "engine/assets/ScriptableObject.h"

namespace DM {

class AssetReferenceScriptableObject : public Engine::AssetReferenceT<Engine::ScriptableObject> {
public:
    AssetReferenceScriptableObject() = default;
    explicit AssetReferenceScriptableObject(Engine::String guid)
        : Engine::AssetReferenceT<Engine::ScriptableObject>(std::move(guid)) {}
};

} // namespace DM
