#pragma once
// What the beast benchmarks share: a square beast tile with what a death and
// the tile walks read.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "game/battle/fight/Entity.h"

namespace Bench {

// A square tile of side 100 and health 2 at (x, y) under `bone`: shape,
// collider, data and entity; the caller adds the Tile (and its face).
inline Engine::Ref<Engine::GameObject> SquareBeastTile(const Engine::Ref<Engine::GameObject>& bone,
                                                       const std::string& name, float x, float y) {
    Engine::Ref<Engine::GameObject> go = Engine::GameObject::New(name);
    go->transform()->SetParent(bone->transform(), false);
    go->transform()->position(Engine::Vector3(x, y, 0.0f));
    auto shape = go->AddComponent<DM::TileShape_Polygon>();
    shape->sides = 4;
    shape->radius = 50.0f;
    shape->CreateCollider();
    go->AddComponent<DM::TileData>()->baseHealth = 2;
    go->AddComponent<DM::Entity>();
    return go;
}

} // namespace Bench
