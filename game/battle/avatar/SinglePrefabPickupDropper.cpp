/*
 * Passes its serialized prefab and ranges to the inherited SpawnPickups, centred on the dropper's
 * own position; the ranges go through unresolved, so no count, angle or distance is picked here.
 */
#include "game/battle/avatar/SinglePrefabPickupDropper.h"

namespace DM {

ENGINE_DEFINE_TYPE(SinglePrefabPickupDropper, "DM") {
    type.Field("pickupPrefab", &SinglePrefabPickupDropper::pickupPrefab);
    type.Field("pickupCount", &SinglePrefabPickupDropper::pickupCount);
    type.Field("rotationRange", &SinglePrefabPickupDropper::rotationRange);
    type.Field("distanceRange", &SinglePrefabPickupDropper::distanceRange);
}

void SinglePrefabPickupDropper::SpawnPickupsOnDeath() {
    SpawnPickups(pickupPrefab, pickupCount, rotationRange, distanceRange, Position());
}

} // namespace DM
