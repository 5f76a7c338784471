/*
 * Shows a clicked cell with its neighbours and later hides the same group, found again through
 * targetCoords when the avatar leaves its cell.
 */
#include "game/expedition/Scout.h"

#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionObject.h"

namespace DM {

ENGINE_DEFINE_TYPE(Scout, "DM") {}

void Scout::OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords) {
    targetCoords = coords;
    std::shared_ptr<RegionCell> cell = CellAt(region, coords);
    if (!cell) return;
    // Both early returns come before any SetVisible and before Deselect(true), so a refused click
    // changes no visibility and does not end the selection here.
    if (const Engine::Ref<RegionObject>& obj = cell->regionObject(); obj && obj->blocksPath) return;
    cell->SetVisible(true);
    for (const std::shared_ptr<RegionCell>& neighbor : cell->neighbors()) neighbor->SetVisible(true);
    Deselect(true);
}

void Scout::OnAvatarLeaveCell(std::shared_ptr<Region> region) {
    std::shared_ptr<RegionCell> cell = CellAt(region, targetCoords);
    if (!cell) return;
    cell->SetVisible(false);
    for (const std::shared_ptr<RegionCell>& neighbor : cell->neighbors()) neighbor->SetVisible(false);
}

} // namespace DM
