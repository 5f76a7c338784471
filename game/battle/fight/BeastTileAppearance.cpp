/*
 * Materials reach a tile's meshes by two routes: OnPropagateMaterials fills gaps with materials
 * handed down from outside, while ApplyMaterials forces the tile's own set. Both go through
 * ApplyMaterial, which rebuilds each mesh it touches.
 */
#include "game/battle/fight/BeastTileAppearance.h"

#include "engine/core/GameObject.h"
#include "game/battle/beast/Tile.h"
#include "game/core/MeshGenerator.h"

namespace DM {

using Engine::Ref;

ENGINE_DEFINE_TYPE(BeastTileAppearance, "DM") {
    type.Field("materialOverrides", &BeastTileAppearance::materialOverrides);
    type.Field("exteriorMortarMaterial", &BeastTileAppearance::exteriorMortarMaterial);
    type.Field("appearanceData", &BeastTileAppearance::appearanceData);
    // Both methods use the Tile without a null check and rely on this requirement.
    type.Requires<Tile>();
}

void BeastTileAppearance::ApplyMaterial(MeshGenerator& mesh, const Ref<Engine::Material>& material) {
    mesh.material = material;
    mesh.Generate();
}

void BeastTileAppearance::OnPropagateMaterials(std::shared_ptr<const BeastTileMaterials> materials,
                                               const Ref<BeastAppearanceData>& data) {
    Ref<Tile> tile = GetComponent<Tile>();
    // An empty record stands in for missing overrides so the checks below can read it; it stays on
    // the component afterwards.
    if (!materialOverrides) materialOverrides = std::make_shared<BeastTileMaterials>();
    if (materials) {
        if (!materialOverrides->tileMaterial && materials->tileMaterial) {
            ApplyMaterial(*tile->innerTile, materials->tileMaterial);
        }
        if (!materialOverrides->interiorMortarMaterial && materials->interiorMortarMaterial) {
            for (const auto& mortar : tile->interiorMortar) ApplyMaterial(*mortar, materials->interiorMortarMaterial);
        }
    }
    // This material comes from the data and not from the record, so it is applied even when
    // `materials` is null.
    if (!exteriorMortarMaterial && data && data->exteriorMortarMaterial) {
        for (const auto& mortar : tile->exteriorMortar) ApplyMaterial(*mortar, data->exteriorMortarMaterial);
    }
    // Stored even when null, which makes BeastShaders stop writing the barrier tint.
    appearanceData = data;
}

void BeastTileAppearance::ApplyMaterials() {
    Ref<Tile> tile = GetComponent<Tile>();
    // A missing record counts as empty materials. Unlike in a propagation, empty entries are
    // applied too, so they replace materials propagated earlier.
    const BeastTileMaterials own = materialOverrides ? *materialOverrides : BeastTileMaterials();
    ApplyMaterial(*tile->innerTile, own.tileMaterial);
    for (const auto& mortar : tile->interiorMortar) ApplyMaterial(*mortar, own.interiorMortarMaterial);
    for (const auto& mortar : tile->exteriorMortar) ApplyMaterial(*mortar, exteriorMortarMaterial);
}

} // namespace DM
