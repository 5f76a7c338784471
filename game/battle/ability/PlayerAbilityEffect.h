#pragma once
// PlayerAbilityEffect: the base of every effect component. The event component
// on its object initialises it; it gathers the conditions of its object,
// answers whether they pass in its own conditionMode, and offers the one way
// effects deal damage (raised by the avatar's damage stat and reported back to
// the ability as dealt damage). Each effect class implements the handler
// interfaces it answers.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/CheckConditionData.h"

namespace DM {

class Entity;
class PlayerAbilityEffectCondition;
class PlayerAbilityEvent;
struct VariableReference;

// How the conditions combine. Other values fail the check (NotImplementedException).
enum class ConditionMode : int32_t {
    All = 0,
    Any = 1,
};

class PlayerAbilityEffect : public Engine::MonoBehaviour {
    ENGINE_TYPE(PlayerAbilityEffect, MonoBehaviour)
public:
    ConditionMode conditionMode = ConditionMode::All;
    // The event that initialised the effect.
    Engine::Ref<PlayerAbilityEvent> abilityEvent;
    // The conditions on the effect's own object, in component order.
    std::vector<Engine::Ref<PlayerAbilityEffectCondition>> conditions;

    // The event's ability.
    Engine::Ref<PlayerAbility> ability() const;

    void Initialize(Engine::Ref<PlayerAbilityEvent> event);
    // Effects that keep state across a shot reset it here, at every ability end.
    virtual void Cleanup() {}
    // No conditions pass; All stops at the first false, Any at the first true.
    bool CheckConditions(CheckConditionData data) const;

    // The amount through the avatar's damage stat, dealt by the projectile's
    // entity (block never ignored, the flavour carried as the damage kind),
    // then reported to the ability with that same amount. Needs a projectile.
    Engine::Task<> DealDamage(int32_t damage, Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                              Engine::Ref<Entity> target, int32_t flavor);
    // Every target started in order, then all awaited together.
    Engine::Task<> DealDamage(int32_t damage, Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                              Engine::List<Engine::Ref<Entity>> targets, int32_t flavor);

    // Authoring check: a universal effect answers any event; otherwise the
    // nearest event on the object or its parents must list the effect's kind.
    bool IsParentValid() const;

protected:
    PlayerAbilityEffect() = default;

    // The reference's number for the ability's data and upgrade state; a
    // missing reference is a NullReferenceException naming `field`.
    int32_t Resolve(const std::shared_ptr<VariableReference>& reference, const char* field) const;
};

} // namespace DM
