#pragma once
// PickupDropper: spawns pickups when the entity on its object dies and throws
// them outward. The spawning operations are static so that effects can drop
// pickups without a dropper.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "kelmo/containers/FloatRange.h"
#include "kelmo/containers/IntRange.h"

namespace DM {

class DeathRecord;
class Entity;

class PickupDropper : public Engine::MonoBehaviour {
    ENGINE_TYPE(PickupDropper, MonoBehaviour)
public:
    // Found in Awake.
    Engine::Ref<Entity> entity;

    // The count drawn uniformly from min to max, both included.
    static void SpawnPickups(const Engine::Ref<Engine::GameObject>& prefab, const Kelmo::IntRange& count,
                             const Kelmo::FloatRange& rotation, const Kelmo::FloatRange& distance,
                             Engine::Vector2 origin);
    static void SpawnPickups(const Engine::Ref<Engine::GameObject>& prefab, int32_t count,
                             const Kelmo::FloatRange& rotation, const Kelmo::FloatRange& distance,
                             Engine::Vector2 origin);
    // A copy at the origin (z 0), turned about z by an angle drawn from
    // `rotation`, flying to a point a distance drawn from `distance` away in a
    // random direction. A missing prefab is an ArgumentNullException.
    static void SpawnPickup(const Engine::Ref<Engine::GameObject>& prefab, const Kelmo::FloatRange& rotation,
                            const Kelmo::FloatRange& distance, Engine::Vector2 origin);

    Engine::Task<> OnEntityDie(std::shared_ptr<DeathRecord> death);
    virtual void SpawnPickupsOnDeath() = 0;

protected:
    PickupDropper() = default;
    void Awake() override;
    void OnDestroy() override;

    // The object's position on the arena floor.
    Engine::Vector2 Position() const;
};

} // namespace DM
