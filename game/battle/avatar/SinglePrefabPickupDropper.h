#pragma once
// SinglePrefabPickupDropper: drops copies of one pickup prefab on death.
#include "game/battle/avatar/PickupDropper.h"

namespace DM {

class SinglePrefabPickupDropper : public PickupDropper {
    ENGINE_TYPE(SinglePrefabPickupDropper, PickupDropper)
public:
    SinglePrefabPickupDropper() = default;

    // Serialized: a prefab carrying a Pickup.
    Engine::Ref<Engine::GameObject> pickupPrefab;
    Kelmo::IntRange pickupCount = Kelmo::IntRange(1, 1);
    // Degrees.
    Kelmo::FloatRange rotationRange = Kelmo::FloatRange(0.0f, 360.0f);
    // World units.
    Kelmo::FloatRange distanceRange = Kelmo::FloatRange(100.0f, 200.0f);

    void SpawnPickupsOnDeath() override;
};

} // namespace DM
