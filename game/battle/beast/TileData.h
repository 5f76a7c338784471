#pragma once
// TileData: what kind of tile an object is and its design values. Holds no
// run-time state.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/beast/TileType.h"

namespace DM {

class Tile;
class Entity;

class TileData : public Engine::MonoBehaviour {
    ENGINE_TYPE(TileData, MonoBehaviour)
public:
    TileData() = default;

    // Serialized.
    TileType type = TileType::Scale;
    // The tile forwards its hits to another (a redirect entity does the forwarding).
    bool isRedirect = false;
    // Shown only while isRedirect is on; the fight does not read it.
    Engine::Ref<Engine::GameObject> redirectTarget;
    // The part's health at fight start, before the difficulty bonus.
    int32_t baseHealth = 1;
    // A shot meeting the tile may grind along it instead of bouncing.
    bool isGrindable = false;
    // A core on a vital tile decides by it whether its death is the beast's.
    bool isVital = false;

    // Looked up on every call.
    Engine::Ref<Tile> tile() const;
    Engine::Ref<Entity> entity() const;

    // Editor: outside play, writes baseHealth into the text of a health
    // display among the children (inactive ones included).
    void OnValidate();
};

} // namespace DM
