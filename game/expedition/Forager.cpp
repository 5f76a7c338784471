/*
 * Gathers the materials on the clicked cell and its neighbours in one go. The values are summed
 * while the objects are destroyed, then the total is stamped over the target, paid out once, and
 * the forager is deselected as used.
 */
#include "game/expedition/Forager.h"

#include "engine/async/Task.h"
#include "engine/text/Format.h"
#include "game/core/Resource.h"
#include "game/expedition/Material.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/state/RegionStats.h"

namespace DM {

ENGINE_DEFINE_TYPE(Forager, "DM") {}

void Forager::OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords) {
    std::shared_ptr<RegionCell> target = CellAt(region, coords);
    if (!target) return;
    // Like a click outside the map's cells, this returns before Deselect, so the forager stays
    // selected and unused.
    if (const Engine::Ref<RegionObject>& obj = target->regionObject(); obj && obj->blocksPath) return;
    Region::CellList cells;
    cells.Add(target);
    for (const std::shared_ptr<RegionCell>& neighbor : target->neighbors()) cells.Add(neighbor);
    int32_t total = 0;
    for (const std::shared_ptr<RegionCell>& cell : cells) {
        Engine::Ref<Expedition::Material> material = cell->regionObject().As<Expedition::Material>();
        if (!material) continue;
        total += material->materialValue;
        // The material's own pickup (sound, stamp) does not run.
        region->DestroyObject(Engine::Ref<RegionObject>(material));
    }
    // Materials worth 2 and 3 give one stamp "+5" and one gain of 5. With no material in reach the
    // total is 0, and the forager still counts as used.
    StampOver(Engine::Format(StampFormat, total), coords);
    Engine::Discard(region->stats()->materials()->Gain(total));
    Deselect(true);
}

} // namespace DM
