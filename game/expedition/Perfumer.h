#pragma once
// Perfumer: places a lure on a visible cell, replacing what stands there
// unless its exact class is one the lure may not cover (settlements, towers,
// obstacles, the map beast, corruption pools: nothing happens then).
#include <memory>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/core/Vector3Int.h"
#include "game/expedition/Companion.h"

namespace DM {

class Perfumer : public Companion {
    ENGINE_TYPE(Perfumer, Companion)
public:
    Perfumer() = default;

    // Exact classes; filled in Awake.
    std::vector<const Engine::TypeInfo*> blockedTypes;

    void OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords) override;

protected:
    void Awake() override;
};

} // namespace DM
