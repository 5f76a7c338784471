#pragma once
// BeastAppearance: gives every tile of a beast the materials of its kind from
// the appearance data chosen for this fight (by biome and element), so one
// prefab serves several looks. Tiles keep what their BeastTileAppearance
// overrides.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/data/BeastAppearanceData.h"

namespace DM {

class Tile;

class BeastAppearance : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastAppearance, MonoBehaviour)
public:
    BeastAppearance() = default;

    // Serialized: the look of this fight, set before PropagateAllMaterials.
    Engine::Ref<BeastAppearanceData> appearanceData;
    // Serialized: the inner material of barrier tiles.
    Engine::Ref<Engine::Material> barrierMaterial;

    // A new record on every read: barrierMaterial inside, the data's barrier
    // mortar material (none without data) on the interior mortar.
    std::shared_ptr<BeastTileMaterials> barrierMaterials() const;

    // Every active TileData under the beast whose object has a Tile and whose
    // kind has materials gets them. Without appearance data it only warns.
    void PropagateAllMaterials();
    // Hands the materials to the tile's BeastTileAppearance, added when it has none.
    void PropagateMaterials(const Engine::Ref<Tile>& tile, std::shared_ptr<const BeastTileMaterials> materials);
};

} // namespace DM
