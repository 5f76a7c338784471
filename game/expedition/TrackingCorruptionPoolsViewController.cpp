/*
 * Fills a list with one pooled line per beast buff of a region and leaves the drawing and later
 * updates to each line.
 */
#include "game/expedition/TrackingCorruptionPoolsViewController.h"

#include "engine/core/Exceptions.h"
#include "game/expedition/Region.h"
#include "game/expedition/TrackingCorruptionPoolView.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrackingCorruptionPoolsViewController, "DM") {
    type.Field("pool", &TrackingCorruptionPoolsViewController::pool);
}

void TrackingCorruptionPoolsViewController::SetRegion(const std::shared_ptr<Region>& region) {
    if (!region) throw Engine::ArgumentNullException("The corruption pools list needs a region.");
    if (!pool) throw Engine::NullReferenceException("The corruption pools list '" + name() + "' has no pool of lines.");
    // Runs after the checks, so a rejected call keeps the old list. Going from five buffs to three
    // returns five lines and spawns three; a region without buffs leaves the list empty.
    pool->DespawnAll();
    for (const std::shared_ptr<BeastBuff>& buff : region->stats()->beastBuffs()) {
        Engine::Ref<TrackingCorruptionPoolView> line = pool->Spawn<TrackingCorruptionPoolView>();
        if (!line) throw Engine::NullReferenceException("The corruption pools list could not spawn a line.");
        line->Init(region, buff);
    }
}

} // namespace DM
