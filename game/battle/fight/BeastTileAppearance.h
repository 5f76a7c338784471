#pragma once
// BeastTileAppearance: a tile's own materials and the appearance data last
// propagated to it. A propagation fills only what the tile does not override
// and never applies an empty material.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/data/BeastAppearanceData.h"

namespace DM {

class MeshGenerator;

class BeastTileAppearance : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastTileAppearance, MonoBehaviour)
public:
    BeastTileAppearance() = default;

    // Serialized: materials this tile keeps (null: none); an empty entry takes the propagated one.
    std::shared_ptr<BeastTileMaterials> materialOverrides;
    // Serialized: this tile's own exterior mortar material (may be empty).
    Engine::Ref<Engine::Material> exteriorMortarMaterial;
    // The data last propagated to this tile (read by the tile shaders).
    Engine::Ref<BeastAppearanceData> appearanceData;

    // Gives the tile's meshes the propagated materials where it has no
    // override of its own, then remembers the data. Null materials count as
    // a record of empty materials.
    void OnPropagateMaterials(std::shared_ptr<const BeastTileMaterials> materials,
                              const Engine::Ref<BeastAppearanceData>& data);
    // Authoring: applies the tile's own materials to its meshes without conditions.
    void ApplyMaterials();
    // Sets the mesh's material and regenerates it.
    static void ApplyMaterial(MeshGenerator& mesh, const Engine::Ref<Engine::Material>& material);
};

} // namespace DM
