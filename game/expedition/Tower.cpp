/*
 * Reveals the cells in straight lines from the tower while the avatar stands on it. OnAvatarEnter
 * and OnAvatarExit both take their cells from GetVisibleCells, one to show them and the other to
 * hide them, and switch the tower ambience between 1 and 0.
 */
#include "game/expedition/Tower.h"

#include "engine/core/Exceptions.h"
#include "game/core/SoundController.h"
#include "game/data/BiomeData.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionViewController.h"

namespace DM::Expedition {

ENGINE_DEFINE_TYPE(Tower, "DM.Expedition") { type.Field("climbSound", &Tower::climbSound); }

// Walks each direction until the map ends or an object blocks the view. From (0, 0, 0) along (1,
// 0, -1), with a blocker at (3, 0, -3) and includeAdjacent false, it skips (1, 0, -1), adds (2, 0,
// -2) and (3, 0, -3), then stops.
Engine::List<std::shared_ptr<RegionCell>> Tower::GetVisibleCells(const std::shared_ptr<Region>& region,
                                                                 Engine::Vector3Int from, bool includeAdjacent) {
    if (!region) throw Engine::ArgumentNullException("GetVisibleCells needs a region.");
    Engine::List<std::shared_ptr<RegionCell>> cells;
    for (const Engine::Vector3Int& direction : Region::directions) {
        bool first = true;
        for (Engine::Vector3Int p = from + direction;; p += direction) {
            std::shared_ptr<RegionCell> cell = region->GetCell(p);
            if (!cell) break;
            // Leaving out the adjacent cell does not skip the blocking test below: a blocker right
            // next to the tower still ends the line, which then adds nothing.
            if (!first || includeAdjacent) cells.Add(cell);
            first = false;
            // A blocking object is seen and hides what lies behind it.
            const RegionObject* obj = cell->regionObject().get();
            if (obj && obj->blocksPath) break;
        }
    }
    return cells;
}

void Tower::SetTowerAmbience(float value) const {
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    if (!controller || !controller->expeditionData())
        throw Engine::NullReferenceException("A tower needs the region scene's expedition for its ambience.");
    Engine::Ref<BiomeData> biome = controller->expeditionData()->biome();
    if (!biome) throw Engine::NullReferenceException("A tower needs the expedition's biome for its ambience.");
    SoundController::I().SetAmbienceParameter(biome->ambienceTrack, AmbienceParameter::Tower, value);
}

RegionObject::PromisePtr Tower::OnAvatarEnter(const std::shared_ptr<Region>& region) {
    RegionObject::OnAvatarEnter(region);
    SoundController::I().PlayOneShot(climbSound.Path);
    SetTowerAmbience(1.0f);
    for (const std::shared_ptr<RegionCell>& cell : GetVisibleCells(region, coords(), false)) cell->SetVisible(true);
    // Already resolved, so the avatar's step has nothing to wait for here.
    return Engine::IPromise<>::Resolved();
}

RegionObject::PromisePtr Tower::OnAvatarExit(const std::shared_ptr<Region>& region) {
    RegionObject::OnAvatarExit(region);
    SetTowerAmbience(0.0f);
    // Uses the same origin and includeAdjacent value as OnAvatarEnter; the two calls must stay
    // alike so that both walk the same lines.
    for (const std::shared_ptr<RegionCell>& cell : GetVisibleCells(region, coords(), false)) cell->SetVisible(false);
    return Engine::IPromise<>::Resolved();
}

} // namespace DM::Expedition
