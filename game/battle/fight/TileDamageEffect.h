#pragma once
// TileDamageEffect: a beast tile's reaction to its entity's events. A hit
// flashes the tile white; a death stops the collisions at once and, 0.05 s
// later, hides the tile, leaves an after-image and shatters it (a tile killed
// by its own entity only hides). A resurrection shows the tile again and
// cancels a hide still pending, through deathCounter.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class Entity;
class Tile;
class DamageRecord;
class DeathRecord;

class TileDamageEffect : public Engine::MonoBehaviour {
    ENGINE_TYPE(TileDamageEffect, MonoBehaviour)
public:
    // How long a death waits before the tile hides and shatters.
    static constexpr float kHideDelay = 0.05f;
    static constexpr float kFlashSeconds = 0.2f;

    TileDamageEffect() = default;

    Engine::Ref<Entity> entity() const { return entity_; }
    Engine::Ref<Tile> tile() const { return tile_; }
    std::shared_ptr<DeathRecord> lastDeath;
    int32_t deathCounter = 0;

    void OnDamaged(std::shared_ptr<DamageRecord> record);
    // Starts the death reaction without waiting for it; its failure is logged.
    void OnDie(std::shared_ptr<DeathRecord> record);
    void OnResurrect();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> DieRun(std::shared_ptr<DeathRecord> record);

    Engine::Ref<Entity> entity_;
    Engine::Ref<Tile> tile_;
};

} // namespace DM
