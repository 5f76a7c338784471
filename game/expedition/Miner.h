#pragma once
// Miner: reveals a cell last seen holding a corruption pool and removes the
// pool that is still there, revealing its buff; the cell hides again on the
// avatar's next step.
#include <memory>

#include "engine/core/Vector3Int.h"
#include "game/expedition/Companion.h"

namespace DM {

class Miner : public Companion {
    ENGINE_TYPE(Miner, Companion)
public:
    static constexpr const char* PoolRemovedText = "Pool destroyed!";
    static constexpr const char* NothingLeftText = "Nothing left";

    Miner() = default;

    void OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords) override;
    void OnAvatarLeaveCell(std::shared_ptr<Region> region) override;
};

} // namespace DM
