#pragma once
// AssetReferenceEquipment: a reference to a piece of equipment, as a serialized field of data
// assets. It adds nothing to the typed reference but its constructor from an asset key.
#include "engine/assets/AssetReference.h"
#include "game/data/Equipment.h"

namespace DM {

class AssetReferenceEquipment : public Engine::AssetReferenceT<Equipment> {
public:
    AssetReferenceEquipment() = default;
    explicit AssetReferenceEquipment(Engine::String guid)
        : Engine::AssetReferenceT<Equipment>(std::move(guid)) {}
};

} // namespace DM
