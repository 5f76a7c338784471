#pragma once
// TrackingStatTracker: counts what the player achieved on the region map
// (traits discovered by recon, materials gathered, companions used) for the
// fight hand-over and the results screen. Placed in the region scene; it
// subscribes once the scene controller reports the set-up done.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/core/ResourceChangeRecord.h"
#include "game/data/ScoringStatData.h"
#include "game/expedition/RegionViewController.h"
#include "game/state/StatTracker.h"

namespace DM {

// The keys; each is also the id of its statistic's record.
enum class TrackingStatId : int32_t {
    BeastTraitsDiscovered = 0,
    ResourcesCollected = 1,
    CompanionsUsed = 2,
};
Engine::String ToString(TrackingStatId id);

class TrackingStatTracker : public Engine::MonoBehaviour {
    ENGINE_TYPE(TrackingStatTracker, Engine::MonoBehaviour)
public:
    TrackingStatTracker() = default;

    StatTracker<TrackingStatId> tracker;
    Engine::Ref<ScoringStatData> companionsUsed;
    Engine::Ref<ScoringStatData> beastTraitsDiscovered;
    Engine::Ref<ScoringStatData> resourcesCollected;

    // In registration order: companions used, traits discovered, resources collected.
    auto allStats() const { return tracker.allStats(); }

    void OnStarted();
    void OnBeastTraitRevealed(RevealDetail detail);
    void OnMaterialsGained(std::shared_ptr<ResourceChangeRecord> record);
    void OnCompanionUsed();

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace DM
