/*
 * Chooses between two prompts by the charge the avatar holds and steers their visibility from two
 * sides: fight events set or clear currentPrompt, and a per-frame loop hides or shows it as the
 * player's input changes. OnBegin must fetch the fight, avatar and weapon first, since the
 * handlers use them unchecked. OnTurnBegin sets isSpecialReady, which OnTurnEnd reads to leave the
 * phase.
 */
#include "game/battle/fight/tutorials/Tutorial2Phase2.h"

#include <memory>

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "game/core/Resource.h"
#include "game/dialogue/TutorialPrompt.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/platform/PlatformState.h"

namespace DM {

ENGINE_DEFINE_TYPE(Tutorial2Phase2, "DM") {
    type.Field("chargePrompt", &Tutorial2Phase2::chargePrompt);
    type.Field("specialPrompt", &Tutorial2Phase2::specialPrompt);
    type.Field("focusContext", &Tutorial2Phase2::focusContext);
    type.Field("isPromptHidden", &Tutorial2Phase2::isPromptHidden);
    type.Field("isPolling", &Tutorial2Phase2::isPolling);
    type.Field("isSpecialReady", &Tutorial2Phase2::isSpecialReady);
}

namespace {
using TurnHandler = AsyncCallback<>::AsyncHandler;
using AbilityHandler = Avatar::AbilityEvent::AsyncHandler;
}

void Tutorial2Phase2::OnBegin() {
    fight_ = TutorialHud::Fight();
    avatar_ = TutorialHud::FightAvatar();
    weapon_ = TutorialHud::Weapon();
    // This phase begins inside the turn-start invocation, which does not call
    // handlers added during it: this turn is covered by hand.
    Engine::FireAndForget(OnTurnBegin());
    fight_->onPlayerTurnStart->Add(TurnHandler(this, &Tutorial2Phase2::OnTurnBegin));
    fight_->onPlayerTurnEnd->Add(TurnHandler(this, &Tutorial2Phase2::OnTurnEnd));
    avatar_->onAbilityStart->Add(AbilityHandler(this, &Tutorial2Phase2::OnAbilityStart));
    // Set before the loop starts, because PollSelectionChanges tests it first and would otherwise
    // return without polling.
    isPolling = true;
    Engine::FireAndForget(PollSelectionChanges());
}

void Tutorial2Phase2::OnEnd() {
    // Removal builds a new handler from the same object and method as in OnBegin, so both must
    // name the same pair.
    if (FightManager* fight = fight_.unchecked()) {
        fight->onPlayerTurnStart->Remove(TurnHandler(this, &Tutorial2Phase2::OnTurnBegin));
        fight->onPlayerTurnEnd->Remove(TurnHandler(this, &Tutorial2Phase2::OnTurnEnd));
    }
    if (Avatar* avatar = avatar_.unchecked())
        avatar->onAbilityStart->Remove(AbilityHandler(this, &Tutorial2Phase2::OnAbilityStart));
    // Ends the polling loop at its next check, after the frame it is waiting for.
    isPolling = false;
}

Engine::Task<> Tutorial2Phase2::OnTurnBegin() {
    const Engine::List<Engine::Ref<PlayerAbility>>& abilities = weapon_->playerAbilities();
    // Covers both a list that is too short and an empty second slot, since index 1 is read below.
    if (abilities.Count() < 2 || !abilities[1])
        throw Engine::InvalidOperationException(
            "The second tutorial needs a weapon with at least two abilities: the second is the special.");
    const int32_t cost = abilities[1]->chargeCost()->amount();
    // Exactly enough charge counts as ready: at a cost of 3, a charge of 2 picks chargePrompt,
    // while 3 picks specialPrompt and sets the flag.
    if (avatar_->charge()->amount() < cost) {
        currentPrompt = chargePrompt;
    } else {
        currentPrompt = specialPrompt;
        isSpecialReady = true;
    }
    Engine::FireAndForget(currentPrompt->Show());
    return Engine::CompletedTask();
}

Engine::Task<> Tutorial2Phase2::OnAbilityStart(Engine::Ref<PlayerAbility>) {
    Engine::FireAndForget(specialPrompt->Hide());
    Engine::FireAndForget(chargePrompt->Hide());
    // With no current prompt the polling loop has nothing to bring back, so the prompt stays away
    // until the next OnTurnBegin.
    currentPrompt = nullptr;
    return Engine::CompletedTask();
}

Engine::Task<> Tutorial2Phase2::OnTurnEnd() {
    if (isSpecialReady) NextPhase();
    return Engine::CompletedTask();
}

bool Tutorial2Phase2::IsPromptBlocked() const {
    // Without the input service nothing is known of the pointer.
    Engine::Ref<Kelmo::KelmoInput> input = Kelmo::KelmoInput::I;
    if (Kelmo::PlatformState::isUsingMouse() && input && !input->currentPointer().has_value()) return true;
    if (Kelmo::ToggleButtonGroup::IsAnythingFocused(focusContext)) return true;
    // A missing weapon does not block the prompt.
    return weapon_ && weapon_->isAbilitySelected();
}

Engine::Task<> Tutorial2Phase2::PollSelectionChanges() {
    // Keeps the phase alive while the coroutine is suspended, since its members are read again
    // after every frame.
    const std::shared_ptr<Tutorial2Phase2> self = Engine::SharedFrom(this);
    while (isPolling) {
        // isPromptHidden remembers the last change, so Show and Hide are called on transitions and
        // not every frame. If the prompt is blocked during frames 10 to 12, Hide is called on 10,
        // nothing on 11 and 12, and Show on 13.
        if (currentPrompt) {
            const bool blocked = IsPromptBlocked();
            if (!blocked && isPromptHidden) {
                isPromptHidden = false;
                Engine::FireAndForget(currentPrompt->Show());
            } else if (blocked && !isPromptHidden) {
                isPromptHidden = true;
                Engine::FireAndForget(currentPrompt->Hide());
            }
        }
        Engine::NextFrame frame;
        co_await frame;
    }
}

} // namespace DM
