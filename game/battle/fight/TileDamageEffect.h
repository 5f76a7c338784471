#pragma once
// TileDamageEffect: a beast tile's reaction to its entity's events. Declared
// ahead with the collider switch: a dying tile stops colliding at once and a
// resurrected one collides again. The tile render effects complete the
// flash, the hide and the shattering.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class Entity;
class Tile;
class DeathRecord;

class TileDamageEffect : public Engine::MonoBehaviour {
    ENGINE_TYPE(TileDamageEffect, MonoBehaviour)
public:
    TileDamageEffect() = default;

    Engine::Ref<Entity> entity() const { return entity_; }
    Engine::Ref<Tile> tile() const { return tile_; }
    std::shared_ptr<DeathRecord> lastDeath;

    void OnDie(std::shared_ptr<DeathRecord> record);
    void OnResurrect();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Entity> entity_;
    Engine::Ref<Tile> tile_;
};

} // namespace DM
