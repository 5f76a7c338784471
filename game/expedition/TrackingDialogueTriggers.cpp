/*
 * Turns events of the region scene into dialogue triggers. Start subscribes to the controller's
 * start and failure events; the remaining subscriptions wait for OnStarted, which takes the
 * companions, the materials and the beast from the controller. Each handler then fires one fixed
 * trigger through the global dialogue manager and keeps no state of its own.
 */
#include "game/expedition/TrackingDialogueTriggers.h"

#include "engine/core/Exceptions.h"
#include "game/core/Resource.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueScriptTrigger.h"
#include "game/expedition/Beast.h"
#include "game/expedition/Companion.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionViewController.h"
#include "game/state/GlobalGameData.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrackingDialogueTriggers, "DM") {
    type.Field("controller", &TrackingDialogueTriggers::controller);
}

namespace {

using Handler = Engine::Action<>::Handler;
using MaterialsHandler = Resource::ChangeEvent::AsyncHandler;

void Fire(DialogueScriptTrigger trigger) { GlobalGameData::I()->dialogueManager()->Trigger(trigger); }

} // namespace

void TrackingDialogueTriggers::Start() {
    if (!controller) throw Engine::NullReferenceException("The tracking dialogue triggers need the region scene controller.");
    controller->onStarted += Handler(this, &TrackingDialogueTriggers::OnStarted);
    controller->onFailed += Handler(this, &TrackingDialogueTriggers::OnFailed);
}

// The controller must have its region by the time it raises onStarted, because the region is used
// here without a check. Empty companion entries and a missing beast are skipped.
void TrackingDialogueTriggers::OnStarted() {
    Fire(DialogueScriptTrigger::TrackingStarted);
    for (const Engine::Ref<Companion>& companion : controller->chosenCompanions())
        if (companion) companion->onUsed += Handler(this, &TrackingDialogueTriggers::OnCompanionUsed);
    controller->region()->stats()->materials()->onGain->Add(
        MaterialsHandler(this, &TrackingDialogueTriggers::OnGainMaterials));
    if (controller->beast()) controller->beast()->onBecameVisible += Handler(this, &TrackingDialogueTriggers::OnBeastRevealed);
}

void TrackingDialogueTriggers::OnBeastRevealed() { Fire(DialogueScriptTrigger::BeastRevealed); }

// The gain event takes asynchronous handlers, hence the Task. There is nothing to wait for, so
// co_return ends it at once, and the record's contents are not needed for the trigger.
Engine::Task<> TrackingDialogueTriggers::OnGainMaterials(std::shared_ptr<ResourceChangeRecord> record) {
    Fire(DialogueScriptTrigger::MaterialsGained);
    co_return;
}

void TrackingDialogueTriggers::OnCompanionUsed() { Fire(DialogueScriptTrigger::CompanionUsedOnMap); }

void TrackingDialogueTriggers::OnFailed() { Fire(DialogueScriptTrigger::TrackingFailed); }

void TrackingDialogueTriggers::OnDestroy() {
    // A controller destroyed in the same pass still reads as alive here.
    if (!controller) return;
    // A subscription is found again by its object and method, so a freshly built Handler matches
    // the one added in Start.
    controller->onStarted -= Handler(this, &TrackingDialogueTriggers::OnStarted);
    controller->onFailed -= Handler(this, &TrackingDialogueTriggers::OnFailed);
    // Without its game object the controller is not asked for its companions or region any more.
    if (!controller->gameObject()) return;
    for (const Engine::Ref<Companion>& companion : controller->chosenCompanions())
        if (companion) companion->onUsed -= Handler(this, &TrackingDialogueTriggers::OnCompanionUsed);
    // The region is checked here, unlike in OnStarted, because this object can be destroyed before
    // the controller has started.
    if (controller->region() && controller->region()->stats()->materials())
        controller->region()->stats()->materials()->onGain->Remove(
            MaterialsHandler(this, &TrackingDialogueTriggers::OnGainMaterials));
}

} // namespace DM
