/*
 * Turns a click on a path-blocking object into a temporary view from that cell, which ends when
 * the avatar leaves its own cell.
 */
#include "game/expedition/Climber.h"

#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/Tower.h"

namespace DM {

ENGINE_DEFINE_TYPE(Climber, "DM") {}

void Climber::OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords) {
    targetCoords = coords;
    Engine::Ref<RegionObject> obj = ObjectAt(region, coords);
    if (!obj || !obj->blocksPath) {
        ShowError(errorString);
        return;
    }
    // The same call with targetCoords finds the cells to hide again, so no list of them is kept.
    for (const std::shared_ptr<RegionCell>& cell : Expedition::Tower::GetVisibleCells(region, coords, true))
        cell->SetVisible(true);
    Deselect(true);
}

void Climber::OnAvatarLeaveCell(std::shared_ptr<Region> region) {
    for (const std::shared_ptr<RegionCell>& cell : Expedition::Tower::GetVisibleCells(region, targetCoords, true))
        cell->SetVisible(false);
}

} // namespace DM
