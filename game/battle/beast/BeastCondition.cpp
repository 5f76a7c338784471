/*
 * Runs a beast's condition from waking to its last turn end and holds the effects of the five
 * kinds. The base class owns the countdown and calls the virtual hooks, so a kind supplies just
 * its type and effects. Anger, Scar and Weak change the beast's stats, Stun acts on the attacks
 * and the avatar, and Slow leaves its hooks empty.
 */
#include "game/battle/beast/BeastCondition.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2D.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/fight/FightManager.h"
#include "game/state/BeastStats.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastCondition, "DM") {}
ENGINE_DEFINE_TYPE(AngerCondition, "DM") {}
ENGINE_DEFINE_TYPE(ScarCondition, "DM") {}
ENGINE_DEFINE_TYPE(SlowCondition, "DM") {}
ENGINE_DEFINE_TYPE(StunCondition, "DM") {}
ENGINE_DEFINE_TYPE(WeakCondition, "DM") {}

namespace {

using TickHandler = Engine::Delegate<Engine::Task<>()>;

} // namespace

void BeastCondition::Awake() {
    beast = GetComponent<Battle::Beast>();
    duration_ = std::make_shared<Resource>(2, -1, false);
    beast->onEndTurn->Add(TickHandler(this, &BeastCondition::TickDownDuration));
    // Comes last, so an override can rely on the beast and the duration being set.
    StartEvents();
}

void BeastCondition::OnDestroy() {
    if (beast) beast->onEndTurn->Remove(TickHandler(this, &BeastCondition::TickDownDuration));
    // Runs even when the beast is gone, so an override must not rely on it.
    StopEvents();
}

Engine::Task<> BeastCondition::TickDownDuration() {
    Engine::Discard(duration_->Lose(1));
    // The first turn end takes 2 to 1 and returns here; the second reaches 0 and ends the
    // condition.
    if (duration_->amount() > 0) co_return;
    Engine::Ref<Battle::Beast> owner = beast;
    const BeastConditionType type = conditionType();
    Engine::Task<> reset = owner->ResetConditionBuildup(type);
    // Awaited before Destroy, so the component still exists while its buildup is being reset.
    co_await reset;
    Destroy(Engine::Ref<Engine::Object>(this));
}

Engine::Task<> AngerCondition::ApplyInstantEffect() {
    Engine::Debug::Log("The beast is enraged: its aggro rises.", this);
    Engine::Discard(beast->stats()->aggro()->Gain(1));
    return Engine::CompletedTask();
}

Engine::Task<> ScarCondition::ApplyInstantEffect() {
    const std::shared_ptr<Resource>& defense = beast->stats()->defense();
    // A defense of 3 becomes 2, while 1 stays 1.
    if (defense->amount() > 1) Engine::Discard(defense->Lose(1));
    return Engine::CompletedTask();
}

Engine::Task<> SlowCondition::ApplyInstantEffect() { return Engine::CompletedTask(); }

Engine::Task<> StunCondition::ApplyInstantEffect() {
    Engine::Ref<Battle::Beast> owner = beast;
    for (const auto& attack : owner->GetAllAttacks()) attack->Hide();
    Engine::Task<> stunned = owner->OnStunned();
    co_await stunned;
    // Brings the physics colliders up to date with the transforms after the animation, so the
    // overlap is judged by current positions.
    Engine::Physics2D::SyncTransforms();
    Engine::Ref<Avatar> avatar = FightManager::I()->avatar();
    Engine::Task<> left = avatar->LeaveOverlap();
    co_await left;
}

Engine::Task<> WeakCondition::ApplyInstantEffect() {
    const std::shared_ptr<Resource>& strength = beast->stats()->strength();
    if (strength->amount() > 1) Engine::Discard(strength->Lose(1));
    return Engine::CompletedTask();
}

void WeakCondition::StartEvents() { SetDamageModifiers(kWeakDamageModifier); }

void WeakCondition::StopEvents() { SetDamageModifiers(1.0f); }

// Reaches the attacks present at the time of the call, so one added later is not touched.
void WeakCondition::SetDamageModifiers(float value) {
    // Every attack under the beast, inactive ones included.
    for (const auto& attack : GetComponentsInChildren<BeastAttack>(true)) attack->damageModifier(value);
}

} // namespace DM
