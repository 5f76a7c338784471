#pragma once
// Researcher: reveals a cell last seen holding a corruption pool or tracks:
// recon on tracks, the buff on a pool; the cell hides again on the avatar's
// next step.
#include <memory>

#include "engine/core/Vector3Int.h"
#include "game/expedition/Companion.h"

namespace DM {

class Researcher : public Companion {
    ENGINE_TYPE(Researcher, Companion)
public:
    static constexpr const char* NothingFoundText = "Nothing found";

    Researcher() = default;

    void OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords) override;
    void OnAvatarLeaveCell(std::shared_ptr<Region> region) override;
};

} // namespace DM
