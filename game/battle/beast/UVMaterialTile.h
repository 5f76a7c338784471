#pragma once
// UVMaterialTile: the texture component of a beast tile.
#include "engine/core/Ref.h"
#include "game/battle/fight/UVMaterial.h"

namespace DM {

class Tile;

class UVMaterialTile : public UVMaterial {
    ENGINE_TYPE(UVMaterialTile, UVMaterial)
public:
    UVMaterialTile() = default;

    // The cached tile, else the Tile of the same object, which is then cached.
    Engine::Ref<Tile> tile();

private:
    Engine::Ref<Tile> tile_;
};

} // namespace DM
