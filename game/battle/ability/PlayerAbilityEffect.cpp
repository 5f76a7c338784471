/*
 * Gives ability effects their common steps: conditions that decide whether an effect applies,
 * damage dealing, and the reading of designer-set numbers. Damage and number lookups reach the
 * ability through abilityEvent, so Initialize must run before them. Dealing damage goes to the
 * target first and then back to the ability, which raises its own event for other listeners.
 */
#include "game/battle/ability/PlayerAbilityEffect.h"

#include <string>
#include <utility>

#include "engine/async/WhenAll.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/PlayerAbilityEffectCondition.h"
#include "game/battle/ability/PlayerAbilityEvent.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerStat.h"
#include "game/battle/fight/Entity.h"
#include "game/data/VariableReference.h"

namespace DM {

ENGINE_DEFINE_TYPE(PlayerAbilityEffect, "DM") { type.Field("conditionMode", &PlayerAbilityEffect::conditionMode); }

Engine::Ref<PlayerAbility> PlayerAbilityEffect::ability() const { return abilityEvent->ability(); }

void PlayerAbilityEffect::Initialize(Engine::Ref<PlayerAbilityEvent> event) {
    abilityEvent = std::move(event);
    // Conditions are gathered once, from this effect's own game object; one added later is not
    // seen until Initialize runs again.
    conditions = GetComponents<PlayerAbilityEffectCondition>();
}

bool PlayerAbilityEffect::CheckConditions(CheckConditionData data) const {
    // Tested before the mode, because under Any an empty loop would return false and block an
    // effect that has no conditions.
    if (conditions.empty()) return true;
    switch (conditionMode) {
        case ConditionMode::All:
            for (const auto& condition : conditions)
                if (!condition->CheckCondition(data)) return false;
            return true;
        case ConditionMode::Any:
            for (const auto& condition : conditions)
                if (condition->CheckCondition(data)) return true;
            return false;
    }
    // Reached for a mode value outside the two cases. An effect without conditions returns
    // earlier, so such a value goes unnoticed there.
    throw Engine::NotImplementedException(name() + ": condition mode " +
                                          std::to_string(static_cast<int32_t>(conditionMode)) + " is not implemented.");
}

Engine::Task<> PlayerAbilityEffect::DealDamage(int32_t damage, Engine::Ref<Projectile> projectile,
                                               std::shared_ptr<ImpactRecord> impact, Engine::Ref<Entity> target,
                                               int32_t flavor) {
    Engine::Ref<PlayerAbility> owner = ability();
    // Callers pass the figure before the avatar's damage stat, which is applied here. The
    // projectile and the target must not be null.
    const int32_t amount = owner->targetAvatar()->damage()->Calculate(damage);
    Engine::Ref<IDamageDealer> dealer = projectile->entity;
    Engine::Task<std::shared_ptr<DamageRecord>> hit = target->Damage(amount, dealer, impact, false, flavor);
    co_await hit;
    // Reported after the hit has finished, with the amount sent to the target and not the record
    // the hit returns. An amount of 0 or less still goes to the target but raises no event.
    Engine::Task<> reported = owner->OnDealtDamage(amount, projectile, impact);
    co_await reported;
}

Engine::Task<> PlayerAbilityEffect::DealDamage(int32_t damage, Engine::Ref<Projectile> projectile,
                                               std::shared_ptr<ImpactRecord> impact,
                                               Engine::List<Engine::Ref<Entity>> targets, int32_t flavor) {
    // The tasks are collected and awaited together, so one target's hit need not finish before the
    // next begins. Each target gets the full damage, not a share, and with no targets nothing is
    // dealt.
    std::vector<Engine::Task<>> started;
    for (const Engine::Ref<Entity>& target : targets)
        started.push_back(DealDamage(damage, projectile, impact, target, flavor));
    Engine::Task<> all = Engine::WhenAll(std::move(started));
    co_await all;
}

int32_t PlayerAbilityEffect::Resolve(const std::shared_ptr<VariableReference>& reference, const char* field) const {
    // The field name serves only this message, so the error tells a designer which reference to
    // fill in.
    if (!reference) throw Engine::NullReferenceException(name() + ": " + field + " is not set.");
    Engine::Ref<PlayerAbility> owner = ability();
    return reference->GetValue(owner->abilityData, owner->isUpgraded());
}

bool PlayerAbilityEffect::IsParentValid() const {
    // Universal effects are valid under any parent or none, so they skip the search.
    if (dynamic_cast<const UniversalPlayerAbilityEffect*>(this)) return true;
    // Passing true includes inactive objects, so an effect in a switched-off part of a prefab is
    // still matched to its event. The event then decides whether it can run this effect.
    Engine::Ref<PlayerAbilityEvent> event = GetComponentInParent<PlayerAbilityEvent>(true);
    if (!event) return false;
    return event->IsHandler(*this);
}

} // namespace DM
