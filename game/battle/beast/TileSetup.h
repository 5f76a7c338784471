#pragma once
// TileSetup: the authoring component of a tile, the object's selection root
// while a beast is edited. Its references serve whoever builds the tile's
// meshes and collider from its TileShape before play; nothing in a fight
// reads or writes them, nor the static flag.
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace DM {

class TileShape;
class TileData;

class TileSetup : public Engine::MonoBehaviour {
    ENGINE_TYPE(TileSetup, MonoBehaviour)
public:
    TileSetup() = default;

    // Serialized: what a built tile's meshes and overlay are made from.
    Engine::Ref<Engine::Material> tileMaterial;
    Engine::Ref<Engine::Material> interiorMortarMaterial;
    Engine::Ref<Engine::Material> exteriorMortarMaterial;
    Engine::Ref<Engine::GameObject> healthDisplayPrefab;

    // Authoring switch shared by every tile: rebuild the tile when its shape changes.
    static inline bool autoRebuild = false;

    // Looked up on every call.
    Engine::Ref<TileShape> shape() const;
    Engine::Ref<TileData> data() const;
};

} // namespace DM
