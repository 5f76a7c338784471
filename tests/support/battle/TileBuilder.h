#pragma once
// Builds a beast tile on an object that already carries its TileShape, as
// the authoring step does before play: a collider from the shape, a TileData,
// an Entity, an inner mesh child from the inner outline, one mortar child per
// seam (interior or exterior list by the seam's kind), then the Tile.
//
// Works on scene objects (the components wake as they are added) and on inert
// asset trees (prefabs, woken only in their copies). Header-only: the support
// library is built against the platform headers only.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileShape.h"
#include "game/battle/fight/Entity.h"
#include "game/core/MeshGenerator.h"

namespace Testing {

// A child of `parent` named `name`: a scene object, or an asset object when the parent is one.
inline Engine::Ref<Engine::GameObject> NewChild(const Engine::Ref<Engine::GameObject>& parent, const std::string& name) {
    Engine::Ref<Engine::GameObject> child;
    if (parent->isAsset()) {
        std::shared_ptr<Engine::GameObject> made = Engine::GameObject::NewAsset(name);
        child = Engine::Ref<Engine::GameObject>(made);
        child->transform()->SetParent(parent->transform(), false);
    } else {
        child = Engine::GameObject::New(name);
        child->transform()->SetParent(parent->transform(), false);
    }
    return child;
}

inline Engine::Ref<DM::MeshGenerator> AddMesh(const Engine::Ref<Engine::GameObject>& child,
                                              const DM::TileShape::Path& outline,
                                              const Engine::Ref<Engine::Material>& material) {
    Engine::Ref<DM::MeshGenerator> mesh = child->AddComponent<DM::MeshGenerator>();
    mesh->outline = std::make_shared<std::vector<Engine::Vector2>>(outline.ToArray());
    mesh->material = material;
    if (!child->isAsset()) mesh->Generate();
    return mesh;
}

// The tile on `go`, whose TileShape is already set up. Entity and TileData
// are added when the object has none.
inline Engine::Ref<DM::Tile> BuildTile(const Engine::Ref<Engine::GameObject>& go,
                                       const Engine::Ref<Engine::Material>& material = {}) {
    Engine::Ref<DM::TileShape> shape = go->GetComponent<DM::TileShape>();
    shape->CreateCollider();
    if (!go->GetComponent<DM::TileData>()) go->AddComponent<DM::TileData>();
    if (!go->GetComponent<DM::Entity>()) go->AddComponent<DM::Entity>();

    Engine::Ref<DM::MeshGenerator> inner = AddMesh(NewChild(go, "Inner"), *shape->GetInnerOutline(), material);
    std::vector<Engine::Ref<DM::MeshGenerator>> interior;
    std::vector<Engine::Ref<DM::MeshGenerator>> exterior;
    int index = 0;
    for (const auto& seam : shape->GetMortarData()) {
        std::shared_ptr<DM::TileShape::Path> band = shape->GetMortarOutline(*seam);
        Engine::Ref<DM::MeshGenerator> mortar =
            AddMesh(NewChild(go, "Mortar " + std::to_string(index++)), *band, material);
        (seam->isExterior ? exterior : interior).push_back(mortar);
    }

    Engine::Ref<DM::Tile> tile = go->AddComponent<DM::Tile>();
    tile->innerTile = inner;
    tile->interiorMortar = interior;
    tile->exteriorMortar = exterior;
    return tile;
}

} // namespace Testing
