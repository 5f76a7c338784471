#pragma once
// Courier: opens a settlement anywhere on the map, as if the avatar had
// entered it; marked used when its reaction runs.
#include <memory>

#include "engine/core/Vector3Int.h"
#include "game/expedition/Companion.h"

namespace DM {

class Courier : public Companion {
    ENGINE_TYPE(Courier, Companion)
public:

    Courier() = default;

    void OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords) override;
};

} // namespace DM
