/*
 * Spends the ability on a cell remembered as a pool, whether or not the pool still stands there. A
 * click that passes the memory check reveals the cell, removes what pool it finds and ends with
 * Deselect(true). targetCoords carries the clicked position to OnAvatarLeaveCell, which hides that
 * cell again.
 */
#include "game/expedition/Miner.h"

#include "engine/core/Exceptions.h"
#include "game/expedition/CorruptionPool.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/state/BeastBuff.h"
#include "game/state/RegionStats.h"

namespace DM {

ENGINE_DEFINE_TYPE(Miner, "DM") {}

void Miner::OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords) {
    targetCoords = coords;
    std::shared_ptr<RegionCell> cell = CellAt(region, coords);
    const Engine::Ref<RegionObject> seen = cell ? cell->lastVisibleObj() : Engine::Ref<RegionObject>();
    if (!seen || seen->type != RegionObjectType::CorruptionPool) {
        ShowError(errorString);
        return;
    }
    // Must follow the memory check: SetVisible overwrites lastVisibleObj with what stands there
    // now, so a pool already gone would show the error instead of the nothing-left text.
    cell->SetVisible(true);
    const char* text = NothingLeftText;
    Engine::Ref<Expedition::CorruptionPool> pool = cell->regionObject().As<Expedition::CorruptionPool>();
    if (pool && pool->type == RegionObjectType::CorruptionPool) {
        std::shared_ptr<RegionStats> stats = region->stats();
        const int32_t index = pool->crystalIndex();
        // crystalIndex is a position in beastBuffs: with three buffs, 0 to 2 are valid and 3
        // throws.
        if (index < 0 || index >= static_cast<int32_t>(stats->beastBuffs().size()))
            throw Engine::ArgumentOutOfRangeException("The corruption pool's index has no beast buff.");
        std::shared_ptr<BeastBuff> buff = stats->beastBuffs()[static_cast<size_t>(index)];
        buff->isDiscovered = true;
        stats->onBeastBuffChanged.Invoke(buff);
        region->DestroyObject(Engine::Ref<RegionObject>(pool));
        text = PoolRemovedText;
    }
    StampOver(text, coords);
    Deselect(true);
}

void Miner::OnAvatarLeaveCell(std::shared_ptr<Region> region) {
    if (std::shared_ptr<RegionCell> cell = CellAt(region, targetCoords)) cell->SetVisible(false);
}

} // namespace DM
