/*
 * Plays two coroutine sequences, each teaching one HUD element through talk, a reveal and a
 * tooltip the player has to read. OnBegin subscribes both handlers; each one drops its own
 * subscription before its first wait, and OnEnd removes those still in place. Both go through
 * SetButtonsInteractable for the lock and through the inherited ShowConvo and WaitForTooltip for
 * the pauses. Neither calls NextPhase.
 */
#include "game/battle/fight/tutorials/Tutorial2Phase3.h"

#include <memory>

#include "engine/async/Waits.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "game/dialogue/ShowTooltipWhenSelected.h"
#include "game/dialogue/TutorialPrompt.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

ENGINE_DEFINE_TYPE(Tutorial2Phase3, "DM") {
    type.Field("turnStartConversation", &Tutorial2Phase3::turnStartConversation);
    type.Field("coreDeathConversation", &Tutorial2Phase3::coreDeathConversation);
    type.Field("afterAggroConversation", &Tutorial2Phase3::afterAggroConversation);
    type.Field("revealDuration", &Tutorial2Phase3::revealDuration);
    type.Field("counterPrompt", &Tutorial2Phase3::counterPrompt);
    type.Field("aggroPrompt", &Tutorial2Phase3::aggroPrompt);
    // This and the next field are declared in a base class, not here, but are registered with this
    // type.
    type.Field("tooltipShownTime", &Tutorial2Phase3::tooltipShownTime);
    type.Field("tooltipHiddenTime", &Tutorial2Phase3::tooltipHiddenTime);
}

namespace {
using TurnHandler = AsyncCallback<>::AsyncHandler;
using CoreHandler = AsyncCallback<Engine::Ref<BeastCore>>::AsyncHandler;
}

void Tutorial2Phase3::OnBegin() {
    // Both lookups throw when their object is missing, so no handler is added unless the fight and
    // the beast both exist.
    fight_ = TutorialHud::Fight();
    beast_ = TutorialHud::FightBeast();
    fight_->onPlayerTurnStart->Add(TurnHandler(this, &Tutorial2Phase3::OnTurnStart));
    beast_->onCoreDie->Add(CoreHandler(this, &Tutorial2Phase3::OnCoreDie));
}

void Tutorial2Phase3::OnEnd() {
    if (FightManager* fight = fight_.unchecked())
        fight->onPlayerTurnStart->Remove(TurnHandler(this, &Tutorial2Phase3::OnTurnStart));
    if (Battle::Beast* beast = beast_.unchecked())
        beast->onCoreDie->Remove(CoreHandler(this, &Tutorial2Phase3::OnCoreDie));
}

// Fetches the weapon controller anew on each call, so it acts on the one the avatar holds at that
// moment. Empty view slots are skipped.
void Tutorial2Phase3::SetButtonsInteractable(bool interactable) {
    Engine::Ref<WeaponViewController> weapon = TutorialHud::Weapon();
    for (const Engine::Ref<PlayerAbilityView>& view : weapon->abilityViews)
        if (view) view->toggle->interactable(interactable);
    weapon->endTurnButton->interactable(interactable);
}

Engine::Task<> Tutorial2Phase3::OnTurnStart() {
    const std::shared_ptr<Tutorial2Phase3> self = Engine::SharedFrom(this);
    // Removed before the first wait, so a turn start that comes while the sequence is suspended
    // cannot start it again.
    fight_->onPlayerTurnStart->Remove(TurnHandler(this, &Tutorial2Phase3::OnTurnStart));
    SetButtonsInteractable(false);
    Engine::Task<> talking = ShowConvo(turnStartConversation);
    co_await talking;

    Engine::Ref<FightViewController> hud = TutorialHud::Screen();
    Engine::Ref<ResourceView> counter = hud->fleeView;
    // The opening phase deactivated the counter through HideSideViews; it is made active before it
    // is animated.
    TutorialHud::SetShown(counter.get(), true, "fleeView");
    Engine::Ref<Engine::CanvasGroup> group = counter->gameObject()->AddComponent<Engine::CanvasGroup>();
    Engine::Ref<Engine::RectTransform> rect = counter->GetComponent<Engine::RectTransform>();
    // The resting place must be read before the shift, as it is the slide's target. With
    // kSlideOffset at 400 and home.x at -50, the counter jumps to 350 and slides left to -50.
    const Engine::Vector2 home = rect->anchoredPosition();
    rect->anchoredPosition(Engine::Vector2(home.x + TutorialHud::kSlideOffset, home.y));
    std::shared_ptr<Engine::Sequence> reveal = Engine::Tweens::Sequence();
    // From() makes 0 the starting alpha and the group's present alpha the end, so this fades in.
    // Both tweens are inserted at time 0 and run together.
    reveal->Insert(0.0f, Engine::DOFade(group, 0.0f, revealDuration)->From());
    reveal->Insert(0.0f, Engine::DOAnchorPosX(rect, home.x, revealDuration)->SetEase(Engine::Ease::OutQuad));
    // Holds the finished reveal for a moment: with a revealDuration of 0.5 the motion ends at 0.5
    // s and the await at 0.75 s.
    reveal->AppendInterval(revealDuration * 0.5f);
    Engine::Task<> revealing = reveal->AsyncWaitForCompletion();
    co_await revealing;

    // Rebuilt once the counter is active and back in place, before the prompt asks the player to
    // read its tooltip.
    TutorialHud::BeastPanelGroup()->BuildSortedToggleList();
    Engine::FireAndForget(counterPrompt->Show());
    // The buttons stay locked until this wait is over, so the player cannot act before the tooltip
    // step is done.
    Engine::Task<> reading = WaitForTooltip(TutorialHud::TooltipOf(counter.get(), "fleeView"), true);
    co_await reading;
    Engine::FireAndForget(counterPrompt->Hide());
    SetButtonsInteractable(true);
}

Engine::Task<> Tutorial2Phase3::OnCoreDie(Engine::Ref<BeastCore>) {
    const std::shared_ptr<Tutorial2Phase3> self = Engine::SharedFrom(this);
    // Dropped before the first wait, so a second core dying during the conversation does not
    // replay the sequence. Which core died makes no difference.
    beast_->onCoreDie->Remove(CoreHandler(this, &Tutorial2Phase3::OnCoreDie));
    SetButtonsInteractable(false);
    Engine::Task<> talking = ShowConvo(coreDeathConversation);
    co_await talking;
    Engine::WaitForSeconds pause(kCoreDeathPause);
    co_await pause;

    Engine::Ref<ResourceView> row = TutorialHud::Screen()->beastView->aggroView;
    // Awaited so that the prompt appears only after the row has faded in.
    Engine::Task<> revealing = TutorialHud::RevealRow(row, "the aggro row");
    co_await revealing;
    Engine::FireAndForget(aggroPrompt->Show());
    Engine::Task<> reading = WaitForTooltip(TutorialHud::TooltipOf(row.get(), "the aggro row"), true);
    co_await reading;
    Engine::FireAndForget(aggroPrompt->Hide());
    Engine::Task<> closing = ShowConvo(afterAggroConversation);
    co_await closing;
    // Comes after the closing conversation, so the lock spans all the talk as well as the tooltip.
    SetButtonsInteractable(true);
}

} // namespace DM
