#pragma once
// Tower: climbing it reveals the cells along its six rays; leaving it hides
// them again.
#include <memory>

#include "engine/audio/EventReference.h"
#include "engine/core/List.h"
#include "engine/core/Vector3Int.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionObject.h"

namespace DM::Expedition {

class Tower : public RegionObject {
    ENGINE_TYPE(Tower, RegionObject)
public:
    Tower() = default;

    Engine::EventReference climbSound;

    // The six rays from `from`, in direction order, each from near to far up
    // to the board's edge; a path-blocking object is seen and ends its ray.
    // Without includeAdjacent the first cell of each ray is left out (a
    // blocking one still ends the ray).
    static Engine::List<std::shared_ptr<RegionCell>> GetVisibleCells(const std::shared_ptr<Region>& region,
                                                                     Engine::Vector3Int from, bool includeAdjacent);

    PromisePtr OnAvatarEnter(const std::shared_ptr<Region>& region) override;
    PromisePtr OnAvatarExit(const std::shared_ptr<Region>& region) override;

private:
    void SetTowerAmbience(float value) const;
};

} // namespace DM::Expedition
