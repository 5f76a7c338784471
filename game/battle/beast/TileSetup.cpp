/*
 * Registers the materials and health display prefab used to build a tile, and looks up its shape
 * and data components.
 */
#include "game/battle/beast/TileSetup.h"

#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileShape.h"

namespace DM {

ENGINE_DEFINE_TYPE(TileSetup, "DM") {
    type.Field("tileMaterial", &TileSetup::tileMaterial);
    type.Field("interiorMortarMaterial", &TileSetup::interiorMortarMaterial);
    type.Field("exteriorMortarMaterial", &TileSetup::exteriorMortarMaterial);
    type.Field("healthDisplayPrefab", &TileSetup::healthDisplayPrefab);
    // shape() relies on this requirement; TileData is not required, so data() can come back empty.
    type.Requires<TileShape>();
}

Engine::Ref<TileShape> TileSetup::shape() const { return GetComponent<TileShape>(); }

Engine::Ref<TileData> TileSetup::data() const { return GetComponent<TileData>(); }

} // namespace DM
