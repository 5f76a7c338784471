#pragma once
// Scout: reveals the target and its neighbours until the avatar's next step (a
// path-blocking target gives nothing).
#include <memory>

#include "engine/core/Vector3Int.h"
#include "game/expedition/Companion.h"

namespace DM {

class Scout : public Companion {
    ENGINE_TYPE(Scout, Companion)
public:

    Scout() = default;

    void OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords) override;
    void OnAvatarLeaveCell(std::shared_ptr<Region> region) override;
};

} // namespace DM
