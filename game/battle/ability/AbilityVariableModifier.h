#pragma once
// AbilityVariableModifier: adjusts one of its ability's variables whenever it
// is calculated. Modifiers sit on the ability's root object and apply in the
// order of sortOrder (lower first). The operand is read at each calculation,
// so a modifier follows the live avatar, beast and status values until the
// ability freezes its variables for a shot.
#include <cstdint>
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/data/VariableReference.h"
#include "game/dialogue/BeastStat.h"

namespace DM {

class PlayerAbility;
class StatusEffect;

class AbilityVariableModifier : public Engine::MonoBehaviour {
    ENGINE_TYPE(AbilityVariableModifier, MonoBehaviour)
public:
    // How the operand changes the value. Other values fail (NotImplementedException).
    enum class Operation : int32_t {
        Set = 0,
        Add = 1,
        Multiply = 2,
        Divide = 3,  // toward zero; by 0 a DivideByZeroException
    };
    // Where the operand comes from. Other values fail (NotImplementedException).
    enum class Modifier : int32_t {
        Variable = 0,
        StatusEffect = 1,
        Health = 2,
        Block = 3,
        Inertia = 4,
        BeastStat = 5,
        Ammo = 6,
        Charge = 7,
    };

    AbilityVariableModifier() = default;

    // Determines when this modifier is applied relative to other modifiers. Lower numbers go first.
    int32_t order = 0;
    int32_t sortOrder() const { return order; }
    // Names the variable to modify by its id.
    std::shared_ptr<VariableReference> variable;
    Operation operation = Operation::Set;
    Modifier modifier = Modifier::Variable;
    // Shown for Variable.
    std::shared_ptr<VariableReference> modifierVariable;
    // Shown for StatusEffect: its type selects the avatar's status effect.
    Engine::Ref<StatusEffect> modifierStatusEffectType;
    // Shown for BeastStat.
    BeastStat modifierBeastStat = BeastStat::Strength;

    // The ability on the modifier's own object, found when it wakes.
    Engine::Ref<PlayerAbility> ability;

    // When `variableId` names the modifier's variable (ordinal comparison),
    // applies the operand to `value` in 32-bit arithmetic; otherwise nothing,
    // and no operand is read.
    virtual void ApplyModifier(const Engine::String& variableId, int32_t& value);
    // The operand by `modifier`. An avatar without a status of that type gives
    // 0; an ability that is not a hammer ability has no Inertia (a warning, 0).
    int32_t GetModifierValue();

protected:
    void Awake() override;
};

} // namespace DM
