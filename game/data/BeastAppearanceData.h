#pragma once
// BeastAppearanceData: the look of a beast of one element in one biome: the
// materials of each tile kind, the mortar materials and the barrier colour.
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"
#include "kelmo/addressables/AddressableScriptableObject.h"

namespace DM {

// The pair of materials applied to one kind of beast tile; either may be empty.
class BeastTileMaterials {
    ENGINE_TYPE(BeastTileMaterials, void)
public:
    Engine::Ref<Engine::Material> tileMaterial;            // the tile's inner mesh
    Engine::Ref<Engine::Material> interiorMortarMaterial;  // its interior mortar meshes
};

class BeastAppearanceData : public Kelmo::AddressableScriptableObject {
    ENGINE_TYPE(BeastAppearanceData, AddressableScriptableObject)
public:
    Engine::Ref<Engine::Material> exteriorMortarMaterial;
    Engine::Ref<Engine::Material> barrierMortarMaterial;
    // Paired with the beast appearance component's own material for barrier tiles.
    Engine::Ref<Engine::Material> barrierMaterial;
    Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // Tile kinds 0 (scale), 1 (core), 3 (solid) and 4 (alternate scale).
    BeastTileMaterials scaleMaterials;
    BeastTileMaterials coreMaterials;
    BeastTileMaterials solidMaterials;
    BeastTileMaterials altScaleMaterials;
};

} // namespace DM
