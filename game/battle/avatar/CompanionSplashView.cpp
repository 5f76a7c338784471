/*
 * Shows a full splash when a companion interrupts the fight. Start subscribes to the fight and
 * then hides the object; the fight start begins loading the sprites, and Play shows, waits, fades
 * and hides again. The animation reports its end through Signal_AnimationFinished, which sets the
 * flag that Play waits on.
 */
#include "game/battle/avatar/CompanionSplashView.h"

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Shortcuts.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/BattleCompanion.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/AssetManager.h"
#include "game/core/SoundController.h"
#include "game/data/CompanionData.h"

namespace DM {

ENGINE_DEFINE_TYPE(CompanionSplashView, "DM") {
    type.Field("image", &CompanionSplashView::image);
    type.Field("canvasGroup", &CompanionSplashView::canvasGroup);
    type.Field("animator", &CompanionSplashView::animator);
    type.Field("textEvent", &CompanionSplashView::textEvent);
    type.Receiver("Signal_AnimationFinished", &CompanionSplashView::Signal_AnimationFinished);
}

using Engine::Ref;
using Engine::Task;

namespace {
using FightStartEvent = AsyncCallback<>;
using InterruptEvent = AsyncCallback<Ref<BattleCompanion>>;
}  // namespace

Engine::String CompanionSplashView::SplashLabel(const Ref<CompanionData>& data) {
    return "Companion splash " + data->name() + " (battle)";
}

void CompanionSplashView::Start() {
    Ref<FightManager> fight = FightManager::I();
    if (fight) {
        fight->onFightStart->Add(FightStartEvent::AsyncHandler(this, &CompanionSplashView::OnFightStart));
        fight->onCompanionInterrupt->Add(InterruptEvent::AsyncHandler(this, &CompanionSplashView::Play));
    }
    // Hidden only after subscribing. The fight calls the handlers directly, so Play can wake the
    // object again.
    gameObject()->SetActive(false);
}

void CompanionSplashView::OnDestroy() {
    Ref<FightManager> fight = FightManager::I();
    // The fight may already be gone when this view is destroyed; then there is nothing to
    // unsubscribe from.
    if (!fight) return;
    fight->onFightStart->Remove(FightStartEvent::AsyncHandler(this, &CompanionSplashView::OnFightStart));
    fight->onCompanionInterrupt->Remove(InterruptEvent::AsyncHandler(this, &CompanionSplashView::Play));
}

Task<> CompanionSplashView::OnFightStart() {
    Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->avatar()) co_return;
    for (const Ref<BattleCompanion>& companion : fight->avatar()->companions) {
        if (!companion || !companion->companion) continue;
        const Ref<CompanionData>& data = companion->companion;
        // The loads are started and not awaited, so the fight start is not held up. Play requests
        // the same image with the same group and label and awaits it there.
        Engine::Discard(AssetManager::I()->Load<Engine::Sprite>(data->splashImage, AssetGroup::Battle, SplashLabel(data)));
    }
}

Task<> CompanionSplashView::Play(Ref<BattleCompanion> companion) {
    if (!companion || !companion->companion) throw Engine::NullReferenceException(name() + ": no companion to show.");
    Ref<CompanionData> data = companion->companion;
    gameObject()->SetActive(true);
    // The previous Play faded the group to 0, so it has to be made opaque again.
    canvasGroup->alpha(1.0f);
    // Hidden until the new sprite is set, so the last companion's picture does not show during the
    // load.
    image->enabled(false);
    Task<Ref<Engine::Sprite>> loading =
        AssetManager::I()->Load<Engine::Sprite>(data->splashImage, AssetGroup::Battle, SplashLabel(data));
    Ref<Engine::Sprite> splash = co_await loading;
    image->sprite(splash);
    image->enabled(true);
    textEvent->SetString(data->splashDialogue);
    // Cleared before the trigger: a value left from the last splash would end the wait at once,
    // and clearing it later could wipe out the new signal.
    isAnimationFinished = false;
    // The trigger is named after the companion's data, so the animator needs a trigger of that
    // exact name; without it the signal may not come and the wait goes on.
    animator->SetTrigger(data->name());
    SoundController::I().PlayOneShot(companion->appearSound);
    Ref<CompanionSplashView> self(this);
    // The wait also ends when the view itself is gone, since the signal could then no longer
    // arrive.
    Engine::WaitUntil finished([self] { return !self || self->isAnimationFinished; });
    co_await finished;
    Task<> fading = Engine::DOFade(canvasGroup, 0.0f, kFadeDuration)->AsyncWaitForCompletion();
    // The object is switched off only after the fade has finished, as doing it earlier would cut
    // the fade from view.
    co_await fading;
    gameObject()->SetActive(false);
}

void CompanionSplashView::Signal_AnimationFinished() { isAnimationFinished = true; }

} // namespace DM
