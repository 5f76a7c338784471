#pragma once
// RitualLocationDirectionIndicator: one pooled marker on a known cell of a hex
// line through the avatar that leads to the ritual location; it lies along
// its axis.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector3Int.h"

namespace DM {

class RitualLocationDirectionIndicator : public Engine::MonoBehaviour {
    ENGINE_TYPE(RitualLocationDirectionIndicator, Engine::MonoBehaviour)
public:
    RitualLocationDirectionIndicator() = default;

    // Moves the marker to `position` and turns it along the axis of
    // `direction` (a cube unit direction; one without a zero component
    // leaves the rotation as it was).
    void SetData(Engine::Vector3Int direction, Engine::Vector3 position);
};

} // namespace DM
