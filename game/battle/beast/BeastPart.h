#pragma once
// BeastPart: the kind of body part a beast tile is. Its layer is the type
// test the rest of the fight uses; it wires the tile to its entity, tile and
// beast.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/beast/Beast.h"

namespace DM {

class Entity;
class Tile;

class BeastPart : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastPart, MonoBehaviour)
public:
    BeastPart() = default;

    Engine::Ref<Entity> entity() const { return entity_; }
    void entity(Engine::Ref<Entity> value) { entity_ = std::move(value); }
    Engine::Ref<Tile> tile() const { return tile_; }
    Engine::Ref<Battle::Beast> beast() const { return beast_; }

    virtual int32_t layer() const = 0;
    virtual Engine::String tag() const = 0;
    // Editor reset of a freshly added part: damage effect, shaders, tag and layer.
    virtual void Reset();

protected:
    void Awake() override;

private:
    Engine::Ref<Entity> entity_;
    Engine::Ref<Tile> tile_;
    Engine::Ref<Battle::Beast> beast_;
};

} // namespace DM
