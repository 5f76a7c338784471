/*
 * Hands the ten phases to the base controller, binds to the fight and refunds what the flee
 * counter loses. The add and remove hooks attach and detach one handler on the counter's onLose
 * event, and that handler starts a gain of the same size.
 */
#include "game/battle/fight/tutorials/BattleTutorial1Controller.h"

#include <cstdlib>

#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "game/core/Resource.h"
#include "game/core/ResourceChangeRecord.h"

namespace DM {

ENGINE_DEFINE_TYPE(BattleTutorial1Controller, "DM") {
    type.Field("phase1", &BattleTutorial1Controller::phase1);
    type.Field("phase2", &BattleTutorial1Controller::phase2);
    type.Field("phase3", &BattleTutorial1Controller::phase3);
    type.Field("phase4", &BattleTutorial1Controller::phase4);
    type.Field("phase5", &BattleTutorial1Controller::phase5);
    type.Field("phase6", &BattleTutorial1Controller::phase6);
    type.Field("phase7", &BattleTutorial1Controller::phase7);
    type.Field("phase8", &BattleTutorial1Controller::phase8);
    type.Field("phase9", &BattleTutorial1Controller::phase9);
    type.Field("phase10", &BattleTutorial1Controller::phase10);
}

namespace {
using ChangeHandler = Resource::ChangeEvent::AsyncHandler;
}

void BattleTutorial1Controller::Init() {
    SetupPhases(phase1, phase2, phase3, phase4, phase5, phase6, phase7, phase8, phase9, phase10);
    BindFight();
}

void BattleTutorial1Controller::AddRampageHandlers(Resource& flee) {
    flee.onLose->Add(ChangeHandler(this, &BattleTutorial1Controller::OnRampageLose));
}

void BattleTutorial1Controller::RemoveRampageHandlers(Resource& flee) {
    // The handler is built anew from the same object and method as in AddRampageHandlers; the two
    // must stay in step for the removal to match.
    flee.onLose->Remove(ChangeHandler(this, &BattleTutorial1Controller::OnRampageLose));
}

Engine::Task<> BattleTutorial1Controller::OnRampageLose(std::shared_ptr<ResourceChangeRecord> record) {
    // The sign is dropped, so a changeAmount of -2 leads to Gain(2). The gain is not awaited, so
    // the loss event does not wait for it.
    Engine::FireAndForget(TutorialHud::Fight()->flee()->Gain(std::abs(record->changeAmount)));
    return Engine::CompletedTask();
}

} // namespace DM
