/*
 * Turns events of the region scene into three running counts, each kept under its own id in the
 * tracker. Start registers the records and waits for the scene controller's onStarted. OnStarted
 * then trades that subscription for those on material gains, trait reveals and the use of the
 * chosen companions, whose handlers add to the tracker. OnDestroy takes the same handlers off
 * again, so the two lists of subscriptions must be kept in step.
 */
#include "game/expedition/TrackingStatTracker.h"

#include "engine/async/Task.h"
#include "engine/text/Number.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "game/core/Resource.h"
#include "game/expedition/Companion.h"
#include "game/expedition/Region.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrackingStatTracker, "DM") {
    type.Field("companionsUsed", &TrackingStatTracker::companionsUsed);
    type.Field("beastTraitsDiscovered", &TrackingStatTracker::beastTraitsDiscovered);
    type.Field("resourcesCollected", &TrackingStatTracker::resourcesCollected);
}

Engine::String ToString(TrackingStatId id) {
    switch (id) {
        case TrackingStatId::BeastTraitsDiscovered: return "BeastTraitsDiscovered";
        case TrackingStatId::ResourcesCollected: return "ResourcesCollected";
        case TrackingStatId::CompanionsUsed: return "CompanionsUsed";
    }
    // A number cast to the enum that matches no case, such as 7, falls through the switch and
    // comes out as its digits.
    return Engine::ToString(static_cast<int32_t>(id));
}

namespace {
using MaterialsHandler = Resource::ChangeEvent::SyncHandler;
} // namespace

void TrackingStatTracker::Start() {
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    if (!controller) throw Engine::NullReferenceException("The expedition statistics need the region scene controller.");
    controller->onStarted += Engine::Action<>::Handler(this, &TrackingStatTracker::OnStarted);
    // The order of these calls is the order in which allStats() reports, and it differs from the
    // numeric order of the ids: 2, 0, 1.
    tracker.RegisterStat(TrackingStatId::CompanionsUsed, companionsUsed);
    tracker.RegisterStat(TrackingStatId::BeastTraitsDiscovered, beastTraitsDiscovered);
    tracker.RegisterStat(TrackingStatId::ResourcesCollected, resourcesCollected);
    // The records travel on to the battle and the results after this scene
    // (and its hold on the assets) is gone: the global group keeps them.
    for (const Engine::Ref<ScoringStatData>& stat : {companionsUsed, beastTraitsDiscovered, resourcesCollected})
        if (stat && !Engine::String::IsNullOrEmpty(stat->address()))
            Engine::Discard(AssetManager::I()->Load<ScoringStatData>(stat->address(), AssetGroup::Global,
                                                                     "Expedition statistics"));
}

void TrackingStatTracker::OnStarted() {
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    // The set-up is wanted once. With this handler gone, a repeated onStarted cannot subscribe the
    // handlers below a second time and double the counts.
    controller->onStarted -= Engine::Action<>::Handler(this, &TrackingStatTracker::OnStarted);
    controller->stats()->materials()->onGain->Add(MaterialsHandler(this, &TrackingStatTracker::OnMaterialsGained));
    controller->onBeastTraitRevealed +=
        Engine::Action<RevealDetail>::Handler(this, &TrackingStatTracker::OnBeastTraitRevealed);
    // The chosen companions are read once, at this moment, and empty entries are skipped.
    for (const Engine::Ref<Companion>& companion : controller->chosenCompanions())
        if (companion) companion->onUsed += Engine::Action<>::Handler(this, &TrackingStatTracker::OnCompanionUsed);
}

void TrackingStatTracker::OnBeastTraitRevealed(RevealDetail detail) {
    // A reveal adds 1 whatever its detail, except None, which adds nothing.
    if (detail != RevealDetail::None) tracker.ModifyStat(TrackingStatId::BeastTraitsDiscovered, 1);
}

void TrackingStatTracker::OnMaterialsGained(std::shared_ptr<ResourceChangeRecord> record) {
    // The amount is added, not the number of gains: one record with a changeAmount of 5 raises the
    // count by 5.
    if (record) tracker.ModifyStat(TrackingStatId::ResourcesCollected, record->changeAmount);
}

// Counts uses, not different companions: two onUsed events from the same companion add 2.
void TrackingStatTracker::OnCompanionUsed() { tracker.ModifyStat(TrackingStatId::CompanionsUsed, 1); }

void TrackingStatTracker::OnDestroy() {
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    // The controller can be gone before this object, and then there is nothing left to unsubscribe
    // from.
    if (!controller) return;
    // The materials are reached only while the controller has a region, as this object can be
    // destroyed without one having been set up.
    if (controller->region() && controller->stats()->materials())
        controller->stats()->materials()->onGain->Remove(MaterialsHandler(this, &TrackingStatTracker::OnMaterialsGained));
    controller->onBeastTraitRevealed -=
        Engine::Action<RevealDetail>::Handler(this, &TrackingStatTracker::OnBeastTraitRevealed);
    for (const Engine::Ref<Companion>& companion : controller->chosenCompanions())
        if (companion) companion->onUsed -= Engine::Action<>::Handler(this, &TrackingStatTracker::OnCompanionUsed);
}

} // namespace DM
