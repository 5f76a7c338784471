/*
 * Handles a map click in two stages: what the player last saw in the cell decides whether the
 * click is accepted, and what is there once the cell is shown decides the outcome. The clicked
 * position stays in targetCoords, which is how OnAvatarLeaveCell later finds the cell to hide.
 */
#include "game/expedition/Researcher.h"

#include "engine/core/Exceptions.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/RegionViewController.h"

namespace DM {

ENGINE_DEFINE_TYPE(Researcher, "DM") {}

void Researcher::OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords) {
    targetCoords = coords;
    std::shared_ptr<RegionCell> cell = CellAt(region, coords);
    // A position without a cell gives an empty reference here, so it ends in the same error as an
    // unsuitable cell.
    const Engine::Ref<RegionObject> seen = cell ? cell->lastVisibleObj() : Engine::Ref<RegionObject>();
    if (!seen || (seen->type != RegionObjectType::CorruptionPool && seen->type != RegionObjectType::Tracks)) {
        ShowError(errorString);
        return;
    }
    cell->SetVisible(true);
    // Read afresh because the object there now can differ from the remembered one; old tracks may
    // lead to NothingFoundText.
    Engine::Ref<RegionObject> obj = cell->regionObject();
    if (obj && obj->type == RegionObjectType::Tracks) {
        Engine::Ref<RegionViewController> controller = RegionViewController::I();
        if (!controller) throw Engine::NullReferenceException("The researcher needs the region scene controller.");
        controller->PerformRecon();
    } else if (obj && obj->type == RegionObjectType::CorruptionPool) {
        // The pool's own enter hook reveals its buff; nothing waits for it.
        obj->OnAvatarEnter(region);
    } else {
        StampOver(NothingFoundText, coords);
    }
    Deselect(true);
}

void Researcher::OnAvatarLeaveCell(std::shared_ptr<Region> region) {
    if (std::shared_ptr<RegionCell> cell = CellAt(region, targetCoords)) cell->SetVisible(false);
}

} // namespace DM
