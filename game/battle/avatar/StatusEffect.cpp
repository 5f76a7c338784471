/*
 * Gives statuses their shared life cycle on the avatar. Initialize stores the avatar and the
 * amount, subscribes to the fight's turn start and then calls the subclass's StartListeners. Each
 * turn start lowers the amount and asks the avatar to remove the status once it is empty;
 * OnDestroy reverses the subscriptions. Subclasses add their own behaviour through the listener
 * pair, the turn-start override and the sound and stamp helpers.
 */
#include "game/battle/avatar/StatusEffect.h"

#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/VisualSettings.h"
#include "game/core/KeStampManager.h"
#include "game/core/SoundController.h"

namespace DM {

ENGINE_DEFINE_TYPE(StatusEffect, "DM") {
    type.Field("displayName", &StatusEffect::displayName);
    type.Field("description", &StatusEffect::description);
    type.Field("icon", &StatusEffect::icon);
    type.Field("triggerSound", &StatusEffect::triggerSound);
    type.Field("duplicateBehavior", &StatusEffect::duplicateBehavior);
    type.Field("effectType", &StatusEffect::effectType);
}

using Handler = AsyncCallback<>::AsyncHandler;

void StatusEffect::Initialize(Engine::Ref<Avatar> avatar_, int32_t amount) {
    avatar = std::move(avatar_);
    value_ = std::make_shared<Resource>(amount, -1, false);
    Engine::Ref<FightManager> fight = FightManager::I();
    if (fight) fight->onPlayerTurnStart->Add(Handler(this, &StatusEffect::OnPlayerTurnStart));
    // This comes last because the overrides reach through avatar to hook themselves up, and by now
    // the amount exists too.
    StartListeners();
}

void StatusEffect::OnDuplicateAdded(int32_t amount) {
    // Before Initialize there is no amount to merge into.
    if (!value_) return;
    switch (duplicateBehavior) {
        case DuplicateBehavior::KeepHigher:
            // An amount of 3 meeting a new 5 becomes 5, while 5 meeting 3 stays; under Add, 3 and
            // 2 make 5.
            if (value_->amount() < amount) Engine::Discard(value_->SetAmount(amount));
            break;
        case DuplicateBehavior::Add: Engine::Discard(value_->Gain(amount)); break;
        default: break;
    }
}

std::shared_ptr<TooltipVariables> StatusEffect::GetTooltipVariables() const {
    auto variables = std::make_shared<TooltipVariables>();
    variables->value = value_ ? value_->amount() : 0;
    return variables;
}

void StatusEffect::PlayActivateSound() const {
    if (Engine::String::IsNullOrEmpty(triggerSound)) return;
    SoundController::I().PlayOneShot(triggerSound);
}

Engine::Task<> StatusEffect::OnPlayerTurnStart() {
    // The loss writes the amount within the call; its events go on by themselves.
    Engine::Discard(value_->Lose(1));
    // A status applied with 1 therefore goes at the first turn start it sees. The check relies on
    // the loss having been written already.
    if (value_->isEmpty()) avatar->RemoveStatusEffect(Engine::Ref<StatusEffect>(this));
    return Engine::CompletedTask();
}

void StatusEffect::OnDestroy() {
    Engine::Ref<FightManager> fight = FightManager::I();
    // The fight may be gone before the status is, and then its event needs no unhooking.
    if (fight) fight->onPlayerTurnStart->Remove(Handler(this, &StatusEffect::OnPlayerTurnStart));
    // StopListeners must run before avatar is cleared, since the overrides find what to unhook
    // through it.
    StopListeners();
    avatar = nullptr;
}

void StatusEffect::Stamp(const Engine::String& text, Engine::Vector3 at) {
    Engine::Ref<KeStampManager> stamps = KeStampManager::I();
    Engine::Ref<VisualSettings> visuals = VisualSettings::I();
    if (!stamps || !visuals) return;
    std::optional<Engine::Rect> area;
    Engine::Ref<FightManager> fight = FightManager::I();
    // Without a fight or an arena the area stays empty and the stamp gets no bounds.
    if (fight && fight->arena) area = fight->arena->bounds();
    stamps->Stamp(text, visuals->genericStamp, Engine::Color(0.0f, 1.0f, 1.0f, 1.0f), at, {}, {}, area);
}

} // namespace DM
