/*
 * Walks the tiles under a beast, picks a material record by tile kind and hands it to each tile's
 * BeastTileAppearance. Four kinds use records stored inside the appearance data; barrier tiles get
 * a record assembled from this component's own material and the data's mortar. The appearance data
 * must be set before PropagateAllMaterials runs.
 */
#include "game/battle/fight/BeastAppearance.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/BeastTileAppearance.h"

namespace DM {

using Engine::Ref;

ENGINE_DEFINE_TYPE(BeastAppearance, "DM") {
    type.Field("appearanceData", &BeastAppearance::appearanceData);
    type.Field("barrierMaterial", &BeastAppearance::barrierMaterial);
}

std::shared_ptr<BeastTileMaterials> BeastAppearance::barrierMaterials() const {
    auto materials = std::make_shared<BeastTileMaterials>();
    materials->tileMaterial = barrierMaterial;
    if (appearanceData) materials->interiorMortarMaterial = appearanceData->barrierMortarMaterial;
    return materials;
}

void BeastAppearance::PropagateAllMaterials() {
    // The locked pointer holds the data for the whole loop, and the records handed out share its
    // ownership, so a tile that keeps its record also keeps the data alive.
    std::shared_ptr<BeastAppearanceData> data = appearanceData.lock();
    if (!data) {
        Engine::Debug::LogWarning("BeastAppearance on '" + name() + "' has no appearance data to propagate.", this);
        return;
    }
    // The records of the data stay owned by it.
    auto of = [&data](const BeastTileMaterials& member) { return std::shared_ptr<const BeastTileMaterials>(data, &member); };
    for (const Ref<TileData>& tileData : GetComponentsInChildren<TileData>()) {
        Ref<Tile> tile = tileData->tile();
        // A TileData without a Tile has nothing to dress.
        if (!tile) continue;
        std::shared_ptr<const BeastTileMaterials> materials;
        switch (tileData->type) {
            case TileType::Scale: materials = of(data->scaleMaterials); break;
            case TileType::Core: materials = of(data->coreMaterials); break;
            // Built anew for each barrier tile, so these tiles do not share one record as the
            // other kinds do.
            case TileType::Barrier: materials = barrierMaterials(); break;
            case TileType::Solid: materials = of(data->solidMaterials); break;
            case TileType::AltScale: materials = of(data->altScaleMaterials); break;
        }
        if (!materials) continue;  // a kind without materials
        PropagateMaterials(tile, materials);
    }
}

void BeastAppearance::PropagateMaterials(const Ref<Tile>& tile, std::shared_ptr<const BeastTileMaterials> materials) {
    Ref<BeastTileAppearance> tileAppearance = tile->GetComponent<BeastTileAppearance>();
    // Adding the component on demand lets prefabs carry it only on tiles that need overrides.
    if (!tileAppearance) tileAppearance = tile->gameObject()->AddComponent<BeastTileAppearance>();
    tileAppearance->OnPropagateMaterials(std::move(materials), appearanceData);
}

} // namespace DM
