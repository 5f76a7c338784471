#pragma once
// Climber: reveals the six rays from a path-blocking object, up to and
// including the first cell that blocks, until the avatar's next step.
#include <memory>

#include "engine/core/Vector3Int.h"
#include "game/expedition/Companion.h"

namespace DM {

class Climber : public Companion {
    ENGINE_TYPE(Climber, Companion)
public:

    Climber() = default;

    void OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords) override;
    void OnAvatarLeaveCell(std::shared_ptr<Region> region) override;
};

} // namespace DM
