#pragma once
// Forager: collects every material on the target and its neighbours (a path-
// blocking target gives nothing).
#include <memory>

#include "engine/core/Vector3Int.h"
#include "game/expedition/Companion.h"

namespace DM {

class Forager : public Companion {
    ENGINE_TYPE(Forager, Companion)
public:
    static constexpr const char* StampFormat = "+{0}";

    Forager() = default;

    void OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords) override;
};

} // namespace DM
