/*
 * Teaches the manual end of turn in two independent parts. Begin subscribes, then waits until the
 * avatar's actions are spent before it brings in the prompt and button; OnPlayerTurnEnd moves on
 * whenever the turn ends, whether or not that wait is over. OnAbilityEnd only sets the flag that
 * the wait reads.
 */
#include "game/battle/fight/tutorials/Tutorial1Phase5.h"

#include <memory>

#include "engine/async/Waits.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "game/core/Resource.h"
#include "game/dialogue/TutorialPrompt.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

ENGINE_DEFINE_TYPE(Tutorial1Phase5, "DM") {
    type.Field("endTurnPrompt", &Tutorial1Phase5::endTurnPrompt);
    type.Field("buttonSlideDuration", &Tutorial1Phase5::buttonSlideDuration);
    type.Field("buttonSlideEase", &Tutorial1Phase5::buttonSlideEase);
    type.Field("hasAbilityEnded", &Tutorial1Phase5::hasAbilityEnded);
}

namespace {
using TurnHandler = AsyncCallback<>::AsyncHandler;
using AbilityHandler = Avatar::AbilityEvent::AsyncHandler;
}

void Tutorial1Phase5::OnBegin() { Engine::FireAndForget(Begin()); }

Engine::Task<> Tutorial1Phase5::Begin() {
    const std::shared_ptr<Tutorial1Phase5> self = Engine::SharedFrom(this);
    fight_ = TutorialHud::Fight();
    avatar_ = TutorialHud::FightAvatar();
    weapon_ = TutorialHud::Weapon();
    // Without this the turn could end by itself once the actions are gone, before the button has
    // been shown.
    weapon_->requireManualEndTurn(true);
    fight_->onPlayerTurnEnd->Add(TurnHandler(this, &Tutorial1Phase5::OnPlayerTurnEnd));
    avatar_->onAbilityEnd->Add(AbilityHandler(this, &Tutorial1Phase5::OnAbilityEnd));

    // The lambda holds a plain pointer; self in this coroutine keeps it valid during the wait.
    Tutorial1Phase5* phase = this;
    Engine::WaitUntil spent([phase] {
        // At 0 actions with the first ability still running the flag is false, and after an
        // ability that leaves 1 action the amount is not 0, so both keep waiting. A null avatar
        // does too, as it is tested before its actions are read.
        return phase->hasAbilityEnded && phase->avatar_ && phase->avatar_->actions()->amount() == 0;
    });
    co_await spent;

    Engine::FireAndForget(endTurnPrompt->Show());
    TutorialHud::SetShown(weapon_->endTurnButton.get(), true, "endTurnButton");
    Engine::Task<> sliding = TutorialHud::SlideBack(weapon_->endTurnButton->GetComponent<Engine::RectTransform>(),
                                                     -TutorialHud::kSlideOffset, buttonSlideDuration,
                                                     static_cast<Engine::Ease>(buttonSlideEase));
    co_await sliding;
}

Engine::Task<> Tutorial1Phase5::OnAbilityEnd(Engine::Ref<PlayerAbility>) {
    hasAbilityEnded = true;
    return Engine::CompletedTask();
}

Engine::Task<> Tutorial1Phase5::OnPlayerTurnEnd() {
    NextPhase();
    return Engine::CompletedTask();
}

void Tutorial1Phase5::OnEnd() {
    if (FightManager* fight = fight_.unchecked())
        fight->onPlayerTurnEnd->Remove(TurnHandler(this, &Tutorial1Phase5::OnPlayerTurnEnd));
    if (Avatar* avatar = avatar_.unchecked())
        avatar->onAbilityEnd->Remove(AbilityHandler(this, &Tutorial1Phase5::OnAbilityEnd));
    // Gives the turn back its automatic end; the button stays shown.
    if (weapon_) weapon_->requireManualEndTurn(false);
    Engine::FireAndForget(endTurnPrompt->Hide());
}

} // namespace DM
