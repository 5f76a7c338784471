/*
 * Sets up three phases, binds to the fight and answers two events of the flee counter. A loss
 * outside phase 3 sets the counter back to the beast's aggro; a push at zero does so in whatever
 * phase it comes, behind a black screen. Both read the aggro through BeastAggro when the refill
 * runs, so a changed aggro is taken into account.
 */
#include "game/battle/fight/tutorials/BattleTutorial2Controller.h"

#include "engine/core/Exceptions.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "game/core/Resource.h"
#include "game/core/ResourceChangeRecord.h"
#include "game/state/BeastStats.h"

namespace DM {

ENGINE_DEFINE_TYPE(BattleTutorial2Controller, "DM") {
    type.Field("rampageDialogue", &BattleTutorial2Controller::rampageDialogue);
    type.Field("phase1", &BattleTutorial2Controller::phase1);
    type.Field("phase2", &BattleTutorial2Controller::phase2);
    type.Field("phase3", &BattleTutorial2Controller::phase3);
    type.Field("hasPlayedRampageDialogue", &BattleTutorial2Controller::hasPlayedRampageDialogue);
}

namespace {
using ChangeHandler = Resource::ChangeEvent::AsyncHandler;
}

void BattleTutorial2Controller::Init() {
    SetupPhases(phase1, phase2, phase3);
    BindFight();
}

// Added after the fight's own OnFlee, so these run first.
void BattleTutorial2Controller::AddRampageHandlers(Resource& flee) {
    flee.onPushZero->Add(ChangeHandler(this, &BattleTutorial2Controller::OnRampagePushedZero));
    flee.onLose->Add(ChangeHandler(this, &BattleTutorial2Controller::OnRampageLose));
}

void BattleTutorial2Controller::RemoveRampageHandlers(Resource& flee) {
    flee.onPushZero->Remove(ChangeHandler(this, &BattleTutorial2Controller::OnRampagePushedZero));
    flee.onLose->Remove(ChangeHandler(this, &BattleTutorial2Controller::OnRampageLose));
}

int32_t BattleTutorial2Controller::BeastAggro() const {
    Engine::Ref<Battle::Beast> beast = TutorialHud::FightBeast();
    if (!beast->stats()) throw Engine::InvalidOperationException("The tutorial's beast has no stats.");
    return beast->stats()->aggro()->amount();
}

Engine::Task<> BattleTutorial2Controller::OnRampageLose(std::shared_ptr<ResourceChangeRecord>) {
    // A null phase list counts as 0 phases, which makes the range test below fail and the counter
    // refill.
    const int32_t count = phases ? static_cast<int32_t>(phases->size()) : 0;
    // The range test stands before currentPhase() because && stops at the first false: with 3
    // phases, an index of -1 or 3 never gets that far.
    const bool inLastPhase = phaseIndex >= 0 && phaseIndex < count && currentPhase() == phase3;
    if (!inLastPhase) Engine::FireAndForget(TutorialHud::Fight()->flee()->SetAmount(BeastAggro()));
    return Engine::CompletedTask();
}

Engine::Task<> BattleTutorial2Controller::OnRampagePushedZero(std::shared_ptr<ResourceChangeRecord>) {
    BattleTutorial2Controller* controller = this;
    // The refill is only started inside the callback, while the coroutine waits for the whole fade
    // task. The lambda holds a plain pointer, so the controller has to stay alive until the
    // callback has run.
    Engine::Task<> refilling = TutorialHud::BehindBlack(fadeToBlack, [controller] {
        Engine::FireAndForget(TutorialHud::Fight()->flee()->SetAmount(controller->BeastAggro()));
    });
    co_await refilling;
    if (!hasPlayedRampageDialogue) {
        // Set before the wait, so another push at zero during the conversation does not start it a
        // second time.
        hasPlayedRampageDialogue = true;
        Engine::Task<> talking = ShowConvo(rampageDialogue);
        co_await talking;
    }
}

} // namespace DM
